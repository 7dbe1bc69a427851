#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <chrono>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "FakePlatform.h"
#include "desktop/AsyncSound.h"

namespace vq::desktop {
namespace {

// Runs the program's events until `done`, or for fifteen seconds, however busy the machine,
// before leaving the checks to say what is missing.
void runEventsUntil(const std::function<bool()>& done) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 15000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

// Players made while sound is still starting hand on what they were told, in order.
TEST(AsyncSoundTest, WritesMadeBeforeSoundIsReadyArriveInOrder) {
    fakes::Log log;
    fakes::FakeSound* fake = nullptr;
    AsyncSound sound([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        auto real = std::make_unique<fakes::FakeSound>(log);
        fake = real.get();
        return std::unique_ptr<SoundSystem>(std::move(real));
    });
    auto early = sound.createPlayer("mmcBG");
    std::vector<int> codes;
    early->setNotify([&](std::int16_t c) { codes.push_back(c); });
    early->setFileName("/opt/vq\\Sounds\\BackGroundMusic.wav");
    early->setCommand("Open");
    early->setCommand("Play");
    auto gone = sound.createPlayer("mmcGunshot");
    gone.reset();  // a screen unloaded before sound was ready
    EXPECT_FALSE(sound.ready());
    EXPECT_EQ(std::distance(log.begin(), log.end()), 0);

    runEventsUntil([&] { return sound.ready(); });
    ASSERT_TRUE(sound.ready());
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.end()),
              (std::vector<std::string>{"mmcBG FileName /opt/vq\\Sounds\\BackGroundMusic.wav",
                                        "mmcBG Open", "mmcBG Play"}));
    early->setCommand("Stop");
    EXPECT_EQ(*std::prev(log.end()), "mmcBG Stop");
    fake->live.at("mmcBG")->notify(1);
    EXPECT_EQ(codes, std::vector<int>{1});
    auto late = sound.createPlayer("mmcGunshot");
    late->setCommand("Sound");
    EXPECT_EQ(*std::prev(log.end()), "mmcGunshot Sound");
}

// A gunshot's place told to a player while sound is still starting is where the real player
// plays it: the shot queued before sound was ready, and the next one too.
TEST(AsyncSoundTest, ABalanceSetBeforeSoundIsReadyReachesTheRealPlayer) {
    fakes::Log log;
    fakes::FakeSound* fake = nullptr;
    AsyncSound sound([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        auto real = std::make_unique<fakes::FakeSound>(log);
        fake = real.get();
        return std::unique_ptr<SoundSystem>(std::move(real));
    });
    auto gunshot = sound.createPlayer("mmcGunshot");
    gunshot->setFileName("/opt/vq\\sounds\\gunshot2.wav");
    gunshot->setCommand("Open");
    gunshot->setBalance(-0.6F);
    gunshot->setCommand("Sound");
    gunshot->setBalance(0.0F);  // each shot keeps its own place, in order
    gunshot->setCommand("Sound");
    ASSERT_FALSE(sound.ready());

    runEventsUntil([&] { return sound.ready(); });
    ASSERT_TRUE(sound.ready());
    gunshot->setCommand("Sound");
    gunshot->setBalance(0.7F);
    gunshot->setCommand("Sound");
    EXPECT_EQ(fake->live.at("mmcGunshot")->sounds, (std::vector<float>{-0.6F, 0.0F, 0.0F, 0.7F}));
}

// A volume told to a player while sound is still starting takes its place among what the
// player was told: the title track starts at the volume told before its "Play" and then
// follows the one told after it; each gunshot is heard at the volume told before it.
TEST(AsyncSoundTest, AVolumeSetBeforeSoundIsReadyTakesItsPlaceInOrder) {
    fakes::Log log;
    fakes::FakeSound* fake = nullptr;
    AsyncSound sound([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        auto real = std::make_unique<fakes::FakeSound>(log);
        fake = real.get();
        return std::unique_ptr<SoundSystem>(std::move(real));
    });
    // The volume each "Play" found its player at.
    std::vector<float> playedAt;
    log.tap = [&](const std::string& line) {
        if (line == "mmcBG Play") {
            playedAt.push_back(fake->live.at("mmcBG")->volume);
        }
    };
    auto music = sound.createPlayer("mmcBG");
    music->setVolume(0.25F);
    music->setFileName("/opt/vq\\Sounds\\BackGroundMusic.wav");
    music->setCommand("Open");
    music->setCommand("Play");
    music->setVolume(0.5F);
    auto gunshot = sound.createPlayer("mmcGunshot");
    gunshot->setFileName("/opt/vq\\sounds\\gunshot2.wav");
    gunshot->setCommand("Open");
    gunshot->setCommand("Sound");
    gunshot->setVolume(0.5F);
    gunshot->setCommand("Sound");
    ASSERT_FALSE(sound.ready());

    runEventsUntil([&] { return sound.ready(); });
    ASSERT_TRUE(sound.ready());
    EXPECT_EQ(playedAt, std::vector<float>{0.25F});
    EXPECT_EQ(fake->live.at("mmcBG")->volume, 0.5F);
    gunshot->setCommand("Sound");
    gunshot->setVolume(1.0F);
    gunshot->setCommand("Sound");
    EXPECT_EQ(fake->live.at("mmcGunshot")->volumes, (std::vector<float>{1.0F, 0.5F, 0.5F, 1.0F}));
}

// The audio libraries load once the first window has been painted, not while it is being made:
// until then nothing of them runs, and what the screens told their players meanwhile arrives
// in order all the same. Where nothing is ever painted, sound starts a moment later anyway.
TEST(AsyncSoundTest, SoundStartsOnceTheFirstWindowIsPainted) {
    for (const bool painted : {true, false}) {
        SCOPED_TRACE(painted ? "a window painted" : "nothing painted");
        fakes::Log log;
        bool made = false;
        AsyncSound sound(
            [&] {
                made = true;
                return std::unique_ptr<SoundSystem>(std::make_unique<fakes::FakeSound>(log));
            },
            AsyncSound::StartAt::FirstFrame);
        auto player = sound.createPlayer("mmcBG");
        player->setFileName("/opt/vq\\Sounds\\BackGroundMusic.wav");
        player->setCommand("Open");
        player->setCommand("Play");
        // Made, shown, not yet painted: the window's events come and go, sound waits.
        QObject window;
        QEvent shown(QEvent::Show);
        QCoreApplication::sendEvent(&window, &shown);
        QCoreApplication::processEvents();
        EXPECT_FALSE(sound.started());
        EXPECT_FALSE(made);
        if (painted) {
            QEvent paint(QEvent::Paint);
            QCoreApplication::sendEvent(&window, &paint);
            QCoreApplication::processEvents();
            EXPECT_TRUE(sound.started());
        }
        runEventsUntil([&] { return sound.ready(); });
        ASSERT_TRUE(sound.ready());
        EXPECT_EQ(std::vector<std::string>(log.begin(), log.end()),
                  (std::vector<std::string>{"mmcBG FileName /opt/vq\\Sounds\\BackGroundMusic.wav",
                                            "mmcBG Open", "mmcBG Play"}));
    }
}

TEST(AsyncSoundTest, AMissingModuleMeansSilenceAndOneLine) {
    ::testing::internal::CaptureStderr();
    AsyncSound sound(
        AsyncSound::fromModule("/nonexistent/vescarros-quorvane-sound.so", "/nonexistent", ""));
    runEventsUntil([&] { return sound.ready(); });
    const std::string err = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(sound.ready());
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("cannot load the sound module"), std::string::npos) << err;
    auto player = sound.createPlayer("mmcBG");
    player->setCommand("Play");  // nothing to hear, nothing to fail
}

}  // namespace
}  // namespace vq::desktop
