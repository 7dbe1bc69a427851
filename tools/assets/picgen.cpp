// Writes every picture the game ships: the eight run-time bitmaps into Pictures/, and the
// built-in pictures into builtin/ for the program's resources.
#include <QDir>
#include <QGuiApplication>
#include <QImageWriter>
#include <cstdio>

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
    for (const Role& r : roles) {
        for (bool shooting : {false, true}) {
            const QImage image = gangster(r.who, shooting);
            const QString suffix = shooting ? "_Shooting" : "";
            const QString builtInSuffix = shooting ? "_shooting" : "";
            ok &=
                save(image, out.filePath(QString("Pictures/%1%2.bmp").arg(r.file, suffix)), "bmp");
            ok &=
                save(image, out.filePath(QString("builtin/%1%2.bmp").arg(r.builtIn, builtInSuffix)),
                     "bmp");
            ok &= save(gangster(r.who, shooting, 2),
                       out.filePath(QString("builtin/%1%2@2x.bmp").arg(r.builtIn, builtInSuffix)),
                       "bmp");
        }
    }
    for (int scale : {1, 2}) {
        const QString at = scale == 1 ? "" : "@2x";
        ok &= save(street(scale), out.filePath("builtin/street" + at + ".bmp"), "bmp");
        ok &= save(titleCorner(scale), out.filePath("builtin/title" + at + ".bmp"), "bmp");
        ok &= save(mugshots(scale), out.filePath("builtin/mugshots" + at + ".jpg"), "jpeg");
        ok &= save(portrait(scale), out.filePath("builtin/portrait" + at + ".jpg"), "jpeg");
        ok &= save(laterLife(scale), out.filePath("builtin/later_life" + at + ".jpg"), "jpeg");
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
