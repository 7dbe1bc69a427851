#pragma once

#include <algorithm>
#include <array>
#include <cstddef>

#include "shell/Controls.h"
#include "shell/Geometry.h"
#include "shell/Platform.h"

namespace vq {

// The round's screen, the street: its design, where everything stands and how it starts at every
// load.

inline constexpr BuiltInPicture kStreetPicture{"street.bmp", 892, 530};
inline constexpr const char* kStreetDescription =
    "A city street at dusk: a brick billiard hall on the left, a dark alley in the middle, and "
    "a café under a hotel on the right.";
inline constexpr BuiltInPicture kFrontGangster{"front_gangster.bmp", 57, 132};
inline constexpr BuiltInPicture kTopLeftGangster{"top_left_gangster.bmp", 59, 131};
inline constexpr BuiltInPicture kTopRightGangster{"top_right_gangster.bmp", 46, 88};
inline constexpr BuiltInPicture kBottomLeftGangster{"bottom_left_gangster.bmp", 46, 88};
// The shooting pictures are built in too: they stand in for a run-time file that cannot be
// shown.
inline constexpr BuiltInPicture kFrontGangsterShooting{"front_gangster_shooting.bmp", 57, 132};
inline constexpr BuiltInPicture kTopLeftGangsterShooting{"top_left_gangster_shooting.bmp", 59, 131};
inline constexpr BuiltInPicture kTopRightGangsterShooting{"top_right_gangster_shooting.bmp", 46,
                                                          88};
inline constexpr BuiltInPicture kBottomLeftGangsterShooting{"bottom_left_gangster_shooting.bmp", 46,
                                                            88};

struct StatusLabelDesign {
    const char* name;
    const char* caption;
    TwipRect rect;
    FontDesign font;
    bool visible;
};

inline constexpr std::array<StatusLabelDesign, 4> kStatusLabels = {{
    {.name = "Label1",
     .caption = "Health:",
     .rect = {5280, 0, 1575, 735},
     .font = {"Rockwell", 9.75},
     .visible = true},
    {.name = "lblTime",
     .caption = "Time: 90",
     .rect = {12000, 0, 1455, 375},
     .font = {"Modern No. 20", 15.75},
     .visible = true},
    {.name = "lblScore",
     .caption = "Score: 0",
     .rect = {120, 0, 1455, 375},
     .font = {"Modern No. 20", 14.25},
     .visible = true},
    {.name = "lblBullets",
     .caption = "Bullet: 0",
     .rect = {120, 360, 1455, 375},
     .font = {"Modern No. 20", 14.25},
     .visible = false},
}};

// The ten health pips, shpHealth(0) to shpHealth(9), left to right.
inline constexpr int kPipCount = 10;
constexpr TwipRect pipRect(int index) {
    return TwipRect{5280 + 360 * index, 240, 255, 255};
}
inline constexpr Color kPipRed = Color::rgb(255, 0, 0);
// What the pips count, for a screen reader: "Health: 7 of 10".
inline constexpr const char* kPipGroup = "Health";

// One enemy position: its box, its timers, and the constants of its appearance and fire.
struct EnemyPosition {
    const char* code;
    const char* box;
    TwipPoint boxTopLeft;
    BuiltInPicture builtInIdle;
    BuiltInPicture builtInShooting;
    const char* showTimer;
    int showInterval;
    int k;  // appearance constant
    int r;  // spread of the shoot delay
    const char* shootTimer;
    const char* shoot2Timer;
    const char* idleFile;
    const char* shootingFile;
    // What a screen reader says of the gangster at this place, waiting and firing.
    const char* idleDescription;
    const char* firingDescription;
    // Where it stands, as a reader says it: "Gangster in the alley", "key 3, in the alley".
    const char* place;
    // Its name alone, as the title's preview of the places' sounds says it.
    const char* name;
    // Keyboard play: the sound heard the moment a gangster appears here.
    const char* cueFile;
};

inline constexpr std::array<EnemyPosition, 5> kPositions = {{
    {
        .code = "F",
        .box = "imgFEnemy",
        .boxTopLeft = {2640, 4875},
        .builtInIdle = kFrontGangster,
        .builtInShooting = kFrontGangsterShooting,
        .showTimer = "tmrFEnemyShow",
        .showInterval = 1263,
        .k = 4,
        .r = 1550,
        .shootTimer = "tmrFEnemyShoot",
        .shoot2Timer = "tmrFEnemyShoot2",
        .idleFile = "\\Pictures\\Front_Gangster.bmp",
        .shootingFile = "\\Pictures\\Front_Gangster_Shooting.bmp",
        .idleDescription = "Gangster in the billiard hall doorway",
        .firingDescription = "Gangster in the billiard hall doorway, firing",
        .place = "in the billiard hall doorway",
        .name = "Billiard hall doorway",
        .cueFile = "\\Sounds\\Cue_F.wav",
    },
    {
        .code = "TL",
        .box = "imgTLEnemy",
        .boxTopLeft = {7000, 4890},
        .builtInIdle = kTopLeftGangster,
        .builtInShooting = kTopLeftGangsterShooting,
        .showTimer = "tmrTLEnemyShow",
        .showInterval = 1038,
        .k = 6,
        .r = 1250,
        .shootTimer = "tmrTLEnemyShoot",
        .shoot2Timer = "tmrTLEnemyShoot2",
        .idleFile = "\\Pictures\\Top_Left_Gangster.bmp",
        .shootingFile = "\\Pictures\\Top_Left_Gangster_Shooting.bmp",
        .idleDescription = "Gangster in the alley",
        .firingDescription = "Gangster in the alley, firing",
        .place = "in the alley",
        .name = "Alley",
        .cueFile = "\\Sounds\\Cue_TL.wav",
    },
    {
        .code = "TR",
        .box = "imgTREnemy",
        .boxTopLeft = {8640, 1650},
        .builtInIdle = kTopRightGangster,
        .builtInShooting = kTopRightGangsterShooting,
        .showTimer = "tmrTREnemyShow",
        .showInterval = 266,
        .k = 13,
        .r = 1850,
        .shootTimer = "tmrTREnemyShoot",
        .shoot2Timer = "tmrTREnemyShoot2",
        .idleFile = "\\Pictures\\Top_Right_Gangster.bmp",
        .shootingFile = "\\Pictures\\Top_Right_Gangster_Shooting.bmp",
        .idleDescription = "Gangster at a window above the café",
        .firingDescription = "Gangster at a window above the café, firing",
        .place = "at a window above the café",
        .name = "Window above the café",
        .cueFile = "\\Sounds\\Cue_TR.wav",
    },
    {
        .code = "BL",
        .box = "imgBLEnemy",
        .boxTopLeft = {5040, 4305},
        .builtInIdle = kBottomLeftGangster,
        .builtInShooting = kBottomLeftGangsterShooting,
        .showTimer = "tmrBLEnemyShow",
        .showInterval = 1023,
        .k = 5,
        .r = 1250,
        .shootTimer = "tmrBLEnemyShoot",
        .shoot2Timer = "tmrBLEnemyShoot2",
        .idleFile = "\\Pictures\\Bottom_Left_Gangster.bmp",
        .shootingFile = "\\Pictures\\Bottom_Left_Gangster_Shooting.bmp",
        .idleDescription = "Gangster at the billiard hall window",
        .firingDescription = "Gangster at the billiard hall window, firing",
        .place = "at the billiard hall window",
        .name = "Billiard hall window",
        .cueFile = "\\Sounds\\Cue_BL.wav",
    },
    {
        .code = "BR",
        .box = "imgBREnemy",
        .boxTopLeft = {11040, 4845},
        .builtInIdle = kFrontGangster,
        .builtInShooting = kFrontGangsterShooting,
        .showTimer = "tmrBREnemyShow",
        .showInterval = 2032,
        .k = 7,
        .r = 1250,
        .shootTimer = "tmrBREnemyShoot",
        .shoot2Timer = "tmrBREnemyShoot2",
        .idleFile = "\\Pictures\\Front_Gangster.bmp",
        .shootingFile = "\\Pictures\\Front_Gangster_Shooting.bmp",
        .idleDescription = "Gangster in the hotel doorway",
        .firingDescription = "Gangster in the hotel doorway, firing",
        .place = "in the hotel doorway",
        .name = "Hotel doorway",
        .cueFile = "\\Sounds\\Cue_BR.wav",
    },
}};

// Keyboard play: the keys 1 to 5 stand for the places in their order across the street, from
// left to right.
constexpr std::array<std::size_t, kPositions.size()> placesLeftToRight() {
    std::array<std::size_t, kPositions.size()> order{};
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::sort(order.begin(), order.end(), [](std::size_t a, std::size_t b) {
        return kPositions[a].boxTopLeft.x < kPositions[b].boxTopLeft.x;
    });
    return order;
}
inline constexpr std::array<std::size_t, kPositions.size()> kPlacesLeftToRight =
    placesLeftToRight();

// Keyboard play: where each place is heard across the stereo field, by its key, 1 to 5 from left
// to right. Wider than the street itself, so that neighbours lie clearly apart by ear (a place
// at 0.45 is 5 dB louder on its own side; the street's own spread would put the billiard hall
// window, the alley and the player's shot within 3 dB of each other).
inline constexpr std::array<float, kPositions.size()> kEarBalances = {-0.9F, -0.45F, 0.0F, 0.45F,
                                                                      0.9F};
// A gangster who stays is heard again, softly, at most this often.
inline constexpr int kCueRepeatInterval = 1000;
// ... this much quieter than when he came (6 dB): soft, and still heard over a gunshot's tail.
inline constexpr float kCueRepeatVolume = 0.5F;

// The key that shoots at a place in keyboard play, 1 to 5.
constexpr int keyOf(std::size_t position) {
    for (std::size_t k = 0; k < kPlacesLeftToRight.size(); ++k) {
        if (kPlacesLeftToRight[k] == position) {
            return static_cast<int>(k) + 1;
        }
    }
    return 0;
}

// The street, as a screen reader describes it in keyboard play, where every word is said while
// the clock runs.
inline constexpr const char* kStreetByEar = "The street. Keys 1 to 5 shoot, left to right.";

// What a screen reader's own commands do to a gangster: shoot him, as a click at his middle.
inline constexpr const char* kShootAction = "shoot";

// The order in which Load enables and Unload disables the Show timers.
inline constexpr std::array<int, 5> kShowTimerSwitchOrder = {0, 4, 3, 2, 1};  // F, BR, BL, TR, TL

inline constexpr int kShootDesignInterval = 1000;
inline constexpr int kFlashInterval = 100;
inline constexpr int kRoundClockInterval = 1000;

inline constexpr const char* kGunshotSound = "\\sounds\\gunshot2.wav";

}  // namespace vq
