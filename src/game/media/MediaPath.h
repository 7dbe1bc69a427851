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
// On disk that means, for the literal: backslashes are separators, a doubled separator
// counts as one, and every name matches regardless of (ASCII) case. An exact match wins;
// among several names that differ only in case, the first in byte order is taken.
//
// The application folder is a real folder of this system and is used byte for byte: on Linux
// a backslash is an ordinary character in a folder's name. So every call takes the folder,
// and only what follows it in the media path is read as the game's literal. A folder that
// ends in a separator (a root) meets the literal's leading separator as one. A media path
// that does not begin with the folder is read whole as a literal.

// Whether two names are the same but for ASCII case, as the literal's names match.
bool sameIgnoringCase(const std::string& a, const std::string& b);

// The media path with the literal's separators made "/" and doubled separators merged.
std::string normalizeMediaPath(const std::string& mediaPath, const std::string& appFolder);

// Whatever entry on disk the media path names (a file, a folder, ...), or nothing.
std::optional<std::filesystem::path> locateMediaPath(const std::string& mediaPath,
                                                     const std::string& appFolder);

// The regular file on disk that the media path names, or nothing if there is none.
std::optional<std::filesystem::path> resolveMediaPath(const std::string& mediaPath,
                                                      const std::string& appFolder);

}  // namespace vq
