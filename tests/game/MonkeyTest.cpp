/*
 * A player that does anything at all drives a fresh Game over a fake platform, one event at a
 * time, and checks after each event that the game still holds together. Monkey keeps two random
 * streams made from one seed: the dice that choose events, and the seeded random the game itself
 * draws from, so a seed always repeats the same play. Each event rolls for a random click, a click
 * aimed at a visible gangster, a button, a menu item with an answer queued for any box, Ctrl+X, or
 * time passing. When no screen is open, a new run starts. A hook on every box checks that time
 * stands still under it, and check() tests the screens and the round's counters and timers.
 */
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "FakePlatform.h"
#include "Game.h"
#include "round/RoundLayout.h"
#include "title/Passwords.h"

namespace vq {
namespace {

// A player who does anything at all, in any order: clicks anywhere, buttons and menu items
// whether enabled or not, Ctrl+X, passwords, boxes that stay open a while, and time passing.
// After every event the game must still make sense.
class Monkey {
public:
    // The game's seed is moved off the dice seed (seed 1 gives 7920), so the two streams differ
    // but both follow from the seed.
    explicit Monkey(std::uint32_t seed) : dice_(seed), gameRandom_(seed * 7919U + 1U) { newRun(); }

    void event() {
        ++events_;
        // Kinds 0 to 34 click anywhere, 35 to 44 aim, 45 to 54 press a button, 55 to 64 choose a
        // menu item, 65 may press Ctrl+X, and 66 to 99 let time pass.
        const int kind = roll(100);
        Screen* open = openScreen();
        // Nothing is open once the shell has ended: the run starts over, and check() is skipped
        // for this event.
        if (open == nullptr) {
            newRun();
            return;
        }
        if (kind < 35) {
            const TwipSize size = open->design().client;
            open->clickClient({roll(size.width), roll(size.height)});
        } else if (kind < 45) {
            // Aim at a visible gangster now and then, as a player would.
            if (const Form* f = open->form()) {
                for (const EnemyPosition& p : kPositions) {
                    const Control* box = f->find(p.box);
                    if (box != nullptr && box->visible()) {
                        // 30 twips inside the box's top-left corner, so the click lands on the
                        // gangster.
                        open->clickClient({box->rect().left + 30, box->rect().top + 30});
                        // One shot per event: the click may end the round and take the form with
                        // it.
                        break;
                    }
                }
            }
        } else if (kind < 55) {
            const auto& buttons = open->design().buttons;
            if (!buttons.empty()) {
                const std::string button = buttons[pick(buttons.size())].name;
                if (button == "cmdQuit" && roll(20) != 0) {
                    return;  // leaving ends the run: only now and then
                }
                open->clickButton(button);
            }
        } else if (kind < 65) {
            // Takes one of the screen's first two menus.
            const auto& menu = open->design().menus[pick(2)];
            const std::string item = menu.items[pick(menu.items.size())].name;
            if (item == "mnuExitItem" || item == "mnuExit") {
                if (roll(20) != 0) {
                    return;  // leaving ends the run: only now and then
                }
            }
            // The answer is queued before any item, so an item that opens an input box has one to
            // take.
            fake_->boxes.answers.push_back(answer());
            open->chooseMenuItem(item);
        } else if (kind < 66) {
            if (roll(10) == 0) {
                open->pressCtrlX();
            }
        } else {
            // At least 1 ms passes: up to 300 ms for kinds 66 to 89, up to 5000 ms for 90 to 99.
            game_->scheduler().advanceBy(1 + roll(kind < 90 ? 300 : 5000));
        }
        check();
    }

    int runs() const { return runs_; }
    int rounds() const { return rounds_; }
    int hits() const { return hits_; }

private:
    // Uniform over 0 to n - 1, so n must be at least 1.
    int roll(int n) { return std::uniform_int_distribution<int>(0, n - 1)(dice_); }
    std::size_t pick(std::size_t n) { return static_cast<std::size_t>(roll(static_cast<int>(n))); }

    std::string answer() {
        const std::vector<std::string> answers = {
            "",     "mags", "SteelSkinOn", "restore", "TUNESWAP", "tuneswap2", "hiddentrackfour",
            "nope", " MAGS"};
        return answers[pick(answers.size())];
    }

    void newRun() {
        // The old game goes first, while the platform it was built on still exists.
        game_.reset();
        fake_ = std::make_unique<fakes::FakePlatform>();
        platform_ = std::make_unique<Platform>(Platform{fake_->boxes, fake_->exit, gameRandom_,
                                                        fake_->pictures, fake_->sound, "/opt/vq"});
        game_ = std::make_unique<Game>(*platform_);
        // While a box is open, time tries to pass: nothing may happen under it.
        fake_->boxes.onOpen = [this] {
            ASSERT_FALSE(boxOpen_) << "a box opened under another box";
            boxOpen_ = true;
            const Module1 before = game_->state();
            const Millis now = game_->scheduler().now();
            game_->scheduler().advanceBy(1 + roll(3000));
            EXPECT_EQ(game_->scheduler().now(), now) << "game time moved under a box";
            EXPECT_EQ(game_->state().TimeLeft, before.TimeLeft);
            EXPECT_EQ(game_->state().Health, before.Health);
            boxOpen_ = false;
        };
        // A new run has not seen a round yet, so the first round it loads is counted.
        game_->shell().start();
        ++runs_;
        wasLoaded_ = false;
    }

    Screen* openScreen() {
        if (game_->shell().ended()) {
            return nullptr;
        }
        for (ScreenId id : kAllScreens) {
            if (game_->screen(id).visible()) {
                return &game_->screen(id);
            }
        }
        return nullptr;
    }

    void check() {
        if (game_->shell().ended()) {
            return;
        }
        int loaded = 0;
        int visible = 0;
        for (ScreenId id : kAllScreens) {
            loaded += game_->screen(id).loaded() ? 1 : 0;
            visible += game_->screen(id).visible() ? 1 : 0;
        }
        // Exactly one screen is loaded and shown at a time.
        ASSERT_EQ(loaded, 1) << "after event " << events_;
        ASSERT_EQ(visible, 1) << "after event " << events_;
        const Module1& m = game_->state();
        Screen& round = game_->screen(ScreenId::Round);
        // A round is counted as its screen becomes loaded, and its invincibility is read then,
        // since it lasts one round.
        if (round.loaded() && !wasLoaded_) {
            ++rounds_;
            invincibleRound_ = m.Invincible != 0;
        }
        wasLoaded_ = round.loaded();
        if (round.loaded()) {
            // Each hit takes a shot, so the score can never pass the shot count.
            ASSERT_LE(m.Score, m.Shots);
            if (!invincibleRound_) {
                ASSERT_LE(m.Health, 9);
            }
            hits_ = std::max(hits_, static_cast<int>(m.Score));
            const Form& f = *round.form();
            for (const EnemyPosition& p : kPositions) {
                const bool shown = f.find(p.box)->visible();
                const bool waiting = f.findTimer(p.shootTimer)->enabled();
                const bool flashing = f.findTimer(p.shoot2Timer)->enabled();
                // Free: no timer; waiting or flashing: exactly one of them.
                ASSERT_EQ(shown ? 1 : 0, (waiting ? 1 : 0) + (flashing ? 1 : 0)) << p.code;
                ASSERT_FALSE(waiting && flashing) << p.code;
            }
        }
    }

    std::mt19937 dice_;
    fakes::SeededRandom gameRandom_;
    std::unique_ptr<fakes::FakePlatform> fake_;
    std::unique_ptr<Platform> platform_;
    std::unique_ptr<Game> game_;
    bool boxOpen_ = false;
    bool wasLoaded_ = false;
    bool invincibleRound_ = false;
    int events_ = 0;
    int runs_ = 0;
    int rounds_ = 0;
    int hits_ = 0;
};

TEST(MonkeyTest, HundredThousandRandomEventsKeepTheGameSound) {
    for (std::uint32_t seed : {1U, 1927U, 4242U, 90210U}) {
        SCOPED_TRACE(seed);
        Monkey monkey(seed);
        // A fatal failure in check() only leaves check(), so the loop stops itself.
        for (int i = 0; i < 25'000 && !::testing::Test::HasFatalFailure(); ++i) {
            monkey.event();
        }
        // The monkey really played: several runs, many rounds, gangsters shot.
        EXPECT_GE(monkey.runs(), 2);
        EXPECT_GE(monkey.rounds(), 20);
        EXPECT_GT(monkey.hits(), 0);
    }
}

}  // namespace
}  // namespace vq
