/*
 * Turns layout values into Qt ones: twip rectangles and points into pixels, design colours and
 * system colour roles into fixed QColors, and described fonts into embedded faces with pixel
 * sizes.
 */
#include "shell/view/ViewStyle.h"

#include <cmath>

#include "shell/view/GameFonts.h"

namespace vq::view {

QRect pixelRect(const TwipRect& r) {
    const int x = pixels(r.left);
    const int y = pixels(r.top);
    // Width and height come from the rounded edges rather than a rounded size, so controls that
    // touch in twips also touch in pixels.
    return QRect(x, y, pixels(r.left + r.width) - x, pixels(r.top + r.height) - y);
}

QSize pixelSize(const TwipSize& s) {
    return QSize(pixels(s.width), pixels(s.height));
}

TwipPoint twipsAt(const QPointF& p) {
    // floor maps a fractional pixel to the twip at or before it.
    return TwipPoint{static_cast<int>(std::floor(p.x() * kTwipsPerPixel)),
                     static_cast<int>(std::floor(p.y() * kTwipsPerPixel))};
}

QColor qtColor(const Color& c) {
    if (!c.system) {
        return QColor(c.red, c.green, c.blue);
    }
    // Each system role has a fixed classic value; ButtonText and any other role give black.
    switch (c.role) {
        case SystemColor::ButtonFace:
            return QColor(240, 240, 240);
        case SystemColor::ButtonShadow:
            return QColor(160, 160, 160);
        case SystemColor::AppWorkspace:
            return QColor(171, 171, 171);
        case SystemColor::ButtonText:
            break;
    }
    return QColor(0, 0, 0);
}

QFont qtFont(const FontDesign& f) {
    QFont font(standInFamily(QString::fromUtf8(f.family)));
    // Point sizes are meant at 96 dpi; pixel sizes keep them so on every screen.
    font.setPixelSize(static_cast<int>(std::lround(f.points * 96.0 / 72.0)));
    font.setBold(f.bold);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

QString displayText(const std::string& text) {
    QString s = QString::fromStdString(text);
    // Only CR LF pairs change; a lone CR stays in the text.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return s;
}

}  // namespace vq::view
