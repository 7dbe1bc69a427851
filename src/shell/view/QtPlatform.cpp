/*
 * Qt versions of the platform services: modal boxes over the active window, program exit, and
 * pictures. Built-in pictures are cached by key. Run-time pictures are found on disk through
 * resolveMediaPath and decoded by decodePicture. When that fails they fall back to the built-in
 * picture of their role, and each failing path is reported only once.
 */
#include "shell/view/QtPlatform.h"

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
#include <cstdio>
#include <filesystem>
#include <optional>

#include "media/MediaPath.h"
#include "shell/view/ViewStyle.h"

namespace vq::view {

namespace {

void showBox(QMessageBox::Icon icon, const std::string& text, const std::string& title) {
    QMessageBox box(icon, QString::fromStdString(title), displayText(text), QMessageBox::Ok,
                    QApplication::activeWindow());
    // exec blocks until the box is closed; its Ok result is not read.
    box.exec();
}

// Until a picture is drawn for a role, the screen shows a quiet panel of its size.
QPixmap placeholder(int width, int height) {
    QPixmap pixmap(width, height);
    pixmap.fill(QColor(96, 88, 80));
    QPainter p(&pixmap);
    p.setPen(QColor(128, 118, 108));
    // A width-1 rectangle puts the outline on the last pixel column and row instead of one past
    // them.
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

void QtBoxes::information(const std::string& text, const std::string& title) {
    showBox(QMessageBox::Information, text, title);
}

void QtBoxes::message(const std::string& text, const std::string& title) {
    showBox(QMessageBox::NoIcon, text, title);
}

std::string QtBoxes::input(const std::string& prompt, const std::string& title) {
    bool ok = false;
    const QString answer =
        QInputDialog::getText(QApplication::activeWindow(), QString::fromStdString(title),
                              QString::fromStdString(prompt), QLineEdit::Normal, QString(), &ok);
    // Cancel and an empty answer both come back as an empty string.
    return ok ? answer.toStdString() : std::string();
}

void QtBoxes::beep() {
    QApplication::beep();
}

void QtExit::exitProgram() {
    QCoreApplication::exit(0);
}

namespace {

QPixmap decodeBuiltIn(const BuiltInPicture& p) {
    // On a screen scaled up, the built-in pictures come in the rendition drawn for it.
    const qreal ratio = qApp != nullptr ? qApp->devicePixelRatio() : 1.0;
    QPixmap pixmap;
    if (ratio > 1.0) {
        QString hi = QString::fromUtf8(p.key);
        hi.insert(hi.lastIndexOf('.'), QStringLiteral("@2x"));
        if (pixmap.load(hi)) {
            // Ratio 2 makes the larger image cover the same layout size as the normal one.
            pixmap.setDevicePixelRatio(2.0);
        }
    }
    // If the high-resolution rendition is absent, the normal one is tried; if that fails too, a
    // placeholder of the design size is shown.
    if (pixmap.isNull() && !pixmap.load(QString::fromUtf8(p.key))) {
        pixmap = placeholder(p.width, p.height);
    }
    return pixmap;
}

}  // namespace

Picture QtPictures::builtIn(const BuiltInPicture& p) {
    // operator[] creates an empty entry the first time a key is asked for; later requests share
    // the stored data.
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
    // The bytes decide the format, not the file's extension.
    reader.setDecideFormatFromContent(true);
    // No picture of this game is anywhere near this big; a file that claims to be is broken.
    reader.setAllocationLimit(64);
    QImage image = reader.read();
    // Paletted, 1-bit and 16-bit images are widened to RGB32; deeper images are left as read.
    if (!image.isNull() && image.depth() < 24) {
        image = image.convertToFormat(QImage::Format_RGB32);
    }
    return image;
}

Picture QtPictures::file(const std::string& path, const BuiltInPicture& fallback) {
    const std::optional<std::filesystem::path> found = resolveMediaPath(path);
    QImage image;
    // why follows each step that succeeds: "not a picture" is printed only when the bytes were
    // read but did not decode.
    const char* why = "file not found";
    if (found) {
        QFile f(QString::fromStdString(found->string()));
        if (!f.open(QIODevice::ReadOnly)) {
            why = "cannot be read";
        } else {
            image = decodePicture(f.readAll());
            why = "not a picture";
        }
    }
    if (image.isNull()) {
        // insert reports true only the first time a path is seen, so each path string is printed
        // once; the same file spelled in another case counts as a new path.
        if (reported_.insert(path).second) {
            std::fprintf(stderr,
                         "Vescarro's Quorvane: cannot show picture \"%s\": %s; showing the "
                         "built-in picture instead\n",
                         normalizeMediaPath(path).c_str(), why);
        }
        return builtIn(fallback);
    }
    // The picture keeps the path as the game gave it, not the resolved disk path.
    return picture(QPixmap::fromImage(image), path);
}

std::string applicationFolder() {
    QString dir = QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
    // "/opt/game/" becomes "/opt/game"; a lone "/" keeps its length of 1 and stays.
    while (dir.size() > 1 && dir.endsWith(QDir::separator())) {
        dir.chop(1);
    }
    return dir.toStdString();
}

}  // namespace vq::view
