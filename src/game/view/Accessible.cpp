/*
 * Turns a loaded form into the flat list that screen readers walk. An optional background item
 * comes first; after it, the controls follow Form::readingOrder, and labels and images each become
 * one item. Shapes sharing a group fold into a single meter item, placed where the group's first
 * shape falls in that order, and its rect grows to cover every member. namesAMeter removes any
 * label whose caption repeats a meter's group followed by a colon.
 */
#include "view/Accessible.h"

#include <algorithm>
#include <string_view>

#include "shell/Form.h"

namespace vq {

namespace {

// Bounding box of two rects, e.g. {0,0,10,10} and {20,5,10,10} give left 0, top 0, right 30,
// bottom 15, so {0,0,30,15}.
TwipRect unite(const TwipRect& a, const TwipRect& b) {
    const int left = std::min(a.left, b.left);
    const int top = std::min(a.top, b.top);
    const int right = std::max(a.left + a.width, b.left + b.width);
    const int bottom = std::max(a.top + a.height, b.top + b.height);
    return TwipRect{left, top, right - left, bottom - top};
}

}  // namespace

bool namesAMeter(const Form& form, const Label& label) {
    const std::string& caption = label.caption();
    // "Health:" is checked as the group "Health"; a caption of just ":" is rejected, so an empty
    // group never matches.
    if (caption.size() < 2 || caption.back() != ':') {
        return false;
    }
    const std::string_view group(caption.data(), caption.size() - 1);
    // Any shape of the group counts, shown or hidden.
    return std::any_of(form.controls().begin(), form.controls().end(), [group](const auto& c) {
        return c->kind() == ControlKind::Shape && static_cast<const Shape&>(*c).group() == group;
    });
}

std::vector<AccessibleItem> accessibleItems(const Form& form) {
    std::vector<AccessibleItem> items;
    const Picture& background = form.background();
    // The background is listed only when it has a description; its rect is the picture's pixel
    // size converted to twips.
    if (!form.backgroundDescription().empty()) {
        items.push_back(AccessibleItem{
            "background",
            AccessibleRole::Picture,
            form.backgroundDescription(),
            TwipRect{0, 0, background.width * kTwipsPerPixel, background.height * kTwipsPerPixel},
            0,
            0,
            {}});
    }
    // Each entry of readingOrder is an index into controls.
    for (const std::size_t index : form.readingOrder()) {
        const auto& control = form.controls()[index];
        switch (control->kind()) {
            case ControlKind::Label: {
                const auto& label = static_cast<const Label&>(*control);
                // Hidden labels, empty captions and meter-naming labels are skipped.
                if (label.visible() && !label.caption().empty() && !namesAMeter(form, label)) {
                    items.push_back(AccessibleItem{
                        label.name(),
                        label.heading() ? AccessibleRole::Heading : AccessibleRole::Text,
                        label.caption(),
                        label.rect(),
                        0,
                        0,
                        {}});
                }
                break;
            }
            case ControlKind::Image:
                // An image is listed only when it is visible and described, and it carries its
                // action for the reader's commands.
                if (control->visible() && !control->description().empty()) {
                    items.push_back(AccessibleItem{control->name(), AccessibleRole::Picture,
                                                   control->description(), control->rect(), 0, 0,
                                                   control->action()});
                }
                break;
            case ControlKind::Shape: {
                const auto& shape = static_cast<const Shape&>(*control);
                if (shape.group().empty()) {
                    break;  // a shape on its own says nothing
                }
                // The group reads as one, where its first shape stands, whichever show.
                auto group = std::find_if(items.begin(), items.end(), [&shape](const auto& i) {
                    return i.key == shape.group();
                });
                if (group == items.end()) {
                    items.push_back(AccessibleItem{
                        shape.group(), AccessibleRole::Meter, {}, shape.rect(), 0, 0, {}});
                    group = items.end() - 1;
                }
                group->rect = unite(group->rect, shape.rect());
                // Hidden shapes still raise the maximum: ten shapes with seven shown give "Health:
                // 7 of 10".
                group->value += shape.visible() ? 1 : 0;
                group->maximum += 1;
                group->name = shape.group() + ": " + std::to_string(group->value) + " of " +
                              std::to_string(group->maximum);
                break;
            }
        }
    }
    return items;
}

}  // namespace vq
