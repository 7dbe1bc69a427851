#pragma once

#include <QString>

namespace vq::view {

// Makes the game's own faces known to Qt. Call once, after the application object exists.
void loadGameFonts();

// The embedded face that stands in for a face the screens were designed with.
QString standInFamily(const QString& designedFamily);

}  // namespace vq::view
