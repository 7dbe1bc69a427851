#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "shell/Platform.h"

namespace vq::fakes {

// What the fakes did, one line each: "information|About|<text>", "mmcBG FileName <path>", ...
// A test may tap the log to look at the game at the moment something happens.
class Log {
public:
    void push_back(std::string line) {
        lines_.push_back(std::move(line));
        if (tap) {
            tap(lines_.back());
        }
    }
    auto begin() const { return lines_.begin(); }
    auto end() const { return lines_.end(); }
    void clear() { lines_.clear(); }
    std::function<void(const std::string&)> tap;

private:
    std::vector<std::string> lines_;
};

class FakeBoxes : public Boxes {
public:
    explicit FakeBoxes(Log& log) : log_(log) {}

    void information(const std::string& text, const std::string& title) override {
        log_.push_back("information|" + title + "|" + text);
        whileOpen();
    }
    void message(const std::string& text, const std::string& title) override {
        log_.push_back("message|" + title + "|" + text);
        whileOpen();
    }
    std::string input(const std::string& prompt, const std::string& title) override {
        log_.push_back("input|" + title + "|" + prompt);
        whileOpen();
        if (answers.empty()) {
            return {};
        }
        std::string answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void beep() override { log_.push_back("beep"); }

    // Runs while a box is open, as the player would take time to read it.
    std::function<void()> onOpen;
    std::deque<std::string> answers;

private:
    void whileOpen() {
        if (onOpen) {
            onOpen();
        }
    }
    Log& log_;
};

class FakeExit : public ProgramExit {
public:
    explicit FakeExit(Log& log) : log_(log) {}
    void exitProgram() override {
        ++calls;
        log_.push_back("exit");
    }
    int calls = 0;

private:
    Log& log_;
};

// Gives scripted numbers, then repeats the last one; counts reseeds.
class ScriptedRandom : public RandomSource {
public:
    void reseed() override { ++reseeds; }
    float next() override {
        if (values.empty()) {
            return last;
        }
        last = values.front();
        values.pop_front();
        return last;
    }
    std::deque<float> values;
    float last = 0.5F;
    int reseeds = 0;
};

// A fixed-seed generator for statistical tests and simulated rounds: the same numbers every
// run, whatever the clock says.
class SeededRandom : public RandomSource {
public:
    explicit SeededRandom(std::uint32_t seed) : engine_(seed) {}
    void reseed() override { ++reseeds; }
    float next() override { return static_cast<float>(engine_() >> 8U) * (1.0F / 16777216.0F); }
    int reseeds = 0;

private:
    std::mt19937 engine_;
};

class FakePictures : public PictureLoader {
public:
    Picture builtIn(const BuiltInPicture& picture) override {
        return Picture{picture.width, picture.height, nullptr, picture.key};
    }
    Picture file(const std::string& path, const BuiltInPicture& fallback) override {
        reads.push_back(path);
        auto it = sizes.find(path);
        if (it == sizes.end()) {
            return builtIn(fallback);
        }
        return Picture{it->second.first, it->second.second, nullptr, path};
    }
    // Files that exist, by full path, with their pixel sizes.
    std::map<std::string, std::pair<int, int>> sizes;
    std::vector<std::string> reads;
};

class FakePlayer : public SoundPlayer {
public:
    FakePlayer(std::string name, Log& log, std::map<std::string, FakePlayer*>& live)
        : name_(std::move(name)), log_(log), live_(live) {
        live_[name_] = this;
    }
    ~FakePlayer() override {
        if (live_[name_] == this) {
            live_.erase(name_);
        }
    }
    void setFileName(const std::string& path) override {
        log_.push_back(name_ + " FileName " + path);
    }
    void setCommand(const std::string& command) override {
        log_.push_back(name_ + " " + command);
        if (command == "Sound") {
            sounds.push_back(balance);
            volumes.push_back(volume);
        }
    }
    void setNotify(std::function<void(std::int16_t)> handler) override {
        notify = std::move(handler);
    }
    void setBalance(float b) override { balance = b; }
    void setVolume(float v) override {
        if (v != volume) {
            log_.push_back(name_ + " Volume " + std::to_string(v));
        }
        volume = v;
    }
    std::function<void(std::int16_t)> notify;
    float balance = 0.0F;
    float volume = 1.0F;
    // The balance of each "Sound", in order: where the player heard it.
    std::vector<float> sounds;
    // ... and how loud.
    std::vector<float> volumes;

private:
    std::string name_;
    Log& log_;
    std::map<std::string, FakePlayer*>& live_;
};

class FakeSound : public SoundSystem {
public:
    explicit FakeSound(Log& log) : log_(log) {}
    std::unique_ptr<SoundPlayer> createPlayer(const std::string& name) override {
        return std::make_unique<FakePlayer>(name, log_, live);
    }
    // The players that exist now, by name.
    std::map<std::string, FakePlayer*> live;

private:
    Log& log_;
};

// Every seam faked, with one shared log of what the game did to the outside world.
struct FakePlatform {
    Log log;
    FakeBoxes boxes{log};
    FakeExit exit{log};
    ScriptedRandom random;
    FakePictures pictures;
    FakeSound sound{log};
    Platform platform{boxes, exit, random, pictures, sound, "/opt/vq"};

    // Lines of the log that start with `prefix`.
    std::vector<std::string> entries(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& line : log) {
            if (line.rfind(prefix, 0) == 0) {
                out.push_back(line);
            }
        }
        return out;
    }
};

}  // namespace vq::fakes
