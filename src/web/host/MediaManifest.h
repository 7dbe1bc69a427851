#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vq::web {

// The media files that lie beside the page, as the build listed them: the browser cannot look
// into a folder, so the game's media paths are matched against this list instead of a disk.
//
// The rule is the desktop's (see media/MediaPath.h): what follows the application folder is
// the game's literal, in which backslashes are separators, a doubled separator counts as one,
// and every name matches regardless of (ASCII) case; an exact name wins, and among names that
// differ only in case the first in byte order is taken.
class MediaManifest {
public:
    MediaManifest() = default;
    // Paths relative to the page, with "/" between names ("Pictures/Front_Gangster.bmp").
    explicit MediaManifest(const std::vector<std::string>& files);

    // The listed file that the media path names, as a path relative to the page, or nothing.
    std::optional<std::string> resolve(const std::string& mediaPath,
                                       const std::string& appFolder) const;
    bool contains(const std::string& relative) const;

    // The literal with separators made "/", doubled ones merged and no leading separator.
    static std::string normalize(const std::string& mediaPath, const std::string& appFolder);

private:
    struct Folder {
        std::map<std::string, std::unique_ptr<Folder>> folders;
        std::map<std::string, bool> files;  // sorted, so the first match is the first in order
    };
    Folder root_;
};

}  // namespace vq::web
