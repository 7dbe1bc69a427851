#include "desktop/QtPictures.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QResource>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "desktop/ProgramBytes.h"
#include "media/MediaMessages.h"
#include "media/MediaPath.h"

// The built-in pictures' resources, an object of their own (CMakeLists.txt): named here, it is
// linked into every program that draws them, and registered before the first is read.
static void registerBuiltInPictures() {
    Q_INIT_RESOURCE(builtin_pictures);
}

namespace vq::desktop {

namespace {

// Until a picture is drawn for a role, the screen shows a quiet panel of its size.
QPixmap placeholder(int width, int height) {
    QPixmap pixmap(width, height);
    pixmap.fill(QColor(96, 88, 80));
    QPainter p(&pixmap);
    p.setPen(QColor(128, 118, 108));
    p.drawRect(0, 0, width - 1, height - 1);
    return pixmap;
}

Picture picture(QPixmap pixmap, std::string source) {
    // Sizes in the pixels of the layout, whatever the rendition.
    const QSizeF size = pixmap.deviceIndependentSize();
    const int w = qRound(size.width());
    const int h = qRound(size.height());
    return Picture{w, h, std::make_shared<QtPicture>(std::move(pixmap)), std::move(source)};
}

}  // namespace

namespace {

// A file's image as the game draws it: opaque, whatever the file holds. A picture with an
// alpha channel (a 32-bit bitmap with an alpha mask, say) would otherwise be drawn
// see-through, and a gangster with alpha 0 would shoot while invisible. The colours stay as
// stored: going through straight (not premultiplied) alpha only sets each alpha to full.
QImage opaque(QImage image) {
    if (image.isNull()) {
        return image;
    }
    if (image.hasAlphaChannel()) {
        return image.convertToFormat(QImage::Format_ARGB32).convertToFormat(QImage::Format_RGB32);
    }
    if (image.depth() < 24) {
        return image.convertToFormat(QImage::Format_RGB32);
    }
    return image;
}

// The bytes of a picture built into the program, read from start to end, each page let go once
// the reader is past it: a picture's bytes and its decoded image are not in memory whole at once.
class ProgramBytesReader : public QIODevice {
public:
    ProgramBytesReader(const uchar* data, qint64 size) : data_(data), size_(size) {}

    qint64 size() const override { return size_; }

protected:
    qint64 readData(char* out, qint64 max) override {
        const qint64 at = pos();
        const qint64 n = std::min(max, size_ - at);
        if (n <= 0) {
            return 0;
        }
        std::memcpy(out, data_ + at, static_cast<std::size_t>(n));
        if (at > released_) {
            releaseProgramBytes(data_ + released_, static_cast<std::size_t>(at - released_));
            released_ = at;
        }
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    const uchar* data_;
    qint64 size_;
    qint64 released_ = 0;
};

// A picture built into the program, read as what its name says it is. Left to find that out
// from the bytes, Qt would ask every image-format plugin installed, loading them all (SVG's
// library with them) as the title screen is first painted. Its bytes in the program are let go
// as they are read: the street and the title would otherwise stay in memory twice.
QImage readBuiltIn(const QString& path) {
    const QByteArray format = path.mid(path.lastIndexOf('.') + 1).toLatin1();
    const QResource resource(path);
    QImage image;
    if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression) {
        ProgramBytesReader bytes(resource.data(), resource.size());
        bytes.open(QIODevice::ReadOnly);
        QImageReader reader(&bytes, format);
        reader.setAutoDetectImageFormat(false);
        image = reader.read();
        // What the reader let go as it went, and the rest it never asked for.
        releaseProgramBytes(resource.data(), static_cast<std::size_t>(resource.size()));
    } else {
        QImageReader reader(path, format);
        reader.setAutoDetectImageFormat(false);
        image = reader.read();
    }
    return image;
}

// The rendition a screen scaled up draws its pictures from: the program carries its built-in
// pictures at 1x and 2x, and a run-time file is drawn from the same scale as the built-in
// picture of its role, so that a gangster looks the same before his first shot and after it.
// Any scale above 1 takes the 2x rendition (drawn smaller where the screen is scaled less).
int renditionScale() {
    // qGuiApp, not qApp: a program without widgets (the picture fuzzer) has no QApplication.
    const qreal ratio = qGuiApp != nullptr ? qGuiApp->devicePixelRatio() : 1.0;
    return ratio > 1.0 ? 2 : 1;
}

// Where the program keeps a built-in picture: among its resources.
QString builtInPath(const BuiltInPicture& p) {
    [[maybe_unused]] static const bool registered = (registerBuiltInPictures(), true);
    return QStringLiteral(":/pictures/") + QString::fromUtf8(p.key);
}

QPixmap decodeBuiltIn(const BuiltInPicture& p) {
    // On a screen scaled up, the built-in pictures come in the rendition drawn for it.
    QPixmap pixmap;
    if (renditionScale() == 2) {
        QString hi = builtInPath(p);
        hi.insert(hi.lastIndexOf('.'), QStringLiteral("@2x"));
        QImage image = opaque(readBuiltIn(hi));
        if (!image.isNull()) {
            pixmap = QPixmap::fromImage(std::move(image));
            pixmap.setDevicePixelRatio(2.0);
        }
    }
    if (pixmap.isNull()) {
        QImage image = opaque(readBuiltIn(builtInPath(p)));
        pixmap =
            image.isNull() ? placeholder(p.width, p.height) : QPixmap::fromImage(std::move(image));
    }
    return pixmap;
}

}  // namespace

Picture QtPictures::builtIn(const BuiltInPicture& p) {
    std::weak_ptr<const QtPicture>& held = builtIns_[p.key];
    std::shared_ptr<const QtPicture> data = held.lock();
    if (!data) {
        data = std::make_shared<QtPicture>([p] { return decodeBuiltIn(p); });
        held = data;
    }
    // The layout is built for this size; the pictures are drawn at it.
    return Picture{p.width, p.height, data, p.key};
}

QImage decodePicture(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    // No picture of this game is anywhere near this big; a file that claims to be is broken.
    reader.setAllocationLimit(64);
    return opaque(reader.read());
}

// Why the file at a media path cannot be shown, or nothing when `image` now holds it.
std::optional<std::string> QtPictures::read(const std::string& path, QImage& image) const {
    namespace fs = std::filesystem;
    const std::optional<fs::path> found = locateMediaPath(path, appFolder_);
    if (!found) {
        return media::reason(media::MediaProblem::FileNotFound);
    }
    std::error_code ec;
    const fs::file_status status = fs::status(*found, ec);
    if (fs::is_directory(status)) {
        return media::reason(media::MediaProblem::IsAFolder);
    }
    // Opening a pipe or a device could wait forever on the UI thread.
    if (!fs::is_regular_file(status)) {
        return media::reason(media::MediaProblem::NotAFile);
    }
    QFile f(QString::fromStdString(found->string()));
    if (!f.open(QIODevice::ReadOnly)) {
        return media::reason(media::MediaProblem::CannotBeRead);
    }
    // Read anew at every assignment, on the UI thread: a file far bigger than any picture
    // would stall the round each time, so it is refused from its size alone.
    if (static_cast<std::uintmax_t>(f.size()) > media::kMaxPictureBytes) {
        return media::reason(media::MediaProblem::TooLarge, static_cast<std::uintmax_t>(f.size()));
    }
    // Read no more than the size just checked: asking for the limit itself would set aside
    // 64 MB at every assignment, and a file growing meanwhile is not read past it.
    image = decodePicture(f.read(f.size()));
    if (image.isNull()) {
        return media::reason(media::MediaProblem::NotAPicture);
    }
    return std::nullopt;
}

// A run-time file's rendition drawn at `scale` times its size ("Front_Gangster@2x.bmp" beside
// "Front_Gangster.bmp"), read anew like the file itself; a null image where there is none, or
// where it is not the file's size times `scale` (a file changed without its renditions is
// drawn as the file holds it).
QImage QtPictures::rendition(const std::string& path, int scale, QSize size) const {
    const std::size_t dot = path.rfind('.');
    const std::size_t folder = path.find_last_of("\\/");
    if (dot == std::string::npos || (folder != std::string::npos && dot < folder)) {
        return {};
    }
    std::string at = path;
    at.insert(dot, "@" + std::to_string(scale) + "x");
    QImage image;
    if (read(at, image) || image.size() != size * scale) {
        return {};
    }
    image.setDevicePixelRatio(scale);
    return image;
}

Picture QtPictures::file(const std::string& path, const BuiltInPicture& fallback) {
    QImage image;
    if (const std::optional<std::string> why = read(path, image)) {
        if (reported_.insert(path).second) {
            const std::string line =
                media::cannotShowPicture(normalizeMediaPath(path, appFolder_), *why);
            std::fprintf(stderr, "%s\n", line.c_str());
        }
        return builtIn(fallback);
    }
    // On a screen scaled up, the file is drawn from its rendition for that scale where one lies
    // beside it, at the file's own size: the game still sees the file.
    if (const int scale = renditionScale(); scale > 1) {
        QImage sharper = rendition(path, scale, image.size());
        if (!sharper.isNull()) {
            return picture(QPixmap::fromImage(std::move(sharper)), path);
        }
    }
    return picture(QPixmap::fromImage(image), path);
}

std::string applicationFolder() {
    QString dir = QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
    while (dir.size() > 1 && dir.endsWith(QDir::separator())) {
        dir.chop(1);
    }
    return dir.toStdString();
}

}  // namespace vq::desktop
