// Arbitrary bytes as a run-time picture file of a real application folder, read the way the
// game reads its pictures during a round: the picture shown is either the file's, opaque and
// within the game's size limit, or the built-in picture of its role, and an image box given it
// takes exactly its size.
//
// Qt's image decoders are system libraries without coverage instrumentation: the fuzzer drives
// them as a black box, and its coverage counts only the game's own checks around them.
#include <QGuiApplication>
#include <QPixmap>
#include <QThreadPool>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "desktop/QtBoxes.h"
#include "desktop/QtPictures.h"
#include "round/RoundLayout.h"
#include "shell/Form.h"

namespace {

std::string folder;
vq::desktop::QtPictures* pictures = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication app(*argc, *argv);
    char tmpl[] = "/tmp/vq-fuzz-picture-XXXXXX";
    const char* made = mkdtemp(tmpl);
    if (made == nullptr) {
        std::abort();
    }
    folder = made;
    std::filesystem::create_directories(folder + "/Pictures");
    static vq::desktop::QtPictures loader(folder);
    pictures = &loader;
    // Qt converts big pictures on pooled threads, which otherwise linger for half a minute:
    // the leak check at exit must not find them half-way through ending.
    QThreadPool::globalInstance()->setExpiryTimeout(0);
    std::atexit([] { QThreadPool::globalInstance()->waitForDone(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        std::ofstream out(folder + "/Pictures/Front_Gangster.bmp", std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const std::string path = folder + vq::kPositions[0].idleFile;
    const vq::BuiltInPicture& fallback = vq::kFrontGangster;
    const vq::Picture picture = pictures->file(path, fallback);

    if (picture.source == fallback.key) {
        // The built-in picture of the role, at the size the layout is built for.
        if (picture.width != fallback.width || picture.height != fallback.height ||
            picture.data != pictures->builtIn(fallback).data) {
            std::abort();
        }
    } else {
        const auto* shown = dynamic_cast<const vq::desktop::QtPicture*>(picture.data.get());
        if (picture.source != path || shown == nullptr) {
            std::abort();
        }
        const QPixmap& pixmap = shown->pixmap();
        // Drawn opaque, at its own size, and never bigger than the game lets a picture be.
        const qint64 bytes = qint64{picture.width} * picture.height * 4;
        if (picture.width <= 0 || picture.height <= 0 || bytes > qint64{64} * 1024 * 1024 ||
            pixmap.hasAlphaChannel() || pixmap.width() != picture.width ||
            pixmap.height() != picture.height) {
            std::abort();
        }
    }

    // An image box takes the picture's size with its corner fixed, whatever the picture.
    vq::Scheduler scheduler;
    vq::Form form(scheduler);
    auto& box = form.add<vq::ImageBox>("imgFEnemy", vq::kPositions[0].boxTopLeft,
                                       pictures->builtIn(fallback), false);
    box.setPicture(picture);
    const vq::TwipRect r = box.rect();
    if (r.left != vq::kPositions[0].boxTopLeft.x || r.top != vq::kPositions[0].boxTopLeft.y ||
        r.width != picture.width * vq::kTwipsPerPixel ||
        r.height != picture.height * vq::kTwipsPerPixel) {
        std::abort();
    }
    return 0;
}
