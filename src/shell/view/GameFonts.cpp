#include "shell/view/GameFonts.h"

#include <QDirIterator>
#include <QFontDatabase>
#include <cstdio>

namespace vq::view {

void loadGameFonts() {
    QDirIterator it(QStringLiteral(":/fonts"), {QStringLiteral("*.ttf"), QStringLiteral("*.otf")});
    while (it.hasNext()) {
        const QString file = it.next();
        if (QFontDatabase::addApplicationFont(file) < 0) {
            std::fprintf(stderr, "Vescarro's Quorvane: cannot load the font %s\n",
                         qPrintable(file));
        }
    }
}

QString standInFamily(const QString& designed) {
    struct StandIn {
        const char* designed;
        const char* embedded;
    };
    // Same kind of face, same era where we could: a slab serif, a Scotch modern, the
    // machine-readable OCR-B, a bookish old style for the title, a screen serif narrow enough for the
    // credits line, and a plain
    // grotesque for the history pages.
    static constexpr StandIn kStandIns[] = {
        {"Rockwell", "Roboto Slab"},
        {"Modern No. 20", "Old Standard TT"},
        {"OCRB", "OCR B"},
        {"Papyrus", "Goudy Bookletter 1911"},
        {"MS Reference Serif", "DejaVu Serif Condensed"},
        {"MS Sans Serif", "Liberation Sans"},
    };
    for (const StandIn& s : kStandIns) {
        if (designed == QLatin1String(s.designed)) {
            return QString::fromLatin1(s.embedded);
        }
    }
    return designed;
}

}  // namespace vq::view
