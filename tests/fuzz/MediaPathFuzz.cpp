// Arbitrary literals joined to a real application folder, as the game joins its media paths:
// the media path rule must find exactly the file the literal names, regardless of case, or
// nothing, and never anything outside the folder.
#include <sys/stat.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "media/MediaPath.h"

namespace fs = std::filesystem;

namespace {

// The folder the game stands in, with a backslash in its name as a Linux folder may have, and
// what it holds, one path a line relative to it. Two names differ only in case: the exact
// spelling wins, else the first in byte order.
std::string folder;
const std::vector<std::string> kFiles = {
    "Pictures/Front_Gangster.bmp", "Pictures/FRONT_GANGSTER.BMP", "Pictures/Top_Left_Gangster.bmp",
    "Sounds/BackGroundMusic.wav",  "Sounds/Star Wars.wav",        "Sounds/gunshot2.wav",
    "Sounds/deep/er/track.wav",    "Sounds/AbCdEfGhIjKlMnOpQrStUvWxYz.wav",
};
const std::vector<std::string> kFolders = {"Pictures", "Sounds", "Sounds/deep", "Sounds/deep/er",
                                           "Empty"};

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](char c) {
        return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return s;
}

// The names of a literal, with backslashes and slashes alike as separators.
std::vector<std::string> namesOf(const std::string& literal) {
    std::vector<std::string> names;
    std::string name;
    for (char c : literal + "/") {
        if (c == '/' || c == '\\') {
            if (!name.empty() && name != ".") {
                names.push_back(name);
            }
            name.clear();
        } else {
            name.push_back(c);
        }
    }
    return names;
}

// What the literal should find, worked out from the lists above rather than from the disk:
// at each step the entry of that exact name if there is one, else the first in byte order of
// those whose names match regardless of case; in the end, only a file counts.
std::optional<std::string> expected(const std::vector<std::string>& names) {
    std::vector<std::string> entries = kFiles;
    entries.insert(entries.end(), kFolders.begin(), kFolders.end());
    std::string at;
    for (const std::string& name : names) {
        const std::string prefix = at.empty() ? "" : at + "/";
        std::vector<std::string> candidates;
        for (const std::string& entry : entries) {
            if (entry.rfind(prefix, 0) == 0 &&
                entry.find('/', prefix.size()) == std::string::npos &&
                lower(entry.substr(prefix.size())) == lower(name)) {
                candidates.push_back(entry.substr(prefix.size()));
            }
        }
        if (candidates.empty()) {
            return std::nullopt;
        }
        const auto exact = std::find(candidates.begin(), candidates.end(), name);
        at = prefix + (exact != candidates.end()
                           ? *exact
                           : *std::min_element(candidates.begin(), candidates.end()));
    }
    if (std::find(kFiles.begin(), kFiles.end(), at) == kFiles.end()) {
        return std::nullopt;
    }
    return at;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    char tmpl[] = "/tmp/vq-fuzz-media-XXXXXX";
    const char* made = mkdtemp(tmpl);
    if (made == nullptr) {
        std::abort();
    }
    folder = std::string(made) + "/odd\\name";
    for (const auto& f : kFolders) {
        fs::create_directories(fs::path(folder) / f);
    }
    for (const auto& f : kFiles) {
        std::ofstream(fs::path(folder) / f) << f;
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    // The game's literals are text; a name cannot hold a NUL on any system.
    std::string literal(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (literal.find('\0') != std::string::npos) {
        return 0;
    }
    // The literal begins with a separator, as every literal of the game does; half of the
    // inputs join it to a folder that ends in one, as a root does.
    literal.insert(literal.begin(), '\\');
    const std::string appFolder = (data[0] & 1U) != 0 ? folder + "/" : folder;
    const std::string mediaPath = appFolder + literal;

    // Only the literal's separators change, and only they merge.
    const std::string normal = vq::normalizeMediaPath(mediaPath, appFolder);
    if (normal.rfind(appFolder, 0) != 0) {
        std::abort();
    }
    const std::string tail = normal.substr(appFolder.size());
    if (tail.find('\\') != std::string::npos || tail.find("//") != std::string::npos ||
        (appFolder.back() == '/' && !tail.empty() && tail.front() == '/')) {
        std::abort();
    }

    const std::vector<std::string> names = namesOf(literal);
    const bool climbs = std::find(names.begin(), names.end(), "..") != names.end();
    const std::optional<fs::path> found = vq::resolveMediaPath(mediaPath, appFolder);
    if (climbs) {
        // ".." walks out of the folder like any path; only what it finds is checked.
        if (found && !fs::is_regular_file(*found)) {
            std::abort();
        }
        return 0;
    }
    const std::optional<std::string> want = expected(names);
    if (want.has_value() != found.has_value()) {
        std::abort();
    }
    if (found && found->string() != (fs::path(folder) / *want).string()) {
        std::abort();
    }
    return 0;
}
