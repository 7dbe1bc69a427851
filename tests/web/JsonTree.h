#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "web/host/PageEvents.h"
#include "web/host/PageValues.h"

namespace vq::web::fakes {

// The page's values as the tests read them: JSON documents (nlohmann's), made and read the
// way the browser edition makes and reads the page's JavaScript values (ValTree.h).
class JsonTree {
public:
    using Value = nlohmann::ordered_json;

    Value object() { return Value::object(); }
    Value array() { return Value::array(); }
    Value text(const std::string& s) { return s; }
    Value number(double n) { return n; }
    Value flag(bool b) { return b; }
    void set(Value& object, const char* key, Value value) { object[key] = std::move(value); }
    void push(Value& array, Value value) { array.push_back(std::move(value)); }

    bool isArray(const Value& v) { return v.is_array(); }
    bool isObject(const Value& v) { return v.is_object(); }
    std::size_t length(const Value& array) { return array.size(); }
    Value at(const Value& array, std::size_t i) { return array.at(i); }
    Value get(const Value& object, const char* key) {
        const auto it = object.find(key);
        return it == object.end() ? Value() : *it;
    }
    std::optional<std::string> asText(const Value& v) {
        return v.is_string() ? std::optional<std::string>(v.get<std::string>()) : std::nullopt;
    }
    std::optional<double> asNumber(const Value& v) {
        return v.is_number() ? std::optional<double>(v.get<double>()) : std::nullopt;
    }
    std::optional<bool> asFlag(const Value& v) {
        return v.is_boolean() ? std::optional<bool>(v.get<bool>()) : std::nullopt;
    }
};

// What the page gets, as JSON.
inline JsonTree::Value pageValue(const ScreenView& screen) {
    JsonTree tree;
    return PageValues(tree).screen(screen);
}
inline JsonTree::Value pageValue(const std::vector<std::size_t>& indices,
                                 const std::vector<ControlView>& controls) {
    JsonTree tree;
    return PageValues(tree).update(indices, controls);
}
inline JsonTree::Value pageValue(const std::vector<MeterView>& meters) {
    JsonTree tree;
    return PageValues(tree).meters(meters);
}

// The events the page hands over, written as JSON; nothing for what is not JSON.
inline std::vector<PageEvent> eventsFromJson(std::string_view json) {
    JsonTree tree;
    return web::eventsOf(tree, JsonTree::Value::parse(json, nullptr, /*allow_exceptions=*/false));
}

}  // namespace vq::web::fakes
