#pragma once

// Small drawing helpers shared by the picture generators: a fixed-seed noise source, colour
// arithmetic, hand-drawn lettering and the finish of old photographs.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdint>
#include <functional>

namespace vq::assets::paint {

// A tiny deterministic generator (xorshift), so that every texture comes out the same.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed * 2654435761u + 0x9e3779b9u) {}
    std::uint32_t next();
    double unit();                          // 0 <= x < 1
    double range(double low, double high);  // low <= x < high
    int pick(int count);                    // 0 <= n < count

private:
    std::uint32_t state_;
};

// An opaque 24-bit canvas of w x h pixels, drawn at `scale`.
QImage canvas(int w, int h, int scale, QColor fill);

// A painter on `image` with antialiasing, scaled so that one unit is one pixel at scale 1.
void begin(QPainter& p, QImage& image, int scale);

QColor mix(QColor a, QColor b, double t);
QColor scaled(QColor c, double factor);  // brighter (> 1) or darker (< 1)
QColor withAlpha(QColor c, int alpha);
double luminance(QColor c);

// A soft pool of light: `colour` at `alpha` in the middle, a third of it at `middleStop` of
// the radius, nothing at the edge.
void glow(QPainter& p, QPointF centre, double radius, QColor colour, int alpha,
          double middleStop = 0.4);

// Fills `area` row by row of device pixels, each row with colourAt(originY + y) where y is the
// row's centre in painter units. Two pictures filled this way with the same function agree
// pixel for pixel, whatever their offsets.
void fillRows(QPainter& p, int scale, QRectF area, double originY,
              const std::function<QColor(double)>& colourAt);

// Capital letters, digits and a little punctuation as stroked lines, like a sign painter's
// block letters: the outline of `text` with its top left corner at `at`, `height` units tall.
QPainterPath lettering(const char* text, QPointF at, double height, double tracking = 0.35);
double letteringWidth(const char* text, double height, double tracking = 0.35);

// Paints `text` centred on `centre` with a pen of the given colour; `weight` is the stroke
// width relative to the letter height.
void paintLettering(QPainter& p, const char* text, QPointF centre, double height, QColor colour,
                    double weight = 0.16, double tracking = 0.35);

// The finish of an old photograph: grain, a darkened rim and a toning curve from `shadow`
// through `middle` to `light`. `tint` in 0..1 keeps that much of the picture's own colour.
struct PhotoFinish {
    QColor shadow;
    QColor middle;
    QColor light;
    double tint = 0.0;
    double grain = 10.0;    // standard deviation of the grain, in levels
    double vignette = 0.5;  // darkening at the corners, 0..1
    std::uint32_t seed = 1;
};
void finishPhotograph(QImage& image, int scale, const PhotoFinish& finish);

}  // namespace vq::assets::paint
