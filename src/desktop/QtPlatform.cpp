#include "desktop/QtPlatform.h"

#include <QApplication>
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QInputDialog>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QWindow>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "desktop/ViewStyle.h"
#include "media/MediaMessages.h"
#include "media/MediaPath.h"

namespace vq::view {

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

QWidget* QtBoxes::owner() const {
    QWidget* w = owner_ ? owner_() : nullptr;
    return w != nullptr ? w : QApplication::activeWindow();
}

namespace {

// Moves the box so that its frame stands centred over the owner's.
void centre(QDialog& box, const QWidget& owner) {
    QRect where = box.frameGeometry();
    where.moveCenter(owner.frameGeometry().center());
    box.move(where.topLeft());  // a window's position is its frame's
}

// Opens a box modal, centred over the screen that opened it. Qt would place it from the size it
// has before it is shown, which a message box changes as it shows: so the box is shown first,
// then moved before the event loop runs, which the player never sees. A window manager frames
// the box a moment later, title bar and all; whenever the frame's size changes the box is
// centred again, so that it stands centred as a whole, not its contents with the title bar
// on top. A box the player drags keeps its size, and stays where they put it.
int runCentred(QDialog& box, QWidget* owner) {
    box.setWindowModality(Qt::ApplicationModal);
    box.show();
    if (owner != nullptr) {
        centre(box, *owner);
        if (QWindow* window = box.windowHandle()) {
            auto centredSize = std::make_shared<QSize>(box.frameGeometry().size());
            // The screen may go while its box is open (its window destroyed from outside).
            const auto recentre = [&box, screen = QPointer<QWidget>(owner), centredSize] {
                if (screen != nullptr && box.frameGeometry().size() != *centredSize) {
                    *centredSize = box.frameGeometry().size();
                    centre(box, *screen);
                }
            };
            QObject::connect(window, &QWindow::xChanged, &box, recentre);
            QObject::connect(window, &QWindow::yChanged, &box, recentre);
            QObject::connect(window, &QWindow::widthChanged, &box, recentre);
            QObject::connect(window, &QWindow::heightChanged, &box, recentre);
        }
    }
    return box.exec();
}

}  // namespace

void QtBoxes::showBox(int icon, const std::string& text, const std::string& title) const {
    QWidget* parent = owner();
    QMessageBox box(static_cast<QMessageBox::Icon>(icon), QString::fromStdString(title),
                    displayText(text), QMessageBox::Ok, parent);
    runCentred(box, parent);
}

void QtBoxes::information(const std::string& text, const std::string& title) {
    showBox(QMessageBox::Information, text, title);
}

void QtBoxes::message(const std::string& text, const std::string& title) {
    showBox(QMessageBox::NoIcon, text, title);
}

std::string QtBoxes::input(const std::string& prompt, const std::string& title) {
    QWidget* parent = owner();
    QInputDialog box(parent);
    box.setWindowTitle(QString::fromStdString(title));
    box.setLabelText(QString::fromStdString(prompt));
    box.setInputMode(QInputDialog::TextInput);
    box.setTextValue(QString());
    if (runCentred(box, parent) != QDialog::Accepted) {
        return {};
    }
    return box.textValue().toStdString();
}

void QtBoxes::beep() {
    QApplication::beep();
}

void QtExit::exitProgram() {
    QCoreApplication::exit(0);
}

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

// A picture built into the program, read as what its name says it is. Left to find that out
// from the bytes, Qt would ask every image-format plugin installed, loading them all (SVG's
// library with them) as the title screen is first painted.
QImage readBuiltIn(const QString& path) {
    QImageReader reader(path, path.mid(path.lastIndexOf('.') + 1).toLatin1());
    reader.setAutoDetectImageFormat(false);
    return reader.read();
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

QPixmap decodeBuiltIn(const BuiltInPicture& p) {
    // On a screen scaled up, the built-in pictures come in the rendition drawn for it.
    QPixmap pixmap;
    if (renditionScale() == 2) {
        QString hi = QString::fromUtf8(p.key);
        hi.insert(hi.lastIndexOf('.'), QStringLiteral("@2x"));
        const QImage image = opaque(readBuiltIn(hi));
        if (!image.isNull()) {
            pixmap = QPixmap::fromImage(image);
            pixmap.setDevicePixelRatio(2.0);
        }
    }
    if (pixmap.isNull()) {
        const QImage image = opaque(readBuiltIn(QString::fromUtf8(p.key)));
        pixmap = image.isNull() ? placeholder(p.width, p.height) : QPixmap::fromImage(image);
    }
    return pixmap;
}

}  // namespace

Picture QtPictures::builtIn(const BuiltInPicture& p) {
    std::shared_ptr<const QtPicture>& data = builtIns_[p.key];
    if (!data) {
        data = std::make_shared<QtPicture>([p] { return decodeBuiltIn(p); });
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

}  // namespace vq::view
