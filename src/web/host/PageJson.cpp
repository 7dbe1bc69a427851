/*
 * Turns the page's plain view values into JSON text for its script, using nlohmann's ordered_json
 * so that members come out in the order they are written. Each helper in the unnamed namespace
 * builds one nested object (rect, caption, picture, control, meter, menu, button), and the public
 * functions put these into arrays. Every public function ends in dump, the one place text is
 * produced. These objects carry fewer members than PageValues writes: no readOnArrival,
 * readingOrder, readAs, action, actionLabel or valueText.
 */
#include "web/host/PageJson.h"

#include <nlohmann/json.hpp>

namespace vq::web {

namespace {

// Members in the order they are written, as the page has always had them.
using Json = nlohmann::ordered_json;

// Text that is not UTF-8 (a caption from a damaged design) reaches the page with U+FFFD in
// place of its stray bytes instead of stopping the game.
std::string dump(const Json& json) {
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// A kind outside the three cases, such as one cast from a stray integer, falls out of the switch
// and is named "label".
const char* kindName(ControlKind kind) {
    switch (kind) {
        case ControlKind::Label:
            return "label";
        case ControlKind::Image:
            return "image";
        case ControlKind::Shape:
            return "shape";
    }
    return "label";
}

Json rectJson(const PixelRect& r) {
    return {{"x", r.x}, {"y", r.y}, {"w", r.width}, {"h", r.height}};
}

Json captionJson(const Mnemonic& m) {
    return {{"text", m.text}, {"key", m.key}};
}

Json pictureJson(const PictureView& p) {
    return {{"url", p.url}, {"url2x", p.url2x}, {"w", p.width}, {"h", p.height}};
}

// The members every kind shares come first, then the ones for its kind. A label, for example,
// comes out as name, kind, rect, visible, description, text, font, centred and color.
Json controlJson(const ControlView& c) {
    Json o = {{"name", c.name},
              {"kind", kindName(c.kind)},
              {"rect", rectJson(c.rect)},
              {"visible", c.visible},
              {"description", c.description}};
    switch (c.kind) {
        case ControlKind::Label:
            o["text"] = c.text;
            o["font"] = {
                {"family", c.font.family}, {"size", c.font.pixelSize}, {"bold", c.font.bold}};
            o["centred"] = c.centred;
            o["color"] = c.color;
            break;
        case ControlKind::Shape:
            o["color"] = c.color;
            o["group"] = c.group;
            break;
        case ControlKind::Image:
            o["picture"] = pictureJson(c.picture);
            break;
    }
    return o;
}

Json meterJson(const MeterView& m) {
    return {{"key", m.key}, {"name", m.name}, {"value", m.value}, {"maximum", m.maximum}};
}

Json metersJson(const std::vector<MeterView>& meters) {
    Json out = Json::array();
    for (const MeterView& m : meters) {
        out.push_back(meterJson(m));
    }
    return out;
}

Json menuJson(const MenuView& m) {
    Json items = Json::array();
    for (const MenuItemView& item : m.items) {
        items.push_back({{"name", item.name},
                         {"caption", captionJson(item.caption)},
                         {"enabled", item.enabled},
                         {"ctrlX", item.ctrlX}});
    }
    // The item array is built first and then moved into the menu object, so it is not copied.
    return {{"name", m.name}, {"caption", captionJson(m.caption)}, {"items", std::move(items)}};
}

Json buttonJson(const ButtonView& b) {
    return {{"name", b.name},           {"caption", captionJson(b.caption)},
            {"rect", rectJson(b.rect)}, {"enabled", b.enabled},
            {"tabIndex", b.tabIndex},   {"description", b.description}};
}

}  // namespace

// Wrapping the text in a Json value and dumping it gives a quoted, escaped literal: a"b becomes
// "a\"b".
std::string jsonString(const std::string& text) {
    return dump(Json(text));
}

std::string toJson(const std::vector<MeterView>& meters) {
    return dump(metersJson(meters));
}

std::string toJson(const ScreenView& s) {
    Json menus = Json::array();
    for (const MenuView& m : s.menus) {
        menus.push_back(menuJson(m));
    }
    Json buttons = Json::array();
    for (const ButtonView& b : s.buttons) {
        buttons.push_back(buttonJson(b));
    }
    Json controls = Json::array();
    for (const ControlView& c : s.controls) {
        controls.push_back(controlJson(c));
    }
    // The key order here is the order the page receives, because ordered_json keeps insertion
    // order.
    return dump({{"name", s.name},
                 {"description", s.description},
                 {"width", s.width},
                 {"height", s.height},
                 {"backColor", s.backColor},
                 {"background", pictureJson(s.background)},
                 {"backgroundDescription", s.backgroundDescription},
                 {"crosshair", s.crosshair},
                 {"menus", std::move(menus)},
                 {"buttons", std::move(buttons)},
                 {"controls", std::move(controls)},
                 {"meters", metersJson(s.meters)}});
}

std::string toJson(const std::vector<std::size_t>& indices,
                   const std::vector<ControlView>& controls) {
    Json out = Json::array();
    for (std::size_t i : indices) {
        // An index past the end is skipped without notice, so the array can be shorter than
        // `indices`. A repeated index gives a repeated entry.
        if (i < controls.size()) {
            Json c = controlJson(controls[i]);
            // The index is set after the kind's own members, so it is always the last member of
            // each entry.
            c["index"] = i;
            out.push_back(std::move(c));
        }
    }
    return dump(out);
}

}  // namespace vq::web
