#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "web/host/MediaFacts.h"

namespace vq::web {

// What happens in the page, as the page reports it: plain facts, in the order they happened.
// What each one means for the game is the host's to decide (WebHost::receive).

// The player's input, for the screen the page had on view.
struct ButtonClicked {
    std::string screen;
    std::string button;
};
struct MenuItemChosen {
    std::string screen;
    std::string item;
};
struct CtrlXPressed {
    std::string screen;
};
// A press of a mouse button (0 the main one, as browsers number them) on the client area that
// no button took, in client pixels.
struct ClientPressed {
    std::string screen;
    double x = 0;
    double y = 0;
    int button = 0;
};
// A number key, 1 to 9 (the top row or the keypad, with no modifier and not held down), that
// nothing on the page took. Whether it does anything is the game's to say.
struct NumberKeyPressed {
    std::string screen;
    int number = 0;
};
// A screen reader's own command on a control that offers one (the action its values carry:
// "shoot" on a gangster), as the reader names the control.
struct ActionPerformed {
    std::string screen;
    std::string control;
    std::string action;
};
// The player switched keyboard play on or off on the page, or came back to a tab that had it on.
struct KeyboardPlaySet {
    bool on = false;
};
// The player switched the title music on or off on the page, or came back to a tab that had it
// off.
struct MusicSet {
    bool on = true;
};
// The one timer went off.
struct TimerFired {};
// Whether the page is hidden, whether its window has the focus, and whether the page covers the
// screen (asking the player to turn the device), as they stand now.
struct PresenceChanged {
    bool hidden = false;
    bool focused = true;
    bool covered = false;
    // The player is not at the screen: it cannot be seen, or the player is elsewhere.
    bool away() const { return hidden || !focused || covered; }
};
// The track the page started for `generation` has ended, whatever ended it.
struct MusicEnded {
    std::uint64_t generation = 0;
};
// A sound file the page fetched and decoded: a short sound, or the title track it started for
// `track` (a generation). `seconds` is its length, negative when the browser cannot tell.
struct SoundLoaded {
    std::string url;
    double seconds = -1;
    std::optional<std::uint64_t> track;
};
struct SoundFailed {
    std::string url;
    MediaFailure failure;
    std::optional<std::uint64_t> track;
};

using PageEvent = std::variant<ButtonClicked, MenuItemChosen, CtrlXPressed, ClientPressed,
                               NumberKeyPressed, ActionPerformed, KeyboardPlaySet, MusicSet,
                               TimerFired, PresenceChanged, MusicEnded, SoundLoaded, SoundFailed>;

// The page's events as it hands them over: an array of objects, each with its "type" (see
// channel.js). `Tree` reads them (PageValues.h says what a Tree is; for reading it also has
//   bool isArray(const Value&);  std::size_t length(const Value&);
//   Value at(const Value& array, std::size_t);  Value get(const Value& object, const char* key);
//   std::optional<std::string> asText(const Value&);  std::optional<double> asNumber(const Value&);
//   std::optional<bool> asFlag(const Value&);  bool isObject(const Value&)).
// Anything the host does not know is skipped; a missing or mistyped member reads as its default.
template <class Tree>
std::vector<PageEvent> eventsOf(Tree& t, const typename Tree::Value& events) {
    using Value = typename Tree::Value;
    std::vector<PageEvent> out;
    if (!t.isArray(events)) {
        return out;
    }
    const auto text = [&](const Value& e, const char* key) {
        return t.asText(t.get(e, key)).value_or(std::string());
    };
    const auto number = [&](const Value& e, const char* key, double otherwise = 0) {
        return t.asNumber(t.get(e, key)).value_or(otherwise);
    };
    const auto flag = [&](const Value& e, const char* key, bool otherwise) {
        return t.asFlag(t.get(e, key)).value_or(otherwise);
    };
    const auto generation = [&](const Value& e, const char* key) {
        const double g = number(e, key);
        return g > 0 ? static_cast<std::uint64_t>(g) : std::uint64_t{0};
    };
    const auto track = [&](const Value& e) -> std::optional<std::uint64_t> {
        if (!t.asNumber(t.get(e, "track"))) {
            return std::nullopt;
        }
        return generation(e, "track");
    };
    // "failed" is the server's status, or "decode" for a file the browser could not decode.
    const auto failure = [&](const Value& e) {
        MediaFailure f;
        if (const std::optional<std::string> why = t.asText(t.get(e, "failed"))) {
            f.undecodable = *why == "decode";
        } else {
            f.httpStatus = static_cast<int>(number(e, "failed"));
        }
        return f;
    };
    const std::size_t n = t.length(events);
    for (std::size_t i = 0; i < n; ++i) {
        const Value e = t.at(events, i);
        if (!t.isObject(e)) {
            continue;
        }
        const std::string type = text(e, "type");
        if (type == "button") {
            out.emplace_back(ButtonClicked{text(e, "screen"), text(e, "button")});
        } else if (type == "menuItem") {
            out.emplace_back(MenuItemChosen{text(e, "screen"), text(e, "item")});
        } else if (type == "ctrlX") {
            out.emplace_back(CtrlXPressed{text(e, "screen")});
        } else if (type == "client") {
            out.emplace_back(ClientPressed{text(e, "screen"), number(e, "x"), number(e, "y"),
                                           static_cast<int>(number(e, "button"))});
        } else if (type == "numberKey") {
            // Only a digit is a number key; anything else reads as none (0).
            const double key = number(e, "number");
            out.emplace_back(NumberKeyPressed{text(e, "screen"),
                                              key >= 0 && key <= 9 ? static_cast<int>(key) : 0});
        } else if (type == "perform") {
            out.emplace_back(
                ActionPerformed{text(e, "screen"), text(e, "control"), text(e, "action")});
        } else if (type == "keyboardPlay") {
            out.emplace_back(KeyboardPlaySet{flag(e, "on", false)});
        } else if (type == "music") {
            // The music is on unless the page says it is off.
            out.emplace_back(MusicSet{flag(e, "on", true)});
        } else if (type == "timer") {
            out.emplace_back(TimerFired{});
        } else if (type == "presence") {
            out.emplace_back(PresenceChanged{flag(e, "hidden", false), flag(e, "focused", true),
                                             flag(e, "covered", false)});
        } else if (type == "musicEnded") {
            out.emplace_back(MusicEnded{generation(e, "generation")});
        } else if (type == "soundLoaded") {
            out.emplace_back(SoundLoaded{text(e, "url"), number(e, "seconds", -1), track(e)});
        } else if (type == "soundFailed") {
            out.emplace_back(SoundFailed{text(e, "url"), failure(e), track(e)});
        }
    }
    return out;
}

// Where the page hands its events: the host.
class PageListener {
public:
    virtual void receive(const std::vector<PageEvent>& events) = 0;

protected:
    ~PageListener() = default;
};

}  // namespace vq::web
