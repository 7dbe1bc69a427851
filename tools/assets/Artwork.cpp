#include "Artwork.h"

#include <QPainter>
#include <QPainterPath>

namespace vq::assets {

namespace {

// The openings of the street in which the gangsters stand, in pixels.
const QColor kOpening(26, 32, 58);

QImage canvas(int w, int h, int scale, QColor fill) {
    QImage image(w * scale, h * scale, QImage::Format_RGB888);
    image.fill(fill);
    return image;
}

}  // namespace

QImage street(int scale) {
    QImage image = canvas(892, 530, scale, QColor(60, 52, 46));
    QPainter p(&image);
    p.scale(scale, scale);
    p.fillRect(0, 0, 892, 60, QColor(70, 80, 110));      // sky
    p.fillRect(0, 60, 440, 400, QColor(120, 62, 48));    // left building
    p.fillRect(540, 60, 352, 400, QColor(110, 90, 70));  // right building
    p.fillRect(440, 60, 100, 400, QColor(40, 36, 34));   // alley
    p.fillRect(0, 460, 892, 70, QColor(128, 124, 118));  // pavement
    p.fillRect(176, 325, 57, 135, kOpening);             // left doorway
    p.fillRect(336, 287, 46, 88, kOpening);              // lower window, left building
    p.fillRect(467, 326, 59, 134, QColor(40, 36, 34));   // alley
    p.fillRect(576, 110, 46, 88, kOpening);              // upper window, right building
    p.fillRect(736, 323, 57, 137, kOpening);             // right doorway
    return image;
}

QImage titleCorner(int scale) {
    QImage image = canvas(560, 434, scale, QColor(90, 84, 78));
    QPainter p(&image);
    p.scale(scale, scale);
    p.fillRect(0, 300, 560, 134, QColor(120, 116, 110));
    p.fillRect(70, 24, 320, 98, Qt::white);  // the sign that carries the title
    return image;
}

QImage gangster(Gangster who, bool shooting, int scale) {
    const bool full = who == Gangster::Front || who == Gangster::TopLeft;
    const int w = who == Gangster::Front ? 57 : who == Gangster::TopLeft ? 59 : 46;
    const int h = who == Gangster::Front ? 132 : who == Gangster::TopLeft ? 131 : 88;
    const QColor around = who == Gangster::TopLeft ? QColor(40, 36, 34) : kOpening;
    QImage image = canvas(w, h, scale, around);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(50, 50, 56));
    p.drawRect(w / 2 - 14, 30, 28, full ? h - 34 : h - 30);  // suit
    p.setBrush(QColor(222, 184, 150));
    p.drawEllipse(QPoint(w / 2, 20), 9, 11);  // face
    p.setBrush(QColor(30, 30, 30));
    p.drawRect(w / 2 - 14, 6, 28, 5);  // hat brim
    p.drawRect(w / 2 - 9, 0, 18, 8);   // crown
    if (shooting) {
        p.setBrush(QColor(255, 220, 80));
        p.drawEllipse(QPoint(w / 2 + 14, 48), 7, 7);
    }
    return image;
}

QImage mugshots(int scale) {
    QImage image = canvas(272, 178, scale, QColor(200, 192, 176));
    QPainter p(&image);
    p.scale(scale, scale);
    p.fillRect(10, 10, 120, 158, QColor(150, 140, 130));
    p.fillRect(142, 10, 120, 158, QColor(150, 140, 130));
    return image;
}

QImage portrait(int scale) {
    QImage image = canvas(190, 240, scale, QColor(180, 180, 180));
    QPainter p(&image);
    p.scale(scale, scale);
    p.fillRect(45, 40, 100, 200, QColor(90, 90, 90));
    return image.convertToFormat(QImage::Format_Grayscale8);
}

QImage laterLife(int scale) {
    QImage image = canvas(160, 210, scale, QColor(170, 160, 140));
    QPainter p(&image);
    p.scale(scale, scale);
    p.fillRect(35, 40, 90, 170, QColor(80, 70, 60));
    return image;
}

QImage icon(int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(30, 30, 30));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(size * 0.1, size * 0.4, size * 0.8, size * 0.2));
    p.drawRect(QRectF(size * 0.3, size * 0.15, size * 0.4, size * 0.3));
    return image;
}

}  // namespace vq::assets
