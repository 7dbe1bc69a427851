/*
 * Finds the game's pictures beside the page. Built-in keys map to builtin/ URLs, with a @2x
 * rendition when the manifest lists one, and media paths resolve through the manifest to what the
 * page loaded. A path that gives no picture falls back to its built-in one, and each path's
 * outcome is kept, so it is looked up and logged once.
 */
#include "web/host/WebPictures.h"

#include <memory>
#include <optional>
#include <string_view>

#include "media/MediaMessages.h"
#include "web/host/Page.h"

namespace vq::web {

WebPictures::WebPictures(Page& page, const MediaManifest& manifest, std::string appFolder)
    : page_(page), manifest_(manifest), appFolder_(std::move(appFolder)) {}

std::string WebPictures::builtInUrl(const std::string& key) {
    std::string url = "builtin/" + key;
    constexpr std::string_view kBitmap = ".bmp";
    if (url.ends_with(kBitmap)) {
        // Only a trailing ".bmp" is swapped: "street.bmp" gives "builtin/street.png", and other
        // extensions stay.
        url.replace(url.size() - kBitmap.size(), kBitmap.size(), ".png");
    }
    return url;
}

Picture WebPictures::builtIn(const BuiltInPicture& p) {
    const std::string url = builtInUrl(p.key);
    std::string url2x = url;
    url2x.insert(url2x.rfind('.'), "@2x");
    if (!manifest_.contains(url2x)) {
        url2x.clear();
    }
    // The layout is built for this size; the pictures are drawn at it.
    return Picture{p.width, p.height, std::make_shared<WebPicture>(url, url2x), p.key};
}

Picture WebPictures::file(const std::string& path, const BuiltInPicture& fallback) {
    auto [it, fresh] = files_.try_emplace(path);
    if (fresh) {
        it->second = find(path);
    }
    return it->second ? *it->second : builtIn(fallback);
}

std::optional<Picture> WebPictures::find(const std::string& path) {
    const std::optional<std::string> url = manifest_.resolve(path, appFolder_);
    const std::optional<PictureStatus> status =
        url ? page_.picture(*url) : std::optional<PictureStatus>();
    if (!status || !status->ok) {
        // A path the manifest cannot resolve counts as FileNotFound; otherwise the page's own
        // failure names the problem.
        const media::MediaProblem problem = status ? problemOf(status->failure, MediaKind::Picture)
                                                   : media::MediaProblem::FileNotFound;
        page_.log(media::cannotShowPicture(MediaManifest::normalize(path, appFolder_),
                                           media::reason(problem)));
        return std::nullopt;
    }
    return Picture{status->width, status->height, std::make_shared<WebPicture>(*url, ""), path};
}

}  // namespace vq::web
