#include <gtest/gtest.h>

#include <SDL.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

#include "FakePlatform.h"
#include "Game.h"
#include "desktop/sound/SdlSound.h"
#include "round/GameLayout.h"

namespace vq::media {
namespace {

// Writes what every player is told, then passes it on to the real players.
class RecordingSound : public SoundSystem {
public:
    RecordingSound(SoundSystem& real, std::vector<std::string>& log) : real_(real), log_(log) {}
    std::unique_ptr<SoundPlayer> createPlayer(const std::string& name) override {
        return std::make_unique<Player>(real_.createPlayer(name), name, log_);
    }

private:
    class Player : public SoundPlayer {
    public:
        Player(std::unique_ptr<SoundPlayer> real, std::string name, std::vector<std::string>& log)
            : real_(std::move(real)), name_(std::move(name)), log_(log) {}
        void setFileName(const std::string& p) override { real_->setFileName(p); }
        void setCommand(const std::string& c) override {
            log_.push_back(name_ + " " + c);
            real_->setCommand(c);
        }
        void setBalance(float b) override { real_->setBalance(b); }
        void setNotify(std::function<void(std::int16_t)> h) override {
            real_->setNotify([this, h](std::int16_t code) {
                log_.push_back(name_ + " done " + std::to_string(code));
                h(code);
            });
        }

    private:
        std::unique_ptr<SoundPlayer> real_;
        std::string name_;
        std::vector<std::string>& log_;
    };
    SoundSystem& real_;
    std::vector<std::string>& log_;
};

void put32(std::ofstream& f, std::uint32_t v) {
    f.write(reinterpret_cast<const char*>(&v), 4);
}
void put16(std::ofstream& f, std::uint16_t v) {
    f.write(reinterpret_cast<const char*>(&v), 2);
}

// A WAV header (16-bit mono at 44.1 kHz) whose data chunk claims `dataBytes`.
void writeWavHeader(std::ofstream& f, std::uint32_t dataBytes) {
    f.write("RIFF", 4);
    put32(f, 36 + dataBytes);
    f.write("WAVEfmt ", 8);
    put32(f, 16);
    put16(f, 1);
    put16(f, 1);
    put32(f, 44100);
    put32(f, 44100 * 2);
    put16(f, 2);
    put16(f, 16);
    f.write("data", 4);
    put32(f, dataBytes);
}

void writeTone(const std::string& path, double seconds, double hz) {
    const int rate = 44100;
    const auto n = static_cast<std::uint32_t>(seconds * rate);
    std::ofstream f(path, std::ios::binary);
    writeWavHeader(f, n * 2);
    for (std::uint32_t i = 0; i < n; ++i) {
        put16(f, static_cast<std::uint16_t>(static_cast<std::int16_t>(
                     12000.0 * std::sin(2.0 * std::numbers::pi * hz * i / rate))));
    }
}

// A WAV header whose data chunk claims `claimedBytes`, followed by none of them.
void writeHeaderOnly(const std::string& path, std::uint32_t claimedBytes) {
    std::ofstream f(path, std::ios::binary);
    writeWavHeader(f, claimedBytes);
}

void runEventsFor(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

// The loudest sample in a span of what the disk driver wrote (16-bit stereo at 44.1 kHz).
int peakBetween(const std::vector<std::int16_t>& samples, double from, double to) {
    const auto a = static_cast<std::size_t>(from * 44100 * 2);
    const auto b = std::min(samples.size(), static_cast<std::size_t>(to * 44100 * 2));
    int peak = 0;
    for (std::size_t i = a; i < b; ++i) {
        peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    }
    return peak;
}

std::vector<std::int16_t> readRaw(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> out(bytes.size() / 2);
    std::memcpy(out.data(), bytes.data(), out.size() * 2);
    return out;
}

// The sound energy (sum of squared samples) of each side of what the disk driver wrote.
struct SideEnergy {
    double left = 0;
    double right = 0;
};
SideEnergy energyOfSides(const std::vector<std::int16_t>& stereo) {
    SideEnergy e;
    for (std::size_t i = 0; i + 1 < stereo.size(); i += 2) {
        e.left += static_cast<double>(stereo[i]) * stereo[i];
        e.right += static_cast<double>(stereo[i + 1]) * stereo[i + 1];
    }
    return e;
}

// The sound energy of a 16-bit mono WAV file, as recorded.
double energyOfWav(const std::string& path) {
    SDL_AudioSpec layout{};
    Uint8* buffer = nullptr;
    Uint32 bytes = 0;
    if (SDL_LoadWAV(path.c_str(), &layout, &buffer, &bytes) == nullptr) {
        ADD_FAILURE() << path << ": " << SDL_GetError();
        return 0;
    }
    EXPECT_EQ(layout.format, AUDIO_S16LSB);
    EXPECT_EQ(layout.channels, 1);
    std::vector<std::int16_t> mono(bytes / 2);
    std::memcpy(mono.data(), buffer, mono.size() * 2);
    SDL_FreeWAV(buffer);
    double e = 0;
    for (const std::int16_t s : mono) {
        e += static_cast<double>(s) * s;
    }
    return e;
}

class SdlSoundTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::string output;
    std::vector<std::string> log;

    void SetUp() override {
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        output = dir.filePath("heard.raw").toStdString();
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
        QDir(dir.path()).mkpath("game/Sounds");
    }
    std::string app() const { return dir.filePath("game").toStdString(); }
    int count(const std::string& line) const {
        return static_cast<int>(std::count(log.begin(), log.end(), line));
    }
};

TEST_F(SdlSoundTest, GunshotIsHeard) {
    std::vector<std::int16_t> heard;
    {
        SdlSound sound(VQ_ASSET_DIR);
        ASSERT_EQ(sound.driver(), "disk");
        EXPECT_EQ(sound.bufferFrames(), 512);
        sound.preload(std::string(VQ_ASSET_DIR) + kGunshotSound);
        auto player = sound.createPlayer("mmcGunshot");
        runEventsFor(100);
        player->setFileName(std::string(VQ_ASSET_DIR) + kGunshotSound);
        player->setCommand("Open");
        player->setCommand("Sound");
        runEventsFor(500);
    }
    heard = readRaw(output);
    ASSERT_GT(heard.size(), 44100U);
    EXPECT_GT(peakBetween(heard, 0.0, 0.6), 8000);
}

// An enemy's shot is heard from its place across the street: louder on the side it comes
// from. The near side stays as loud as the shot was recorded and the far side fades, so the
// player's own shot, in the middle, is heard on both sides exactly as recorded.
TEST_F(SdlSoundTest, AGunshotIsHeardFromWhereItIsFired) {
    enum class Side { Left, Middle, Right };
    struct Case {
        const char* what;
        float balance;
        Side louder;
    };
    const Case cases[] = {
        {"an enemy on the left of the street", -0.6F, Side::Left},
        {"the player's own shot", 0.0F, Side::Middle},
        {"an enemy on the right of the street", 0.7F, Side::Right},
        {"the far left edge", -1.0F, Side::Left},
    };
    const std::string shot = std::string(VQ_ASSET_DIR) + kGunshotSound;
    const double recorded = energyOfWav(std::string(VQ_ASSET_DIR) + "/Sounds/gunshot2.wav");
    ASSERT_GT(recorded, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            SdlSound sound(VQ_ASSET_DIR);
            ASSERT_EQ(sound.driver(), "disk");
            sound.preload(shot);
            auto player = sound.createPlayer("mmcGunshot");
            player->setFileName(shot);
            player->setCommand("Open");
            player->setBalance(c.balance);
            player->setCommand("Sound");
            runEventsFor(600);  // the whole shot, 0.38 s, and some silence
        }
        // Shares of the recorded shot's energy heard on each side.
        const SideEnergy heard = energyOfSides(readRaw(output));
        const double left = heard.left / recorded;
        const double right = heard.right / recorded;
        switch (c.louder) {
            case Side::Middle:
                EXPECT_NEAR(left, 1.0, 0.01);
                EXPECT_NEAR(right, 1.0, 0.01);
                break;
            case Side::Left:
                EXPECT_NEAR(left, 1.0, 0.01);
                EXPECT_LT(right, 0.5 * left) << "right " << right;  // at least 3 dB quieter
                break;
            case Side::Right:
                EXPECT_NEAR(right, 1.0, 0.01);
                EXPECT_LT(left, 0.5 * right) << "left " << left;
                break;
        }
    }
}

TEST_F(SdlSoundTest, TitleMusicPlaysAndAShortTrackStartsAgainAtItsEnd) {
    writeTone(app() + "/Sounds/BackGroundMusic.wav", 0.25, 440);
    {
        SdlSound real(app());
        RecordingSound sound(real, log);
        fakes::FakePlatform fake;
        Platform platform{fake.boxes, fake.exit, fake.random, fake.pictures, sound, app()};
        Game game(platform);
        game.shell().start();
        runEventsFor(1300);
        // Started once, and started again at each natural end.
        EXPECT_GE(count("mmcBG Play"), 3);
        EXPECT_GE(count("mmcBG done 1"), 2);
        // Leaving the title screen silences it, and no end is reported for a stopped track.
        game.screen(ScreenId::Title).clickButton("cmdSkip");
        const int plays = count("mmcBG Play");
        runEventsFor(500);
        EXPECT_EQ(count("mmcBG Play"), plays);
    }
    const std::vector<std::int16_t> heard = readRaw(output);
    EXPECT_GT(peakBetween(heard, 0.05, 0.2), 5000);  // the first time through
    EXPECT_GT(peakBetween(heard, 0.6, 1.1), 5000);   // and again after it ended
    EXPECT_LT(peakBetween(heard, 1.5, 1.75), 50);    // silent after the title screen left
}

TEST_F(SdlSoundTest, StoppingATrackReportsNoNaturalEnd) {
    writeTone(app() + "/Sounds/SNM.wav", 0.3, 330);
    SdlSound sound(app());
    auto player = sound.createPlayer("mmcBG");
    std::vector<int> codes;
    player->setNotify([&](std::int16_t c) { codes.push_back(c); });
    player->setFileName(app() + "\\Sounds\\SNM.wav");
    player->setCommand("Open");
    player->setCommand("Play");
    runEventsFor(100);
    player->setCommand("Stop");
    player->setCommand("Close");
    runEventsFor(500);
    EXPECT_TRUE(codes.empty());
}

// The title screen starts its track again at every natural end. A track that holds no sound
// would end at once, again and again, so it is treated like a file that cannot be played:
// silence, one line, no end. A track with sound still ends and starts again.
TEST_F(SdlSoundTest, ATrackWithNoSoundIsNotRestartedOverAndOver) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> write;
        bool heard;
    };
    const Case cases[] = {
        {"a bare header, data size 0", [](const std::string& p) { writeHeaderOnly(p, 0); }, false},
        {"a data chunk cut off where it starts",
         [](const std::string& p) { writeHeaderOnly(p, 88200); }, false},
        {"a few samples, less than one mixer buffer",
         [](const std::string& p) { writeTone(p, 0.002, 440); }, false},
        {"a short tone", [](const std::string& p) { writeTone(p, 0.25, 440); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        c.write(app() + "/Sounds/BackGroundMusic.wav");
        SdlSound real(app());
        RecordingSound sound(real, log);
        fakes::FakePlatform fake;
        Platform platform{fake.boxes, fake.exit, fake.random, fake.pictures, sound, app()};
        Game game(platform);
        ::testing::internal::CaptureStderr();
        game.shell().start();
        runEventsFor(1000);
        const std::string err = ::testing::internal::GetCapturedStderr();
        if (c.heard) {
            EXPECT_GE(count("mmcBG done 1"), 1);
            EXPECT_EQ(err, "");
        } else {
            EXPECT_EQ(count("mmcBG Play"), 1);
            EXPECT_EQ(count("mmcBG done 1"), 0);
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
            EXPECT_NE(err.find("cannot play sound \"" + app() +
                               "/Sounds/BackGroundMusic.wav\": holds no sound"),
                      std::string::npos)
                << err;
        }
    }
}

TEST_F(SdlSoundTest, WithoutAnAudioDeviceTheGameKeepsTimeSilently) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    writeTone(app() + "/Sounds/BackGroundMusic.wav", 0.2, 440);
    ::testing::internal::CaptureStderr();
    SdlSound real(app());
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(real.driver(), "dummy");
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("no audio device"), std::string::npos) << err;
    RecordingSound sound(real, log);
    fakes::FakePlatform fake;
    Platform platform{fake.boxes, fake.exit, fake.random, fake.pictures, sound, app()};
    Game game(platform);
    game.shell().start();
    runEventsFor(700);
    EXPECT_GE(count("mmcBG done 1"), 1);  // the track's time ran out all the same
}

}  // namespace
}  // namespace vq::media

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
