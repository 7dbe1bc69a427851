#pragma once

#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "time/WallClock.h"
#include "web/host/Page.h"

namespace vq::web::fakes {

// A page that records what the host asks of it and keeps what it would show: the screen on
// view with its controls, the one timer, the boxes (answered by the test) and the sounds.
// What the test makes happen in it goes to the host as the real page sends it: at once, or,
// while a box is open, kept until the box has closed.
class FakePage : public Page {
public:
    explicit FakePage(const WallClock& wall) : wall_(wall) {}

    void setListener(PageListener* listener) override { listener_ = listener; }
    // Something happens in the page.
    void send(const PageEvent& event) {
        waiting_.push_back(event);
        if (openBoxes == 0) {
            handOver();
        }
    }

    void showScreen(const ScreenView& screen) override {
        calls.push_back("show " + screen.name);
        onView = screen;
    }
    void updateControls(const std::string& screen, const std::vector<std::size_t>& indices,
                        const std::vector<ControlView>& controls,
                        const std::vector<MeterView>& meters) override {
        std::string line = "update " + screen;
        for (std::size_t i : indices) {
            line += " " + controls.at(i).name;
            if (onView && onView->name == screen) {
                onView->controls.at(i) = controls.at(i);
            }
        }
        calls.push_back(line);
        updates.push_back(indices);
        if (onView && onView->name == screen) {
            onView->meters = meters;
        }
    }
    void removeScreen(const std::string& screen) override {
        calls.push_back("remove " + screen);
        if (onView && onView->name == screen) {
            onView.reset();
        }
    }
    void describeScreen(const std::string& screen, const std::string& description) override {
        calls.push_back("describe " + screen);
        if (onView && onView->name == screen) {
            onView->description = description;
        }
    }
    void announce(const std::string& text) override {
        calls.push_back("say " + text);
        said.push_back(text);
    }
    std::optional<std::string> openBox(BoxKind kind, const std::string& title,
                                       const std::string& text) override {
        calls.push_back("box " + title);
        boxes.push_back({kind, title, text});
        ++openBoxes;
        std::optional<std::string> answer;
        if (whileBoxOpen) {
            answer = whileBoxOpen(boxes.back());
        }
        --openBoxes;
        calls.push_back("box closed");
        handOver();
        return answer;
    }
    void beep() override { calls.push_back("beep"); }
    void playMusic(const std::string& url, std::uint64_t generation, float volume) override {
        calls.push_back("music play " + url);
        musicGeneration = generation;
        musicVolume = volume;
    }
    void stopMusic() override { calls.push_back("music stop"); }
    void setMusicVolume(float volume) override {
        calls.push_back("music volume");
        musicVolume = volume;
    }
    void playSound(const std::string& url, float balance, float volume) override {
        calls.push_back("sound " + url);
        balances.push_back(balance);
        volumes.push_back(volume);
        sounds.push_back({url, balance, volume, wall_.now()});
    }
    void armTimer(Millis delay) override { due = wall_.now() + delay; }
    void cancelTimer() override { due.reset(); }
    std::optional<PictureStatus> picture(const std::string& url) override {
        auto it = pictures.find(url);
        if (it == pictures.end()) {
            return std::nullopt;
        }
        return it->second;
    }
    void log(const std::string& line) override { consoleLines.push_back(line); }
    void ended() override {
        calls.push_back("ended");
        ++endings;
    }

    // The label, shape or image box of the screen on view, by name.
    const ControlView& control(const std::string& name) const {
        for (const ControlView& c : onView.value().controls) {
            if (c.name == name) {
                return c;
            }
        }
        throw std::out_of_range("no control " + name);
    }
    std::string screenName() const { return onView ? onView->name : std::string(); }
    // Lines of the log that start with `prefix`.
    std::vector<std::string> entries(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& line : calls) {
            if (line.rfind(prefix, 0) == 0) {
                out.push_back(line);
            }
        }
        return out;
    }

    struct Box {
        BoxKind kind;
        std::string title;
        std::string text;
    };
    // A short sound started, and when on the wall clock.
    struct Sound {
        std::string url;
        float balance;
        float volume;
        Millis at;
    };

    std::vector<std::string> calls;
    std::vector<std::string> consoleLines;
    // What a screen reader was told, in order, and where each short sound stood across the
    // stereo field and how loud it was.
    std::vector<std::string> said;
    std::vector<float> balances;
    std::vector<float> volumes;
    std::vector<Sound> sounds;
    std::vector<std::vector<std::size_t>> updates;
    std::optional<ScreenView> onView;
    std::vector<Box> boxes;
    int openBoxes = 0;
    int endings = 0;
    // What the player does while a box is open; returns the input box's answer.
    std::function<std::optional<std::string>(const Box&)> whileBoxOpen;
    // When the timer fires, in wall-clock milliseconds; nothing when no timer is armed.
    std::optional<Millis> due;
    std::uint64_t musicGeneration = 0;
    // How loud the page plays its track, as last told.
    float musicVolume = -1.0F;
    // What the page fetched at start-up, by address.
    std::map<std::string, PictureStatus> pictures;

private:
    void handOver() {
        std::vector<PageEvent> events;
        events.swap(waiting_);
        if (listener_ != nullptr && !events.empty()) {
            listener_->receive(events);
        }
    }

    const WallClock& wall_;
    PageListener* listener_ = nullptr;
    std::vector<PageEvent> waiting_;
};

}  // namespace vq::web::fakes
