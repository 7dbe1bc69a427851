/*
 * Builds the street screen's controls into the Form and keeps raw pointers to them in c_, then
 * runs the round. onLoad starts the enemy show timers and the round clock and resets the shared
 * round state. roundClockTick counts the time down. clickClient sends each click to an enemy, a
 * label or a missed shot. Every change of state goes through stateChanged, which wakes the
 * on-demand refresh timer. A missed shot enables a one-shot gunshot timer, whose tick plays the
 * sound.
 */
#include "round/GameScreen.h"

#include <string>

#include "round/Module1.h"
#include "shell/Shell.h"

namespace vq {

GameScreen::GameScreen(Shell& shell) : Screen(shell, ScreenId::GameMain) {}

void GameScreen::build(Form& form) {
    PictureLoader& pictures = shell().platform().pictures;
    // Clearing c_ first means a rebuild after an unload keeps no pointer into the previous form.
    c_ = Controls{};
    form.setBackground(pictures.builtIn(kStreetPicture));

    // Label1 first: the pips are drawn over its box.
    for (std::size_t i = 0; i < kStatusLabels.size(); ++i) {
        const StatusLabelSpec& s = kStatusLabels[i];
        c_.labels[i] = &form.add<Label>(s.name, s.rect, s.caption, s.font, s.visible);
        if (i == 0) {
            for (int p = 0; p < kPipCount; ++p) {
                // The pips are named "shpHealth(0)" up to "shpHealth(" kPipCount-1 ")".
                c_.pips[static_cast<std::size_t>(p)] = &form.add<Shape>(
                    "shpHealth(" + std::to_string(p) + ")", pipRect(p), kPipRed, true);
            }
        }
    }
    // The second status label shows the clock; roundClockTick rewrites its caption on each tick.
    c_.lblTime = c_.labels[1];

    for (std::size_t i = 0; i < kPositions.size(); ++i) {
        const EnemyPosition& p = kPositions[i];
        c_.enemies[i].box =
            &form.add<ImageBox>(p.box, p.boxTopLeft, pictures.builtIn(p.builtInIdle), false);
    }

    c_.tmrFormSize = &form.addTimer(
        "tmrFormSize", 1, true, [this] { refreshTick(); }, Timer::Kind::OnDemand);
    c_.tmrTimeR = &form.addTimer("tmrTimeR", kRoundClockInterval, true,
                                 [this] { roundClockTick(); });
    for (std::size_t i = 0; i < kPositions.size(); ++i) {
        c_.enemies[i].show = &form.addTimer(kPositions[i].showTimer,
                                            kPositions[i].showInterval, true, [] {});
    }
    for (std::size_t i = 0; i < kPositions.size(); ++i) {
        c_.enemies[i].shoot =
            &form.addTimer(kPositions[i].shootTimer, kShootDesignInterval, false, [] {});
    }
    for (std::size_t i = 0; i < kPositions.size(); ++i) {
        c_.enemies[i].shoot2 =
            &form.addTimer(kPositions[i].shoot2Timer, kFlashInterval, false, [] {});
    }
    // The sound is not started in the click handler: the click only enables this timer, and
    // gunshotTick runs one tick later.
    c_.tmrGunshot = &form.addTimer("tmrGunshot", 1, false, [this] { gunshotTick(); });
    c_.mmcGunshot = &form.addPlayer(shell().platform().sound.createPlayer("mmcGunshot"));
}

void GameScreen::onLoad() {
    // Timers due in the same millisecond tick in the order they were armed, so this fixed order
    // fixes which enemy's show timer fires first.
    for (int i : kShowTimerSwitchOrder) {
        c_.enemies[static_cast<std::size_t>(i)].show->setEnabled(true);
    }
    c_.tmrTimeR->setEnabled(true);

    Module1& m = state();
    if (m.TitleShown == kFalse) {
        // The program starts on this screen, but the player first meets the title screen.
        shell().show(ScreenId::Title);
        m.TitleShown = kTrue;
        shell().unload(ScreenId::GameMain);
        // From here on the controls may be gone: touch only the shared state.
    }
    // These resets run even after the unload above, because they touch only the shared state.
    m.Shots = 0;
    m.Score = 0;
    // While invincible, health carries over; onUnload clears the flag, so it lasts one round.
    if (m.Invincible == kFalse) {
        m.Health = 9;
    }
    m.TimeLeft = 90;
    // After the title-screen detour the tmrFormSize timer that stateChanged wakes is gone with the
    // controls.
    if (loaded()) {
        stateChanged();
    }
}

void GameScreen::onUnload() {
    for (int i : kShowTimerSwitchOrder) {
        c_.enemies[static_cast<std::size_t>(i)].show->setEnabled(false);
    }
    c_.tmrTimeR->setEnabled(false);
    Module1& m = state();
    // Both flags are cleared on every unload, so each round starts without them.
    m.Invincible = kFalse;
    m.ShowShots = kFalse;
}

void GameScreen::roundClockTick() {
    Module1& m = state();
    addSaturating(m.TimeLeft, -1);
    // Each tick lowers TimeLeft by one and shows it: 90 becomes "Time: 89".
    c_.lblTime->setCaption("Time: " + std::to_string(m.TimeLeft));
    stateChanged();
}

void GameScreen::clickClient(TwipPoint where) {
    // Clicks that arrive after an unload or after the program ended are dropped before any control
    // pointer is read.
    if (!loaded() || shell().ended()) {
        return;
    }
    // The enemies are tried in kPositions order, so where visible boxes overlap, the lower index
    // takes the click.
    for (std::size_t i = 0; i < c_.enemies.size(); ++i) {
        const ImageBox& box = *c_.enemies[i].box;
        if (box.visible() && box.rect().contains(where)) {
            enemyClicked(i);
            return;
        }
    }
    // A visible label swallows the click: it is neither a hit nor a missed shot.
    for (const Label* label : c_.labels) {
        if (label->visible() && label->rect().contains(where)) {
            return;
        }
    }
    missedShot();
}

void GameScreen::missedShot() {
    addSaturating(state().Shots, 1);
    startGunshotCue();
    stateChanged();
}

void GameScreen::enemyClicked(std::size_t /*position*/) {}

void GameScreen::startGunshotCue() { c_.tmrGunshot->setEnabled(true); }

void GameScreen::gunshotTick() {
    // The file is set and opened anew on every cue, then the timer disables itself so that each
    // cue plays once.
    c_.mmcGunshot->setFileName(shell().platform().appFolder + kGunshotSound);
    c_.mmcGunshot->setCommand("Open");
    c_.mmcGunshot->setCommand("Sound");
    c_.tmrGunshot->setEnabled(false);
}

void GameScreen::refreshTick() {}

void GameScreen::stateChanged() { c_.tmrFormSize->wake(); }

}  // namespace vq
