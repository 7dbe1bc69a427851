#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

#include "shell/Controls.h"
#include "shell/Geometry.h"
#include "view/Appearance.h"

namespace vq::desktop {

// How the screens' plain values turn into Qt's, by the rules every view shares
// (view/Appearance.h): twips into device-independent pixels, the system colours into the
// classic desktop's, the described fonts into the faces we embed.

// A place in twips as a rectangle of (device-independent) pixels.
QRect qtRect(const TwipRect& r);
QSize pixelSize(const TwipSize& s);
// A point in pixels (fractional at high scale factors) as twips.
TwipPoint twipsAt(const QPointF& pixelPoint);

QColor qtColor(const Color& c);
QFont qtFont(const FontDesign& f);

// Captions break lines with CR LF; Qt wants LF.
QString displayText(const std::string& text);

}  // namespace vq::desktop
