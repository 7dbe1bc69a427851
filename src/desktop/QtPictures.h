#pragma once

#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "shell/Platform.h"

namespace vq::desktop {

// A picture ready to draw. A built-in picture is decoded at its first drawing, once while any
// screen holds it, so that screens built and dropped without being seen (the start-up
// hand-over) cost nothing.
class QtPicture : public PictureData {
public:
    explicit QtPicture(QPixmap p) : pixmap_(std::move(p)), decoded_(true) {}
    explicit QtPicture(std::function<QPixmap()> decode) : decode_(std::move(decode)) {}

    const QPixmap& pixmap() const {
        if (!decoded_) {
            pixmap_ = decode_();
            decoded_ = true;
        }
        return pixmap_;
    }

private:
    mutable QPixmap pixmap_;
    mutable bool decoded_ = false;
    std::function<QPixmap()> decode_;
};

// Built-in pictures come from the program's resources; run-time pictures are read from their
// files at every assignment (on a screen scaled up, with the file's rendition for that scale
// beside it, as "Front_Gangster@2x.bmp", read anew with it). A file that is missing, holds no
// picture or is far too big to be one leaves the game running with the built-in picture of its
// role, and is reported once on stderr. Every picture is drawn opaque.
class QtPictures : public PictureLoader {
public:
    // Run-time pictures are media paths in `appFolder` (see MediaPath.h).
    explicit QtPictures(std::string appFolder) : appFolder_(std::move(appFolder)) {}

    Picture builtIn(const BuiltInPicture& picture) override;
    Picture file(const std::string& path, const BuiltInPicture& fallback) override;

private:
    std::optional<std::string> read(const std::string& path, QImage& image) const;
    QImage rendition(const std::string& path, int scale, QSize size) const;

    std::string appFolder_;
    std::set<std::string> reported_;
    // Built-in pictures never change while the game runs: one decoded copy each, kept while a
    // screen holds it. A screen unloaded lets its pictures go (the title's is not kept through
    // a round); loaded again, it decodes them anew.
    std::map<std::string, std::weak_ptr<const QtPicture>> builtIns_;
};

// Decodes a picture file's bytes the way the game reads its run-time pictures: an opaque
// image, or a null one when the bytes hold no picture.
QImage decodePicture(const QByteArray& bytes);

// The application folder as the game writes it: no trailing separator, but a root keeps
// its own.
std::string applicationFolder();

}  // namespace vq::desktop
