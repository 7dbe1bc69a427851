/*
 * Tests the title screen's background music, player mmcBG, through the fake platform's log. The
 * fixture starts the game on the title; titleMusic() keeps only the player's lines, and
 * trackEnds() sends a notify code to the live player as if a track had stopped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameFixture.h"
#include "title/TitleScreen.h"

namespace vq {
namespace {

using fakes::GameFixture;
using Lines = std::vector<std::string>;

// The file name is the application folder followed by the game's backslash literal, as it is.
const std::string kDefault = "mmcBG FileName /opt/vq\\Sounds\\BackGroundMusic.wav";

class MusicTest : public GameFixture {
protected:
    void SetUp() override { start(); }
    TitleScreen& title() { return dynamic_cast<TitleScreen&>(screen(ScreenId::Title)); }
    Lines titleMusic() { return fake.entries("mmcBG"); }
    // at() throws when no live mmcBG player is left.
    void trackEnds(std::int16_t code) { fake.sound.live.at("mmcBG")->notify(code); }
};

TEST_F(MusicTest, LoadStartsTheDefaultTrack) {
    EXPECT_EQ(titleMusic(), (Lines{kDefault, "mmcBG Open", "mmcBG Play"}));
}

TEST_F(MusicTest, UnloadStopsTheMusic) {
    // The log is cleared so only the unload's lines remain.
    fake.log.clear();
    play();
    EXPECT_EQ(titleMusic(), (Lines{"mmcBG Stop", "mmcBG Close"}));
    EXPECT_EQ(fake.sound.live.count("mmcBG"), 0U);  // the player went with the screen
}

TEST_F(MusicTest, SwitchStopsClosesAndStartsTheNewTrack) {
    fake.log.clear();
    title().switchTrack("\\Sounds\\SNM2.wav");
    EXPECT_EQ(titleMusic(),
              (Lines{"mmcBG Stop", "mmcBG Close", "mmcBG FileName /opt/vq\\Sounds\\SNM2.wav",
                     "mmcBG Open", "mmcBG Play"}));
}

TEST_F(MusicTest, TheEndOfAnyTrackBringsBackTheDefaultOne) {
    title().switchTrack("\\Sounds\\SNM.wav");
    fake.log.clear();
    // Of the codes tried here, only 1 brings back the default track.
    trackEnds(1);
    // The Restart sequence: no Stop or Close before it.
    EXPECT_EQ(titleMusic(), (Lines{kDefault, "mmcBG Open", "mmcBG Play"}));
}

TEST_F(MusicTest, OtherNotifyCodesStartNothing) {
    fake.log.clear();
    for (int code : {2, 4, 8, 0, -1}) {
        trackEnds(static_cast<std::int16_t>(code));
    }
    EXPECT_TRUE(titleMusic().empty());
}

TEST_F(MusicTest, EveryLoadStartsTheDefaultTrackWhateverPlayedBefore) {
    title().switchTrack("\\Sounds\\Star Wars.wav");
    play();
    fake.log.clear();
    // Going back loads the title again.
    screen(ScreenId::Round).chooseMenuItem("mnuBackItem");
    EXPECT_EQ(titleMusic(), (Lines{kDefault, "mmcBG Open", "mmcBG Play"}));
}

}  // namespace
}  // namespace vq
