#pragma once

#include <string>
#include <vector>

#include "shell/Geometry.h"

namespace vq {

class Form;

// What a screen reader meets on a screen's painted surface. Every view of the game (the Qt
// windows, the browser page) exposes these same items, so that a player who cannot see the
// screen reads what a sighted player sees.
enum class AccessibleRole {
    Text,     // a label: its caption
    Picture,  // a picture: what it shows
    Meter,    // a row of shapes that counts something: "Health: 7 of 10"
};

struct AccessibleItem {
    std::string key;  // the control's name (or its group's), stable while the screen is loaded
    AccessibleRole role = AccessibleRole::Text;
    std::string name;  // what a reader says
    TwipRect rect;
    int value = 0;  // a meter's count and its most
    int maximum = 0;
    // What a reader's own commands can do to it ("shoot": a click at the middle of `rect`), or
    // nothing.
    std::string action;

    bool operator==(const AccessibleItem&) const = default;
};

// The items of a loaded screen's surface, in the order they are drawn: the window's picture
// first, then each visible label with its caption and each visible picture with what it
// shows; the shapes of a group read as one meter, whichever of them show.
std::vector<AccessibleItem> accessibleItems(const Form& form);

}  // namespace vq
