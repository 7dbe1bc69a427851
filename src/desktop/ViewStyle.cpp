/*
 * Turns the screens' plain values (twips, colours, described fonts, captions) into Qt types, each
 * by way of the shared converter in view/Appearance.h so every view agrees.
 */
#include "desktop/ViewStyle.h"

namespace vq::desktop {

QRect qtRect(const TwipRect& r) {
    const PixelRect p = vq::pixelRect(r);
    return QRect(p.x, p.y, p.width, p.height);
}

QSize pixelSize(const TwipSize& s) {
    return QSize(pixels(s.width), pixels(s.height));
}

// Written as vq::twipsAt because this namespace's own twipsAt hides the outer one from unqualified
// lookup.
TwipPoint twipsAt(const QPointF& p) {
    return vq::twipsAt(p.x(), p.y());
}

QColor qtColor(const Color& c) {
    const Rgb rgb = rgbOf(c);
    return QColor(rgb.red, rgb.green, rgb.blue);
}

QFont qtFont(const FontDesign& f) {
    const Face face = faceOf(f);
    QFont font(QString::fromUtf8(face.family));
    // Point sizes are meant at 96 dpi; pixel sizes keep them so on every screen.
    font.setPixelSize(face.pixelSize);
    font.setBold(face.bold);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

QString displayText(const std::string& text) {
    return QString::fromStdString(withLineFeeds(text));
}

}  // namespace vq::desktop
