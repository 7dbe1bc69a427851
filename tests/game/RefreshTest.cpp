#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "round/RoundLayout.h"
#include "shell/Form.h"
#include "time/Scheduler.h"

namespace vq {
namespace {

using fakes::GameFixture;

class RefreshTest : public GameFixture {
protected:
    void SetUp() override {
        start();
        play();
        fake.random.last = 0.99F;  // no enemies unless a test brings them
        advance(1);                // the first refresh of the round
    }
    // Lets the refresh see the state: any change wakes it; the clock ticks every second.
    void refresh() { advance(1000); }
    std::vector<bool> pips() {
        std::vector<bool> out;
        for (int i = 0; i < kPipCount; ++i) {
            out.push_back(
                control(ScreenId::Round, "shpHealth(" + std::to_string(i) + ")").visible());
        }
        return out;
    }
    static std::vector<bool> firstPips(int n) {
        std::vector<bool> out(kPipCount, false);
        for (int i = 0; i < n; ++i) {
            out[static_cast<std::size_t>(i)] = true;
        }
        return out;
    }
    std::vector<std::string> endMessages() { return fake.entries("message|"); }
};

TEST_F(RefreshTest, PipsShowHealth) {
    const std::pair<int, int> cases[] = {{9, 10}, {5, 6}, {0, 1}};
    for (const auto& [health, shown] : cases) {
        state().Health = static_cast<std::int16_t>(health);
        refresh();
        EXPECT_EQ(pips(), firstPips(shown)) << "Health " << health;
    }
}

TEST_F(RefreshTest, InvincibilityLeavesEveryPipShown) {
    state().Invincible = -1;
    state().Health = 3;
    refresh();
    EXPECT_EQ(pips(), firstPips(10));
    EXPECT_TRUE(endMessages().empty());
}

TEST_F(RefreshTest, ShotCounterShowsOnlyWithItsPassword) {
    screen(ScreenId::Round).clickClient({4000, 7000});
    refresh();
    EXPECT_FALSE(label(ScreenId::Round, "lblBullets").visible());
    EXPECT_EQ(label(ScreenId::Round, "lblBullets").caption(),
              "Bullet: 1");  // kept up all the same
    state().ShowShots = -1;
    screen(ScreenId::Round).clickClient({4000, 7000});
    refresh();
    EXPECT_TRUE(label(ScreenId::Round, "lblBullets").visible());
    EXPECT_EQ(label(ScreenId::Round, "lblBullets").caption(), "Bullet: 2");
    // Shown, it takes clicks: no shot.
    screen(ScreenId::Round).clickClient({200, 500});
    EXPECT_EQ(state().Shots, 2);
}

TEST_F(RefreshTest, TheTenthHitLosesTheRound) {
    state().Score = 7;
    std::vector<bool> pipsUnderMessage;
    fake.boxes.onOpen = [&] { pipsUnderMessage = pips(); };
    state().Health = -1;
    refresh();
    EXPECT_EQ(
        endMessages(),
        std::vector<std::string>{
            "message|You Lost!|You lost with a score of 7.\r\nVescarro's gang wiped the floor "
            "with you.\r\nAnd since you lost, you now have to learn the true history of "
            "Vescarro and the Prohibition Era."});
    EXPECT_EQ(pipsUnderMessage, firstPips(0));
    EXPECT_EQ(loadedScreens(), std::vector<ScreenId>{ScreenId::Info});
}

// Every gangster's shot is heard, the one that loses the round too: its gunshot sounds as the
// box opens, not after it (game time stands under the box, and the round is gone once it closes).
TEST_F(RefreshTest, TheLosingShotIsHeardAsTheRoundEnds) {
    fake.random.last = 0.0F;  // everyone shows and fires
    std::size_t heardUnderMessage = 0;
    fake.boxes.onOpen = [&] { heardUnderMessage = fake.entries("mmcGunshot Sound").size(); };
    advance(20'000);
    ASSERT_EQ(endMessages().size(), 1U);
    EXPECT_EQ(endMessages()[0].rfind("message|You Lost!|", 0), 0U);
    // Health 9 to 0, then the shot that takes it to -1: ten shots, ten gunshots.
    EXPECT_EQ(heardUnderMessage, 10U);
}

TEST_F(RefreshTest, TwoShotsBetweenRefreshesStillLose) {
    state().Health = -2;
    refresh();
    ASSERT_EQ(endMessages().size(), 1U);
    EXPECT_EQ(endMessages()[0].rfind("message|You Lost!|", 0), 0U);
}

TEST_F(RefreshTest, ALossAtTheLastSecondEndsTheRoundOnce) {
    state().TimeLeft = 1;
    state().Health = -1;
    refresh();  // the clock reaches 0 in the same refresh that sees the loss
    EXPECT_EQ(endMessages().size(), 1U);
    EXPECT_EQ(endMessages()[0].rfind("message|You Lost!|", 0), 0U);
    EXPECT_EQ(loadedScreens(), std::vector<ScreenId>{ScreenId::Info});
}

TEST_F(RefreshTest, NothingTicksWhileAnEndMessageIsOpen) {
    state().Health = -1;
    Module1 underMessage{};
    fake.boxes.onOpen = [&] {
        advance(5000);  // the player takes their time
        underMessage = state();
    };
    refresh();
    EXPECT_EQ(underMessage.TimeLeft, 89);
    EXPECT_EQ(endMessages().size(), 1U);
}

TEST_F(RefreshTest, TheClockRunningOutWinsWithTheScore) {
    state().Score = 12;
    advance(89'998);
    EXPECT_TRUE(endMessages().empty());
    state().Score = 13;
    advance(1);
    EXPECT_EQ(endMessages(),
              std::vector<std::string>{
                  "message|You Win!|You won with a score of 13.\r\nBack-up has arived and "
                  "Vescarro is in jail.\r\nAs a reward, you can now learn about the true history "
                  "of Vescarro and the Prohibition Era."});
    EXPECT_EQ(loadedScreens(), std::vector<ScreenId>{ScreenId::Info});
    EXPECT_TRUE(screen(ScreenId::Info).visible());
}

// A whole round in virtual time, clicking every enemy as soon as it shows.
TEST(FullRoundTest, ClickingEveryEnemyWinsWithEveryHitCounted) {
    fakes::FakePlatform fake;
    fakes::SeededRandom random(1920);
    Platform platform{fake.boxes, fake.exit, random, fake.pictures, fake.sound, "/opt/vq"};
    Game game(platform);
    game.shell().start();
    game.screen(ScreenId::Title).clickButton("cmdPlay");
    int hits = 0;
    while (game.screen(ScreenId::Round).loaded()) {
        game.scheduler().advanceBy(5);
        const Form* form = game.screen(ScreenId::Round).form();
        if (form == nullptr) {
            break;
        }
        for (const EnemyPosition& p : kPositions) {
            const Control* box = form->find(p.box);
            if (box->visible()) {
                const TwipRect r = box->rect();
                game.screen(ScreenId::Round).clickClient({r.left + 100, r.top + 100});
                ++hits;
                break;  // the form may be gone after a click: look again next time
            }
        }
    }
    EXPECT_GT(hits, 50);
    EXPECT_EQ(game.state().Score, hits);
    EXPECT_EQ(game.state().Shots, hits);
    ASSERT_EQ(fake.entries("message|").size(), 1U);
    EXPECT_EQ(fake.entries("message|")[0].rfind(
                  "message|You Win!|You won with a score of " + std::to_string(hits) + ".", 0),
              0U);
    EXPECT_TRUE(game.screen(ScreenId::Info).visible());
}

// A screen's controls as views see them: labels side by side, the place each touches told by
// its left edge.
struct ViewedForm {
    Scheduler scheduler;
    Form form{scheduler};
    std::vector<Label*> labels;

    ViewedForm() {
        for (int i = 0; i < 3; ++i) {
            labels.push_back(&form.add<Label>("lbl" + std::to_string(i),
                                              TwipRect{1000 * i, 0, 900, 255}, "",
                                              FontDesign{"MS Sans Serif", 8}));
        }
    }
    // The left edges of the places changed since `revision`; nothing when anything may have.
    std::optional<std::vector<int>> changedSince(std::uint64_t revision) const {
        const auto places = form.changesSince(revision);
        if (!places) {
            return std::nullopt;
        }
        std::vector<int> lefts;
        for (const TwipRect& r : *places) {
            lefts.push_back(r.left);
        }
        return lefts;
    }
};

// Two views of one screen, such as the window and a screen reader, drawing at their own pace:
// each learns every change since it last drew, whatever the other has already drawn.
TEST(FormChangesTest, EveryViewLearnsEveryChange) {
    ViewedForm viewed;
    Form& form = viewed.form;
    const auto& labels = viewed.labels;
    const auto changedSince = [&](std::uint64_t r) { return viewed.changedSince(r); };
    std::uint64_t first = form.revision();
    std::uint64_t second = form.revision();
    labels[1]->setCaption("Time: 90");
    EXPECT_EQ(changedSince(first), (std::vector<int>{1000}));
    first = form.revision();
    labels[2]->setCaption("Score: 1");
    labels[0]->setVisible(false);
    EXPECT_EQ(changedSince(first), (std::vector<int>{2000, 0}));
    EXPECT_EQ(changedSince(second), (std::vector<int>{1000, 2000, 0}));
    // Asking again tells the same: a view's asking takes nothing from another.
    EXPECT_EQ(changedSince(second), (std::vector<int>{1000, 2000, 0}));
    second = form.revision();
    EXPECT_EQ(changedSince(second), std::vector<int>{});
}

// When the places are not enough to tell, the view hears that anything may have changed.
TEST(FormChangesTest, AViewThatCannotBeToldPlacesRepaintsEverything) {
    struct Case {
        const char* what;
        std::function<void(ViewedForm&)> after;  // what happens after the view drew
        std::function<std::uint64_t(const Form&, std::uint64_t)> asks;  // from what it drew
        std::optional<std::vector<int>> told;
    };
    const auto drawn = [](const Form&, std::uint64_t at) { return at; };
    const auto touchPlaces = [](std::size_t n) {
        return [n](ViewedForm& t) {
            for (std::size_t i = 0; i < n; ++i) {
                t.labels[1]->setCaption("Time: " + std::to_string(i));
            }
        };
    };
    const Case cases[] = {
        {"a new background", [](ViewedForm& t) { t.form.setBackground(Picture{}); }, drawn,
         std::nullopt},
        {"a place, then a new background",
         [](ViewedForm& t) {
             t.labels[0]->setCaption("Bullet: 1");
             t.form.touch();
         },
         drawn, std::nullopt},
        {"a new background, then a place",
         [](ViewedForm& t) {
             t.form.touch();
             t.labels[0]->setCaption("Bullet: 1");
         },
         [](const Form& f, std::uint64_t) { return f.revision() - 1; }, std::vector<int>{0}},
        {"as many places as are kept", touchPlaces(Form::kPlacesKept), drawn,
         std::vector<int>(Form::kPlacesKept, 1000)},
        {"more places than are kept", touchPlaces(Form::kPlacesKept + 1), drawn, std::nullopt},
        {"nothing drawn yet", [](ViewedForm&) {},
         [](const Form&, std::uint64_t) { return UINT64_MAX; }, std::nullopt},
        {"a revision still to come", touchPlaces(1),
         [](const Form& f, std::uint64_t) { return f.revision() + 1; }, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ViewedForm t;
        const std::uint64_t at = t.form.revision();
        c.after(t);
        EXPECT_EQ(t.changedSince(c.asks(t.form, at)), c.told);
    }
}

TEST(CounterTest, CountersStopAtTheirLimitsInsteadOfWrapping) {
    std::int16_t c = 32766;
    addSaturating(c, 1);
    addSaturating(c, 1);
    EXPECT_EQ(c, 32767);
    c = -32767;
    addSaturating(c, -5);
    EXPECT_EQ(c, -32768);
}

}  // namespace
}  // namespace vq
