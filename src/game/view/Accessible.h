#pragma once

#include <string>
#include <vector>

#include "shell/Geometry.h"

namespace vq {

class Form;
class Label;

// What a screen reader meets on a screen's painted surface. Every view of the game (the Qt
// windows, the browser page) exposes these same items, so that a player who cannot see the
// screen reads what a sighted player sees.
enum class AccessibleRole {
    Text,     // a label: its caption
    Heading,  // a label that names what the screen is about: its caption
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

// The items of a loaded screen's surface, in the order a reader meets them (Form::readingOrder):
// the window's picture first, then each visible label with its caption and each visible
// picture with what it shows; the shapes of a group read as one meter, whichever of them show.
// The label that names a meter ("Health:" beside the health pips) is read as part of it
// ("Health: 7 of 10"), not again on its own.
std::vector<AccessibleItem> accessibleItems(const Form& form);

// Whether `label` is the one that names a meter of its form (its caption is the meter's group
// and a colon): readers hear it as the meter's name, and no more.
bool namesAMeter(const Form& form, const Label& label);

}  // namespace vq
