#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "GameFixture.h"
#include "round/RoundLayout.h"
#include "shell/Shell.h"
#include "view/Announcements.h"

// Keyboard play as a player who cannot see plays it: by the places' sounds, with speech that
// keeps up with the round.
namespace vq {
namespace {

using fakes::GameFixture;
using Heard = std::vector<std::pair<Millis, std::string>>;

// The queue alone, keeping up, on a clock moved by hand.
class KeepingUpTest : public ::testing::Test {
protected:
    Scheduler clock;
    Announcements a{clock};
    void SetUp() override { a.setKeepingUp(true); }
};

TEST_F(KeepingUpTest, TheNextUtteranceWaitsOnlyForTheLastToBeSpoken) {
    a.post("clock", "5.");
    EXPECT_EQ(a.take(), "5.");
    const Millis spoken = Announcements::speakingTime("5.");
    ASSERT_LT(spoken, 1000);
    clock.advanceBy(spoken - 1);
    a.post("score", "Score 3.");
    EXPECT_EQ(a.take(), std::nullopt) << "still speaking";
    clock.advanceBy(1);
    EXPECT_EQ(a.take(), "Score 3.") << "at once after, not a whole second after";
}

TEST_F(KeepingUpTest, NewsTooOldToBeSaidIsDropped) {
    const std::string longer = "Password accepted: the music changes and then some more words.";
    a.post("password", longer);
    ASSERT_TRUE(a.take());
    const Millis spoken = Announcements::speakingTime(longer);
    ASSERT_GT(spoken, 2 * Announcements::kLongestWait);
    clock.advanceBy(100);
    a.post("score", "Score 1.");
    clock.advanceBy(spoken - 100 - 500);
    a.post("health", "Health 9.");
    clock.advanceBy(500);
    EXPECT_EQ(a.take(), "Health 9.") << "the score waited more than a second";
}

// The last five seconds each in their own second, whatever else is being said.
TEST_F(KeepingUpTest, TheClockCutsIn) {
    a.post("clock", "5.");
    a.post("score", "Score 84.");
    ASSERT_EQ(a.take(), "5. Score 84.");
    clock.advanceBy(950);
    a.interrupted();  // a key cut it; the hit it made is news too
    a.post("score", "Score 85.");
    ASSERT_EQ(a.take(), "5. Score 85.");
    clock.advanceBy(50);
    a.post("clock", "4.");
    EXPECT_EQ(a.take(), "4.") << "due now, not after the last utterance";
}

// A second hit while the first is being told: waiting for the end of that utterance, it
// would be older than a second by then, and dropped untold.
TEST_F(KeepingUpTest, AHitTakenIsToldAtOnce) {
    a.post("health", "Health 9.");
    a.post("score", "Score 2.");
    ASSERT_EQ(a.take(), "Health 9. Score 2.");
    ASSERT_GT(Announcements::speakingTime("Health 9. Score 2."), Announcements::kLongestWait);
    clock.advanceBy(80);
    a.post("health", "Health 8.");
    a.post("score", "Score 3.");
    EXPECT_EQ(a.take(), "Health 8. Score 3.");
}

TEST_F(KeepingUpTest, WhatMattersMostComesFirst) {
    a.post("other", "Something.");
    a.post("score", "Score 4.");
    a.post("health", "Health 6.");
    a.post("clock", "3.");
    EXPECT_EQ(a.take(), "3. Health 6. Score 4. Something.");
}

// A screen reader stops speaking at every key the player presses.
TEST_F(KeepingUpTest, AKeyCutsNothingThatIsStillNews) {
    a.post("health", "Health 6.");
    a.post("score", "Score 4.");
    ASSERT_EQ(a.take(), "Health 6. Score 4.");
    clock.advanceBy(300);
    a.interrupted();
    a.post("score", "Score 5.");  // the key's own news replaces what it cut
    EXPECT_EQ(a.take(), "Health 6. Score 5.");
    clock.advanceBy(500);
    a.interrupted();
    EXPECT_EQ(a.take(), "Health 6. Score 5.") << "cut again, still within its second";
    clock.advanceBy(Announcements::kLongestWait);
    a.interrupted();
    EXPECT_EQ(a.take(), std::nullopt) << "old news is not said again";
    // A key after an utterance has been spoken cuts nothing.
    a.post("clock", "2.");
    ASSERT_EQ(a.take(), "2.");
    clock.advanceBy(Announcements::speakingTime("2."));
    a.interrupted();
    EXPECT_EQ(a.take(), std::nullopt);
}

class ByEarTest : public GameFixture {
protected:
    void SetUp() override {
        start();
        game.shell().setKeyboardPlay(true);
        fake.log.clear();
    }
    Screen& street() { return screen(ScreenId::Round); }
    Screen& title() { return screen(ScreenId::Title); }
    const fakes::FakePlayer& cue(const EnemyPosition& p) {
        return *fake.sound.live.at(std::string("mmc") + p.code + "Cue");
    }
    std::vector<std::string> soundsOf(const std::string& player) {
        return fake.entries(player + " Sound");
    }
    // What a host would hear, looking after every millisecond of game time.
    Heard listen(Millis ms) {
        Heard heard;
        for (Millis i = 0; i < ms && street().loaded(); ++i) {
            advance(1);
            if (auto said = game.shell().announcements().take()) {
                heard.emplace_back(game.scheduler().now(), *said);
            }
        }
        return heard;
    }
};

TEST_F(ByEarTest, AGangsterIsHeardTheMomentHeComesFromHisPlace) {
    play();
    fake.random.last = 0.0F;  // every place fills at its first appearance tick
    // The places by their Show intervals: TR 266, BL 1023, TL 1038, F 1263, BR 2032.
    const std::vector<std::pair<Millis, std::size_t>> comes = {
        {266, 2}, {1023, 3}, {1038, 1}, {1263, 0}, {2032, 4}};
    Millis now = 0;
    for (const auto& [at, position] : comes) {
        const EnemyPosition& p = kPositions[position];
        advance(at - 1 - now);
        EXPECT_TRUE(cue(p).sounds.empty()) << p.code << " before he comes";
        advance(1);
        now = at;
        ASSERT_EQ(cue(p).sounds.size(), 1U) << p.code << " in the same millisecond";
        EXPECT_EQ(cue(p).volumes.front(), 1.0F);
        EXPECT_EQ(cue(p).sounds.front(),
                  kEarBalances[static_cast<std::size_t>(keyOf(position) - 1)]);
        EXPECT_EQ(fake.entries(std::string("mmc") + p.code + "Cue FileName"),
                  std::vector<std::string>{std::string("mmc") + p.code + "Cue FileName /opt/vq" +
                                           p.cueFile});
    }
}

// Neighbours lie at least 3 dB apart, as the desktop places them (the far side fades linearly
// with the balance) and as the browser's equal-power panner does.
TEST_F(ByEarTest, NeighbouringPlacesLieApartByEar) {
    // How much louder the right side is than the left, in dB.
    auto linear = [](float b) {
        return b >= 0 ? 20.0 * std::log10(1.0 / (1.0 - b)) : -20.0 * std::log10(1.0 / (1.0 + b));
    };
    auto equalPower = [](float b) {
        const double x = (b + 1.0) / 2.0 * 3.141592653589793 / 2.0;
        return 20.0 * std::log10(std::sin(x) / std::cos(x));
    };
    for (std::size_t k = 1; k < kEarBalances.size(); ++k) {
        const float left = kEarBalances[k - 1];
        const float right = kEarBalances[k];
        EXPECT_GE(linear(right) - linear(left), 3.0) << k;
        EXPECT_GE(equalPower(right) - equalPower(left), 3.0) << k;
    }
}

TEST_F(ByEarTest, AGangsterWhoStaysIsHeardAgainSoftlyUntilHeIsShot) {
    play();
    // TR fills at 266 ms and fires 750 + 1831 ms later; nobody else.
    fake.random.values = {0.0F, 0.99F};
    advance(266);
    const EnemyPosition& tr = kPositions[2];
    ASSERT_EQ(cue(tr).sounds.size(), 1U);
    // His place's appearance ticks come every 266 ms; the first a second after he came: 1330.
    advance(1330 - 266 - 1);
    EXPECT_EQ(cue(tr).sounds.size(), 1U);
    advance(1);
    ASSERT_EQ(cue(tr).volumes, (std::vector<float>{1.0F, kCueRepeatVolume}));
    advance(1064);
    EXPECT_EQ(cue(tr).volumes.size(), 3U);
    street().pressNumberKey(4);
    advance(5000);
    EXPECT_EQ(cue(tr).volumes.size(), 3U) << "he is gone";
}

TEST_F(ByEarTest, WithoutKeyboardPlayNoPlaceHasASound) {
    game.shell().setKeyboardPlay(false);
    play();
    fake.random.last = 0.0F;
    Heard heard = listen(2032);
    for (const EnemyPosition& p : kPositions) {
        EXPECT_TRUE(cue(p).sounds.empty()) << p.code;
    }
    EXPECT_TRUE(fake.entries("mmcFCue FileName").empty()) << "not even opened";
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.front().second, "Gangster at a window above the café.");
}

TEST_F(ByEarTest, EnemyFireIsHeardWhereHisCueIs) {
    play();
    fake.random.values = {0.0F, 0.0F, 0.99F};  // TR fills at 266 ms and fires at 1016
    advance(1016 + 1);
    ASSERT_EQ(fake.sound.live.at("mmcGunshot")->sounds.size(), 1U);
    EXPECT_EQ(fake.sound.live.at("mmcGunshot")->sounds.back(), kEarBalances[3]);
    street().pressNumberKey(4);
    advance(1);
    EXPECT_EQ(fake.sound.live.at("mmcGunshot")->sounds.back(), 0.0F) << "the player's own shot";
}

// A round played by ear, invincible so that it lasts its 90 seconds: the reader hears the score
// at once after a hit, never a gangster's coming, never a health that stood still, every one of
// the last five seconds in its own second, and the end only from its box.
TEST_F(ByEarTest, SpeechKeepsUpWithTheRound) {
    state().Invincible = kTrue;
    state().Health = 10000;
    play();
    // TR fills at 266 ms and fires 750 + 925 ms later; nobody else.
    fake.random.values = {0.0F, 0.5F, 0.99F};
    Heard heard = listen(1941);
    EXPECT_TRUE(heard.empty()) << heard.front().second;  // the hit changed no pip
    street().pressNumberKey(4);
    heard = listen(1);
    EXPECT_EQ(heard, (Heard{{1942, "Score 1."}}));

    heard = listen(90'000);
    const Heard clock = {{1942 + 28'058, "60 seconds left."},
                         {60'000, "30 seconds left."},
                         {80'000, "10 seconds left."},
                         {85'000, "5."},
                         {86'000, "4."},
                         {87'000, "3."},
                         {88'000, "2."},
                         {89'000, "1."}};
    EXPECT_EQ(heard, clock);
    EXPECT_EQ(game.shell().announcements().take(), std::nullopt) << "the box says the end";
    EXPECT_EQ(fake.entries("message|You Win!").size(), 1U);
}

TEST_F(ByEarTest, HealthIsToldWhenItChanges) {
    play();
    // TR fills at 266 ms and fires every 850 ms from 1016; nobody else.
    fake.random.values = {0.0F, 0.0F, 0.99F};
    Heard heard = listen(1016 + 850 + 1);
    EXPECT_EQ(heard, (Heard{{1016, "Health 9."}, {1866, "Health 8."}}));
}

// Each place's sound and name, on the title, for the player to learn before a round; the keys
// do nothing else there.
TEST_F(ByEarTest, TheTitleLetsThePlayerLearnThePlacesSounds) {
    const std::vector<std::string> names = {
        "Billiard hall doorway, key 1.", "Billiard hall window, key 2.", "Alley, key 3.",
        "Window above the café, key 4.", "Hotel doorway, key 5."};
    const Module1 before = state();
    for (int key = 1; key <= 5; ++key) {
        const std::size_t position = kPlacesLeftToRight[static_cast<std::size_t>(key - 1)];
        title().pressNumberKey(key);
        const fakes::FakePlayer& c = cue(kPositions[position]);
        ASSERT_EQ(c.sounds.size(), 1U) << key;
        EXPECT_EQ(c.sounds.back(), kEarBalances[static_cast<std::size_t>(key - 1)]) << key;
        EXPECT_EQ(game.shell().announcements().take(), names[static_cast<std::size_t>(key - 1)]);
        advance(300);  // the next key long before the name has been said: it is said at once
    }
    for (int key : {0, 6, 9}) {
        title().pressNumberKey(key);
    }
    EXPECT_EQ(game.shell().announcements().take(), std::nullopt);
    EXPECT_EQ(loadedScreens(), std::vector<ScreenId>{ScreenId::Title});
    EXPECT_EQ(state().Shots, before.Shots);
    EXPECT_EQ(fake.entries("mmcBG"), std::vector<std::string>{}) << "the music plays on";
    EXPECT_NE(title().accessibleDescription().find("Press 1 to 5 here to hear each place's sound"),
              std::string::npos);

    game.shell().setKeyboardPlay(false);
    title().pressNumberKey(1);
    EXPECT_EQ(cue(kPositions[0]).sounds.size(), 1U);
    EXPECT_EQ(game.shell().announcements().take(), std::nullopt);
    EXPECT_EQ(title().accessibleDescription(), title().design().description);
}

// The title music steps back for a screen reader's speech in keyboard play, and the player's
// own switch silences it; either applies at once to the track that plays.
TEST_F(ByEarTest, TheMusicLeavesRoomForSpeech) {
    struct Case {
        bool keyboard, reader, music;
        float volume;
    };
    const Case cases[] = {
        {false, false, true, 1.0F}, {true, false, true, 1.0F},
        {false, true, true, 1.0F},  {true, true, true, kMusicUnderSpeech},
        {true, true, false, 0.0F},  {false, false, false, 0.0F},
    };
    for (const Case& c : cases) {
        game.shell().setKeyboardPlay(c.keyboard);
        game.shell().setReaderListening(c.reader);
        game.shell().setMusicOn(c.music);
        EXPECT_EQ(fake.sound.live.at("mmcBG")->volume, c.volume)
            << c.keyboard << c.reader << c.music;
    }
    EXPECT_NEAR(20.0 * std::log10(kMusicUnderSpeech), -12.0, 0.1);
    // A track started later starts at the volume that stands.
    game.shell().setMusicOn(true);
    game.shell().setKeyboardPlay(true);
    game.shell().setReaderListening(true);
    fake.log.clear();
    title().clickButton("cmdSkip");
    screen(ScreenId::Info).clickButton("cmdTitle");
    const std::vector<std::string> restarted = {
        "mmcBG Stop",
        "mmcBG Close",
        "mmcBG Volume 0.250000",
        "mmcBG FileName /opt/vq\\Sounds\\BackGroundMusic.wav",
        "mmcBG Open",
        "mmcBG Play"};
    EXPECT_EQ(fake.entries("mmcBG"), restarted);
}

TEST_F(ByEarTest, APasswordIsAnsweredInWords) {
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"TuneSwap", "Password accepted: the music changes."},
        {"steelskinon", "Password accepted: invincible next round."},
        {"MAGS", "Password accepted: shots counted next round."},
        {"Restore", "Password accepted: the music and rounds as they were."},
        {"Mags please", "No password found."},
        {"", std::nullopt},  // Cancel asks for nothing
    };
    for (const auto& [answer, said] : cases) {
        fake.boxes.answers.push_back(answer);
        title().chooseMenuItem("mnuPasswordItem");
        EXPECT_EQ(game.shell().announcements().take(), said) << answer;
        advance(5000);
    }
    game.shell().setKeyboardPlay(false);
    fake.boxes.answers.push_back("nothing");
    title().chooseMenuItem("mnuPasswordItem");
    EXPECT_EQ(game.shell().announcements().take(), std::nullopt);
}

}  // namespace
}  // namespace vq
