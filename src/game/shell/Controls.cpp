/*
 * Holds the plain values of the screens' controls; each setter marks the owning form's area for
 * repaint through changed, and only when the value really changes.
 */
#include "shell/Controls.h"

#include "shell/Form.h"

namespace vq {

Control::Control(Form& form, ControlKind kind, std::string name, TwipRect rect, bool visible)
    : form_(form), kind_(kind), name_(std::move(name)), rect_(rect), visible_(visible) {}

// Setting the same value again marks nothing, so handlers may set state on every tick without
// causing repaints.
void Control::setVisible(bool visible) {
    if (visible_ != visible) {
        visible_ = visible;
        changed();
    }
}

void Control::setDescription(std::string description) {
    if (description_ != description) {
        description_ = std::move(description);
        changed();
    }
}

// Resizing alone marks nothing; callers mark the rects themselves, as setPicture does before and
// after.
void Control::setSize(int widthTwips, int heightTwips) {
    rect_.width = widthTwips;
    rect_.height = heightTwips;
}

void Control::changed() {
    form_.touch(rect_);
}

Label::Label(Form& form, std::string name, TwipRect rect, std::string caption, FontDesign font,
             bool visible, TextAlign align, Color color)
    : Control(form, ControlKind::Label, std::move(name), rect, visible),
      caption_(std::move(caption)),
      font_(font),
      align_(align),
      color_(color) {}

void Label::setCaption(std::string caption) {
    if (caption_ != caption) {
        caption_ = std::move(caption);
        changed();
    }
}

// The box's rect comes from the picture's pixel size times kTwipsPerPixel, so the picture is never
// stretched.
ImageBox::ImageBox(Form& form, std::string name, TwipPoint topLeft, Picture picture, bool visible,
                   std::string description)
    : Control(form, ControlKind::Image, std::move(name),
              TwipRect{topLeft.x, topLeft.y, picture.width * kTwipsPerPixel,
                       picture.height * kTwipsPerPixel},
              visible),
      picture_(std::move(picture)) {
    setDescription(std::move(description));
}

void ImageBox::setPicture(Picture picture) {
    changed();  // where it stood, at its old size
    picture_ = std::move(picture);
    setSize(picture_.width * kTwipsPerPixel, picture_.height * kTwipsPerPixel);
    // The second mark covers the new size, so both the old and the new area are repainted when the
    // picture changes size.
    changed();
}

void ImageBox::setPicture(Picture picture, std::string description) {
    setPicture(std::move(picture));
    setDescription(std::move(description));
}

Shape::Shape(Form& form, std::string name, TwipRect rect, Color fill, bool visible,
             std::string group)
    : Control(form, ControlKind::Shape, std::move(name), rect, visible),
      fill_(fill),
      group_(std::move(group)) {}

}  // namespace vq
