#pragma once

#include <array>

#include "round/Narration.h"
#include "round/RoundLayout.h"
#include "shell/Screen.h"

namespace vq {

// frmGameMain: the street where the round is played.
class RoundScreen : public Screen {
public:
    explicit RoundScreen(Shell& shell);

    // Which control takes a click: a visible enemy box, else a visible status label (which
    // does nothing), else the window itself (a missed shot).
    void clickClient(TwipPoint where) override;
    // Keyboard play: the key of a place (1 to 5, left to right) shoots at the middle of its
    // picture box, exactly as a click there; a hidden gangster's place is a missed shot.
    void pressNumberKey(int number) override;
    std::string accessibleDescription() const override;
    void waysOfPlayingChanged() override;

protected:
    void build(Form& form) override;
    void onLoad() override;
    void onUnload() override;

private:
    struct EnemyControls {
        ImageBox* box = nullptr;
        Timer* show = nullptr;
        Timer* shoot = nullptr;
        Timer* shoot2 = nullptr;
    };
    // Valid only while the screen is loaded.
    struct Controls {
        std::array<Label*, kStatusLabels.size()> labels{};
        Label* lblTime = nullptr;
        Label* lblScore = nullptr;
        Label* lblBullets = nullptr;
        std::array<Shape*, kPipCount> pips{};
        std::array<EnemyControls, kPositions.size()> enemies{};
        Timer* tmrFormSize = nullptr;
        Timer* tmrTimeR = nullptr;
        Timer* tmrGunshot = nullptr;
        SoundPlayer* mmcGunshot = nullptr;
    };

    void roundClockTick();
    void missedShot();
    // The enemy of one position: it appears by chance, fires on its own delay with a short
    // flash of its shooting picture, and falls when clicked.
    void appearanceTick(std::size_t position);
    void fireTick(std::size_t position);
    void flashEndTick(std::size_t position);
    void enemyClicked(std::size_t position);
    // Reads a run-time picture into the position's box.
    void showPicture(std::size_t position, bool shooting);
    void endRound(bool won);
    void gunshotTick();
    void refreshTick();
    // Whatever the refresh shows may have changed.
    void stateChanged();
    // The next gunshot is heard from `balance` across the stereo field.
    void startGunshotCue(float balance);
    // Where a place's gangster stands across the street, -1 left to 1 right, for the ear.
    float balanceOf(std::size_t position) const;

    Controls c_;
    Narration narration_{shell()};
    // The round has ended (one end message, one hand-over to the history pages).
    bool roundOver_ = false;
    // Where the next gunshot is heard from.
    float gunshotBalance_ = 0.0F;
};

}  // namespace vq
