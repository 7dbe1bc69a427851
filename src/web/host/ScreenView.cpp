/*
 * Converts a loaded screen's design and form state into plain view values in the page's terms:
 * pixels, "#rrggbb" colours, web font faces and picture addresses. viewOf gathers the whole
 * screen, while controlsOf and metersOf give parts of it. changedControls compares freshly built
 * control views against the caller's `shown` vector, updates that vector in place, and returns the
 * indices that differ. The caller must therefore pass the same vector on each call. controlView is
 * the one place a control becomes a view; it switches on kind and casts to the concrete type.
 */
#include "web/host/ScreenView.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "round/RoundLayout.h"
#include "shell/Screen.h"
#include "view/Accessible.h"
#include "web/host/WebPictures.h"

namespace vq::web {

// For "E&xit": 'E' is copied; then '&' skips to 'x', and key becomes 1, the text's length so far;
// the result is "Exit" with key 1. "&&" copies one '&' and sets no key. A lone '&' at the end is
// kept as it is.
Mnemonic mnemonic(const std::string& caption) {
    Mnemonic m;
    m.text.reserve(caption.size());
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size()) {
            ++i;
            // The key < 0 test keeps only the first marked character, so "&a&b" has key 0.
            if (caption[i] != '&' && m.key < 0) {
                m.key = static_cast<int>(m.text.size());
            }
        }
        m.text.push_back(caption[i]);
    }
    return m;
}

FontView fontView(const FontDesign& font) {
    const Face face = faceOf(font);
    return FontView{face.family, face.pixelSize, face.bold};
}

std::string cssColor(const Color& color) {
    const Rgb c = rgbOf(color);
    // Eight bytes hold "#rrggbb" plus the terminator, and snprintf never writes past them.
    char out[8];
    std::snprintf(out, sizeof out, "#%02x%02x%02x", c.red, c.green, c.blue);
    return out;
}

PictureView pictureView(const Picture& picture) {
    PictureView view;
    view.width = picture.width;
    view.height = picture.height;
    // A picture whose data is not a WebPicture, or is null, keeps its size but has empty
    // addresses.
    if (const auto* web = dynamic_cast<const WebPicture*>(picture.data.get())) {
        view.url = web->url;
        view.url2x = web->url2x;
    }
    return view;
}

namespace {

// How a screen reader names a control for the action it offers.
std::string actionLabel(const std::string& action, const std::string& description) {
    // Only the shoot action is labelled: the description "Gangster in the alley" becomes "Shoot:
    // Gangster in the alley".
    if (action == kShootAction) {
        return "Shoot: " + description;
    }
    return {};
}

ControlView controlView(const Form& form, const Control& control) {
    ControlView view;
    view.name = control.name();
    view.kind = control.kind();
    view.rect = pixelRect(control.rect());
    view.visible = control.visible();
    view.description = control.description();
    switch (control.kind()) {
        case ControlKind::Label: {
            // The static casts rely on kind() matching the control's concrete type.
            const auto& label = static_cast<const Label&>(control);
            view.text = withLineFeeds(label.caption());
            view.font = fontView(label.font());
            view.centred = label.align() == TextAlign::Center;
            view.color = cssColor(label.color());
            // A heading is never also read as a meter; "heading" wins over "meter".
            view.readAs = label.heading() ? "heading" : namesAMeter(form, label) ? "meter" : "";
            break;
        }
        case ControlKind::Shape:
            view.color = cssColor(static_cast<const Shape&>(control).fill());
            view.group = static_cast<const Shape&>(control).group();
            break;
        case ControlKind::Image: {
            const auto& box = static_cast<const ImageBox&>(control);
            view.picture = pictureView(box.picture());
            // Never stretched: the box takes its picture's size.
            view.rect.width = box.picture().width;
            view.rect.height = box.picture().height;
            view.action = control.action();
            // This must follow the assignment of action and description above, because it reads
            // both.
            view.actionLabel = actionLabel(view.action, view.description);
            break;
        }
    }
    return view;
}

}  // namespace

std::vector<ControlView> controlsOf(const Screen& screen) {
    std::vector<ControlView> out;
    if (const Form* form = screen.form()) {
        // With no form, the result is empty.
        out.reserve(form->controls().size());
        for (const auto& control : form->controls()) {
            out.push_back(controlView(*form, *control));
        }
    }
    return out;
}

std::vector<MeterView> metersOf(const Screen& screen) {
    std::vector<MeterView> out;
    if (const Form* form = screen.form()) {
        for (const AccessibleItem& item : accessibleItems(*form)) {
            if (item.role == AccessibleRole::Meter) {
                // Value 7 and maximum 10 give the text "7 of 10".
                out.push_back(
                    MeterView{item.key, item.name, item.value, item.maximum,
                              std::to_string(item.value) + " of " + std::to_string(item.maximum)});
            }
        }
    }
    return out;
}

ScreenView viewOf(const Screen& screen) {
    const ScreenDesign& design = screen.design();
    ScreenView view;
    view.name = design.name;
    view.description = screen.accessibleDescription();
    view.readOnArrival = screen.readOnArrival();
    view.width = pixels(design.client.width);
    view.height = pixels(design.client.height);
    // Without a form, backColor, background and backgroundDescription stay empty or default.
    if (const Form* form = screen.form()) {
        view.backColor = cssColor(form->backColor());
        view.background = pictureView(form->background());
        view.backgroundDescription = form->backgroundDescription();
    }
    view.crosshair = design.cursor == Cursor::Crosshair;
    for (const MenuDesign& m : design.menus) {
        MenuView menu{m.name, mnemonic(m.caption), {}};
        for (const MenuItemDesign& item : m.items) {
            menu.items.push_back(
                MenuItemView{item.name, mnemonic(item.caption), item.enabled, item.ctrlX});
        }
        view.menus.push_back(std::move(menu));
    }
    // The buttons that take the focus in their order, then the disabled ones.
    const auto buttonView = [](const ButtonDesign& b) {
        return ButtonView{b.name,    mnemonic(b.caption), pixelRect(b.rect),
                          b.enabled, b.tabIndex,          b.description};
    };
    for (const ButtonDesign* b : focusOrder(design)) {
        view.buttons.push_back(buttonView(*b));
    }
    for (const ButtonDesign& b : design.buttons) {
        if (!b.enabled) {
            view.buttons.push_back(buttonView(b));
        }
    }
    view.controls = controlsOf(screen);
    if (const Form* form = screen.form()) {
        for (const std::size_t index : form->readingOrder()) {
            view.readingOrder.push_back(static_cast<int>(index));
        }
    }
    view.meters = metersOf(screen);
    return view;
}

std::vector<std::size_t> changedControls(const Screen& screen, std::vector<ControlView>& shown,
                                         const std::optional<std::vector<TwipRect>>& places) {
    std::vector<std::size_t> out;
    const Form* form = screen.form();
    if (form == nullptr) {
        return out;
    }
    const auto touched = [&](const TwipRect& r) {
        return std::any_of(places->begin(), places->end(), [&](const TwipRect& place) {
            return place == r || place.intersects(r);
        });
    };
    const auto& controls = form->controls();
    // Sizing `shown` to the controls makes each shown[i] exist. On the first call, starting from
    // empty, every control that differs from a default ControlView is reported.
    shown.resize(controls.size());
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (places && !touched(controls[i]->rect())) {
            continue;
        }
        ControlView now = controlView(*form, *controls[i]);
        // This uses the defaulted ==, so any member that differs counts. `shown` is only
        // overwritten when something differs.
        if (!(now == shown[i])) {
            shown[i] = std::move(now);
            out.push_back(i);
        }
    }
    return out;
}

}  // namespace vq::web
