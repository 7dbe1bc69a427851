// Arbitrary bytes as a run-time picture file, decoded the way the game reads its pictures.
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "shell/view/QtPlatform.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QImage image = vq::view::decodePicture(
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    if (!image.isNull()) {
        // Whatever decodes must be a picture the game can draw, and draws opaque.
        if (image.width() <= 0 || image.height() <= 0 || image.depth() < 24 ||
            image.hasAlphaChannel()) {
            std::abort();
        }
        (void)image.pixel(image.width() - 1, image.height() - 1);
    }
    return 0;
}
