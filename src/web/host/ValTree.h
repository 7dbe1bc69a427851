#pragma once

#include <emscripten/val.h>

#include <cstddef>
#include <optional>
#include <string>

namespace vq::web {

// The page's own JavaScript values, made and read from C++ through emscripten's val: the tree
// PageValues writes a screen into and eventsOf() reads the page's events from. Texts cross as
// UTF-8.
class ValTree {
public:
    using Value = emscripten::val;

    Value object() { return Value::object(); }
    Value array() { return Value::array(); }
    Value text(const std::string& s) { return Value(s); }
    Value number(double n) { return Value(n); }
    Value flag(bool b) { return Value(b); }
    void set(Value& object, const char* key, const Value& value) { object.set(key, value); }
    void push(Value& array, const Value& value) { array.call<void>("push", value); }

    bool isArray(const Value& v) { return v.isArray(); }
    bool isObject(const Value& v) {
        return !v.isNull() && !v.isUndefined() && v.typeOf().as<std::string>() == "object";
    }
    std::size_t length(const Value& array) { return array["length"].as<std::size_t>(); }
    Value at(const Value& array, std::size_t i) { return array[i]; }
    Value get(const Value& object, const char* key) { return object[key]; }
    std::optional<std::string> asText(const Value& v) {
        return v.isString() ? std::optional<std::string>(v.as<std::string>()) : std::nullopt;
    }
    std::optional<double> asNumber(const Value& v) {
        return v.isNumber() ? std::optional<double>(v.as<double>()) : std::nullopt;
    }
    std::optional<bool> asFlag(const Value& v) {
        if (v.isTrue()) {
            return true;
        }
        if (v.isFalse()) {
            return false;
        }
        return std::nullopt;
    }
};

}  // namespace vq::web
