#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace vq {

// The game names its media files the way it always has: the application folder followed
// directly by a literal such as "\Pictures\Front_Gangster.bmp", with backslashes, and with
// folder and file names in whatever case the literal happens to use ("\Sounds\" and
// "\sounds\" are the same folder).
//
// On disk that means: backslashes are separators, a doubled separator counts as one, and
// every name matches regardless of (ASCII) case. An exact match wins; among several names
// that differ only in case, the first in byte order is taken.

// The path with its separators made "/" and doubled separators merged.
std::string normalizeMediaPath(const std::string& mediaPath);

// The file on disk that the media path names, or nothing if there is none.
std::optional<std::filesystem::path> resolveMediaPath(const std::string& mediaPath);

}  // namespace vq
