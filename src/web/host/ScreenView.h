#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "shell/Controls.h"
#include "shell/Geometry.h"
#include "view/Appearance.h"

namespace vq {
class Screen;
}

namespace vq::web {

// What the page shows of a screen: its controls' current values in the page's terms (pixels,
// CSS colours, web font faces, picture addresses). Plain values, built afresh from the screen
// whenever it changes, so that the page holds no rule and the host can send only what changed.

// A caption with its access key: "E&xit" is "Exit" with the key at index 1; "&&" is a plain
// "&". `key` is -1 when the caption has none.
struct Mnemonic {
    std::string text;
    int key = -1;
    bool operator==(const Mnemonic&) const = default;
};
Mnemonic mnemonic(const std::string& caption);

struct FontView {
    std::string family;  // the embedded web face that stands in for the designed one
    int pixelSize = 0;
    bool bold = false;
    bool operator==(const FontView&) const = default;
};
FontView fontView(const FontDesign& font);

// A CSS colour, "#rrggbb", with the system colours of the classic desktop.
std::string cssColor(const Color& color);

// Where the page finds a picture: its address, and one drawn at twice the size for screens
// that show two device pixels to the pixel (empty when there is none). Sizes are the layout's.
struct PictureView {
    std::string url;
    std::string url2x;
    int width = 0;
    int height = 0;
    bool operator==(const PictureView&) const = default;
};
PictureView pictureView(const Picture& picture);

struct ControlView {
    std::string name;
    ControlKind kind = ControlKind::Label;
    PixelRect rect;  // image boxes: top-left corner and the picture's size
    bool visible = true;
    // Labels.
    std::string text;  // line breaks as "\n"
    FontView font;
    bool centred = false;
    std::string color;  // labels: text colour; shapes: fill
    // Labels: what a screen reader makes of it besides its text: "heading" (the name of what the
    // screen is about), "meter" (it names a meter, which says it: the label is not read again),
    // or nothing.
    std::string readAs;
    // Image boxes.
    PictureView picture;
    // What a picture shows, for a screen reader (from the screen's design).
    std::string description;
    // Shapes: the group they count in together (the health pips), read as one meter.
    std::string group;
    // What a screen reader's own command does to it ("shoot", the game's name for it), and what
    // the reader calls it then ("Shoot: Gangster in the alley"); empty where it offers nothing.
    std::string action;
    std::string actionLabel;
    bool operator==(const ControlView&) const = default;
};

// A group of shapes as a screen reader hears it: "Health: 7 of 10", its value "7 of 10" (a count,
// not a percentage).
struct MeterView {
    std::string key;  // the group
    std::string name;
    int value = 0;
    int maximum = 0;
    std::string valueText;
    bool operator==(const MeterView&) const = default;
};

struct ButtonView {
    std::string name;
    Mnemonic caption;
    PixelRect rect;
    bool enabled = true;
    int tabIndex = 0;
    std::string description;  // what it does, for a screen reader, where the caption is terse
};

struct MenuItemView {
    std::string name;
    Mnemonic caption;
    bool enabled = true;
    bool ctrlX = false;
};

struct MenuView {
    std::string name;
    Mnemonic caption;
    std::vector<MenuItemView> items;
};

struct ScreenView {
    std::string name;         // frmTitle, ...
    std::string description;  // which screen this is, for a screen reader
    // The labels (by name) a screen reader reads, in order, as the screen comes on view, before
    // the button with the focus: a history page's story.
    std::vector<std::string> readOnArrival;
    int width = 0;  // the client area, in pixels
    int height = 0;
    std::string backColor;
    PictureView background;
    std::string backgroundDescription;
    bool crosshair = false;  // the round aims with a crosshair
    std::vector<MenuView> menus;
    std::vector<ButtonView> buttons;    // in focus order: enabled ones first, by tab index
    std::vector<ControlView> controls;  // in painting order
    // The order in which a screen reader meets the controls: indices into `controls`.
    std::vector<int> readingOrder;
    std::vector<MeterView> meters;
};

// The screen as it stands; the screen must be loaded.
ScreenView viewOf(const Screen& screen);
// The controls as they stand, in painting order.
std::vector<ControlView> controlsOf(const Screen& screen);
// The screen's meters as they stand (the same items as a screen reader meets on the desktop).
std::vector<MeterView> metersOf(const Screen& screen);

// What changed on a loaded screen since the page was given `shown`, which is brought up to
// date: the indices of the controls whose values differ. Only the controls in the places the
// screen says it touched (Form::changesSince) are looked at, or all of them when `places` is
// nothing. A screen's controls never come or go while it is loaded.
std::vector<std::size_t> changedControls(const Screen& screen, std::vector<ControlView>& shown,
                                         const std::optional<std::vector<TwipRect>>& places);

}  // namespace vq::web
