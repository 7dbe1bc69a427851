#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "web/host/ScreenView.h"

namespace vq::web {

// The values the page shows, as JSON for its script.

// A JSON string literal: quotes, backslashes and control characters escaped; UTF-8 kept.
std::string jsonString(const std::string& text);

std::string toJson(const ScreenView& screen);
// The controls at `indices`, each with its index: [{"index":3, ...}, ...].
std::string toJson(const std::vector<std::size_t>& indices,
                   const std::vector<ControlView>& controls);
std::string toJson(const std::vector<MeterView>& meters);

}  // namespace vq::web
