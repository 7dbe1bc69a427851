/*
 * Builds the values the page reads of a screen through any `Tree` that has the listed operations,
 * so one walk serves the browser's JavaScript objects and the tests' JSON alike. screen() builds
 * the whole tree, update() builds only chosen controls, and meters() builds the meter list alone.
 * The private helpers each build one nested object through object(), which sets members in the
 * order given. Only a reference to the tree is held, so the tree must outlive this object.
 */
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "web/host/ScreenView.h"

namespace vq::web {

// What the page reads of a screen, as one tree of objects, arrays, texts, numbers and flags.
// `Tree` makes the values: in the browser edition they are the page's own JavaScript objects
// (ValTree.h, with emscripten's val: nothing is written out as text and parsed again); the
// native tests read them as JSON. A Tree has a type Value and
//   Value object();  Value array();  Value text(const std::string&);  Value number(double);
//   Value flag(bool);  void set(Value& object, const char* key, Value value);
//   void push(Value& array, Value value);
template <class Tree>
class PageValues {
public:
    using Value = typename Tree::Value;

    // Only the reference is kept, and every value is made through it.
    explicit PageValues(Tree& tree) : t_(tree) {}

    // Each array is filled before the enclosing object is made, because object() takes finished
    // values.
    Value screen(const ScreenView& s) {
        Value menus = t_.array();
        for (const MenuView& m : s.menus) {
            t_.push(menus, menu(m));
        }
        Value buttons = t_.array();
        for (const ButtonView& b : s.buttons) {
            t_.push(buttons, button(b));
        }
        Value controls = t_.array();
        for (const ControlView& c : s.controls) {
            t_.push(controls, control(c));
        }
        Value readOnArrival = t_.array();
        for (const std::string& name : s.readOnArrival) {
            t_.push(readOnArrival, t_.text(name));
        }
        Value readingOrder = t_.array();
        // These are indices into the "controls" array built above, passed to the tree as numbers.
        for (const int index : s.readingOrder) {
            t_.push(readingOrder, t_.number(index));
        }
        // Member order follows this list, and the tests' JSON shows it as written.
        return object({{"name", t_.text(s.name)},
                       {"description", t_.text(s.description)},
                       {"readOnArrival", std::move(readOnArrival)},
                       {"width", t_.number(s.width)},
                       {"height", t_.number(s.height)},
                       {"backColor", t_.text(s.backColor)},
                       {"background", picture(s.background)},
                       {"backgroundDescription", t_.text(s.backgroundDescription)},
                       {"crosshair", t_.flag(s.crosshair)},
                       {"menus", std::move(menus)},
                       {"buttons", std::move(buttons)},
                       {"controls", std::move(controls)},
                       {"readingOrder", std::move(readingOrder)},
                       {"meters", meters(s.meters)}});
    }

    // The controls at `indices`, each with its "index"; an index past the end is no control.
    Value update(const std::vector<std::size_t>& indices,
                 const std::vector<ControlView>& controls) {
        Value out = t_.array();
        for (std::size_t i : indices) {
            // An index past the end is skipped, so `out` can be shorter than `indices`. A repeated
            // index is pushed twice.
            if (i < controls.size()) {
                Value c = control(controls[i]);
                // The index is set after the kind's own members, so it comes last. A size_t
                // becomes a double, which stays exact for any count of controls a vector could
                // hold in practice.
                t_.set(c, "index", t_.number(static_cast<double>(i)));
                t_.push(out, std::move(c));
            }
        }
        return out;
    }

    Value meters(const std::vector<MeterView>& meters) {
        Value out = t_.array();
        for (const MeterView& m : meters) {
            // valueText is the reader's wording, for example "7 of 10", next to the raw numbers.
            t_.push(out, object({{"key", t_.text(m.key)},
                                 {"name", t_.text(m.name)},
                                 {"value", t_.number(m.value)},
                                 {"maximum", t_.number(m.maximum)},
                                 {"valueText", t_.text(m.valueText)}}));
        }
        return out;
    }

private:
    // Members in the order given, as the page has always had them.
    Value object(std::initializer_list<std::pair<const char*, Value>> members) {
        // Each value is copied into the object, since the elements of an initializer_list are
        // const and cannot be moved from.
        Value o = t_.object();
        for (const auto& [key, value] : members) {
            t_.set(o, key, value);
        }
        return o;
    }

    Value rect(const PixelRect& r) {
        return object({{"x", t_.number(r.x)},
                       {"y", t_.number(r.y)},
                       {"w", t_.number(r.width)},
                       {"h", t_.number(r.height)}});
    }

    Value caption(const Mnemonic& m) {
        return object({{"text", t_.text(m.text)}, {"key", t_.number(m.key)}});
    }

    Value picture(const PictureView& p) {
        return object({{"url", t_.text(p.url)},
                       {"url2x", t_.text(p.url2x)},
                       {"w", t_.number(p.width)},
                       {"h", t_.number(p.height)}});
    }

    // Any kind outside the three cases falls out of the switch and is named "label".
    static const char* kindName(ControlKind kind) {
        switch (kind) {
            case ControlKind::Label:
                return "label";
            case ControlKind::Shape:
                return "shape";
            case ControlKind::Image:
                return "image";
        }
        return "label";
    }

    // The five shared members go first, then the members for the control's kind, set one by one on
    // the same object.
    Value control(const ControlView& c) {
        Value o = object({{"name", t_.text(c.name)},
                          {"kind", t_.text(kindName(c.kind))},
                          {"rect", rect(c.rect)},
                          {"visible", t_.flag(c.visible)},
                          {"description", t_.text(c.description)}});
        switch (c.kind) {
            case ControlKind::Label:
                t_.set(o, "text", t_.text(c.text));
                t_.set(o, "font",
                       object({{"family", t_.text(c.font.family)},
                               {"size", t_.number(c.font.pixelSize)},
                               {"bold", t_.flag(c.font.bold)}}));
                t_.set(o, "centred", t_.flag(c.centred));
                t_.set(o, "color", t_.text(c.color));
                // "heading", "meter" or empty; the page decides from this how a screen reader
                // treats the label.
                t_.set(o, "readAs", t_.text(c.readAs));
                break;
            case ControlKind::Shape:
                t_.set(o, "color", t_.text(c.color));
                t_.set(o, "group", t_.text(c.group));
                break;
            case ControlKind::Image:
                t_.set(o, "picture", picture(c.picture));
                // action and actionLabel are empty for a picture that offers nothing.
                t_.set(o, "action", t_.text(c.action));
                t_.set(o, "actionLabel", t_.text(c.actionLabel));
                break;
        }
        return o;
    }

    Value menu(const MenuView& m) {
        Value items = t_.array();
        for (const MenuItemView& item : m.items) {
            t_.push(items, object({{"name", t_.text(item.name)},
                                   {"caption", caption(item.caption)},
                                   {"enabled", t_.flag(item.enabled)},
                                   {"ctrlX", t_.flag(item.ctrlX)}}));
        }
        return object({{"name", t_.text(m.name)},
                       {"caption", caption(m.caption)},
                       {"items", std::move(items)}});
    }

    // The buttons' order in the array comes from the ScreenView, not from here.
    Value button(const ButtonView& b) {
        return object({{"name", t_.text(b.name)},
                       {"caption", caption(b.caption)},
                       {"rect", rect(b.rect)},
                       {"enabled", t_.flag(b.enabled)},
                       {"tabIndex", t_.number(b.tabIndex)},
                       {"description", t_.text(b.description)}});
    }

    // A reference, not a copy: values made here belong to the caller's tree.
    Tree& t_;
};

}  // namespace vq::web
