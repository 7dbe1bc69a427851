#pragma once

#include <QImage>
#include <QString>

namespace vq::assets {

// The game's pictures, drawn by code. `scale` draws the same picture at a multiple of its
// pixel size, for crisp screens at high scale factors.

enum class Gangster { Front, TopLeft, TopRight, BottomLeft };

QImage street(int scale = 1);       // 892 x 530
QImage titleCorner(int scale = 1);  // 560 x 434
QImage gangster(Gangster who, bool shooting, int scale = 1);
QImage mugshots(int scale = 1);   // 272 x 178, colour
QImage portrait(int scale = 1);   // 190 x 240, greyscale
QImage laterLife(int scale = 1);  // 160 x 210, colour
QImage icon(int size);
// The same icon as scalable vectors (SVG).
bool writeScalableIcon(const QString& path);

}  // namespace vq::assets
