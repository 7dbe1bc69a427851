/*
 * Keeps the build's file list as a tree of folders and answers whether a media path names a listed
 * file. The constructor splits each listed path into names, making folders for all but the last.
 * resolve normalizes the game's path, walks the tree matching each name exactly or else without
 * regard to case, and returns the path in the listed spelling; contains walks the tree matching
 * exactly.
 */
#include "web/host/MediaManifest.h"

#include "media/MediaPath.h"

namespace vq::web {

namespace {

// Splits on '/' and drops empty names and ".", so "a//./b" gives a and b.
std::vector<std::string> namesOf(const std::string& path) {
    std::vector<std::string> names;
    std::string name;
    for (char c : path) {
        if (c == '/') {
            if (!name.empty() && name != ".") {
                names.push_back(name);
            }
            name.clear();
        } else {
            name.push_back(c);
        }
    }
    if (!name.empty() && name != ".") {
        names.push_back(name);
    }
    return names;
}

// The key of `entries` called `name`: the exact one, else the first that differs only in case.
template <typename Map>
const std::string* findName(const Map& entries, const std::string& name) {
    auto exact = entries.find(name);
    if (exact != entries.end()) {
        return &exact->first;
    }
    // The map iterates in byte order, so among case-only matches the smallest key wins.
    for (const auto& [key, value] : entries) {
        if (sameIgnoringCase(key, name)) {
            return &key;
        }
    }
    return nullptr;
}

}  // namespace

MediaManifest::MediaManifest(const std::vector<std::string>& files) {
    for (const std::string& file : files) {
        const std::vector<std::string> names = namesOf(file);
        if (names.empty()) {
            continue;
        }
        Folder* folder = &root_;
        for (std::size_t i = 0; i + 1 < names.size(); ++i) {
            std::unique_ptr<Folder>& next = folder->folders[names[i]];
            if (!next) {
                next = std::make_unique<Folder>();
            }
            folder = next.get();
        }
        // A file listed twice stays one entry.
        folder->files[names.back()] = true;
    }
}

std::string MediaManifest::normalize(const std::string& mediaPath, const std::string& appFolder) {
    std::string literal = mediaPath;
    // The application folder is stripped only as an exact prefix: with "/app/",
    // "/app/Pictures/A.bmp" leaves "Pictures/A.bmp".
    if (!appFolder.empty() && literal.starts_with(appFolder)) {
        literal.erase(0, appFolder.size());
    }
    // The game's own rule for the literal; the page's folder is the root, so no leading "/".
    const std::string out = normalizeMediaPath(literal, "");
    const std::size_t first = out.find_first_not_of('/');
    // A path of separators only normalizes to the empty string, which resolve then rejects.
    return first == std::string::npos ? std::string() : out.substr(first);
}

std::optional<std::string> MediaManifest::resolve(const std::string& mediaPath,
                                                  const std::string& appFolder) const {
    const std::vector<std::string> names = namesOf(normalize(mediaPath, appFolder));
    if (names.empty()) {
        return std::nullopt;
    }
    const Folder* folder = &root_;
    std::string found;
    for (std::size_t i = 0; i + 1 < names.size(); ++i) {
        const std::string* key = findName(folder->folders, names[i]);
        if (key == nullptr) {
            return std::nullopt;
        }
        // The listed spelling is kept, so "pictures/a.BMP" comes back as "Pictures/A.bmp" when
        // that is what was listed.
        found += *key + "/";
        folder = folder->folders.at(*key).get();
    }
    const std::string* file = findName(folder->files, names.back());
    if (file == nullptr) {
        return std::nullopt;
    }
    return found + *file;
}

bool MediaManifest::contains(const std::string& relative) const {
    // Unlike resolve, contains takes a page-relative path as is and matches names exactly, case
    // included.
    const std::vector<std::string> names = namesOf(relative);
    if (names.empty()) {
        return false;
    }
    const Folder* folder = &root_;
    for (std::size_t i = 0; i + 1 < names.size(); ++i) {
        auto it = folder->folders.find(names[i]);
        if (it == folder->folders.end()) {
            return false;
        }
        folder = it->second.get();
    }
    return folder->files.contains(names.back());
}

}  // namespace vq::web
