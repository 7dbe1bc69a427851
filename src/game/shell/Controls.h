#pragma once

#include <cstdint>
#include <string>

#include "shell/Geometry.h"
#include "shell/Platform.h"

namespace vq {

class Form;

// Colours as the screens name them: the system's standard colours, or a fixed one.
enum class SystemColor { ButtonFace, ButtonText, ButtonShadow, AppWorkspace };

struct Color {
    bool system = true;
    SystemColor role = SystemColor::ButtonText;
    std::uint8_t red = 0, green = 0, blue = 0;

    static constexpr Color of(SystemColor r) { return Color{true, r, 0, 0, 0}; }
    static constexpr Color rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        return Color{false, SystemColor::ButtonText, r, g, b};
    }
    bool operator==(const Color&) const = default;
};

struct FontDesign {
    const char* family;
    double points;
    bool bold = false;
};

enum class TextAlign { Left, Center };

enum class ControlKind { Label, Image, Shape };

// A lightweight control drawn on its screen's surface: a plain value that handlers change and
// the view paints. Every change marks the screen for a repaint.
class Control {
public:
    Control(Form& form, ControlKind kind, std::string name, TwipRect rect, bool visible);
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    ControlKind kind() const { return kind_; }
    const std::string& name() const { return name_; }
    const TwipRect& rect() const { return rect_; }
    bool visible() const { return visible_; }
    void setVisible(bool visible);
    // What the control shows, for a screen reader, where its caption does not say it: a
    // picture's subject. Part of the screen's design, like the caption.
    const std::string& description() const { return description_; }
    void setDescription(std::string description);
    // What a screen reader's own commands can do to it, as an action's name ("shoot" on a
    // gangster: a click at its middle), or nothing.
    const std::string& action() const { return action_; }
    void setAction(std::string action) { action_ = std::move(action); }

protected:
    void setSize(int widthTwips, int heightTwips);
    void changed();

private:
    Form& form_;
    ControlKind kind_;
    std::string name_;
    TwipRect rect_;
    bool visible_;
    std::string description_;
    std::string action_;
};

// A word-wrapping label with a transparent background; text below its bottom is cut off.
class Label : public Control {
public:
    Label(Form& form, std::string name, TwipRect rect, std::string caption, FontDesign font,
          bool visible = true, TextAlign align = TextAlign::Left,
          Color color = Color::of(SystemColor::ButtonText));

    const std::string& caption() const { return caption_; }
    void setCaption(std::string caption);
    const FontDesign& font() const { return font_; }
    TextAlign align() const { return align_; }
    Color color() const { return color_; }
    // The name of what the screen is about (a history page's), which a screen reader lists and
    // jumps to as a heading. Part of the screen's design.
    bool heading() const { return heading_; }
    void setHeading(bool heading) { heading_ = heading; }

private:
    bool heading_ = false;
    std::string caption_;
    FontDesign font_;
    TextAlign align_;
    Color color_;
};

// An image box that is never stretched: it takes the pixel size of its picture, with its
// top-left corner fixed.
class ImageBox : public Control {
public:
    ImageBox(Form& form, std::string name, TwipPoint topLeft, Picture picture, bool visible,
             std::string description = {});

    const Picture& picture() const { return picture_; }
    void setPicture(Picture picture);
    // A new picture that shows something else, such as a gangster firing.
    void setPicture(Picture picture, std::string description);

private:
    Picture picture_;
};

// A filled rectangle without outline. Shapes of one group count something together, such as
// the health pips: a reader hears the group as one ("Health: 7 of 10").
class Shape : public Control {
public:
    Shape(Form& form, std::string name, TwipRect rect, Color fill, bool visible,
          std::string group = {});
    Color fill() const { return fill_; }
    const std::string& group() const { return group_; }

private:
    Color fill_;
    std::string group_;
};

}  // namespace vq
