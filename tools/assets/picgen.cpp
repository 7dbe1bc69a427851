// Writes every picture the game ships: the eight run-time bitmaps into Pictures/, and the
// built-in pictures into builtin/ for the program's resources.
#include <QDir>
#include <QGuiApplication>
#include <QImageWriter>
#include <cstdio>
#include <vector>

#include "Artwork.h"

using namespace vq::assets;

namespace {

bool save(const QImage& image, const QString& path, const char* format) {
    QImageWriter writer(path, format);
    if (QByteArray(format) == "jpeg") {
        writer.setQuality(92);
        writer.setProgressiveScanWrite(false);  // baseline
        writer.setOptimizedWrite(false);
    }
    if (!writer.write(image)) {
        std::fprintf(stderr, "picgen: cannot write %s: %s\n", qPrintable(path),
                     qPrintable(writer.errorString()));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: picgen OUTPUT_FOLDER\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    out.mkpath("Pictures");
    out.mkpath("builtin");
    bool ok = true;

    // Every picture comes at its own size (1x) and in renditions drawn at whole multiples of it,
    // for screens that show more than one device pixel to a picture's pixel: a screen draws the
    // rendition nearest its own density. How many each picture needs follows from the largest
    // screen it must stay sharp on (2560 x 1440 CSS px at a device pixel ratio of 2), where
    // the history pages' photographs are drawn at 7.8 device pixels to the pixel, the title at
    // 6.3, the street and its gangsters at 5.3: the last rendition of each is no more than 1.5x
    // from that. (cmake/Assets.cmake lists the same.)
    const std::vector<int> gangsterScales{1, 2, 3, 4};
    const std::vector<int> streetScales{1, 2, 3, 4};
    const std::vector<int> titleScales{1, 2, 3, 4, 5};
    const std::vector<int> photoScales{1, 2, 3, 4, 5, 6};
    const auto at = [](int scale) { return scale == 1 ? QString() : QString("@%1x").arg(scale); };

    struct Role {
        Gangster who;
        const char* file;     // run-time file stem
        const char* builtIn;  // built-in resource stem
    };
    const Role roles[] = {
        {Gangster::Front, "Front_Gangster", "front_gangster"},
        {Gangster::TopLeft, "Top_Left_Gangster", "top_left_gangster"},
        {Gangster::TopRight, "Top_Right_Gangster", "top_right_gangster"},
        {Gangster::BottomLeft, "Bottom_Left_Gangster", "bottom_left_gangster"},
    };
    // A gangster's run-time file and his built-in picture are one picture, rendition for
    // rendition, so that he looks the same before his first shot and after it. The renditions
    // beside the run-time file (Front_Gangster@2x.bmp) are for the hosts to draw on dense
    // screens; the game reads only the file itself.
    for (const Role& r : roles) {
        for (bool shooting : {false, true}) {
            const QString suffix = shooting ? "_Shooting" : "";
            const QString builtInSuffix = shooting ? "_shooting" : "";
            for (int scale : gangsterScales) {
                const QImage image = gangster(r.who, shooting, scale);
                ok &= save(image,
                           out.filePath(
                               QString("Pictures/%1%2%3.bmp").arg(r.file, suffix, at(scale))),
                           "bmp");
                ok &= save(image,
                           out.filePath(QString("builtin/%1%2%3.bmp")
                                            .arg(r.builtIn, builtInSuffix, at(scale))),
                           "bmp");
            }
        }
    }
    for (int scale : streetScales) {
        ok &= save(street(scale), out.filePath("builtin/street" + at(scale) + ".bmp"), "bmp");
    }
    for (int scale : titleScales) {
        ok &= save(titleCorner(scale), out.filePath("builtin/title" + at(scale) + ".bmp"), "bmp");
    }
    for (int scale : photoScales) {
        ok &= save(mugshots(scale), out.filePath("builtin/mugshots" + at(scale) + ".jpg"), "jpeg");
        ok &= save(portrait(scale), out.filePath("builtin/portrait" + at(scale) + ".jpg"), "jpeg");
        ok &= save(laterLife(scale), out.filePath("builtin/later_life" + at(scale) + ".jpg"),
                   "jpeg");
    }
    for (int size : {48, 128, 256}) {
        ok &= save(icon(size), out.filePath(QString("builtin/icon-%1.png").arg(size)), "png");
    }
    if (!writeScalableIcon(out.filePath("builtin/icon.svg"))) {
        std::fprintf(stderr, "picgen: cannot write the scalable icon\n");
        ok = false;
    }
    return ok ? 0 : 1;
}
