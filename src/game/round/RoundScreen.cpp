/*
 * Runs one round on the street. build turns the layout tables into controls and timers, and the
 * timers then drive play: each place's show timer may bring out its gangster, his shoot timer
 * fires at the player, and his shoot2 timer ends the flash of his shooting picture. A click or a
 * number key either fells him or counts a miss. Handlers that change the shared Module1 state call
 * stateChanged, which wakes the refresh timer; refreshTick redraws the labels and pips and ends
 * the round on lost health or an empty clock, through endRound, once per load.
 */
#include "round/RoundScreen.h"

#include <string>

#include "round/EnemyRules.h"
#include "round/Module1.h"
#include "shell/Shell.h"
#include "shell/Texts.h"

namespace vq {

RoundScreen::RoundScreen(Shell& shell) : Screen(shell, ScreenId::Round) {}

void RoundScreen::build(Form& form) {
    PictureLoader& pictures = shell().platform().pictures;
    // Starts from empty pointers, so that nothing from an earlier load of the screen is kept.
    c_ = Controls{};
    form.setBackground(pictures.builtIn(kStreetPicture), kStreetDescription);

    // Label1 first: the pips are drawn over its box.
    for (std::size_t i = 0; i < kStatusLabels.size(); ++i) {
        const StatusLabelDesign& s = kStatusLabels[i];
        Label& label = form.add<Label>(s.name, s.rect, s.caption, s.font, s.visible);
        c_.labels[i] = &label;
        // All four labels go into labels for hit-testing; the names pick out the three that the
        // refresh and the clock rewrite.
        const std::string_view name = s.name;
        if (name == "Label1") {
            for (int p = 0; p < kPipCount; ++p) {
                c_.pips[static_cast<std::size_t>(p)] = &form.add<Shape>(
                    "shpHealth(" + std::to_string(p) + ")", pipRect(p), kPipRed, true, kPipGroup);
            }
        } else if (name == "lblTime") {
            c_.lblTime = &label;
        } else if (name == "lblScore") {
            c_.lblScore = &label;
        } else if (name == "lblBullets") {
            c_.lblBullets = &label;
        }
    }

    for (std::size_t i = 0; i < kPositions.size(); ++i) {
        const EnemyPosition& p = kPositions[i];
        c_.enemies[i].box = &form.add<ImageBox>(
            p.box, p.boxTopLeft, pictures.builtIn(p.builtInIdle), false, p.idleDescription);
        // Each box carries the shoot action, so a screen reader's command on it becomes a click at
        // its middle, handled by clickClient.
        c_.enemies[i].box->setAction(kShootAction);
    }

    // This refresh timer runs only when stateChanged wakes it, not on a steady beat.
    c_.tmrFormSize = &form.addTimer(
        "tmrFormSize", 1, true, [this] { refreshTick(); }, Timer::Kind::OnDemand);
    c_.tmrTimeR =
        &form.addTimer("tmrTimeR", kRoundClockInterval, true, [this] { roundClockTick(); });
    for (std::size_t i = 0; i < kPositions.size(); ++i) {
        c_.enemies[i].show = &form.addTimer(kPositions[i].showTimer, kPositions[i].showInterval,
                                            true, [this, i] { appearanceTick(i); });
    }
    // Shoot and flash timers start disabled: only appearanceTick enables a shoot timer, when its
    // gangster comes out.
    for (std::size_t i = 0; i < kPositions.size(); ++i) {
        c_.enemies[i].shoot = &form.addTimer(kPositions[i].shootTimer, kShootDesignInterval, false,
                                             [this, i] { fireTick(i); });
    }
    for (std::size_t i = 0; i < kPositions.size(); ++i) {
        c_.enemies[i].shoot2 = &form.addTimer(kPositions[i].shoot2Timer, kFlashInterval, false,
                                              [this, i] { flashEndTick(i); });
    }
    // Gunshots are played from this timer's tick rather than at once; see startGunshotCue.
    c_.tmrGunshot = &form.addTimer("tmrGunshot", 1, false, [this] { gunshotTick(); });
    c_.mmcGunshot = &form.addPlayer(shell().platform().sound.createPlayer("mmcGunshot"));
    narration_.build(form);
}

void RoundScreen::onLoad() {
    roundOver_ = false;
    gunshotBalance_ = 0.0F;
    narration_.roundStarted();
    for (int i : kShowTimerSwitchOrder) {
        c_.enemies[static_cast<std::size_t>(i)].show->setEnabled(true);
    }
    c_.tmrTimeR->setEnabled(true);

    Module1& m = state();
    if (m.TitleShown == kFalse) {
        // The program starts on this screen, but the player first meets the title screen.
        shell().show(ScreenId::Title);
        m.TitleShown = kTrue;
        shell().unload(ScreenId::Round);
        // From here on the controls may be gone: touch only the shared state.
    }
    m.Shots = 0;
    m.Score = 0;
    // With Invincible set, the health carried in is kept; otherwise 9 lights all ten pips, 0 to 9.
    if (m.Invincible == kFalse) {
        m.Health = 9;
    }
    m.TimeLeft = 90;
    // After the title hand-over above, the screen is unloaded and c_ must not be touched, so only
    // a loaded screen wakes its refresh.
    if (loaded()) {
        stateChanged();
    }
}

void RoundScreen::onUnload() {
    for (int i : kShowTimerSwitchOrder) {
        c_.enemies[static_cast<std::size_t>(i)].show->setEnabled(false);
    }
    c_.tmrTimeR->setEnabled(false);
    Module1& m = state();
    // Invincible and ShowShots last one round: they are cleared on every unload, whether the round
    // ended or was left.
    m.Invincible = kFalse;
    m.ShowShots = kFalse;
    narration_.roundLeft(roundOver_);
}

void RoundScreen::waysOfPlayingChanged() {
    narration_.waysOfPlayingChanged();
}

void RoundScreen::roundClockTick() {
    Module1& m = state();
    // At one tick per kRoundClockInterval, 90 reaches 0 after 90 ticks; the refresh this wakes
    // then ends the round as a win.
    addSaturating(m.TimeLeft, -1);
    c_.lblTime->setCaption("Time: " + std::to_string(m.TimeLeft));
    narration_.clockShows(m.TimeLeft);
    stateChanged();
}

void RoundScreen::clickClient(TwipPoint where) {
    if (!loaded() || shell().ended()) {
        return;
    }
    // Boxes are tried in kPositions order and only visible ones count; a visible label swallows
    // the click; shapes are not tested, so anything else is a miss.
    for (std::size_t i = 0; i < c_.enemies.size(); ++i) {
        const ImageBox& box = *c_.enemies[i].box;
        if (box.visible() && box.rect().contains(where)) {
            enemyClicked(i);
            return;
        }
    }
    for (const Label* label : c_.labels) {
        if (label->visible() && label->rect().contains(where)) {
            return;
        }
    }
    missedShot();
}

void RoundScreen::pressNumberKey(int number) {
    if (!shell().keyboardPlay() || number < 1 ||
        number > static_cast<int>(kPlacesLeftToRight.size()) || !loaded() || shell().ended()) {
        return;
    }
    narration_.keyPressed();
    // Places sort by box x: F 2640, BL 5040, TL 7000, TR 8640, BR 11040, so key 2 aims at the
    // billiard hall window. If that box is hidden, the click at its middle falls through to a
    // miss.
    clickClient(
        c_.enemies[kPlacesLeftToRight[static_cast<std::size_t>(number - 1)]].box->rect().middle());
}

// In keyboard play the round is played by ear, and a screen reader reads this whenever the street
// takes the focus, with the clock running: a few words. The title tells the places and their keys
// beforehand, where the player can take their time.
std::string RoundScreen::accessibleDescription() const {
    if (shell().keyboardPlay()) {
        return kStreetByEar;
    }
    return design().description;
}

// The box's middle as a share of the client width, mapped to -1..1: a middle at a quarter of the
// width gives 2 * 0.25 - 1 = -0.5, at the centre 0.
float RoundScreen::balanceOf(std::size_t position) const {
    const TwipRect r = c_.enemies[position].box->rect();
    const double middle = r.left + r.width / 2.0;
    return static_cast<float>(2.0 * middle / design().client.width - 1.0);
}

void RoundScreen::missedShot() {
    addSaturating(state().Shots, 1);
    startGunshotCue(0.0F);
    stateChanged();
}

void RoundScreen::appearanceTick(std::size_t i) {
    const EnemyPosition& p = kPositions[i];
    EnemyControls& e = c_.enemies[i];
    RandomSource& random = shell().platform().random;
    // The draw is taken on every tick, even while the gangster already shows; only then is its
    // outcome used.
    random.reseed();
    const AppearanceDraw draw = drawAppearance(random, p.k, p.r, state().Difficulty);
    if (e.box->visible()) {
        narration_.stillThere(i);
        return;
    }
    // Only a draw of 0 brings him out; draw.delay becomes the wait before his first shot and
    // between later ones, as fireTick and flashEndTick hand the turn back and forth.
    if (draw.a != 0) {
        return;
    }
    e.box->setVisible(true);
    e.shoot->setInterval(draw.delay);
    e.shoot->setEnabled(true);
    narration_.appeared(i);
}

void RoundScreen::fireTick(std::size_t i) {
    EnemyControls& e = c_.enemies[i];
    // Each shot costs one health; shoot goes off and shoot2 on, so the flash ends after
    // kFlashInterval and flashEndTick restarts the delay.
    addSaturating(state().Health, -1);
    narration_.hitTaken();
    showPicture(i, true);
    startGunshotCue(narration_.gunshotBalance(i, balanceOf(i)));
    e.shoot2->setEnabled(true);
    e.shoot->setEnabled(false);
    stateChanged();
}

void RoundScreen::flashEndTick(std::size_t i) {
    EnemyControls& e = c_.enemies[i];
    showPicture(i, false);
    e.shoot->setEnabled(true);
    e.shoot2->setEnabled(false);
}

void RoundScreen::enemyClicked(std::size_t i) {
    EnemyControls& e = c_.enemies[i];
    Module1& m = state();
    e.box->setVisible(false);
    // A felled gangster raises the difficulty used by later appearance draws; the shot counts as
    // both a bullet and a point.
    m.Difficulty = raisedDifficulty(m.Difficulty);
    addSaturating(m.Shots, 1);
    addSaturating(m.Score, 1);
    // Both fire timers stop and the idle picture returns, so a gangster felled mid-flash comes out
    // next time in his waiting picture.
    e.shoot->setEnabled(false);
    e.shoot2->setEnabled(false);
    showPicture(i, false);
    startGunshotCue(0.0F);
    narration_.shot(i, m.Score);
    stateChanged();
}

void RoundScreen::showPicture(std::size_t i, bool shooting) {
    const EnemyPosition& p = kPositions[i];
    const std::string path =
        shell().platform().appFolder + (shooting ? p.shootingFile : p.idleFile);
    c_.enemies[i].box->setPicture(
        shell().platform().pictures.file(path, shooting ? p.builtInShooting : p.builtInIdle),
        shooting ? p.firingDescription : p.idleDescription);
}

void RoundScreen::startGunshotCue(float balance) {
    // Several shots before the tick give one gunshot, from the last balance set: the timer is only
    // enabled again.
    gunshotBalance_ = balance;
    c_.tmrGunshot->setEnabled(true);
}

void RoundScreen::gunshotTick() {
    c_.mmcGunshot->setBalance(gunshotBalance_);
    c_.mmcGunshot->setFileName(shell().platform().appFolder + kGunshotSound);
    c_.mmcGunshot->setCommand("Open");
    c_.mmcGunshot->setCommand("Sound");
    // The one-shot timer switches itself off, so each start plays the gunshot once.
    c_.tmrGunshot->setEnabled(false);
}

void RoundScreen::refreshTick() {
    Module1& m = state();
    c_.lblBullets->setVisible(m.ShowShots == kTrue);
    c_.lblBullets->setCaption("Bullet: " + std::to_string(m.Shots));
    c_.lblScore->setCaption("Score: " + std::to_string(m.Score));
    // Health 6 lights pips 0 to 6, seven in all. With Invincible set the pips keep whatever they
    // last showed.
    if (m.Invincible == kFalse) {
        // Pips 0 up to and including Health show; with Health below 0 none does.
        for (int i = 0; i < kPipCount; ++i) {
            c_.pips[static_cast<std::size_t>(i)]->setVisible(i <= m.Health);
        }
    }
    // The count is read back from the pips themselves, so under Invincible it reports what they
    // last showed.
    int shown = 0;
    for (const Shape* pip : c_.pips) {
        shown += pip->visible() ? 1 : 0;
    }
    narration_.healthShown(shown);
    // Two shots between refreshes can carry Health past -1: that is a loss all the same.
    if (m.Health <= -1) {
        endRound(false);
    }
    // If health and clock both run out in one refresh, the loss is taken: endRound lets only its
    // first call through.
    if (m.TimeLeft == 0) {
        endRound(true);
    }
}

void RoundScreen::endRound(bool won) {
    if (roundOver_) {
        return;  // a round ends once
    }
    roundOver_ = true;
    // The shot that ended the round is heard as its box opens: its cue would tick a moment from
    // now, but game time stands under the box, and the round is gone once it closes.
    if (c_.tmrGunshot->enabled()) {
        gunshotTick();
    }
    // The message blocks until closed; then the round hands over to Info and unloads itself.
    // roundOver_ is cleared by the next onLoad.
    const Module1& m = state();
    const std::string score = std::to_string(m.Score);
    narration_.ended(won, m.Score);
    if (won) {
        shell().message("You won with a score of " + score + "." + kCrLf +
                            "Back-up has arived and Vescarro is in jail." + kCrLf +
                            "As a reward, you can now learn about the true history of Vescarro "
                            "and the Prohibition Era.",
                        "You Win!");
    } else {
        shell().message("You lost with a score of " + score + "." + kCrLf +
                            "Vescarro's gang wiped the floor with you." + kCrLf +
                            "And since you lost, you now have to learn the true history of "
                            "Vescarro and the Prohibition Era.",
                        "You Lost!");
    }
    shell().show(ScreenId::Info);
    shell().unload(ScreenId::Round);
}

void RoundScreen::stateChanged() {
    // Changes are not drawn at once: the refresh timer is woken and refreshTick reads the whole
    // state.
    c_.tmrFormSize->wake();
}

}  // namespace vq
