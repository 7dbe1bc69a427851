#include <gtest/gtest.h>

#include <SDL.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <numbers>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "FakePlatform.h"
#include "Game.h"
#include "desktop/sound/SdlSound.h"
#include "round/RoundLayout.h"

namespace vq::desktop {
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
        void setVolume(float v) override { real_->setVolume(v); }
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

// How a WAV file lays its sound out.
struct WavLayout {
    int bits = 16;  // 8 (unsigned), 16 (signed) or 32 (floating point)
    int channels = 1;
    int rate = 44100;
};

// A WAV header whose data chunk claims `dataBytes`.
void writeWavHeader(std::ofstream& f, std::uint32_t dataBytes, WavLayout l = {}) {
    const auto frameBytes = static_cast<std::uint32_t>(l.channels * l.bits / 8);
    f.write("RIFF", 4);
    put32(f, 36 + dataBytes);
    f.write("WAVEfmt ", 8);
    put32(f, 16);
    put16(f, l.bits == 32 ? 3 : 1);  // floating point or PCM
    put16(f, static_cast<std::uint16_t>(l.channels));
    put32(f, static_cast<std::uint32_t>(l.rate));
    put32(f, static_cast<std::uint32_t>(l.rate) * frameBytes);
    put16(f, static_cast<std::uint16_t>(frameBytes));
    put16(f, static_cast<std::uint16_t>(l.bits));
    f.write("data", 4);
    put32(f, dataBytes);
}

// A WAV file of `seconds`, each sample `sample(time in seconds, channel)`, -1 to 1.
void writeWav(const std::string& path, double seconds, WavLayout l,
              const std::function<double(double, int)>& sample) {
    const auto n = static_cast<std::uint32_t>(seconds * l.rate);
    std::ofstream f(path, std::ios::binary);
    writeWavHeader(f, n * static_cast<std::uint32_t>(l.channels * l.bits / 8), l);
    for (std::uint32_t i = 0; i < n; ++i) {
        for (int c = 0; c < l.channels; ++c) {
            const double v = sample(static_cast<double>(i) / l.rate, c);
            if (l.bits == 8) {
                const auto u = static_cast<std::uint8_t>(std::lround(128.0 + 127.0 * v));
                f.write(reinterpret_cast<const char*>(&u), 1);
            } else if (l.bits == 32) {
                const auto x = static_cast<float>(v);
                f.write(reinterpret_cast<const char*>(&x), 4);
            } else {
                put16(f, static_cast<std::uint16_t>(
                             static_cast<std::int16_t>(std::lround(32767.0 * v))));
            }
        }
    }
}

void writeTone(const std::string& path, double seconds, double hz) {
    writeWav(path, seconds, {}, [hz](double t, int /*channel*/) {
        return 12000.0 / 32767.0 * std::sin(2.0 * std::numbers::pi * hz * t);
    });
}

// A file that holds one level from start to end: a sound whose sum with others is known.
void writeLevel(const std::string& path, double seconds, int level) {
    writeWav(path, seconds, {}, [level](double, int) { return level / 32767.0; });
}

// A WAV header whose data chunk claims `claimedBytes`, followed by none of them.
void writeHeaderOnly(const std::string& path, std::uint32_t claimedBytes) {
    std::ofstream f(path, std::ios::binary);
    writeWavHeader(f, claimedBytes);
}

// How long the tests wait for what they expect, on however busy a machine, before they leave
// the checks to say what is missing.
constexpr int kPatienceMs = 15000;

// Runs the program's events until `done` (or the patience runs out), and then once more, so
// that what the audio thread handed over meanwhile has arrived too.
void runEventsUntil(const std::function<bool()>& done) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < kPatienceMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    QCoreApplication::processEvents();
}

// The bytes of sound the disk driver has written to `output` so far (16-bit stereo at
// 44.1 kHz). SDL writes through a buffer of a few kilobytes: the file may lag behind what was
// mixed by a few hundredths of a second, never run ahead of it.
std::uintmax_t bytesWritten(const std::string& output) {
    std::error_code ec;
    const std::uintmax_t n = std::filesystem::file_size(output, ec);
    return ec ? std::uintmax_t{0} : n;
}

// Where the disk driver has got to in `output`, in seconds of sound: a moment in what is heard
// that does not depend on how fast a busy machine runs the audio thread.
double secondsWritten(const std::string& output) {
    return static_cast<double>(bytesWritten(output) / 4) / 44100;
}

// The size `output` has once the disk driver has written `seconds` more sound than it has now.
std::uintmax_t bytesAfter(const std::string& output, double seconds) {
    return bytesWritten(output) + static_cast<std::uintmax_t>(seconds * 44100) * 4;
}

// Lets the program run until the disk driver has written `seconds` more sound than it had when
// asked (or the patience runs out, leaving the checks to say what is missing): what was heard
// meanwhile is then in the file, however slowly a busy machine runs the audio thread.
void runUntilHeard(const std::string& output, double seconds) {
    const std::uintmax_t until = bytesAfter(output, seconds);
    runEventsUntil([&output, until] { return bytesWritten(output) >= until; });
}

// The same with the UI thread busy meanwhile: none of its events run, so whatever the audio
// thread hands over waits in the queue.
void blockUntilHeard(const std::string& output, double seconds) {
    const std::uintmax_t until = bytesAfter(output, seconds);
    QElapsedTimer t;
    t.start();
    while (bytesWritten(output) < until && t.elapsed() < kPatienceMs) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// The samples of a 16-bit stereo WAV file, as recorded.
std::vector<std::int16_t> samplesOfStereoWav(const std::string& path) {
    SDL_AudioSpec layout{};
    Uint8* buffer = nullptr;
    Uint32 bytes = 0;
    if (SDL_LoadWAV(path.c_str(), &layout, &buffer, &bytes) == nullptr) {
        ADD_FAILURE() << path << ": " << SDL_GetError();
        return {};
    }
    EXPECT_EQ(layout.format, AUDIO_S16LSB);
    EXPECT_EQ(layout.channels, 2);
    std::vector<std::int16_t> samples(bytes / 2);
    std::memcpy(samples.data(), buffer, samples.size() * 2);
    SDL_FreeWAV(buffer);
    return samples;
}

// Each level heard on the left in turn, from the first sound on: a file that holds one level
// throughout, played at changing volumes, is heard as a few levels one after another.
std::vector<int> levelsHeard(const std::vector<std::int16_t>& heard) {
    std::vector<int> levels;
    for (std::size_t i = 0; i < heard.size(); i += 2) {
        if ((levels.empty() && heard[i] != 0) || (!levels.empty() && heard[i] != levels.back())) {
            levels.push_back(heard[i]);
        }
    }
    return levels;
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

// Where what was heard falls silent (100 frames of zeros on both sides, far longer than a tone
// ever holds zero) at or after `from`, in seconds; the end of what was written if it never does.
double silenceAfter(const std::vector<std::int16_t>& samples, double from) {
    std::size_t quiet = 0;
    std::size_t frame = static_cast<std::size_t>(from * 44100);
    for (; frame < samples.size() / 2 && quiet < 100; ++frame) {
        quiet = samples[2 * frame] == 0 && samples[2 * frame + 1] == 0 ? quiet + 1 : 0;
    }
    return static_cast<double>(frame - quiet) / 44100;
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
    // The title's player, playing `file`; the ends it reports go to `codes`.
    static std::unique_ptr<SoundPlayer> playTrack(SdlSound& sound, const std::string& file,
                                                  std::vector<int>& codes) {
        auto player = sound.createPlayer("mmcBG");
        player->setNotify([&codes](std::int16_t c) { codes.push_back(c); });
        player->setFileName(file);
        player->setCommand("Open");
        player->setCommand("Play");
        return player;
    }
};

TEST_F(SdlSoundTest, GunshotIsHeard) {
    std::vector<std::int16_t> heard;
    double fired = 0;  // where the shot was fired in what the disk driver wrote, in seconds
    {
        SdlSound sound(VQ_ASSET_DIR);
        ASSERT_EQ(sound.driver(), "disk");
        EXPECT_EQ(sound.bufferFrames(), 512);
        sound.preload(std::string(VQ_ASSET_DIR) + kGunshotSound);
        auto player = sound.createPlayer("mmcGunshot");
        runUntilHeard(output, 0.1);
        player->setFileName(std::string(VQ_ASSET_DIR) + kGunshotSound);
        player->setCommand("Open");
        fired = secondsWritten(output);
        player->setCommand("Sound");
        runUntilHeard(output, 0.5);
    }
    heard = readRaw(output);
    ASSERT_GT(heard.size(), 44100U);
    EXPECT_GT(peakBetween(heard, fired, fired + 0.5), 8000);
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
            runUntilHeard(output, 0.6);  // the whole shot, 0.38 s, and some silence
        }
        // Shares of the recorded shot's energy heard on each side.
        const SideEnergy heard = energyOfSides(readRaw(output));
        const double left = heard.left / recorded;
        const double right = heard.right / recorded;
        switch (c.louder) {
            case Side::Middle:
                EXPECT_NEAR(left, 1.0, 0.01);
                EXPECT_NEAR(right, 1.0, 0.01);
                EXPECT_EQ(heard.left, heard.right) << "the same sound on both sides";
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

// A short sound is heard at the volume its player has when it starts: at full volume exactly
// as recorded, bit for bit; at a quarter, every sample a quarter of the recording's. A volume
// told after it started is for the sounds after it.
TEST_F(SdlSoundTest, AShortSoundIsHeardAtItsPlayersVolume) {
    // Recorded in the device's own layout, so that what is heard at full volume is the file
    // itself, sample for sample; each side its own tone.
    const std::string file = app() + "/Sounds/shot.wav";
    writeWav(file, 0.2, {16, 2, 44100}, [](double t, int channel) {
        return channel == 0 ? 0.6 * std::cos(2 * std::numbers::pi * 440 * t)
                            : -0.3 * std::cos(2 * std::numbers::pi * 660 * t);
    });
    const std::vector<std::int16_t> recorded = samplesOfStereoWav(file);
    ASSERT_FALSE(recorded.empty());
    const auto open = [&file](SoundPlayer& p) {
        p.setFileName(file);
        p.setCommand("Open");
    };
    struct Case {
        const char* what;
        std::function<void(SoundPlayer&)> play;
        std::array<double, 2> share;  // of the recording, heard on the left and on the right
    };
    const Case cases[] = {
        {"a player never told a volume",
         [&](SoundPlayer& p) {
             open(p);
             p.setCommand("Sound");
         },
         {1.0, 1.0}},
        {"turned down and back to full",
         [&](SoundPlayer& p) {
             open(p);
             p.setVolume(0.5F);
             p.setVolume(1.0F);
             p.setCommand("Sound");
         },
         {1.0, 1.0}},
        {"at a quarter",
         [&](SoundPlayer& p) {
             open(p);
             p.setVolume(0.25F);
             p.setCommand("Sound");
         },
         {0.25, 0.25}},
        {"at a quarter, told before the file was opened",
         [&](SoundPlayer& p) {
             p.setVolume(0.25F);
             open(p);
             p.setCommand("Sound");
         },
         {0.25, 0.25}},
        {"at a quarter, from the left edge",
         [&](SoundPlayer& p) {
             open(p);
             p.setBalance(-1.0F);
             p.setVolume(0.25F);
             p.setCommand("Sound");
         },
         {0.25, 0.0}},
        {"silenced",
         [&](SoundPlayer& p) {
             open(p);
             p.setVolume(0.0F);
             p.setCommand("Sound");
         },
         {0.0, 0.0}},
        {"turned down once it has started",
         [&](SoundPlayer& p) {
             open(p);
             p.setCommand("Sound");
             p.setVolume(0.25F);
         },
         {1.0, 1.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            SdlSound sound(app());
            ASSERT_EQ(sound.driver(), "disk");
            sound.preload(file);
            auto player = sound.createPlayer("mmcGunshot");
            c.play(*player);
            runUntilHeard(output, 0.4);  // the whole sound and some silence
        }
        const std::vector<std::int16_t> heard = readRaw(output);
        const auto first = std::find_if(heard.begin(), heard.end(), [](auto v) { return v != 0; });
        if (c.share[0] == 0.0 && c.share[1] == 0.0) {
            EXPECT_EQ(peakBetween(heard, 0.0, 1e9), 0) << "heard, silenced";
            continue;
        }
        ASSERT_NE(first, heard.end()) << "nothing heard";
        const auto onset = static_cast<std::size_t>(first - heard.begin()) / 2 * 2;
        ASSERT_LE(onset + recorded.size(), heard.size()) << "heard only in part";
        // How far each side strays from its share of the recording, and anything heard after.
        std::array<int, 2> stray{};
        for (std::size_t i = 0; i < recorded.size(); ++i) {
            const double wanted = c.share[i % 2] * recorded[i];
            stray[i % 2] = std::max(
                stray[i % 2], static_cast<int>(std::ceil(std::abs(heard[onset + i] - wanted))));
        }
        for (std::size_t side = 0; side < 2; ++side) {
            SCOPED_TRACE(side == 0 ? "left" : "right");
            // Full volume and silence are exact; a quarter may round by one step.
            const bool exact = c.share[side] == 1.0 || c.share[side] == 0.0;
            EXPECT_LE(stray[side], exact ? 0 : 1);
        }
        const auto end = heard.begin() + static_cast<std::ptrdiff_t>(onset + recorded.size());
        EXPECT_TRUE(std::all_of(end, heard.end(), [](auto v) { return v == 0; }))
            << "heard again after its end";
    }
}

// The title track follows its player's volume: the volume told before it starts, and each one
// told while it plays, at once. Another player's volume is not the track's, even once that
// player has given the music over to this one.
TEST_F(SdlSoundTest, ATrackFollowsItsPlayersVolume) {
    const std::string sounds = app() + "/Sounds/";
    // Each holds one level throughout, in the device's own layout: the level heard is the
    // volume at work.
    writeWav(sounds + "track.wav", 3.0, {16, 2, 44100}, [](double, int) { return 8000 / 32767.0; });
    writeWav(sounds + "other.wav", 3.0, {16, 2, 44100}, [](double, int) { return 4000 / 32767.0; });
    writeLevel(sounds + "shot.wav", 0.2, 5000);
    using Players = std::vector<std::unique_ptr<SoundPlayer>>;
    auto make = [&](SoundSystem& s, Players& players, const char* name, const char* file) {
        players.push_back(s.createPlayer(name));
        players.back()->setFileName(sounds + file);
        return players.back().get();
    };
    const auto hear = [this] { runUntilHeard(output, 0.2); };
    struct Case {
        const char* what;
        std::function<void(SoundSystem&, Players&)> play;
        std::vector<int> levels;  // heard one after another
    };
    const Case cases[] = {
        {"at a quarter, told before the file was opened",
         [&](SoundSystem& s, Players& p) {
             SoundPlayer* music = make(s, p, "mmcBG", "track.wav");
             music->setVolume(0.25F);
             music->setCommand("Open");
             music->setCommand("Play");
             hear();
             music->setCommand("Stop");
         },
         {2000, 0}},
        {"at a quarter, told between Open and Play",
         [&](SoundSystem& s, Players& p) {
             SoundPlayer* music = make(s, p, "mmcBG", "track.wav");
             music->setCommand("Open");
             music->setVolume(0.25F);
             music->setCommand("Play");
             hear();
             music->setCommand("Stop");
         },
         {2000, 0}},
        {"turned down, off and up again as it plays",
         [&](SoundSystem& s, Players& p) {
             SoundPlayer* music = make(s, p, "mmcBG", "track.wav");
             music->setCommand("Open");
             music->setCommand("Play");
             hear();
             music->setVolume(0.25F);
             hear();
             music->setVolume(0.0F);
             hear();
             music->setVolume(1.0F);
             hear();
             music->setCommand("Stop");
         },
         {8000, 2000, 0, 8000, 0}},
        {"the gunshot's player turned down as it plays",
         [&](SoundSystem& s, Players& p) {
             SoundPlayer* music = make(s, p, "mmcBG", "track.wav");
             music->setCommand("Open");
             music->setCommand("Play");
             hear();
             SoundPlayer* gun = make(s, p, "mmcGunshot", "shot.wav");
             gun->setCommand("Open");
             gun->setVolume(0.25F);
             hear();
             music->setCommand("Stop");
         },
         {8000, 0}},
        {"its player turned down after another player took the music",
         [&](SoundSystem& s, Players& p) {
             SoundPlayer* first = make(s, p, "mmcBG", "track.wav");
             first->setCommand("Open");
             first->setCommand("Play");
             hear();
             SoundPlayer* second = make(s, p, "mmcOther", "other.wav");
             second->setCommand("Open");
             second->setCommand("Play");
             hear();
             first->setVolume(0.25F);
             hear();
             second->setCommand("Stop");
         },
         {8000, 4000, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            SdlSound sound(app());
            ASSERT_EQ(sound.driver(), "disk");
            Players players;
            c.play(sound, players);
            hear();  // the silence after it
        }
        EXPECT_EQ(levelsHeard(readRaw(output)), c.levels);
    }
}

TEST_F(SdlSoundTest, TitleMusicPlaysAndAShortTrackStartsAgainAtItsEnd) {
    writeTone(app() + "/Sounds/BackGroundMusic.wav", 0.25, 440);
    double left = 0;  // when the title screen was left, in seconds of what was heard
    {
        SdlSound real(app());
        RecordingSound sound(real, log);
        fakes::FakePlatform fake;
        Platform platform{fake.boxes, fake.exit, fake.random, fake.pictures, sound, app()};
        Game game(platform);
        game.shell().start();
        runEventsUntil([this] { return count("mmcBG Play") >= 3 && count("mmcBG done 1") >= 2; });
        // Started once, and started again at each natural end.
        EXPECT_GE(count("mmcBG Play"), 3);
        EXPECT_GE(count("mmcBG done 1"), 2);
        // Leaving the title screen silences it, and no end is reported for a stopped track.
        game.screen(ScreenId::Title).clickButton("cmdSkip");
        left = secondsWritten(output);
        const int plays = count("mmcBG Play");
        runUntilHeard(output, 0.5);  // twice the track: played on, it would have ended by now
        EXPECT_EQ(count("mmcBG Play"), plays);
    }
    const std::vector<std::int16_t> heard = readRaw(output);
    const auto first = std::find_if(heard.begin(), heard.end(), [](auto v) { return v != 0; });
    ASSERT_NE(first, heard.end()) << "nothing heard";
    const double began = static_cast<double>((first - heard.begin()) / 2) / 44100;
    const double ended = silenceAfter(heard, began);
    ASSERT_LT(left + 0.45, static_cast<double>(heard.size() / 2) / 44100) << "heard only in part";
    EXPECT_GT(peakBetween(heard, began, ended), 5000);  // the first time through
    EXPECT_GT(peakBetween(heard, ended, left), 5000);   // and again after it ended
    // Silent after the title screen left.
    EXPECT_LT(peakBetween(heard, left + 0.2, left + 0.45), 50);
}

TEST_F(SdlSoundTest, StoppingATrackReportsNoNaturalEnd) {
    writeTone(app() + "/Sounds/SNM.wav", 0.3, 330);
    SdlSound sound(app());
    std::vector<int> codes;
    auto player = playTrack(sound, app() + "\\Sounds\\SNM.wav", codes);
    runUntilHeard(output, 0.1);
    player->setCommand("Stop");
    player->setCommand("Close");
    runUntilHeard(output, 0.5);  // played on, it would have ended by now
    EXPECT_TRUE(codes.empty());
}

// An end that the audio thread reported for a track before it was stopped arrives after the
// next track has started: it is the old track's, not the new one's, and must not end it.
TEST_F(SdlSoundTest, AnEndReportedBeforeAStopIsNotTheNextTracksEnd) {
    writeTone(app() + "/Sounds/SNM.wav", 0.1, 330);
    writeTone(app() + "/Sounds/SNM2.wav", 1.0, 440);
    SdlSound sound(app());
    std::vector<int> codes;
    auto player = playTrack(sound, app() + "\\Sounds\\SNM.wav", codes);
    // The UI thread is busy while the short track ends: its end waits in the queue.
    blockUntilHeard(output, 0.4);
    player->setCommand("Stop");
    player->setFileName(app() + "\\Sounds\\SNM2.wav");
    player->setCommand("Open");
    player->setCommand("Play");
    runUntilHeard(output, 0.4);
    EXPECT_TRUE(codes.empty()) << "the first track's end ended the second";
    runEventsUntil([&codes] { return !codes.empty(); });
    runUntilHeard(output, 0.2);  // time for an end too many
    EXPECT_EQ(codes, std::vector<int>{1}) << "the second track's own end";
}

// What sounds at once is heard at once: a gunshot over the title track, shots that overlap.
// Each file holds one level throughout, so what is heard adds up to a known number.
TEST_F(SdlSoundTest, SoundsThatOverlapAreHeardTogether) {
    const std::string sounds = app() + "/Sounds/";
    writeLevel(sounds + "track.wav", 1.5, 3000);
    writeLevel(sounds + "shot.wav", 0.3, 5000);
    writeLevel(sounds + "long.wav", 1.5, 1000);
    writeLevel(sounds + "short.wav", 0.2, 1000);
    using Players = std::vector<std::unique_ptr<SoundPlayer>>;
    auto make = [&](SoundSystem& s, Players& players, const char* name, const char* file) {
        players.push_back(s.createPlayer(name));
        players.back()->setFileName(sounds + file);
        players.back()->setCommand("Open");
        return players.back().get();
    };
    struct Case {
        const char* what;
        std::function<void(SoundSystem&, Players&)> play;
        int loudest;     // the loudest sample heard, on each side
        int afterwards;  // what is heard 0.8 s after the first sound began
    };
    const Case cases[] = {
        {"a gunshot over the title track",
         [&](SoundSystem& s, Players& p) {
             make(s, p, "mmcBG", "track.wav")->setCommand("Play");
             runUntilHeard(output, 0.2);
             make(s, p, "mmcGunshot", "shot.wav")->setCommand("Sound");
         },
         8000, 3000},
        {"two gunshots a moment apart",
         [&](SoundSystem& s, Players& p) {
             SoundPlayer* gun = make(s, p, "mmcGunshot", "shot.wav");
             gun->setCommand("Sound");
             runUntilHeard(output, 0.1);
             gun->setCommand("Sound");
         },
         10000, 0},
        {"seventeen short sounds at once: the oldest makes way",
         [&](SoundSystem& s, Players& p) {
             make(s, p, "mmcLong", "long.wav")->setCommand("Sound");
             SoundPlayer* gun = make(s, p, "mmcGunshot", "short.wav");
             for (int i = 0; i < 16; ++i) {
                 gun->setCommand("Sound");
             }
         },
         16000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            SdlSound sound(app());
            ASSERT_EQ(sound.driver(), "disk");
            sound.preload(sounds + "shot.wav");
            sound.preload(sounds + "short.wav");
            sound.preload(sounds + "long.wav");
            Players players;
            runUntilHeard(output, 0.05);
            c.play(sound, players);
            runUntilHeard(output, 1.2);
        }
        const std::vector<std::int16_t> heard = readRaw(output);
        const auto first = std::find_if(heard.begin(), heard.end(), [](auto v) { return v != 0; });
        ASSERT_NE(first, heard.end()) << "nothing heard";
        const auto onset = static_cast<std::size_t>(first - heard.begin()) / 2 * 2;
        const std::size_t later = onset + static_cast<std::size_t>(0.8 * 44100) * 2;
        ASSERT_LT(later + 1, heard.size());
        EXPECT_EQ(peakBetween(heard, 0.0, 1e9), c.loudest);
        for (std::size_t side = 0; side < 2; ++side) {
            SCOPED_TRACE(side == 0 ? "left" : "right");
            int loudest = 0;
            for (std::size_t i = side; i < heard.size(); i += 2) {
                loudest = std::max(loudest, static_cast<int>(heard[i]));
            }
            EXPECT_EQ(loudest, c.loudest);
            EXPECT_EQ(heard[later + side], c.afterwards);
        }
    }
}

// A WAV file laid out otherwise than the device (another rate, 8 bits, two channels) is
// converted when loaded: it plays as long as it lasts, each channel on its own side.
TEST_F(SdlSoundTest, AFileInAnotherLayoutIsHeardAsRecorded) {
    struct Case {
        const char* what;
        WavLayout layout;
        bool leftOnly;  // the right channel of the file is silent
        bool track;     // played as the title's track, read from the file as it plays
    };
    const Case cases[] = {
        {"8-bit mono at 22050 Hz", {8, 1, 22050}, false, false},
        {"16-bit stereo at 22050 Hz, sound on the left only", {16, 2, 22050}, true, false},
        {"16-bit mono at 48000 Hz", {16, 1, 48000}, false, false},
        {"a track, 8-bit mono at 22050 Hz", {8, 1, 22050}, false, true},
        {"a track, 16-bit stereo at 22050 Hz, sound on the left only", {16, 2, 22050}, true, true},
        {"a track, 16-bit mono at 48000 Hz", {16, 1, 48000}, false, true},
        {"a track, 16-bit mono at 44100 Hz", {16, 1, 44100}, false, true},
        {"a track in floating point, decoded whole", {32, 1, 44100}, false, true},
    };
    const std::string file = app() + "/Sounds/other.wav";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeWav(file, 0.5, c.layout, [&c](double t, int channel) {
            return c.leftOnly && channel == 1 ? 0.0
                                              : 0.5 * std::sin(2 * std::numbers::pi * 440 * t);
        });
        {
            SdlSound sound(app());
            ASSERT_EQ(sound.driver(), "disk");
            auto player = sound.createPlayer(c.track ? "mmcBG" : "mmcGunshot");
            int ends = 0;
            player->setNotify([&ends](std::int16_t) { ++ends; });
            player->setFileName(file);
            player->setCommand("Open");
            player->setCommand(c.track ? "Play" : "Sound");
            runUntilHeard(output, 0.7);  // all of it, 0.5 s, and some silence
            if (c.track) {
                runEventsUntil([&ends] { return ends > 0; });
            }
            // A track's end is reported once, when all of it has been heard.
            EXPECT_EQ(ends, c.track ? 1 : 0);
        }
        const std::vector<std::int16_t> heard = readRaw(output);
        // The first and last frame heard on the left, and the loudest sample on each side.
        std::size_t from = heard.size();
        std::size_t to = 0;
        int left = 0;
        int right = 0;
        for (std::size_t i = 0; i + 1 < heard.size(); i += 2) {
            if (std::abs(heard[i]) > 300) {
                from = std::min(from, i / 2);
                to = i / 2;
            }
            left = std::max(left, std::abs(static_cast<int>(heard[i])));
            right = std::max(right, std::abs(static_cast<int>(heard[i + 1])));
        }
        ASSERT_LT(from, to) << "nothing heard";
        EXPECT_NEAR(static_cast<double>(to - from) / 44100, 0.5, 0.01);
        EXPECT_NEAR(left, 16384, 1000);
        if (c.leftOnly) {
            EXPECT_EQ(right, 0);
        } else {
            EXPECT_NEAR(right, left, 1);
        }
    }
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
        // Long enough for a track of no sound to have been started again many times over.
        runUntilHeard(output, 1.0);
        if (c.heard) {
            runEventsUntil([this] { return count("mmcBG done 1") >= 1; });
        }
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
    runEventsUntil([this] { return count("mmcBG done 1") >= 1; });
    EXPECT_GE(count("mmcBG done 1"), 1);  // the track's time ran out all the same
}

}  // namespace
}  // namespace vq::desktop

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
