/*
 * Helpers for painting the generated pictures with Qt: colour arithmetic, soft glows, a small
 * stroked alphabet and a photographic finish. A picture is drawn in picture units onto an image
 * `scale` times larger. `canvas` allocates it, and `begin` scales the painter so later drawing
 * uses picture units. `fillRows` and `finishPhotograph` take the same scale to work per device row
 * or per picture pixel. Noise is a seeded xorshift generator, so a seed always repeats the same
 * grain and picks. Lettering is built as stroked paths from a glyph table and measured with the
 * same advances, so `paintLettering` can centre it.
 */
#include "Paint.h"

#include <QPainter>
#include <QRadialGradient>

#include <QPen>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace vq::assets::paint {

// The 32-bit xorshift with shifts 13, 17 and 5; a state of zero stays zero, so it needs a non-zero
// seed to vary.
std::uint32_t Noise::next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
}

// The top 24 bits over 2^24 give a value in [0, 1) in steps of 2^-24; it never reaches 1.
double Noise::unit() {
    return (next() >> 8) / 16777216.0;
}

double Noise::range(double low, double high) {
    return low + (high - low) * unit();
}

// Because `unit` stays below 1, this gives 0 to count - 1.
int Noise::pick(int count) {
    return static_cast<int>(unit() * count);
}

// RGB888 holds three bytes a pixel and no alpha, the layout `finishPhotograph` reads on its colour
// path.
QImage canvas(int w, int h, int scale, QColor fill) {
    QImage image(w * scale, h * scale, QImage::Format_RGB888);
    image.fill(fill);
    return image;
}

void begin(QPainter& p, QImage& image, int scale) {
    p.begin(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.scale(scale, scale);
    // With no pen, later shapes are filled only, unless a caller sets a pen.
    p.setPen(Qt::NoPen);
}

QColor mix(QColor a, QColor b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    // Every channel, alpha included, is rounded: halfway between 0 and 255 gives 128, since
    // lround(127.5) is 128.
    auto channel = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
    return QColor(channel(a.red(), b.red()), channel(a.green(), b.green()),
                  channel(a.blue(), b.blue()), channel(a.alpha(), b.alpha()));
}

QColor scaled(QColor c, double factor) {
    auto channel = [factor](int x) {
        return std::clamp(static_cast<int>(std::lround(x * factor)), 0, 255);
    };
    // Alpha is left as it is; only the colour channels are scaled and clamped to 0..255.
    return QColor(channel(c.red()), channel(c.green()), channel(c.blue()), c.alpha());
}

QColor withAlpha(QColor c, int alpha) {
    c.setAlpha(alpha);
    return c;
}

void glow(QPainter& p, QPointF centre, double radius, QColor colour, int alpha,
          double middleStop) {
    QRadialGradient g(centre, radius);
    g.setColorAt(0, withAlpha(colour, alpha));
    // Alpha falls to a third at `middleStop` and to nothing at the rim: with alpha 90 and a stop
    // of 0.4, it is 30 at 40 % of the radius. The integer division truncates.
    g.setColorAt(middleStop, withAlpha(colour, alpha / 3));
    g.setColorAt(1, withAlpha(colour, 0));
    p.setBrush(g);
    p.setPen(Qt::NoPen);
    p.drawEllipse(centre, radius, radius);
}

double luminance(QColor c) {
    // The Rec. 601 weights, giving 0..255 for an opaque colour.
    return 0.299 * c.red() + 0.587 * c.green() + 0.114 * c.blue();
}

void fillRows(QPainter& p, int scale, QRectF area, double originY,
              const std::function<QColor(double)>& colourAt) {
    // Works in whole device rows: with scale 2 and an area from 10.2 to 11, rows 20 and 21 are
    // filled, sampled at 10.25 and 10.75, and the first strip starts at 10.0, a little above the
    // area.
    const int first = static_cast<int>(std::floor(area.top() * scale));
    const int last = static_cast<int>(std::ceil(area.bottom() * scale));
    p.save();
    // Without antialiasing, neighbouring strips meet exactly and leave no faint seams; save and
    // restore keep the caller's hints.
    p.setRenderHint(QPainter::Antialiasing, false);
    for (int row = first; row < last; ++row) {
        const double y = (row + 0.5) / scale;
        // The colour is sampled at the row's centre offset by `originY`, so a gradient can be
        // placed independently of the area.
        p.fillRect(QRectF(area.left(), static_cast<double>(row) / scale, area.width(), 1.0 / scale),
                   colourAt(originY + y));
    }
    p.restore();
}

namespace {

// Strokes on a grid four units wide and six tall: "M x y" starts a stroke, "L x y" continues
// it. The first number is the advance width.
struct Glyph {
    // `strokes` starts with the advance width, followed by the M and L commands.
    char c;
    const char* strokes;
};

// Only these characters can be drawn; any other, such as lowercase letters, 'J', 'Q' or 'Z', is
// skipped by both `lettering` and `letteringWidth`. The space has only an advance.
const Glyph kGlyphs[] = {
    {'A', "4 M0 6 L2 0 L4 6 M0.7 4 L3.3 4"},
    {'B', "4 M0 3 L2.9 3 L3.7 3.8 L3.7 5.2 L2.9 6 L0 6 L0 0 L2.7 0 L3.4 0.7 L3.4 2.3 L2.7 3"},
    {'C', "4 M4 1 L3 0 L1 0 L0 1 L0 5 L1 6 L3 6 L4 5"},
    {'D', "4 M0 0 L0 6 L2.4 6 L4 4.4 L4 1.6 L2.4 0 L0 0"},
    {'E', "3.6 M3.6 0 L0 0 L0 6 L3.6 6 M0 3 L2.8 3"},
    {'F', "3.6 M3.6 0 L0 0 L0 6 M0 3 L2.8 3"},
    {'G', "4 M4 1 L3 0 L1 0 L0 1 L0 5 L1 6 L3 6 L4 5 L4 3.4 L2.4 3.4"},
    {'H', "4 M0 0 L0 6 M4 0 L4 6 M0 3 L4 3"},
    {'I', "1.6 M0.8 0 L0.8 6 M0 0 L1.6 0 M0 6 L1.6 6"},
    {'K', "4 M0 0 L0 6 M4 0 L0 4 M1.3 3 L4 6"},
    {'L', "3.6 M0 0 L0 6 L3.6 6"},
    {'M', "4.6 M0 6 L0 0 L2.3 3.6 L4.6 0 L4.6 6"},
    {'N', "4 M0 6 L0 0 L4 6 L4 0"},
    {'O', "4 M1 0 L3 0 L4 1 L4 5 L3 6 L1 6 L0 5 L0 1 L1 0"},
    {'P', "4 M0 6 L0 0 L3 0 L4 1 L4 2 L3 3 L0 3"},
    {'R', "4 M0 6 L0 0 L3 0 L4 1 L4 2 L3 3 L0 3 M2 3 L4 6"},
    {'S', "4 M4 1 L3 0 L1 0 L0 1 L0 2 L1 3 L3 3 L4 4 L4 5 L3 6 L1 6 L0 5"},
    {'T', "4 M0 0 L4 0 M2 0 L2 6"},
    {'U', "4 M0 0 L0 5 L1 6 L3 6 L4 5 L4 0"},
    {'V', "4 M0 0 L2 6 L4 0"},
    {'W', "4.6 M0 0 L1.1 6 L2.3 2.4 L3.5 6 L4.6 0"},
    {'X', "4 M0 0 L4 6 M4 0 L0 6"},
    {'Y', "4 M0 0 L2 3 L4 0 M2 3 L2 6"},
    {'0', "4 M1 0 L3 0 L4 1 L4 5 L3 6 L1 6 L0 5 L0 1 L1 0"},
    {'1', "3 M0.6 1.2 L1.8 0 L1.8 6 M0.6 6 L3 6"},
    {'2', "4 M0 1 L1 0 L3 0 L4 1 L4 2.2 L0 6 L4 6"},
    {'3', "4 M0 1 L1 0 L3 0 L4 1 L4 2 L3 3 L1.6 3 M3 3 L4 4 L4 5 L3 6 L1 6 L0 5"},
    {'4', "4 M3 6 L3 0 L0 4.2 L4 4.2"},
    {'5', "4 M4 0 L0.4 0 L0 3 L3 3 L4 4 L4 5 L3 6 L1 6 L0 5"},
    {'6', "4 M3.4 0 L1.6 0 L0 1.6 L0 5 L1 6 L3 6 L4 5 L4 4 L3 3 L0 3"},
    {'7', "4 M0 0 L4 0 L1.4 6"},
    {'8', "4 M1 3 L0 2 L0 1 L1 0 L3 0 L4 1 L4 2 L3 3 L1 3 L0 4 L0 5 L1 6 L3 6 L4 5 L4 4 L3 3"},
    {'9', "4 M0.6 6 L2.4 6 L4 4.4 L4 1 L3 0 L1 0 L0 1 L0 2 L1 3 L4 3"},
    {'-', "3 M0.4 3.2 L2.6 3.2"},
    {'.', "1 M0.5 5.9 L0.5 6"},
    {'\'', "1 M0.5 0 L0.5 1.6"},
    {' ', "2.4"},
};

const Glyph* find(char c) {
    for (const Glyph& g : kGlyphs) {
        if (g.c == c) {
            return &g;
        }
    }
    return nullptr;
}

double advance(const Glyph& g) {
    return std::strtod(g.strokes, nullptr);
}

}  // namespace

QPainterPath lettering(const char* text, QPointF at, double height, double tracking) {
    QPainterPath path;
    const double unit = height / 6.0;
    double x = at.x();
    for (const char* c = text; *c != '\0'; ++c) {
        const Glyph* g = find(*c);
        if (g == nullptr) {
            continue;
        }
        char* cursor = nullptr;
        // Skips the leading advance width so the cursor starts at the first command.
        std::strtod(g->strokes, &cursor);
        while (*cursor != '\0') {
            while (*cursor == ' ') {
                ++cursor;
            }
            if (*cursor == '\0') {
                break;
            }
            const char command = *cursor++;
            const double gx = std::strtod(cursor, &cursor);
            const double gy = std::strtod(cursor, &cursor);
            // One grid unit is a sixth of `height`, so a glyph's six units span it, measured down
            // from `at.y()`, the top.
            const QPointF point(x + gx * unit, at.y() + gy * unit);
            if (command == 'M') {
                path.moveTo(point);
            } else {
                // Any command other than 'M' continues the stroke.
                path.lineTo(point);
            }
        }
        // Tracking is added only between characters, never after the last; it adds tracking ×
        // height / 2, so a height of 12 with tracking 0.1 adds 0.6.
        x += (advance(*g) + (c[1] != '\0' ? tracking * 6.0 / 2.0 : 0.0)) * unit;
    }
    return path;
}

double letteringWidth(const char* text, double height, double tracking) {
    const double unit = height / 6.0;
    double width = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        if (const Glyph* g = find(*c)) {
            // The same sum as in `lettering`, so the width used for centring matches the path.
            width += (advance(*g) + (c[1] != '\0' ? tracking * 6.0 / 2.0 : 0.0)) * unit;
        }
    }
    return width;
}

void paintLettering(QPainter& p, const char* text, QPointF centre, double height, QColor colour,
                    double weight, double tracking) {
    const double width = letteringWidth(text, height, tracking);
    const QPainterPath path =
        lettering(text, QPointF(centre.x() - width / 2, centre.y() - height / 2), height, tracking);
    p.save();
    // Round caps turn the very short strokes of '.' and '\'' into dots and ticks.
    QPen pen(colour, height * weight, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.restore();
}

void finishPhotograph(QImage& image, int scale, const PhotoFinish& finish) {
    Noise noise(finish.seed);
    const int w = image.width();
    const int h = image.height();
    const bool grey = image.format() == QImage::Format_Grayscale8;
    // Grain is drawn at the size of a picture pixel, so both renditions look alike.
    const int gw = (w + scale - 1) / scale;
    const int gh = (h + scale - 1) / scale;
    std::vector<float> grain(static_cast<std::size_t>(gw * gh));
    for (float& g : grain) {
        // Sum of uniforms: near-normal grain.
        const double sum = noise.unit() + noise.unit() + noise.unit() + noise.unit() - 2.0;
        g = static_cast<float>(sum * finish.grain * 1.73);
    }
    auto tone = [&finish](double l) {
        l = std::clamp(l, 0.0, 255.0) / 255.0;
        // Luminance below half maps from shadow to middle, and above half from middle to light.
        return l < 0.5 ? mix(finish.shadow, finish.middle, l * 2.0)
                       : mix(finish.middle, finish.light, (l - 0.5) * 2.0);
    };
    for (int y = 0; y < h; ++y) {
        uchar* line = image.scanLine(y);
        const double ny = (y + 0.5) / h * 2.0 - 1.0;
        for (int x = 0; x < w; ++x) {
            const double nx = (x + 0.5) / w * 2.0 - 1.0;
            // The rim is zero inside nx² + ny² = 0.35 and reaches 1 at the corners, where nx² +
            // ny² is 2; with a vignette of 0.5, the corners keep 1 - 0.5 × 1.6 = 0.2.
            const double rim = std::clamp((nx * nx + ny * ny - 0.35) / 1.65, 0.0, 1.0);
            const double dim = 1.0 - finish.vignette * rim * rim * 1.6;
            const double g = grain[static_cast<std::size_t>((y / scale) * gw + x / scale)];
            // A Grayscale8 image is only darkened and grained, one byte a pixel, without toning.
            if (grey) {
                const double l = line[x] * dim + g;
                line[x] = static_cast<uchar>(std::clamp(std::lround(l), 0L, 255L));
                continue;
            }
            uchar* px = line + 3 * x;
            const QColor own(px[0], px[1], px[2]);
            const double l = luminance(own) * dim + g;
            const QColor toned = tone(l);
            const QColor kept = scaled(own, dim);
            // Tint 0 gives the toned colour, and tint 1 gives the pixel's own dimmed colour with
            // the grain added, truncated to whole levels.
            const QColor out = mix(toned,
                                   QColor(std::clamp(kept.red() + static_cast<int>(g), 0, 255),
                                          std::clamp(kept.green() + static_cast<int>(g), 0, 255),
                                          std::clamp(kept.blue() + static_cast<int>(g), 0, 255)),
                                   finish.tint);
            px[0] = static_cast<uchar>(out.red());
            px[1] = static_cast<uchar>(out.green());
            px[2] = static_cast<uchar>(out.blue());
        }
    }
}

}  // namespace vq::assets::paint
