#include "shell/view/GameFonts.h"

#include <QDirIterator>
#include <QFontDatabase>
#include <QStringList>
#include <QTimer>
#include <cstdio>

namespace vq::view {

namespace {

void addFont(const QString& file) {
    if (QFontDatabase::addApplicationFont(file) < 0) {
        std::fprintf(stderr, "Vescarro's Quorvane: cannot load the font %s\n", qPrintable(file));
    }
}

// The faces of the title screen, which the player sees first.
bool onTitleScreen(const QString& file) {
    return file.contains(QLatin1String("OCRB")) || file.contains(QLatin1String("Goudy")) ||
           file.contains(QLatin1String("DejaVuSerifCondensed"));
}

}  // namespace

void loadGameFonts(FontTiming timing) {
    QStringList later;
    QDirIterator it(QStringLiteral(":/fonts"), {QStringLiteral("*.ttf"), QStringLiteral("*.otf")});
    while (it.hasNext()) {
        const QString file = it.next();
        if (timing == FontTiming::TitleFirst && !onTitleScreen(file)) {
            later << file;
        } else {
            addFont(file);
        }
    }
    if (!later.isEmpty()) {
        // Once the title screen is up; no other screen can show before that.
        QTimer::singleShot(0, [later] {
            for (const QString& file : later) {
                addFont(file);
            }
        });
    }
}

QString standInFamily(const QString& designed) {
    struct StandIn {
        const char* designed;
        const char* embedded;
    };
    // Same kind of face, same era where we could: a slab serif, a Scotch modern, the
    // machine-readable OCR-B, a bookish old style for the title, a screen serif narrow enough for
    // the credits line, and a plain grotesque for the history pages.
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
