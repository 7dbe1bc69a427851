#pragma once

#include <cstdint>
#include <string>

#include "round/PlaceCues.h"
#include "shell/Screen.h"
#include "title/Passwords.h"

namespace vq {

inline constexpr BuiltInPicture kTitlePicture{"title.bmp", 560, 434};
inline constexpr const char* kTitlePictureDescription =
    "A drugstore and soda fountain on a street corner at night, under a blank white sign "
    "that carries the title.";
inline constexpr const char* kDefaultTrack = "\\Sounds\\BackGroundMusic.wav";

// frmTitle: the title picture and music, the credits ticker and the password box.
class TitleScreen : public Screen {
public:
    explicit TitleScreen(Shell& shell);

    // Screen-level counters: they keep their values across unloads.
    std::int16_t creditStep() const { return CreditStep_; }
    std::int16_t tickCount() const { return TickCount_; }

    // Stops whatever title track plays and starts the given one from its beginning.
    void switchTrack(const char* relativePath);

    // Keyboard play: the keys 1 to 5 play the sound of each place on the street, and say its
    // name, so that the player learns them before a round.
    void pressNumberKey(int number) override;
    std::string accessibleDescription() const override;
    void waysOfPlayingChanged() override;

protected:
    void build(Form& form) override;
    void onLoad() override;
    void onUnload() override;
    void onPassword() override;

private:
    void musicDone(std::int16_t notifyCode);
    void creditsTick();
    // Starts the title track `relativePath` from its beginning, as loud as the player wants it.
    void startTrack(const char* relativePath);
    // Keyboard play: what a right password did, or that nothing was found, in words.
    void tellPassword(const std::string& answer, const PasswordCode* taken);

    std::int16_t CreditStep_ = 0;
    std::int16_t TickCount_ = 0;
    Label* lblText_ = nullptr;
    SoundPlayer* mmcBG_ = nullptr;
    PlaceCues cues_;
};

}  // namespace vq
