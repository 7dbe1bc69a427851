#include "web/host/PageJson.h"

#include <cstdio>

namespace vq::web {

std::string jsonString(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 2);
    out.push_back('"');
    for (char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x",
                                  static_cast<unsigned>(static_cast<unsigned char>(c)));
                    out += escaped;
                } else {
                    out.push_back(c);
                }
        }
    }
    out.push_back('"');
    return out;
}

namespace {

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

// Builds one JSON object, member by member.
class Object {
public:
    Object& field(const char* key, const std::string& value) { return raw(key, jsonString(value)); }
    Object& field(const char* key, const char* value) { return field(key, std::string(value)); }
    Object& field(const char* key, int value) { return raw(key, std::to_string(value)); }
    Object& field(const char* key, std::size_t value) { return raw(key, std::to_string(value)); }
    Object& field(const char* key, bool value) { return raw(key, value ? "true" : "false"); }
    Object& raw(const char* key, const std::string& json) {
        out_ += out_.empty() ? "{" : ",";
        out_ += jsonString(key);
        out_ += ":";
        out_ += json;
        return *this;
    }
    std::string str() const { return out_.empty() ? "{}" : out_ + "}"; }

private:
    std::string out_;
};

template <typename T, typename F>
std::string array(const std::vector<T>& items, F toJsonOf) {
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) {
            out += ",";
        }
        out += toJsonOf(items[i]);
    }
    return out + "]";
}

std::string rectJson(const PixelRect& r) {
    return Object().field("x", r.x).field("y", r.y).field("w", r.width).field("h", r.height).str();
}

std::string captionJson(const Mnemonic& m) {
    return Object().field("text", m.text).field("key", m.key).str();
}

std::string pictureJson(const PictureView& p) {
    return Object()
        .field("url", p.url)
        .field("url2x", p.url2x)
        .field("w", p.width)
        .field("h", p.height)
        .str();
}

Object controlObject(const ControlView& c) {
    Object o;
    o.field("name", c.name)
        .field("kind", kindName(c.kind))
        .raw("rect", rectJson(c.rect))
        .field("visible", c.visible)
        .field("description", c.description);
    switch (c.kind) {
        case ControlKind::Label:
            o.field("text", c.text)
                .raw("font", Object()
                                 .field("family", c.font.family)
                                 .field("size", c.font.pixelSize)
                                 .field("bold", c.font.bold)
                                 .str())
                .field("centred", c.centred)
                .field("color", c.color);
            break;
        case ControlKind::Shape:
            o.field("color", c.color).field("group", c.group);
            break;
        case ControlKind::Image:
            o.raw("picture", pictureJson(c.picture));
            break;
    }
    return o;
}

std::string meterJson(const MeterView& m) {
    return Object()
        .field("key", m.key)
        .field("name", m.name)
        .field("value", m.value)
        .field("maximum", m.maximum)
        .str();
}

}  // namespace

std::string toJson(const std::vector<MeterView>& meters) {
    return array(meters, meterJson);
}

std::string toJson(const ScreenView& s) {
    const auto menuItem = [](const MenuItemView& item) {
        return Object()
            .field("name", item.name)
            .raw("caption", captionJson(item.caption))
            .field("enabled", item.enabled)
            .field("ctrlX", item.ctrlX)
            .str();
    };
    const auto menu = [&](const MenuView& m) {
        return Object()
            .field("name", m.name)
            .raw("caption", captionJson(m.caption))
            .raw("items", array(m.items, menuItem))
            .str();
    };
    const auto button = [](const ButtonView& b) {
        return Object()
            .field("name", b.name)
            .raw("caption", captionJson(b.caption))
            .raw("rect", rectJson(b.rect))
            .field("enabled", b.enabled)
            .field("tabIndex", b.tabIndex)
            .field("description", b.description)
            .str();
    };
    const auto control = [](const ControlView& c) { return controlObject(c).str(); };
    return Object()
        .field("name", s.name)
        .field("description", s.description)
        .field("width", s.width)
        .field("height", s.height)
        .field("backColor", s.backColor)
        .raw("background", pictureJson(s.background))
        .field("backgroundDescription", s.backgroundDescription)
        .field("crosshair", s.crosshair)
        .raw("menus", array(s.menus, menu))
        .raw("buttons", array(s.buttons, button))
        .raw("controls", array(s.controls, control))
        .raw("meters", array(s.meters, meterJson))
        .str();
}

std::string toJson(const std::vector<std::size_t>& indices,
                   const std::vector<ControlView>& controls) {
    std::string out = "[";
    bool first = true;
    for (std::size_t i : indices) {
        if (i >= controls.size()) {
            continue;
        }
        if (!first) {
            out += ",";
        }
        first = false;
        out += controlObject(controls[i]).field("index", i).str();
    }
    return out + "]";
}

}  // namespace vq::web
