#include "desktop/GameFonts.h"

#include <QByteArray>
#include <QDirIterator>
#include <QFontDatabase>
#include <QResource>
#include <QStringList>
#include <QTimer>
#include <cstdio>

#include "media/MediaMessages.h"

namespace vq::desktop {

namespace {

void addFont(const QString& file) {
    // Built into the program uncompressed, a face is handed to the font database where it lies:
    // loaded by its name, it would be copied out of the program once when added and once more
    // when first drawn, and both copies kept for as long as the game runs.
    const QResource resource(file);
    const int id = resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression
                       ? QFontDatabase::addApplicationFontFromData(
                             QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()),
                                                     static_cast<qsizetype>(resource.size())))
                       : QFontDatabase::addApplicationFont(file);
    if (id < 0) {
        std::fprintf(stderr, "%s\n",
                     media::logLine("cannot load the font " + file.toStdString()).c_str());
    }
}

// The faces of the title screen, which the player sees first.
bool onTitleScreen(const QString& file) {
    return file.contains(QLatin1String("OCRB")) || file.contains(QLatin1String("Goudy")) ||
           file.contains(QLatin1String("DejaVuSerifCondensed"));
}

// A face among the resources, told from its licence by its suffix. (Name filters on the folder
// would do the same through regular expressions, loading their library for this alone.)
bool isFace(const QString& file) {
    return file.endsWith(QLatin1String(".ttf"), Qt::CaseInsensitive) ||
           file.endsWith(QLatin1String(".otf"), Qt::CaseInsensitive);
}

}  // namespace

void loadGameFonts(FontTiming timing) {
    QStringList later;
    QDirIterator it(QStringLiteral(":/fonts"));
    while (it.hasNext()) {
        const QString file = it.next();
        if (!isFace(file)) {
            continue;
        }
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

}  // namespace vq::desktop
