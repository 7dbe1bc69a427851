#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "GameFixture.h"
#include "round/RoundLayout.h"
#include "view/Accessible.h"
#include "view/Announcements.h"

namespace vq {
namespace {

using fakes::GameFixture;

// The queue alone, on a clock moved by hand.
TEST(AnnouncementsTest, SpacesMergesAndEndsAsAReaderCanFollow) {
    Scheduler clock;
    Announcements a(clock);
    EXPECT_EQ(a.take(), std::nullopt);

    a.post("place F", "Gangster in the billiard hall doorway.");
    EXPECT_EQ(a.take(), "Gangster in the billiard hall doorway.");  // the first, at once

    clock.advanceBy(300);
    a.post("health", "Hit, 9 of 10.");
    a.post("place TL", "Gangster in the alley.");
    clock.advanceBy(300);
    a.post("health", "Hit, 8 of 10.");  // the newer health takes the older one's place
    EXPECT_EQ(a.take(), std::nullopt) << "within a second of the last";
    clock.advanceBy(399);
    EXPECT_EQ(a.take(), std::nullopt);
    clock.advanceBy(1);
    EXPECT_EQ(a.take(), "Hit, 8 of 10. Gangster in the alley.");  // in the order first posted
    EXPECT_EQ(a.take(), std::nullopt);

    clock.advanceBy(1000);
    a.post("place TR", "Gangster at a window above the café.");
    a.post("score", "Gangster down, score 1.");
    a.withdraw("place TR");  // shot before it was said
    EXPECT_EQ(a.take(), "Gangster down, score 1.");

    clock.advanceBy(10);
    a.post("clock", "1.");
    a.postEnd("You Win! Score 1.");
    EXPECT_EQ(a.take(), "You Win! Score 1.") << "an end is said at once, alone";
    clock.advanceBy(5000);
    EXPECT_EQ(a.take(), std::nullopt);
}

class KeyboardPlayTest : public GameFixture {
protected:
    void SetUp() override {
        start();
        play();
        fake.random.last = 0.99F;  // no place fills unless a test says so
    }
    Screen& street() { return screen(ScreenId::Round); }
    const ImageBox& box(const std::string& name) {
        return dynamic_cast<const ImageBox&>(control(ScreenId::Round, name));
    }
    // Every place fills at its first appearance tick, and fires 750 ms later.
    void everyoneAppears() {
        fake.random.last = 0.0F;
        advance(2032);
        fake.random.last = 0.99F;
        for (const EnemyPosition& p : kPositions) {
            ASSERT_TRUE(box(p.box).visible()) << p.box;
        }
    }
    // What a host would hear, looking after every millisecond of game time.
    std::vector<std::pair<Millis, std::string>> listen(Millis ms) {
        std::vector<std::pair<Millis, std::string>> heard;
        for (Millis i = 0; i < ms; ++i) {
            advance(1);
            if (!street().loaded()) {
                break;  // the round is over: its end waits for the box a host sees open
            }
            if (auto said = game.shell().announcements().take()) {
                heard.emplace_back(game.scheduler().now(), *said);
            }
        }
        return heard;
    }
};

TEST_F(KeyboardPlayTest, KeysOneToFiveShootThePlacesFromLeftToRight) {
    const char* byKey[] = {"imgFEnemy", "imgBLEnemy", "imgTLEnemy", "imgTREnemy", "imgBREnemy"};
    game.shell().setKeyboardPlay(true);
    everyoneAppears();
    for (int key = 1; key <= 5; ++key) {
        const std::int16_t score = state().Score;
        street().pressNumberKey(key);
        EXPECT_FALSE(box(byKey[key - 1]).visible()) << "key " << key;
        EXPECT_EQ(state().Score, score + 1) << "key " << key;
        for (int later = key + 1; later <= 5; ++later) {
            EXPECT_TRUE(box(byKey[later - 1]).visible()) << "key " << key << " took " << later;
        }
    }
    // A hidden gangster's place, as a click there: a missed shot.
    const std::int16_t shots = state().Shots;
    street().pressNumberKey(3);
    EXPECT_EQ(state().Shots, shots + 1);
    EXPECT_EQ(state().Score, 5);
    // Keys that stand for no place do nothing.
    for (int key : {0, 6, 9, -1}) {
        street().pressNumberKey(key);
    }
    EXPECT_EQ(state().Shots, shots + 1);
}

TEST_F(KeyboardPlayTest, WithoutKeyboardPlayNumberKeysChangeNothing) {
    everyoneAppears();
    const Module1 before = state();
    for (int key = 1; key <= 9; ++key) {
        street().pressNumberKey(key);
    }
    EXPECT_EQ(state().Shots, before.Shots);
    EXPECT_EQ(state().Score, before.Score);
    for (const EnemyPosition& p : kPositions) {
        EXPECT_TRUE(box(p.box).visible()) << p.box;
    }
    EXPECT_EQ(street().accessibleDescription(), street().design().description);
    // In keyboard play a reader reads the street's description with the clock running: a few
    // words; the places and their keys are told on the title, before the round.
    game.shell().setKeyboardPlay(true);
    EXPECT_EQ(street().accessibleDescription(), "The street. Keys 1 to 5 shoot, left to right.");
    EXPECT_NE(screen(ScreenId::Title)
                  .accessibleDescription()
                  .find("The keys, from left to right: 1, Billiard hall doorway; 2, Billiard hall "
                        "window; 3, Alley; 4, Window above the café; 5, Hotel doorway."),
              std::string::npos);
}

TEST_F(KeyboardPlayTest, EachGangsterOffersTheShootAction) {
    everyoneAppears();
    int shootable = 0;
    for (const AccessibleItem& item : accessibleItems(*street().form())) {
        const bool gangster = item.key.find("Enemy") != std::string::npos;
        EXPECT_EQ(item.action, gangster ? "shoot" : "") << item.key;
        shootable += gangster ? 1 : 0;
    }
    EXPECT_EQ(shootable, 5);
}

// Enemy shots are heard from where they are fired, left to right in the keys' order; the
// player's own shot from the middle.
TEST_F(KeyboardPlayTest, GunshotsAreHeardFromTheirPlace) {
    auto balance = [this](const char* name) {
        const TwipRect r = box(name).rect();
        const double middle = (r.left + r.width / 2.0) / street().design().client.width;
        return static_cast<float>(2 * middle - 1);
    };
    everyoneAppears();
    EXPECT_LT(balance("imgFEnemy"), -0.4F);
    EXPECT_GT(balance("imgBREnemy"), 0.5F);
    // Each fires 750 ms after it appears, and again 850 ms later: TR (266 + 750), BL (1023 +
    // 750), TL (1038 + 750), TR again, F (1263 + 750).
    const std::vector<float> fired = {balance("imgTREnemy"), balance("imgBLEnemy"),
                                      balance("imgTLEnemy"), balance("imgTREnemy"),
                                      balance("imgFEnemy")};
    const std::vector<float>& heard = fake.sound.live.at("mmcGunshot")->sounds;
    ASSERT_EQ(heard.size(), fired.size());
    for (std::size_t i = 0; i < heard.size(); ++i) {
        EXPECT_NEAR(heard[i], fired[i], 1e-4) << "shot " << i;
    }
    street().clickClient({100, 7000});  // a miss on the pavement
    advance(1);
    EXPECT_EQ(fake.sound.live.at("mmcGunshot")->sounds.back(), 0.0F);
}

// A gangster shot before his coming was said (the words wait while a reader still speaks the
// last) is not said to have come at all: only his fall is.
TEST_F(KeyboardPlayTest, AGangsterShotBeforeHisComingWasSaidIsOnlySaidToFall) {
    state().Invincible = kTrue;
    state().Health = 10000;
    fake.random.values = {0.0F, 0.5F, 0.99F};  // the window above the café fills at 266 ms
    advance(266);                              // ... and nobody has taken the words yet
    ASSERT_TRUE(control(ScreenId::Round, "imgTREnemy").visible());
    street().clickClient({8640 + 300, 1650 + 600});
    EXPECT_EQ(game.shell().announcements().take(), "Gangster down, score 1.");
}

// Without keyboard play, a reader hears every gangster come by name, once a second at most.
TEST_F(KeyboardPlayTest, TheRoundTellsAReaderWhatHappensWithoutFlooding) {
    state().Invincible = kTrue;  // a round that lasts its 90 seconds
    state().Health = 10000;
    // The window above the café fills at its first appearance tick (266 ms) and fires 750 +
    // 925 ms later; nobody else shows.
    fake.random.values = {0.0F, 0.5F, 0.99F};
    auto heard = listen(266 + 1675);
    const std::vector<std::pair<Millis, std::string>> expected = {
        {266, "Gangster at a window above the café."},
        {1941, "Hit, 10 of 10."}};  // invincible: the pips stand
    EXPECT_EQ(heard, expected);
    street().clickClient({8640 + 300, 1650 + 600});
    heard = listen(1000);
    ASSERT_EQ(heard.size(), 1U);
    EXPECT_EQ(heard[0].second, "Gangster down, score 1.");

    heard = listen(90'000);
    std::vector<std::string> clock;
    Millis last = -1000;
    for (const auto& [at, text] : heard) {
        EXPECT_GE(at - last, Announcements::kSpacing) << text;
        last = at;
        clock.push_back(text);
    }
    const std::vector<std::string> clockSaid = {"60 seconds left.",
                                                "30 seconds left.",
                                                "10 seconds left.",
                                                "5 seconds left.",
                                                "4.",
                                                "3.",
                                                "2.",
                                                "1."};
    // Only the clock speaks from here: nobody else shows (the random stays high).
    EXPECT_EQ(clock, clockSaid);
    EXPECT_EQ(game.shell().announcements().take(), "You Win! Score 1.");
    EXPECT_EQ(fake.entries("message|You Win!").size(), 1U);
}

TEST_F(KeyboardPlayTest, ALostRoundEndsWithItsEndNotItsLastHit) {
    fake.random.last = 0.0F;  // everyone shows and fires from 750 ms on
    auto heard = listen(20'000);
    ASSERT_FALSE(heard.empty());
    // The window above the café fills first (its Show interval is the shortest); without
    // keyboard play no key is named.
    EXPECT_EQ(heard.front().second, "Gangster at a window above the café.");
    // The end was posted right before the box: a host takes it as the box opens.
    EXPECT_EQ(game.shell().announcements().take(), "You Lost! Score 0.");
    for (const auto& [at, text] : heard) {
        EXPECT_EQ(text.find("You"), std::string::npos) << text;
    }
}

TEST_F(KeyboardPlayTest, HistoryPagesAreReadInTheOrderTheyAreDrawn) {
    const std::pair<ScreenId, std::vector<std::string>> table[] = {
        {ScreenId::Info, {"lblName", "Label1"}},
        {ScreenId::Info2, {"Label1"}},
        {ScreenId::Info3, {"Label1", "Label3"}},
        {ScreenId::Info4, {"Label3", "Label1"}},
    };
    for (const auto& [id, names] : table) {
        game.shell().show(id);
        EXPECT_EQ(screen(id).readOnArrival(), names) << screenName(id);
    }
    EXPECT_TRUE(screen(ScreenId::Round).readOnArrival().empty());
}

}  // namespace
}  // namespace vq
