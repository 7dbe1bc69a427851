/*
 * Runs one round on the street screen: build lays out the labels, health pips, enemy boxes, timers
 * and gunshot player, and the timers then drive play. A position's show timer may make its
 * gangster appear and arm his shoot timer. That timer takes health, hands over to a flash timer,
 * and gets switched back on from it. A click or number key on a visible gangster scores and hides
 * him. Every change to the shared Module1 state calls stateChanged, which wakes the refresh timer;
 * refreshTick updates labels and pips and ends the round when health or time runs out.
 */
#include "round/GameScreen.h"

#include <string>

#include "round/EnemyRules.h"
#include "round/Module1.h"
#include "shell/Shell.h"
#include "shell/Texts.h"

namespace vq {

GameScreen::GameScreen(Shell& shell) : Screen(shell, ScreenId::GameMain) {}

void GameScreen::build(Form& form) {
    PictureLoader& pictures = shell().platform().pictures;
    // Drops pointers into any earlier form before new ones are taken.
    c_ = Controls{};
    form.setBackground(pictures.builtIn(kStreetPicture), kStreetDescription);

    // Label1 first: the pips are drawn over its box.
    for (std::size_t i = 0; i < kStatusLabels.size(); ++i) {
        const StatusLabelDesign& s = kStatusLabels[i];
        c_.labels[i] = &form.add<Label>(s.name, s.rect, s.caption, s.font, s.visible);
        if (i == 0) {
            for (int p = 0; p < kPipCount; ++p) {
                c_.pips[static_cast<std::size_t>(p)] = &form.add<Shape>(
                    "shpHealth(" + std::to_string(p) + ")", pipRect(p), kPipRed, true, kPipGroup);
            }
        }
    }
    // Labels 1 to 3 of kStatusLabels are the clock, score and shots labels; label 0 lies under the
    // pips.
    c_.lblTime = c_.labels[1];
    c_.lblScore = c_.labels[2];
    c_.lblBullets = c_.labels[3];

    for (std::size_t i = 0; i < kPositions.size(); ++i) {
        const EnemyPosition& p = kPositions[i];
        c_.enemies[i].box = &form.add<ImageBox>(
            p.box, p.boxTopLeft, pictures.builtIn(p.builtInIdle), false, p.idleDescription);
        c_.enemies[i].box->setAction(kShootAction);
    }

    // Woken by stateChanged after each change to the shared state.
    c_.tmrFormSize = &form.addTimer(
        "tmrFormSize", 1, true, [this] { refreshTick(); }, Timer::Kind::OnDemand);
    c_.tmrTimeR =
        &form.addTimer("tmrTimeR", kRoundClockInterval, true, [this] { roundClockTick(); });
    for (std::size_t i = 0; i < kPositions.size(); ++i) {
        c_.enemies[i].show = &form.addTimer(kPositions[i].showTimer, kPositions[i].showInterval,
                                            true, [this, i] { appearanceTick(i); });
    }
    for (std::size_t i = 0; i < kPositions.size(); ++i) {
        // Shoot and flash timers start disabled; an appearance arms the shoot timer with its drawn
        // delay.
        c_.enemies[i].shoot = &form.addTimer(kPositions[i].shootTimer, kShootDesignInterval, false,
                                             [this, i] { fireTick(i); });
    }
    for (std::size_t i = 0; i < kPositions.size(); ++i) {
        c_.enemies[i].shoot2 = &form.addTimer(kPositions[i].shoot2Timer, kFlashInterval, false,
                                              [this, i] { flashEndTick(i); });
    }
    // Starts disabled. startGunshotCue enables it, and gunshotTick disables it again after one
    // shot.
    c_.tmrGunshot = &form.addTimer("tmrGunshot", 1, false, [this] { gunshotTick(); });
    c_.mmcGunshot = &form.addPlayer(shell().platform().sound.createPlayer("mmcGunshot"));
}

void GameScreen::onLoad() {
    roundOver_ = false;
    hitTaken_ = false;
    gunshotBalance_ = 0.0F;
    shell().announcements().clear();
    for (int i : kShowTimerSwitchOrder) {
        c_.enemies[static_cast<std::size_t>(i)].show->setEnabled(true);
    }
    c_.tmrTimeR->setEnabled(true);

    Module1& m = state();
    // Only on the first load of the run; TitleShown stays kTrue afterwards.
    if (m.TitleShown == kFalse) {
        // The program starts on this screen, but the player first meets the title screen.
        shell().show(ScreenId::Title);
        m.TitleShown = kTrue;
        shell().unload(ScreenId::GameMain);
        // From here on the controls may be gone: touch only the shared state.
    }
    // The counters are reset even when the screen was just unloaded above, since they live in the
    // shared state.
    m.Shots = 0;
    m.Score = 0;
    // An invincible player keeps whatever health he had.
    if (m.Invincible == kFalse) {
        m.Health = 9;
    }
    m.TimeLeft = 90;
    // The refresh is woken only if the controls still exist.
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
    // Both flags last a single round: leaving the street switches them off.
    m.Invincible = kFalse;
    m.ShowShots = kFalse;
    // A round that ended through endRound keeps its end news; only a street left early is cleared.
    if (!roundOver_) {
        shell().announcements().clear();  // the street is gone: what it had to tell is past
    }
}

void GameScreen::roundClockTick() {
    Module1& m = state();
    addSaturating(m.TimeLeft, -1);
    c_.lblTime->setCaption("Time: " + std::to_string(m.TimeLeft));
    const int left = m.TimeLeft;
    // At 5 the fuller wording is used; 4 down to 1 are said as the bare number.
    if (left == 60 || left == 30 || left == 10 || left == 5) {
        announce("clock", std::to_string(left) + " seconds left.");
    } else if (left >= 1 && left < 5) {
        announce("clock", std::to_string(left) + ".");
    }
    stateChanged();
}

void GameScreen::clickClient(TwipPoint where) {
    // Ignored once the screen is unloaded or the shell has ended.
    if (!loaded() || shell().ended()) {
        return;
    }
    for (std::size_t i = 0; i < c_.enemies.size(); ++i) {
        const ImageBox& box = *c_.enemies[i].box;
        // Boxes are tested first, and the first visible box holding the point wins. A click on a
        // visible label is neither a hit nor a miss; anywhere else counts as a missed shot.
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

void GameScreen::pressNumberKey(int number) {
    // Keys 1 to N map onto kPlacesLeftToRight, N being its size; a key out of range, or any key
    // outside keyboard play, does nothing.
    if (!shell().keyboardPlay() || number < 1 ||
        number > static_cast<int>(kPlacesLeftToRight.size()) || !loaded() || shell().ended()) {
        return;
    }
    const TwipRect r =
        c_.enemies[kPlacesLeftToRight[static_cast<std::size_t>(number - 1)]].box->rect();
    // The key becomes a click at the box's centre, so it follows the mouse's rules: a hit only
    // while that gangster is visible.
    clickClient(TwipPoint{r.left + r.width / 2, r.top + r.height / 2});
}

std::string GameScreen::accessibleDescription() const {
    std::string d = design().description;
    if (shell().keyboardPlay()) {
        d += " Keys 1 to 5 shoot at the five places, from left to right:";
        for (std::size_t k = 0; k < kPlacesLeftToRight.size(); ++k) {
            d += std::string(k == 0 ? " " : "; ") + std::to_string(k + 1) + ", " +
                 kPositions[kPlacesLeftToRight[k]].place;
        }
        d += ".";
    }
    return d;
}

// Inverse of kPlacesLeftToRight: a position gives its key, 1 to N, or 0 if no key names it.
int GameScreen::keyOf(std::size_t position) {
    for (std::size_t k = 0; k < kPlacesLeftToRight.size(); ++k) {
        if (kPlacesLeftToRight[k] == position) {
            return static_cast<int>(k) + 1;
        }
    }
    return 0;
}

float GameScreen::balanceOf(std::size_t position) const {
    const TwipRect r = c_.enemies[position].box->rect();
    const double middle = r.left + r.width / 2.0;
    // Maps the box's middle across the client width onto -1 (left edge) to 1 (right edge). A
    // middle at a quarter of the width gives 2 × 0.25 − 1 = −0.5.
    return static_cast<float>(2.0 * middle / design().client.width - 1.0);
}

void GameScreen::announce(const std::string& subject, const std::string& text) {
    shell().announcements().post(subject, text);
}

void GameScreen::missedShot() {
    addSaturating(state().Shots, 1);
    startGunshotCue(0.0F);
    stateChanged();
}

void GameScreen::appearanceTick(std::size_t i) {
    const EnemyPosition& p = kPositions[i];
    EnemyControls& e = c_.enemies[i];
    RandomSource& random = shell().platform().random;
    // Reseeded before every tick's draws.
    random.reseed();
    // Both draws are taken even when the position is occupied, so the random sequence advances on
    // every tick.
    const AppearanceDraw draw = drawAppearance(random, p.k, p.r, state().Difficulty);
    // Only a free position with a draw of 0 fills.
    if (e.box->visible() || draw.a != 0) {
        return;
    }
    e.box->setVisible(true);
    // The drawn delay, 750 to 750 + R − 1 ms, sets when his shot lands.
    e.shoot->setInterval(draw.delay);
    e.shoot->setEnabled(true);
    std::string said = std::string("Gangster ") + p.place;
    if (shell().keyboardPlay()) {
        said += ", key " + std::to_string(keyOf(i));
    }
    // The "place X" subject lets enemyClicked withdraw this news when he is shot.
    announce(std::string("place ") + p.code, said + ".");
}

void GameScreen::fireTick(std::size_t i) {
    EnemyControls& e = c_.enemies[i];
    // One shot costs one pip; the refresh woken below sees the new health and may end the round.
    addSaturating(state().Health, -1);
    hitTaken_ = true;
    showPicture(i, true);
    startGunshotCue(balanceOf(i));
    // The flash timer's tick shows the idle picture and re-arms shoot, so the gangster keeps
    // firing at the same interval until he is shot.
    e.shoot2->setEnabled(true);
    e.shoot->setEnabled(false);
    stateChanged();
}

void GameScreen::flashEndTick(std::size_t i) {
    EnemyControls& e = c_.enemies[i];
    showPicture(i, false);
    e.shoot->setEnabled(true);
    e.shoot2->setEnabled(false);
}

void GameScreen::enemyClicked(std::size_t i) {
    EnemyControls& e = c_.enemies[i];
    Module1& m = state();
    e.box->setVisible(false);
    // Each hit adds about 0.01 to Difficulty; roughly every hundred hits lower k by one and make
    // appearances likelier.
    m.Difficulty = raisedDifficulty(m.Difficulty);
    addSaturating(m.Shots, 1);
    addSaturating(m.Score, 1);
    // Both timers go off so that a pending shot or flash end cannot fire for a gangster who is
    // gone.
    e.shoot->setEnabled(false);
    e.shoot2->setEnabled(false);
    showPicture(i, false);
    startGunshotCue(0.0F);
    shell().announcements().withdraw(std::string("place ") + kPositions[i].code);
    announce("score", "Gangster down, score " + std::to_string(m.Score) + ".");
    stateChanged();
}

void GameScreen::showPicture(std::size_t i, bool shooting) {
    const EnemyPosition& p = kPositions[i];
    const std::string path =
        shell().platform().appFolder + (shooting ? p.shootingFile : p.idleFile);
    c_.enemies[i].box->setPicture(
        shell().platform().pictures.file(path, shooting ? p.builtInShooting : p.builtInIdle),
        shooting ? p.firingDescription : p.idleDescription);
}

void GameScreen::startGunshotCue(float balance) {
    gunshotBalance_ = balance;
    c_.tmrGunshot->setEnabled(true);
}

void GameScreen::gunshotTick() {
    // Only the last cue before the tick is heard: two starts within one tick share a single shot
    // with the later balance.
    c_.mmcGunshot->setBalance(gunshotBalance_);
    c_.mmcGunshot->setFileName(shell().platform().appFolder + kGunshotSound);
    c_.mmcGunshot->setCommand("Open");
    c_.mmcGunshot->setCommand("Sound");
    c_.tmrGunshot->setEnabled(false);
}

void GameScreen::refreshTick() {
    Module1& m = state();
    // ShowShots decides whether the shots label shows at all.
    c_.lblBullets->setVisible(m.ShowShots == kTrue);
    c_.lblBullets->setCaption("Bullet: " + std::to_string(m.Shots));
    c_.lblScore->setCaption("Score: " + std::to_string(m.Score));
    // While invincible the pips are left as they stand.
    if (m.Invincible == kFalse) {
        // Pips 0 up to and including Health show; with Health below 0 none does.
        for (int i = 0; i < kPipCount; ++i) {
            c_.pips[static_cast<std::size_t>(i)]->setVisible(i <= m.Health);
        }
    }
    // The flag set by fireTick is consumed here, so each refresh after a hit says once how many
    // pips show.
    if (hitTaken_) {
        hitTaken_ = false;
        int shown = 0;
        for (const Shape* pip : c_.pips) {
            shown += pip->visible() ? 1 : 0;
        }
        announce("health",
                 "Hit, " + std::to_string(shown) + " of " + std::to_string(kPipCount) + ".");
    }
    // Two shots between refreshes can carry Health past -1: that is a loss all the same.
    if (m.Health <= -1) {
        endRound(false);
    }
    // Both checks run. If health and time run out together, endRound(false) comes first and the
    // second call returns at once, so that counts as a loss.
    if (m.TimeLeft == 0) {
        endRound(true);
    }
}

void GameScreen::endRound(bool won) {
    if (roundOver_) {
        return;  // a round ends once
    }
    roundOver_ = true;
    const Module1& m = state();
    const std::string score = std::to_string(m.Score);
    shell().announcements().postEnd(std::string(won ? "You Win!" : "You Lost!") + " Score " +
                                    score + ".");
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
    // The Info screen follows either outcome, then the street unloads.
    shell().show(ScreenId::Info);
    shell().unload(ScreenId::GameMain);
}

void GameScreen::stateChanged() {
    // The refresh timer does the work, so any number of changes before it runs cost one refresh.
    c_.tmrFormSize->wake();
}

}  // namespace vq
