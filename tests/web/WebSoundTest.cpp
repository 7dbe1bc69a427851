#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "FakePage.h"
#include "FakeWallClock.h"
#include "WebFixture.h"
#include "web/host/WebSound.h"

namespace vq::web {
namespace {

// The players on their own, driven by the sequences the screens send.
class WebSoundTest : public ::testing::Test {
protected:
    vq::fakes::FakeWallClock wall;
    fakes::FakePage page{wall};
    MediaManifest manifest{fakes::kSiteFiles};
    WebSound sound{page, manifest, "C:\\Game"};
    std::unique_ptr<SoundPlayer> bg = sound.createPlayer("mmcBG");
    std::vector<std::int16_t> notified;

    void SetUp() override {
        bg->setNotify([this](std::int16_t code) { notified.push_back(code); });
    }
    void send(SoundPlayer& player, const std::vector<std::string>& commands) {
        for (const std::string& c : commands) {
            if (c.rfind("FileName ", 0) == 0) {
                player.setFileName(c.substr(9));
            } else {
                player.setCommand(c);
            }
        }
    }
};

TEST_F(WebSoundTest, SequencesBecomeThePagesSoundCommands) {
    struct Case {
        const char* name;
        std::vector<std::string> commands;
        std::vector<std::string> page;
    };
    const Case cases[] = {
        {"open and play a track",
         {"FileName C:\\Game\\Sounds\\BackGroundMusic.wav", "Open", "Play"},
         {"music play Sounds/BackGroundMusic.wav"}},
        {"the name in any case and with doubled separators",
         {"FileName C:\\Game\\\\sounds\\star wars.WAV", "Open", "Play"},
         {"music play Sounds/Star Wars.wav"}},
        {"stop and close after play",
         {"FileName C:\\Game\\Sounds\\SNM.wav", "Open", "Play", "Stop", "Close"},
         {"music play Sounds/SNM.wav", "music stop"}},
        {"play twice restarts",
         {"FileName C:\\Game\\Sounds\\SNM.wav", "Open", "Play", "Play"},
         {"music play Sounds/SNM.wav", "music stop", "music play Sounds/SNM.wav"}},
        {"nothing plays before Open", {"FileName C:\\Game\\Sounds\\SNM.wav", "Play"}, {}},
        {"nothing plays after Close",
         {"FileName C:\\Game\\Sounds\\SNM.wav", "Open", "Close", "Play"},
         {}},
        {"stop without play", {"FileName C:\\Game\\Sounds\\SNM.wav", "Open", "Stop"}, {}},
        {"a short sound",
         {"FileName C:\\Game\\sounds\\gunshot2.wav", "Open", "Sound", "Sound"},
         {"sound Sounds/gunshot2.wav", "sound Sounds/gunshot2.wav"}},
        {"a missing file plays nothing",
         {"FileName C:\\Game\\Sounds\\Missing.wav", "Open", "Play", "Sound"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page.calls.clear();
        auto player = sound.createPlayer("mmcBG");
        send(*player, c.commands);
        EXPECT_EQ(page.calls, c.page);
    }
}

TEST_F(WebSoundTest, OnlyARealEndOfAPlayIsReported) {
    send(*bg, {"FileName C:\\Game\\Sounds\\BackGroundMusic.wav", "Open", "Play"});
    const std::uint64_t first = page.musicGeneration;
    sound.musicEnded(first);
    EXPECT_EQ(notified, std::vector<std::int16_t>{1});
    // One end per Play: the page saying it twice changes nothing.
    sound.musicEnded(first);
    EXPECT_EQ(notified.size(), 1U);

    struct Case {
        const char* name;
        std::vector<std::string> after;  // commands after Play, before the page's end arrives
    };
    const Case stale[] = {
        {"stopped", {"Stop"}},
        {"closed", {"Close"}},
        {"stopped and played again, then the old end", {"Stop", "Play"}},
        {"superseded by another Play", {"Play"}},
        {"another track opened and played",
         {"Close", "FileName C:\\Game\\Sounds\\SNM.wav", "Open", "Play"}},
    };
    for (const Case& c : stale) {
        SCOPED_TRACE(c.name);
        notified.clear();
        send(*bg, {"FileName C:\\Game\\Sounds\\BackGroundMusic.wav", "Open", "Play"});
        const std::uint64_t generation = page.musicGeneration;
        send(*bg, c.after);
        sound.musicEnded(generation);
        EXPECT_TRUE(notified.empty());
    }
}

TEST_F(WebSoundTest, ATrackTakenOverByAnotherPlayerIsNoEndOfIt) {
    auto other = sound.createPlayer("mmcOther");
    std::vector<std::int16_t> otherNotified;
    other->setNotify([&](std::int16_t code) { otherNotified.push_back(code); });
    send(*bg, {"FileName C:\\Game\\Sounds\\BackGroundMusic.wav", "Open", "Play"});
    const std::uint64_t bgGeneration = page.musicGeneration;
    send(*other, {"FileName C:\\Game\\Sounds\\SNM.wav", "Open", "Play"});
    sound.musicEnded(bgGeneration);
    EXPECT_TRUE(notified.empty());
    sound.musicEnded(page.musicGeneration);
    EXPECT_EQ(otherNotified, std::vector<std::int16_t>{1});
    EXPECT_TRUE(notified.empty());
}

TEST_F(WebSoundTest, AnEndAfterThePlayerIsGoneIsIgnored) {
    send(*bg, {"FileName C:\\Game\\Sounds\\BackGroundMusic.wav", "Open", "Play"});
    const std::uint64_t generation = page.musicGeneration;
    bg.reset();  // the title screen unloaded
    EXPECT_EQ(page.calls.back(), "music stop");
    sound.musicEnded(generation);
    EXPECT_TRUE(notified.empty());
}

TEST_F(WebSoundTest, AMissingFileIsReportedOnceAndPlaysNothing) {
    for (int i = 0; i < 3; ++i) {
        send(*bg, {"FileName C:\\Game\\Sounds\\Gone.wav", "Open", "Play"});
    }
    EXPECT_EQ(page.consoleLines,
              std::vector<std::string>{
                  "Vescarro's Quorvane: cannot play sound \"Sounds/Gone.wav\": file not found"});
    EXPECT_TRUE(page.entries("music").empty());
}

// The page only says how long a sound file is, or how getting it failed; whether it can be
// played, and what the log says, is the game's rule. A file that holds no sound is never played;
// one the page could not get or decode is asked for again at the next shot, since a phone's
// network comes back.
TEST_F(WebSoundTest, ASoundThatHoldsNoSoundIsNeverPlayedAndOneThatFailedIsTriedAgain) {
    const std::string url = "Sounds/gunshot2.wav";
    const double oneBuffer = 512.0 / 44100.0;
    struct Case {
        const char* name;
        PageEvent fact;
        const char* why;  // nothing: it plays
        bool forGood;     // never played again
    };
    const Case cases[] = {
        {"a whole second", SoundLoaded{url, 1.0, std::nullopt}, nullptr, false},
        {"one mixer buffer", SoundLoaded{url, oneBuffer, std::nullopt}, nullptr, false},
        {"a length nobody can tell", SoundLoaded{url, -1.0, std::nullopt}, nullptr, false},
        {"less than one buffer", SoundLoaded{url, oneBuffer * 0.99, std::nullopt}, "holds no sound",
         true},
        {"nothing at all", SoundLoaded{url, 0.0, std::nullopt}, "holds no sound", true},
        {"not on the server", SoundFailed{url, {404, false}, std::nullopt}, "file not found",
         false},
        {"refused by the server", SoundFailed{url, {403, false}, std::nullopt}, "cannot be read",
         false},
        {"no answer", SoundFailed{url, {0, false}, std::nullopt}, "cannot be read", false},
        {"not decodable", SoundFailed{url, {200, true}, std::nullopt}, "not a sound", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fakes::FakePage p{wall};
        WebSound s{p, manifest, "C:\\Game"};
        auto gunshot = s.createPlayer("mmcGunshot");
        send(*gunshot, {"FileName C:\\Game\\Sounds\\gunshot2.wav", "Open"});
        for (int i = 0; i < 3; ++i) {
            if (const auto* loaded = std::get_if<SoundLoaded>(&c.fact)) {
                s.loaded(*loaded);
            } else {
                s.failed(std::get<SoundFailed>(c.fact));
            }
        }
        send(*gunshot, {"Sound"});
        if (c.why == nullptr) {
            EXPECT_TRUE(p.consoleLines.empty());
        } else {
            EXPECT_EQ(p.consoleLines,
                      std::vector<std::string>{"Vescarro's Quorvane: cannot play sound \"" + url +
                                               "\": " + c.why});
        }
        if (c.forGood) {
            EXPECT_TRUE(p.calls.empty());
        } else {
            EXPECT_EQ(p.calls, std::vector<std::string>{"sound " + url});
        }
    }
}

// A title track the page cannot play, or that holds no sound, is stopped: it would otherwise
// end at once, again and again. A report about a track that has given way to another stops
// nothing.
TEST_F(WebSoundTest, ATrackThatHoldsNoSoundIsStoppedWhileItIsTheOnePlaying) {
    const std::string url = "Sounds/BackGroundMusic.wav";
    struct Case {
        const char* name;
        bool current;
        std::optional<MediaFailure> failure;  // else loaded
        double seconds;
        std::vector<std::string> page;
        std::size_t lines;
    };
    const Case cases[] = {
        {"a real track", true, std::nullopt, 150.0, {}, 0},
        {"holds no sound", true, std::nullopt, 0.001, {"music stop"}, 1},
        {"not decodable", true, MediaFailure{200, true}, 0, {"music stop"}, 1},
        {"not on the server", true, MediaFailure{404, false}, 0, {"music stop"}, 1},
        {"holds no sound, but another plays now", false, std::nullopt, 0.001, {}, 1},
        {"not decodable, but another plays now", false, MediaFailure{200, true}, 0, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fakes::FakePage p{wall};
        WebSound s{p, manifest, "C:\\Game"};
        auto player = s.createPlayer("mmcBG");
        send(*player, {"FileName C:\\Game\\Sounds\\BackGroundMusic.wav", "Open", "Play"});
        const std::uint64_t generation = p.musicGeneration;
        if (!c.current) {
            send(*player, {"Play"});
        }
        p.calls.clear();
        if (c.failure) {
            s.failed(SoundFailed{url, *c.failure, generation});
        } else {
            s.loaded(SoundLoaded{url, c.seconds, generation});
        }
        EXPECT_EQ(p.calls, c.page);
        EXPECT_EQ(p.consoleLines.size(), c.lines);
    }
}

// A track stopped for holding no sound stays silent: an end the page saw of it before it
// stopped (one kept under a box, say) is none, and playing it again plays nothing.
TEST_F(WebSoundTest, ATrackStoppedForHoldingNoSoundNeitherEndsNorStartsAgain) {
    const std::string url = "Sounds/BackGroundMusic.wav";
    send(*bg, {"FileName C:\\Game\\Sounds\\BackGroundMusic.wav", "Open", "Play"});
    const std::uint64_t generation = page.musicGeneration;
    sound.loaded(SoundLoaded{url, 0.001, generation});
    page.calls.clear();
    sound.musicEnded(generation);
    send(*bg, {"Play"});
    EXPECT_TRUE(notified.empty());
    EXPECT_TRUE(page.entries("music play").empty());
}

// A title track that failed to start (the network gone a moment, a browser that would not
// start its output) is stopped, and started afresh the next time the game starts it; one found
// to hold no sound is never started again. The log says it once, however often it fails, and
// the end the page saw of the stopped start is none.
TEST_F(WebSoundTest, ATrackThatFailedIsStartedAgainAtItsNextPlay) {
    const std::string url = "Sounds/BackGroundMusic.wav";
    struct Case {
        const char* name;
        std::optional<MediaFailure> failure;  // of the first start; else it held no sound
        std::size_t plays;  // starts the page is asked for, the second Play included
    };
    const Case cases[] = {
        {"not on the server", MediaFailure{404, false}, 2},
        {"no answer", MediaFailure{0, false}, 2},
        {"not decodable, or the output refused", MediaFailure{200, true}, 2},
        {"holds no sound", std::nullopt, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fakes::FakePage p{wall};
        WebSound s{p, manifest, "C:\\Game"};
        auto player = s.createPlayer("mmcBG");
        std::vector<std::int16_t> ends;
        player->setNotify([&](std::int16_t code) { ends.push_back(code); });
        send(*player, {"FileName C:\\Game\\Sounds\\BackGroundMusic.wav", "Open", "Play"});
        const std::uint64_t first = p.musicGeneration;
        for (int i = 0; i < 2; ++i) {  // the page may say it twice; once is logged
            if (c.failure) {
                s.failed(SoundFailed{url, *c.failure, first});
            } else {
                s.loaded(SoundLoaded{url, 0.001, first});
            }
        }
        EXPECT_EQ(p.entries("music stop").size(), 1U);
        s.musicEnded(first);  // late, from the start that was stopped
        EXPECT_TRUE(ends.empty());

        send(*player, {"Play"});
        EXPECT_EQ(p.entries("music play").size(), c.plays);
        if (c.plays == 2) {
            // It fails again: still one line; then it plays through, and its end counts.
            s.failed(SoundFailed{url, {0, false}, p.musicGeneration});
            send(*player, {"Play"});
            s.loaded(SoundLoaded{url, 150.0, p.musicGeneration});
            s.musicEnded(p.musicGeneration);
            EXPECT_EQ(ends, std::vector<std::int16_t>{1});
        }
        EXPECT_EQ(p.consoleLines.size(), 1U);
    }
}

// A player's volume reaches the page with every short sound it starts, and with its track: at
// its start, and at once while it plays. Another player's track is not its own to turn down.
TEST_F(WebSoundTest, APlayersVolumeReachesThePageWithItsSoundsAndItsTrack) {
    auto gunshot = sound.createPlayer("mmcGunshot");
    send(*gunshot, {"FileName C:\\Game\\Sounds\\gunshot2.wav", "Open", "Sound"});
    gunshot->setVolume(0.25F);
    send(*gunshot, {"Sound"});
    gunshot->setVolume(0.0F);
    send(*gunshot, {"Sound"});
    gunshot->setVolume(1.0F);
    send(*gunshot, {"Sound"});
    EXPECT_EQ(page.volumes, (std::vector<float>{1.0F, 0.25F, 0.0F, 1.0F}));
    EXPECT_TRUE(page.entries("music").empty());  // a short sound's volume is its own

    struct Case {
        const char* name;
        std::vector<std::string> before;  // commands after the track started at 0.25
        float volume;                     // then set
        std::vector<std::string> page;    // what the page is asked from the change on
        float heard;                      // the volume the page plays its track at
    };
    const Case cases[] = {
        {"while it plays", {}, 0.0F, {"music volume"}, 0.0F},
        {"the same again", {}, 0.25F, {}, 0.25F},
        {"after a stop, and the next start", {"Stop"}, 1.0F, {"music play Sounds/SNM.wav"}, 1.0F},
        {"after another player took the stream", {"other"}, 0.0F, {}, 1.0F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fakes::FakePage p{wall};
        WebSound s{p, manifest, "C:\\Game"};
        auto player = s.createPlayer("mmcBG");
        auto other = s.createPlayer("mmcOther");
        player->setVolume(0.25F);
        send(*player, {"FileName C:\\Game\\Sounds\\SNM.wav", "Open", "Play"});
        ASSERT_EQ(p.musicVolume, 0.25F);
        for (const std::string& step : c.before) {
            if (step == "other") {
                send(*other, {"FileName C:\\Game\\Sounds\\Star Wars.wav", "Open", "Play"});
            } else {
                send(*player, {step});
            }
        }
        p.calls.clear();
        player->setVolume(c.volume);
        if (!c.before.empty() && c.before.front() == "Stop") {
            send(*player, {"Play"});
        }
        EXPECT_EQ(p.calls, c.page);
        EXPECT_EQ(p.musicVolume, c.heard);
    }
}

// The title screen restarts its track at every real end, and only then.
class TitleMusicTest : public fakes::WebFixture {};

TEST_F(TitleMusicTest, TheTitleTrackStartsAgainAtItsEndButNotAfterLeaving) {
    ASSERT_EQ(page.entries("music play"),
              std::vector<std::string>{"music play Sounds/BackGroundMusic.wav"});
    host.dispatch([&] { sound.musicEnded(page.musicGeneration); });
    EXPECT_EQ(page.entries("music play").size(), 2U);
    const std::uint64_t last = page.musicGeneration;
    click("cmdPlay");
    EXPECT_FALSE(page.entries("music stop").empty());
    host.dispatch([&] { sound.musicEnded(last); });
    EXPECT_EQ(page.entries("music play").size(), 2U);
}

TEST_F(TitleMusicTest, EveryShotStartsTheGunshot) {
    click("cmdPlay");
    page.calls.clear();
    for (int i = 0; i < 3; ++i) {
        host.clickClient("frmGameMain", 400.0, 300.0);
        pass(1);  // the cue plays on the next tick
    }
    EXPECT_EQ(page.entries("sound"), std::vector<std::string>(3, "sound Sounds/gunshot2.wav"));
}

}  // namespace
}  // namespace vq::web
