#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

#include "shell/Controls.h"
#include "shell/Geometry.h"

namespace vq::view {

// How the screens' plain values turn into Qt's: twips into device-independent pixels, the
// system colours into the classic desktop's, the described fonts into fonts we have.

inline int pixels(int twips) {
    // Round to the nearest pixel, as a window system places a control given in twips.
    return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel;
}

QRect pixelRect(const TwipRect& r);
QSize pixelSize(const TwipSize& s);
// A point in pixels (fractional at high scale factors) as twips.
TwipPoint twipsAt(const QPointF& pixelPoint);

QColor qtColor(const Color& c);
QFont qtFont(const FontDesign& f);

// Captions break lines with CR LF; Qt wants LF.
QString displayText(const std::string& text);

}  // namespace vq::view
