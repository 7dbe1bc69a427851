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
// The one timer went off.
struct TimerFired {};
// Whether the page is hidden and whether its window has the focus, as they stand now.
struct PresenceChanged {
    bool hidden = false;
    bool focused = true;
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
                               TimerFired, PresenceChanged, MusicEnded, SoundLoaded, SoundFailed>;

// The page's events as it sends them: a JSON array of objects, each with its "type". Anything
// the host does not know is skipped.
std::vector<PageEvent> parseEvents(std::string_view json);

// Where the page hands its events: the host.
class PageListener {
public:
    virtual void receive(const std::vector<PageEvent>& events) = 0;

protected:
    ~PageListener() = default;
};

}  // namespace vq::web
