/*
 * Maps the game's case-blind, backslash-separated media paths onto the real file system. split
 * cuts the application folder off, and normalizeLiteral turns the rest into forward-slash form
 * with doubled separators merged. walk then resolves each name of that rest against directory
 * entries through findEntry, ignoring ASCII case. normalizeMediaPath only rewrites the string;
 * locateMediaPath finds any entry on disk, and resolveMediaPath narrows that to a regular file.
 */
#include "media/MediaPath.h"

#include <algorithm>
#include <string_view>
#include <system_error>
#include <vector>

namespace vq {

namespace fs = std::filesystem;

bool sameIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) {
                   // Only ASCII A to Z fold; every other byte compares as it is.
                   return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
               };
               return lower(x) == lower(y);
           });
}

namespace {

// The entry of `dir` called `name`, ignoring case.
std::optional<fs::path> findEntry(const fs::path& dir, const std::string& name) {
    std::error_code ec;
    const fs::path exact = dir / name;
    // An exact name wins before any scan. symlink_status makes a link count as present even when
    // its target is missing.
    if (fs::exists(fs::symlink_status(exact, ec))) {
        return exact;
    }
    std::vector<std::string> matches;
    // An unreadable directory sets ec and ends the scan, leaving no matches.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (sameIgnoringCase(entry, name)) {
            matches.push_back(entry);
        }
    }
    if (matches.empty()) {
        return std::nullopt;
    }
    // Of names that differ only in case, the smallest in byte order is taken, so "B.bmp" beats
    // "b.bmp".
    return dir / *std::min_element(matches.begin(), matches.end());
}

// A media path cut where the application folder ends.
struct Parts {
    std::string_view folder;   // used byte for byte; empty when the path is not in the folder
    std::string_view literal;  // the game's own part, with backslashes
};

Parts split(std::string_view mediaPath, std::string_view appFolder) {
    if (!appFolder.empty() && mediaPath.starts_with(appFolder)) {
        const std::string_view rest = mediaPath.substr(appFolder.size());
        // The folder must end at a separator, not in the middle of a name.
        if (rest.empty() || rest.front() == '\\' || rest.front() == '/' ||
            appFolder.back() == '/') {
            return Parts{appFolder, rest};
        }
    }
    return Parts{{}, mediaPath};
}

std::string normalizeLiteral(std::string_view literal, bool afterSeparator) {
    std::string out;
    out.reserve(literal.size());
    for (char c : literal) {
        const char s = (c == '\\') ? '/' : c;
        // A separator is dropped when it follows another. At the very start it is dropped only
        // when the folder already ends in '/'. Traced: folder "/" with literal "\Sounds\\a.wav"
        // gives "/Sounds/a.wav".
        if (s == '/' && (out.empty() ? afterSeparator : out.back() == '/')) {
            continue;
        }
        out.push_back(s);
    }
    return out;
}

// Walks `relative` down from `current`, matching each name regardless of case.
std::optional<fs::path> walk(fs::path current, const fs::path& relative) {
    for (const fs::path& part : relative) {
        const std::string name = part.string();
        // Empty names (from a trailing separator) and "." leave the position unchanged.
        if (name.empty() || name == ".") {
            continue;
        }
        if (name == "..") {
            // ".." is appended without any lookup, leaving it to the file system to resolve.
            current /= name;
            continue;
        }
        std::optional<fs::path> next = findEntry(current, name);
        if (!next) {
            return std::nullopt;
        }
        current = *next;
    }
    return current;
}

}  // namespace

std::string normalizeMediaPath(const std::string& mediaPath, const std::string& appFolder) {
    const Parts parts = split(mediaPath, appFolder);
    const bool seam = !parts.folder.empty() && parts.folder.back() == '/';
    return std::string(parts.folder) + normalizeLiteral(parts.literal, seam);
}

std::optional<fs::path> locateMediaPath(const std::string& mediaPath,
                                        const std::string& appFolder) {
    const Parts parts = split(mediaPath, appFolder);
    // The leading separator is kept here so that root_path below can see it; relative_path drops
    // it again for the walk.
    const fs::path literal(normalizeLiteral(parts.literal, false));
    std::optional<fs::path> found;
    if (!parts.folder.empty()) {
        found = walk(fs::path(parts.folder), literal.relative_path());
    } else {
        const fs::path root = literal.root_path();
        // A literal with no root is walked from the current directory.
        found = walk(root.empty() ? fs::path(".") : root, literal.relative_path());
    }
    std::error_code ec;
    // The walk may end on a ".." step that was never looked up, so the result is checked once
    // more.
    if (found && !fs::exists(fs::symlink_status(*found, ec))) {
        return std::nullopt;
    }
    return found;
}

std::optional<fs::path> resolveMediaPath(const std::string& mediaPath,
                                         const std::string& appFolder) {
    std::optional<fs::path> found = locateMediaPath(mediaPath, appFolder);
    std::error_code ec;
    // is_regular_file follows links, so a link to a regular file passes; folders, pipes and
    // devices do not.
    if (!found || !fs::is_regular_file(*found, ec)) {
        return std::nullopt;
    }
    return found;
}

}  // namespace vq
