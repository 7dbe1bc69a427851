/*
 * Parses the page's events from JSON text into PageEvent values, in the order given. Malformed
 * text or a non-array yields no events, and any element that is not an object or has an
 * unrecognised type is skipped. Missing or mistyped members read as defaults, so each recognised
 * element still yields an event.
 */
#include "web/host/PageEvents.h"

#include <nlohmann/json.hpp>

namespace vq::web {

namespace {

using nlohmann::json;

// A missing or non-string member reads as empty.
std::string text(const json& event, const char* key) {
    const auto it = event.find(key);
    return it != event.end() && it->is_string() ? it->get<std::string>() : std::string();
}

double number(const json& event, const char* key, double otherwise = 0) {
    const auto it = event.find(key);
    return it != event.end() && it->is_number() ? it->get<double>() : otherwise;
}

bool flag(const json& event, const char* key, bool otherwise) {
    const auto it = event.find(key);
    return it != event.end() && it->is_boolean() ? it->get<bool>() : otherwise;
}

std::uint64_t generation(const json& event, const char* key) {
    const double g = number(event, key);
    // A missing, zero or negative value reads as 0; a fraction is cut, so 3.7 gives 3.
    return g > 0 ? static_cast<std::uint64_t>(g) : 0;
}

std::optional<std::uint64_t> track(const json& event) {
    if (!event.contains("track")) {
        return std::nullopt;
    }
    // Any present "track" member gives a value, 0 when it is not a positive number.
    return generation(event, "track");
}

// "failed" is the server's status, or "decode" for a file the browser could not decode.
MediaFailure failure(const json& event) {
    MediaFailure f;
    const auto it = event.find("failed");
    if (it != event.end() && it->is_string()) {
        // A text other than "decode" sets neither field, leaving the status at 0.
        f.undecodable = it->get<std::string>() == "decode";
    } else {
        f.httpStatus = static_cast<int>(number(event, "failed"));
    }
    return f;
}

std::optional<PageEvent> eventOf(const json& event) {
    if (!event.is_object()) {
        return std::nullopt;
    }
    const std::string type = text(event, "type");
    if (type == "button") {
        return ButtonClicked{text(event, "screen"), text(event, "button")};
    }
    if (type == "menuItem") {
        return MenuItemChosen{text(event, "screen"), text(event, "item")};
    }
    if (type == "ctrlX") {
        return CtrlXPressed{text(event, "screen")};
    }
    if (type == "client") {
        return ClientPressed{text(event, "screen"), number(event, "x"), number(event, "y"),
                             static_cast<int>(number(event, "button"))};
    }
    if (type == "timer") {
        return TimerFired{};
    }
    if (type == "presence") {
        // Missing flags read as visible and focused.
        return PresenceChanged{flag(event, "hidden", false), flag(event, "focused", true)};
    }
    if (type == "musicEnded") {
        return MusicEnded{generation(event, "generation")};
    }
    if (type == "soundLoaded") {
        // A missing length reads as -1, unknown.
        return SoundLoaded{text(event, "url"), number(event, "seconds", -1), track(event)};
    }
    if (type == "soundFailed") {
        return SoundFailed{text(event, "url"), failure(event), track(event)};
    }
    return std::nullopt;
}

}  // namespace

std::vector<PageEvent> parseEvents(std::string_view text) {
    std::vector<PageEvent> out;
    // With exceptions off, unparsable text gives a discarded value, which is not an array.
    const json events = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!events.is_array()) {
        return out;
    }
    for (const json& event : events) {
        if (std::optional<PageEvent> e = eventOf(event)) {
            out.push_back(std::move(*e));
        }
    }
    return out;
}

}  // namespace vq::web
