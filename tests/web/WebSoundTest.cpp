#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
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
