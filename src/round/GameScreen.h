#pragma once

#include <array>

#include "round/GameLayout.h"
#include "shell/Screen.h"

namespace vq {

// frmGameMain: the street where the round is played.
class GameScreen : public Screen {
public:
    explicit GameScreen(Shell& shell);

    // Which control takes a click: a visible enemy box, else a visible status label (which
    // does nothing), else the window itself (a missed shot).
    void clickClient(TwipPoint where) override;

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
        std::array<Shape*, kPipCount> pips{};
        std::array<EnemyControls, kPositions.size()> enemies{};
        Timer* tmrFormSize = nullptr;
        Timer* tmrTimeR = nullptr;
        Timer* tmrGunshot = nullptr;
        SoundPlayer* mmcGunshot = nullptr;
    };

    void roundClockTick();
    void missedShot();
    void enemyClicked(std::size_t position);
    void startGunshotCue();
    void gunshotTick();
    void refreshTick();
    // Whatever the refresh shows may have changed.
    void stateChanged();

    Controls c_;
};

}  // namespace vq
