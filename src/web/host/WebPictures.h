#pragma once

#include <map>
#include <optional>
#include <string>

#include "shell/Platform.h"
#include "web/host/MediaManifest.h"

namespace vq::web {

class Page;

// A picture as the page finds it: the address of its file beside the page and, for built-in
// pictures, of its rendition drawn at twice the size.
class WebPicture : public PictureData {
public:
    WebPicture(std::string u, std::string u2x) : url(std::move(u)), url2x(std::move(u2x)) {}
    std::string url;
    std::string url2x;
};

// Built-in pictures lie in the page's builtin/ folder (bitmaps as PNG, which keeps every pixel
// and weighs far less); run-time pictures are the game's media paths, found through the
// manifest and fetched and decoded by the page once at start-up. A file that is missing or
// holds no picture leaves the game running with the built-in picture of its role, and is
// reported once on the console.
class WebPictures : public PictureLoader {
public:
    WebPictures(Page& page, const MediaManifest& manifest, std::string appFolder);

    Picture builtIn(const BuiltInPicture& picture) override;
    Picture file(const std::string& path, const BuiltInPicture& fallback) override;

    // Where a built-in picture's key ("street.bmp") lies beside the page.
    static std::string builtInUrl(const std::string& key);

private:
    // The run-time picture a media path names, or nothing (said once on the console).
    std::optional<Picture> find(const std::string& path);

    Page& page_;
    const MediaManifest& manifest_;
    std::string appFolder_;
    // The page fetched every run-time picture at start-up and its folder never changes, so
    // what a media path gives is found once: a gangster's flash costs no look-up.
    std::map<std::string, std::optional<Picture>> files_;
};

}  // namespace vq::web
