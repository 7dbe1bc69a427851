/*
 * Finds media files named with backslashes and in any letter case on a case-sensitive disk.
 * normalizeMediaPath turns separators into "/", and resolveMediaPath walks the result one name at
 * a time from its root, or from "." for a relative path. At each step findEntry picks the
 * directory entry for that name. Only a regular file at the end counts as found.
 */
#include "media/MediaPath.h"

#include <algorithm>
#include <system_error>
#include <vector>

namespace vq {

namespace fs = std::filesystem;

namespace {

// Only ASCII letters are folded; other bytes must match exactly, and names of different length
// never match.
bool sameIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) {
                   return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
               };
               return lower(x) == lower(y);
           });
}

// The entry of `dir` called `name`, ignoring case.
std::optional<fs::path> findEntry(const fs::path& dir, const std::string& name) {
    std::error_code ec;
    const fs::path exact = dir / name;
    // symlink_status lets an exactly named link count even when its target is missing; on error
    // the status reads as not existing and the case-blind scan runs.
    if (fs::exists(fs::symlink_status(exact, ec))) {
        return exact;
    }
    std::vector<std::string> matches;
    // A directory that cannot be opened, or an error while stepping through it, ends the scan with
    // whatever matched so far.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (sameIgnoringCase(entry, name)) {
            matches.push_back(entry);
        }
    }
    if (matches.empty()) {
        return std::nullopt;
    }
    // Byte order puts capitals first: given "Sounds" and "sounds", "Sounds" is taken.
    return dir / *std::min_element(matches.begin(), matches.end());
}

}  // namespace

// "\\Pictures\\\\Front.bmp" becomes "/Pictures/Front.bmp": each backslash turns into "/" before
// the check, so mixed runs such as "\\/" also merge into one.
std::string normalizeMediaPath(const std::string& mediaPath) {
    std::string out;
    out.reserve(mediaPath.size());
    for (char c : mediaPath) {
        const char s = (c == '\\') ? '/' : c;
        if (s == '/' && !out.empty() && out.back() == '/') {
            continue;
        }
        out.push_back(s);
    }
    return out;
}

std::optional<fs::path> resolveMediaPath(const std::string& mediaPath) {
    const fs::path path(normalizeMediaPath(mediaPath));
    fs::path current = path.root_path();
    if (current.empty()) {
        current = ".";
    }
    for (const fs::path& part : path.relative_path()) {
        const std::string name = part.string();
        if (name.empty() || name == ".") {
            continue;
        }
        // ".." has no case to match, so it is appended as it stands and the next lookup lists the
        // directory it leads to.
        if (name == "..") {
            current /= name;
            continue;
        }
        std::optional<fs::path> next = findEntry(current, name);
        if (!next) {
            return std::nullopt;
        }
        current = *next;
    }
    std::error_code ec;
    // A path that ends at a directory, or at a link to nothing, names no media file.
    if (!fs::is_regular_file(current, ec)) {
        return std::nullopt;
    }
    return current;
}

}  // namespace vq
