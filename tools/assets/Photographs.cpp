// Photographs of Orvando Vescarro for the history pages: the police pictures of his arrest, a
// studio portrait of the young man, and a tinted photograph of him in later life.
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <vector>

#include "Artwork.h"
#include "Paint.h"

namespace vq::assets {

using namespace paint;

namespace {

// How the man looks at a given time of his life.
struct Sitter {
    // frontBust and frontHead read age as a weight, and frontHead also compares it with two
    // thresholds. Any value above 0 draws the wrinkles, with their alpha growing with age. Below
    // 0.5 the young slicked hair is drawn, otherwise the grey fringe. Above 0.5 the brows turn
    // grey. At exactly 0.5 he gets the fringe but keeps dark brows.
    double age = 0;  // 0: in his twenties; 1: old, heavier, his hair grey and thin
    QColor skin{224, 188, 160};
    QColor hair{42, 34, 30};
    QColor suit{58, 58, 64};
    // The alpha of 90 keeps the pinstripes faint over the suit. older() sets this alpha to 0, so
    // the stripes are still drawn but leave no mark.
    QColor stripe{120, 120, 130, 90};
    QColor tie{100, 40, 44};
    QColor shirt{240, 236, 228};
    QColor eyes{70, 60, 50};
    // frontBust checks this flag to choose between the long tie with its diagonal stripes and
    // knot, and two triangles with a centre knot.
    bool tie4 = true;  // a long tie; otherwise a bow tie
};

// A smooth closed (or open) outline through `points`, as Catmull-Rom curves.
QPainterPath smooth(const std::vector<QPointF>& points, bool closed) {
    // points must not be empty, because front() starts the path there. Each segment turns four
    // neighbouring points into one cubic Bézier that ends at p2. An open list of n points gives n
    // - 1 segments, and a closed list gives n, the last one returning to the first point.
    QPainterPath path(points.front());
    const int n = static_cast<int>(points.size());
    auto at = [&](int i) {
        if (closed) {
            // Indices run from -1 to n + 1, so adding n before the modulo keeps them non-negative.
            // For example, with n = 6, at(-1) is points[5] and at(7) is points[1].
            return points[static_cast<std::size_t>((i + n) % n)];
        }
        // For an open outline the neighbours beyond either end are clamped to the end points
        // themselves. This makes the tangent at each end point along the first or last chord.
        return points[static_cast<std::size_t>(std::clamp(i, 0, n - 1))];
    };
    const int segments = closed ? n : n - 1;
    for (int i = 0; i < segments; ++i) {
        const QPointF p0 = at(i - 1);
        const QPointF p1 = at(i);
        const QPointF p2 = at(i + 1);
        const QPointF p3 = at(i + 2);
        // This is the Catmull-Rom to Bézier conversion. The control points lie a sixth of the
        // neighbouring chord away from p1 and p2. With p0 = (0,0), p1 = (1,0), p2 = (2,1) and p3 =
        // (3,1), the controls are (1.33,0.17) and (1.67,1).
        path.cubicTo(p1 + (p2 - p0) / 6.0, p2 - (p3 - p1) / 6.0, p2);
    }
    if (closed) {
        // For a closed outline the last cubic already ends on points[0], so this only marks the
        // subpath closed and adds no visible edge.
        path.closeSubpath();
    }
    return path;
}

// Points given in units of `a` around `origin`, mirrored when `flip` is -1.
struct Frame {
    QPointF origin;
    double a;
    // Scales unit coordinates by a and adds origin, with no rotation. Callers mirror a shape by
    // multiplying x by side (-1 or 1). For example, with origin (95,112) and a = 30, f(1, 2) is
    // (125, 172).
    QPointF operator()(double x, double y) const { return origin + QPointF(x * a, y * a); }
    // Keeps the order of the units, which matters because smooth joins the points in sequence.
    std::vector<QPointF> map(std::initializer_list<QPointF> units) const {
        std::vector<QPointF> out;
        for (const QPointF& u : units) {
            out.push_back((*this)(u.x(), u.y()));
        }
        return out;
    }
};

void fillPath(QPainter& p, const QPainterPath& path, const QBrush& brush) {
    // Clears the pen so only the fill shows. The pen stays cleared afterwards, and later
    // setBrush/drawEllipse pairs rely on that to get no outline.
    p.setPen(Qt::NoPen);
    p.setBrush(brush);
    p.drawPath(path);
}

void stroke(QPainter& p, const QPainterPath& path, QColor c, double width) {
    p.setPen(QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    // The pen is reset so that the following fills and ellipses have no outline. The brush is left
    // as NoBrush, so callers set a brush again before filling.
    p.setPen(Qt::NoPen);
}

QRadialGradient softSpot(QPointF centre, double radius, QColor c) {
    QRadialGradient g(centre, radius);
    g.setColorAt(0, c);
    // The same colour at zero alpha fades without a tint shift. Past the radius the default pad
    // spread keeps the last stop, which is transparent, so a large fillRect only marks the disc.
    g.setColorAt(1, withAlpha(c, 0));
    return g;
}

// Shoulders in a suit, the shirt collar and the tie, below a head whose eyes are at `f`.
void frontBust(QPainter& p, const Frame& head, const Sitter& s) {
    // The bust's frame sits 0.14 head units above the head's frame. The neck top at y 0.9 here
    // therefore lies at 0.76 in head units, well behind the chin at 1.5, so frontHead must be
    // painted afterwards to cover it.
    const Frame f{head.origin - QPointF(0, 0.14 * head.a), head.a};
    // The old sitter is 16% broader: for age 1 the neck spans ±0.65 at its top and the jacket
    // half-width w becomes 2.9 instead of 2.5.
    const double heavy = 1 + 0.16 * s.age;
    // Neck.
    QPainterPath neck = smooth(f.map({{-0.56 * heavy, 0.9},
                                      {-0.58 * heavy, 1.6},
                                      {-0.62 * heavy, 2.2},
                                      {0.62 * heavy, 2.2},
                                      {0.58 * heavy, 1.6},
                                      {0.56 * heavy, 0.9}}),
                               true);
    fillPath(p, neck, scaled(s.skin, 0.86));
    // The clip confines the neck's shading to the neck, and restore removes it before the jacket
    // is drawn.
    p.save();
    p.setClipPath(neck);
    p.fillRect(QRectF(f(-1, 1.2), f(1, 1.75)), softSpot(f(0, 1.3), f.a * 0.9, QColor(0, 0, 0, 90)));
    // Darkens the neck's right half, from x 0.1 across, to agree with the face's light from the
    // upper left.
    p.fillRect(QRectF(f(0.1, 0.9), f(1, 2.3)), QColor(0, 0, 0, 40));
    p.restore();
    // Jacket.
    const double w = 2.5 * heavy;
    QPainterPath jacket;
    // The outline leaves the neck base, curves out to the shoulders at ±w and y 2.6, then runs to
    // y 10, well past the bottom of every canvas. The picture's edge therefore crops the jacket.
    jacket.moveTo(f(-0.62 * heavy, 1.75));
    jacket.cubicTo(f(-1.4, 1.95), f(-w + 0.3, 2.0), f(-w, 2.6));
    jacket.lineTo(f(-w - 0.2, 10));
    jacket.lineTo(f(w + 0.2, 10));
    jacket.lineTo(f(w, 2.6));
    jacket.cubicTo(f(w - 0.3, 2.0), f(1.4, 1.95), f(0.62 * heavy, 1.75));
    jacket.closeSubpath();
    // The horizontal gradient runs light on the left and dark on the right, spanning exactly the
    // shoulder width.
    QLinearGradient cloth(f(-w, 0), f(w, 0));
    cloth.setColorAt(0, scaled(s.suit, 1.35));
    cloth.setColorAt(0.5, s.suit);
    cloth.setColorAt(1, scaled(s.suit, 0.6));
    fillPath(p, jacket, cloth);
    p.save();
    p.setClipPath(jacket);
    p.setPen(QPen(s.stripe, f.a * 0.025));
    // The stripes are spaced 0.16 units apart and lean 0.05 units over their length. A young
    // jacket gets about 32 of them, and all are clipped to the jacket.
    for (double x = -w; x < w; x += 0.16) {
        p.drawLine(f(x, 1.6), f(x + 0.05, 10));
    }
    p.restore();
    // Shirt front.
    QPainterPath shirt;
    // A narrow V from the collar down to y 3.9. It is drawn over the jacket, and the lapels later
    // cover its edges.
    shirt.moveTo(f(-0.66 * heavy, 1.72));
    shirt.lineTo(f(0.66 * heavy, 1.72));
    shirt.lineTo(f(0.1, 3.9));
    shirt.lineTo(f(-0.1, 3.9));
    shirt.closeSubpath();
    fillPath(p, shirt, s.shirt);
    // Tie.
    if (s.tie4) {
        QPainterPath tie = smooth(
            f.map(
                {{-0.14, 2.05}, {-0.3, 3.2}, {-0.34, 4.5}, {0.34, 4.5}, {0.3, 3.2}, {0.14, 2.05}}),
            true);
        fillPath(p, tie, s.tie);
        p.save();
        p.setClipPath(tie);
        p.setPen(QPen(scaled(s.tie, 1.5), f.a * 0.05));
        // Diagonal stripes every 0.32 units, clipped to the tie and drawn lighter than it.
        for (double y = 2.0; y < 4.6; y += 0.32) {
            p.drawLine(f(-0.5, y), f(0.5, y + 0.3));
        }
        p.restore();
        QPainterPath knot =
            smooth(f.map({{-0.2, 1.8}, {0.2, 1.8}, {0.15, 2.12}, {-0.15, 2.12}}), true);
        fillPath(p, knot, scaled(s.tie, 0.9));
    } else {
        // Two triangles share the centre point (0, 2.02) and fill as one path.
        QPainterPath bow;
        bow.moveTo(f(0, 2.02));
        bow.lineTo(f(-0.45, 1.8));
        bow.lineTo(f(-0.45, 2.3));
        bow.closeSubpath();
        bow.moveTo(f(0, 2.02));
        bow.lineTo(f(0.45, 1.8));
        bow.lineTo(f(0.45, 2.3));
        bow.closeSubpath();
        fillPath(p, bow, s.tie);
        // The pen is still NoPen from fillPath, so the knot ellipse has no outline.
        p.setBrush(scaled(s.tie, 0.8));
        p.drawEllipse(f(0, 2.04), f.a * 0.1, f.a * 0.12);
    }
    // Collar points.
    for (double side : {-1.0, 1.0}) {
        QPainterPath collar;
        collar.moveTo(f(side * 0.66 * heavy, 1.62));
        collar.lineTo(f(side * 0.12, 2.05));
        collar.lineTo(f(side * 0.52, 2.42));
        collar.lineTo(f(side * 0.78 * heavy, 1.92));
        collar.closeSubpath();
        fillPath(p, collar, scaled(s.shirt, side < 0 ? 1.0 : 0.86));
        stroke(p, collar, scaled(s.shirt, 0.6), f.a * 0.02);
    }
    // Lapels.
    for (double side : {-1.0, 1.0}) {
        QPainterPath lapel;
        lapel.moveTo(f(side * 0.7 * heavy, 1.8));
        lapel.lineTo(f(side * 1.2, 2.9));
        lapel.lineTo(f(side * 1.55, 2.72));
        lapel.lineTo(f(side * 1.4, 3.2));
        lapel.lineTo(f(side * 0.12, 5.2));
        lapel.lineTo(f(side * 0.9, 2.7));
        lapel.closeSubpath();
        fillPath(p, lapel, scaled(s.suit, side < 0 ? 1.25 : 0.75));
        stroke(p, lapel, scaled(s.suit, 0.5), f.a * 0.025);
    }
    // Pocket square.
    QPainterPath square;
    // The square sits at positive x, on the picture's right, clear of the lapel edge.
    square.moveTo(f(1.2, 4.0));
    square.lineTo(f(1.4, 3.7));
    square.lineTo(f(1.55, 3.92));
    square.lineTo(f(1.7, 3.72));
    square.lineTo(f(1.85, 4.0));
    square.closeSubpath();
    fillPath(p, square, s.shirt);
}

// A face seen from the front; `f` is centred between the eyes, one unit half the face's width.
void frontHead(QPainter& p, const Frame& f, const Sitter& s, bool scar) {
    const double g = s.age;
    // Widens the lower face by up to 12% at age 1.
    const double heavy = 1 + 0.12 * g;
    // Ears.
    for (double side : {-1.0, 1.0}) {
        QPainterPath ear = smooth(f.map({{side * 0.98, -0.12},
                                         {side * 1.16, -0.2},
                                         {side * 1.2, 0.15},
                                         {side * 1.1, 0.55},
                                         {side * 0.96, 0.7}}),
                                  false);
        ear.closeSubpath();
        fillPath(p, ear, scaled(s.skin, side < 0 ? 0.95 : 0.8));
        stroke(
            p,
            smooth(f.map({{side * 1.02, -0.05}, {side * 1.12, 0.15}, {side * 1.04, 0.5}}), false),
            scaled(s.skin, 0.65), f.a * 0.04);
    }
    // The face.
    QPainterPath head = smooth(f.map({{0, -1.34},
                                      {0.72, -1.18},
                                      {1.0, -0.62},
                                      {1.02, -0.05},
                                      {0.97 * heavy, 0.5},
                                      {0.86 * heavy + 0.1 * g, 0.98 + 0.08 * g},
                                      {0.56 * heavy + 0.12 * g, 1.3 + 0.1 * g},
                                      {0.26, 1.47 + 0.03 * g},
                                      {0, 1.5 + 0.03 * g},
                                      {-0.26, 1.47 + 0.03 * g},
                                      {-0.56 * heavy - 0.12 * g, 1.3 + 0.1 * g},
                                      {-0.86 * heavy - 0.1 * g, 0.98 + 0.08 * g},
                                      {-0.97 * heavy, 0.5},
                                      {-1.02, -0.05},
                                      {-1.0, -0.62},
                                      {-0.72, -1.18}}),
                               true);
    // The gradient is centred up and to the left of the eyes, so the face brightens toward the
    // light.
    QRadialGradient skin(f(-0.3, 0.1), f.a * 1.6);
    skin.setColorAt(0, scaled(s.skin, 1.08));
    skin.setColorAt(0.55, s.skin);
    skin.setColorAt(1, scaled(s.skin, 0.72));
    fillPath(p, head, skin);
    p.save();
    // The shading, highlights and wrinkles until the restore are all clipped to the face outline,
    // so the rectangles and spots never spill onto the hair or background.
    p.setClipPath(head);
    // Light from the upper left: the right side of the face in shade.
    QLinearGradient side(f(0.2, 0), f(1.05, 0));
    side.setColorAt(0, QColor(40, 20, 10, 0));
    side.setColorAt(1, QColor(40, 20, 10, 90));
    // Left of x 0.2 the gradient pads to full transparency. It reaches alpha 90 at the right edge
    // of the face.
    p.fillRect(QRectF(f(-1.2, -1.5), f(1.2, 1.6)), side);
    // Cheekbones, the sockets of the eyes, the shadow under the nose and the lower lip.
    for (double sd : {-1.0, 1.0}) {
        p.fillRect(QRectF(f(-1.2, -1.5), f(1.2, 1.6)),
                   softSpot(f(sd * 0.72, 0.55), f.a * 0.35, QColor(60, 30, 20, 34)));
        p.fillRect(QRectF(f(-1.2, -1.5), f(1.2, 1.6)),
                   softSpot(f(sd * 0.42, -0.06), f.a * 0.32, QColor(60, 30, 20, 60)));
        p.fillRect(QRectF(f(-1.2, -1.5), f(1.2, 1.6)),
                   softSpot(f(sd * 0.55, 0.72), f.a * 0.22, QColor(200, 90, 80, 26)));
    }
    // This shadow sits below the lower lip, which ends near y 1.06.
    p.fillRect(QRectF(f(-1.2, -1.5), f(1.2, 1.6)),
               softSpot(f(0, 1.18), f.a * 0.22, QColor(60, 30, 20, 70)));
    // The broad pale spot on the upper left of the forehead is the highlight from the light.
    p.fillRect(QRectF(f(-1.2, -1.5), f(1.2, 1.6)),
               softSpot(f(-0.3, -0.7), f.a * 0.5, QColor(255, 250, 240, 40)));
    if (g > 0) {
        // Later years: lines of the forehead, folds beside the mouth, bags, a double chin.
        const QColor line = withAlpha(scaled(s.skin, 0.6), static_cast<int>(95 * g));
        // Two forehead lines, each curving slightly, at y -0.56 and -0.74.
        for (double y : {-0.56, -0.74}) {
            stroke(
                p,
                smooth(
                    f.map({{-0.45, y + 0.04}, {-0.1, y - 0.01}, {0.2, y + 0.01}, {0.5, y + 0.05}}),
                    false),
                line, f.a * 0.025);
        }
        for (double sd : {-1.0, 1.0}) {
            // Each side gets a fold from beside the nose down past the mouth, plus a bag under the
            // eye.
            stroke(p, smooth(f.map({{sd * 0.24, 0.56}, {sd * 0.4, 0.8}, {sd * 0.44, 1.06}}), false),
                   line, f.a * 0.045);
            stroke(p,
                   smooth(f.map({{sd * 0.25, 0.17}, {sd * 0.42, 0.24}, {sd * 0.6, 0.15}}), false),
                   line, f.a * 0.035);
        }
        // The chin line lies partly beyond the face outline, so the clip shows only the part
        // inside the jaw.
        stroke(p, smooth(f.map({{-0.45, 1.5}, {0, 1.6}, {0.45, 1.5}}), false), line, f.a * 0.04);
    }
    p.restore();
    // Hair: slicked back and parted in youth; later grey, only a fringe round the back.
    if (g < 0.5) {
        // The hair outline runs over the top of the head from ear to ear and then back along the
        // hairline near y -0.9, enclosing the cap of hair.
        QPainterPath hair = smooth(f.map({{-1.03, -0.22},
                                          {-1.1, -0.74},
                                          {-0.9, -1.22},
                                          {-0.4, -1.5},
                                          {0.3, -1.52},
                                          {0.88, -1.26},
                                          {1.1, -0.76},
                                          {1.03, -0.22},
                                          {0.95, -0.4},
                                          {0.86, -0.7},
                                          {0.6, -0.86},
                                          {0.2, -0.88},
                                          {-0.2, -0.9},
                                          {-0.62, -0.86},
                                          {-0.86, -0.7},
                                          {-0.95, -0.4}}),
                                   true);
        fillPath(p, hair, s.hair);
        p.save();
        p.setClipPath(hair);
        // The shine of brilliantine, and the comb's lines sweeping back from the parting.
        p.fillRect(QRectF(f(-1.2, -1.6), f(1.2, -0.2)),
                   softSpot(f(-0.35, -1.12), f.a * 0.75, withAlpha(scaled(s.hair, 3.2), 150)));
        p.fillRect(QRectF(f(-1.2, -1.6), f(1.2, -0.2)),
                   softSpot(f(0.7, -0.6), f.a * 0.6, QColor(0, 0, 0, 90)));
        // There are 12 comb lines, starting at x -0.4 and 0.13 apart, sweeping up and to the
        // right. Every third line is lighter and the rest are darker than the hair.
        for (int i = 0; i < 12; ++i) {
            const double x = -0.4 + i * 0.13;
            stroke(p, smooth(f.map({{x - 0.02, -0.88}, {x + 0.1, -1.2}, {x + 0.3, -1.52}}), false),
                   withAlpha(scaled(s.hair, i % 3 == 0 ? 2.6 : 0.5), 110), f.a * 0.025);
        }
        // Four lines left of the parting sweep the other way, alternating light and dark.
        for (int i = 0; i < 4; ++i) {
            const double x = -0.5 - i * 0.14;
            stroke(p, smooth(f.map({{x + 0.02, -0.86}, {x - 0.1, -1.1}, {x - 0.3, -1.3}}), false),
                   withAlpha(scaled(s.hair, i % 2 == 0 ? 2.6 : 0.5), 110), f.a * 0.025);
        }
        // A skin-coloured stroke near x -0.48 shows the parting through the hair.
        stroke(p, smooth(f.map({{-0.46, -0.88}, {-0.48, -1.2}, {-0.52, -1.56}}), false),
               withAlpha(scaled(s.skin, 0.85), 200), f.a * 0.035);
        p.restore();
    } else {
        for (double sd : {-1.0, 1.0}) {
            // Each side gets a closed band of hair from the temple to just above the ear. Its six
            // short strokes are clipped to the band.
            QPainterPath fringe = smooth(f.map({{sd * 0.97, 0.05},
                                                {sd * 1.08, -0.5},
                                                {sd * 0.98, -0.95},
                                                {sd * 0.88, -0.9},
                                                {sd * 0.92, -0.5},
                                                {sd * 0.9, -0.05}}),
                                         true);
            fillPath(p, fringe, s.hair);
            p.save();
            p.setClipPath(fringe);
            for (int i = 0; i < 6; ++i) {
                const double y = 0.0 - i * 0.17;
                stroke(p, smooth(f.map({{sd * 0.9, y}, {sd * 1.1, y - 0.2}}), false),
                       scaled(s.hair, i % 2 == 0 ? 1.2 : 0.75), f.a * 0.03);
            }
            p.restore();
        }
        // A few long strands combed over the crown.
        for (int i = 0; i < 7; ++i) {
            // There are seven strands from y -1.02 up to -1.35. They are not clipped, so they lie
            // over the bare crown.
            const double y = -1.02 - i * 0.055;
            stroke(p, smooth(f.map({{-0.8, y + 0.12}, {0, y - 0.1}, {0.8, y + 0.14}}), false),
                   withAlpha(s.hair, 150), f.a * 0.022);
        }
    }
    // Brows.
    for (double sd : {-1.0, 1.0}) {
        QPainterPath brow;
        brow.moveTo(f(sd * 0.14, -0.2));
        brow.cubicTo(f(sd * 0.35, -0.34), f(sd * 0.62, -0.36), f(sd * 0.84, -0.25));
        brow.cubicTo(f(sd * 0.62, -0.31), f(sd * 0.38, -0.28), f(sd * 0.15, -0.12));
        brow.closeSubpath();
        // When age is above 0.5 the brows are mixed 30% toward a grey. Otherwise they are a little
        // darker than the hair.
        fillPath(p, brow, g > 0.5 ? mix(s.hair, QColor(120, 110, 100), 0.3) : scaled(s.hair, 0.9));
    }
    // Eyes.
    for (double sd : {-1.0, 1.0}) {
        // The eye centres are ±0.42 units on y = 0, which puts the frame's origin between the
        // eyes.
        const QPointF c = f(sd * 0.42, 0);
        QPainterPath eye;
        eye.moveTo(f(sd * 0.42 - 0.2, 0.02));
        eye.cubicTo(f(sd * 0.42 - 0.1, -0.1), f(sd * 0.42 + 0.08, -0.11), f(sd * 0.42 + 0.2, 0.0));
        eye.cubicTo(f(sd * 0.42 + 0.08, 0.08), f(sd * 0.42 - 0.1, 0.08), f(sd * 0.42 - 0.2, 0.02));
        fillPath(p, eye, QColor(228, 224, 214));
        p.save();
        // The iris, the pupil and the shadow of the upper lid are clipped to the almond of the eye
        // white, so they never show outside it.
        p.setClipPath(eye);
        p.setBrush(s.eyes);
        // Iris radius 0.085 units and pupil radius 0.04, both raised by 0.01.
        p.drawEllipse(c + QPointF(0, -0.01 * f.a), f.a * 0.085, f.a * 0.085);
        p.setBrush(QColor(14, 12, 12));
        p.drawEllipse(c + QPointF(0, -0.01 * f.a), f.a * 0.04, f.a * 0.04);
        p.fillRect(QRectF(f(sd * 0.42 - 0.22, -0.12), f(sd * 0.42 + 0.22, -0.04)),
                   QColor(60, 40, 30, 70));
        p.restore();
        // The catchlight is drawn after the clip is restored. It sits up and to the left of the
        // pupil, toward the light.
        p.setBrush(QColor(255, 255, 255, 220));
        p.drawEllipse(c + QPointF(-0.03 * f.a, -0.04 * f.a), f.a * 0.018, f.a * 0.018);
        // Upper lid and lashes, the crease, the lower lid.
        stroke(p,
               smooth(f.map({{sd * 0.42 - 0.21, 0.03},
                             {sd * 0.42 - 0.05, -0.1},
                             {sd * 0.42 + 0.2, -0.01}}),
                      false),
               QColor(40, 26, 22), f.a * 0.045);
        stroke(
            p,
            smooth(f.map({{sd * 0.42 - 0.16, -0.1}, {sd * 0.42, -0.17}, {sd * 0.42 + 0.18, -0.08}}),
                   false),
            withAlpha(scaled(s.skin, 0.55), 150), f.a * 0.025);
        stroke(
            p,
            smooth(f.map({{sd * 0.42 - 0.16, 0.06}, {sd * 0.42, 0.09}, {sd * 0.42 + 0.16, 0.05}}),
                   false),
            withAlpha(scaled(s.skin, 0.6), 110), f.a * 0.02);
    }
    // Nose: the shaded side, the wings and the nostrils.
    QPainterPath noseShade = smooth(f.map({{0.1, -0.12},
                                           {0.16, 0.2},
                                           {0.2, 0.5},
                                           {0.12, 0.64},
                                           {0.04, 0.6},
                                           {0.08, 0.3},
                                           {0.05, -0.05}}),
                                    true);
    // The translucent shade along the right of the nose follows the light coming from the upper
    // left.
    fillPath(p, noseShade, withAlpha(scaled(s.skin, 0.55), 110));
    // A softSpot brush filling an ellipse of the same radius gives the nose tip a highlight that
    // fades to nothing at its rim.
    p.setBrush(softSpot(f(-0.03, 0.52), f.a * 0.12, QColor(255, 245, 235, 120)));
    p.drawEllipse(f(-0.03, 0.52), f.a * 0.12, f.a * 0.12);
    for (double sd : {-1.0, 1.0}) {
        // Each side gets a wing curve and an elliptical nostril, wider than tall.
        stroke(p, smooth(f.map({{sd * 0.12, 0.44}, {sd * 0.22, 0.56}, {sd * 0.14, 0.67}}), false),
               scaled(s.skin, 0.62), f.a * 0.035);
        p.setBrush(QColor(60, 30, 26));
        p.drawEllipse(f(sd * 0.08, 0.655), f.a * 0.05, f.a * 0.026);
    }
    // Mouth.
    const double m = 0.96 + 0.02 * g;
    QPainterPath upper;
    // Two cubics rising to a dip at the centre form the bow of the upper lip. A flatter third
    // curve returns to the corner and closes the shape.
    upper.moveTo(f(-0.33, m));
    upper.cubicTo(f(-0.2, m - 0.06), f(-0.1, m - 0.1), f(0, m - 0.06));
    upper.cubicTo(f(0.1, m - 0.1), f(0.2, m - 0.06), f(0.33, m));
    upper.cubicTo(f(0.15, m + 0.01), f(-0.15, m + 0.01), f(-0.33, m));
    fillPath(p, upper, mix(scaled(s.skin, 0.7), QColor(150, 60, 60), 0.35));
    QPainterPath lower;
    lower.moveTo(f(-0.28, m + 0.01));
    lower.cubicTo(f(-0.15, m + 0.11), f(0.15, m + 0.11), f(0.28, m + 0.01));
    lower.cubicTo(f(0.1, m + 0.02), f(-0.1, m + 0.02), f(-0.28, m + 0.01));
    fillPath(p, lower, mix(scaled(s.skin, 0.85), QColor(170, 80, 76), 0.3));
    // The darker line between the lips is drawn over both of them and reaches just past their
    // corners.
    stroke(p, smooth(f.map({{-0.34, m}, {0, m + 0.015}, {0.34, m}}), false), QColor(70, 34, 30),
           f.a * 0.035);
    if (scar) {
        // The scar on his left cheek, which gave him his nickname.
        const QPainterPath cut = smooth(f.map({{0.5, 0.3}, {0.62, 0.55}, {0.7, 0.84}}), false);
        // A wide dark stroke with a narrow pale one on top reads as a raised ridge.
        stroke(p, cut, withAlpha(scaled(s.skin, 0.6), 150), f.a * 0.06);
        stroke(p, cut, withAlpha(mix(s.skin, QColor(240, 200, 190), 0.5), 170), f.a * 0.022);
        // The stitches are placed along the straight chord from (0.5, 0.28) to (0.7, 0.86) rather
        // than the curve. At t = 0.55 the stitch lands at (0.61, 0.599).
        for (double t : {0.35, 0.55, 0.75}) {
            const QPointF at = f(0.5 + 0.2 * t, 0.28 + 0.58 * t);
            p.setPen(QPen(withAlpha(scaled(s.skin, 0.6), 140), f.a * 0.02));
            p.drawLine(at + QPointF(-0.05, 0.02) * f.a, at + QPointF(0.05, -0.02) * f.a);
        }
        // The pen must be NoPen again because photoFedora, which follows in the portrait, draws
        // its shadow ellipse without setting a pen.
        p.setPen(Qt::NoPen);
    }
}

// A fedora worn a little tilted, seen from the front, on a head framed by `f`.
void photoFedora(QPainter& p, const Frame& f, QColor felt, QColor band) {
    p.save();
    // Turns the hat five degrees about the middle of its band, at f(0, -0.9). The save and restore
    // keep the turn from affecting anything drawn later.
    p.translate(f(0, -0.9));
    p.rotate(-5);
    p.translate(-f(0, -0.9));
    // Its shadow across the forehead.
    p.setBrush(softSpot(f(0, -0.62), f.a * 1.1, QColor(0, 0, 0, 110)));
    // The shadow is drawn first so that the crown and brim overlap its upper part, leaving only
    // the soft edge on the forehead.
    p.drawEllipse(f(0, -0.62), f.a * 1.05, f.a * 0.32);
    QPainterPath crown = smooth(f.map({{-0.96, -0.94},
                                       {-1.0, -1.55},
                                       {-0.8, -2.0},
                                       {-0.32, -2.1},
                                       {0, -1.96},
                                       {0.32, -2.1},
                                       {0.8, -2.0},
                                       {1.0, -1.55},
                                       {0.96, -0.94}}),
                                false);
    // Closing the open crown curve adds a straight base line between its two lower corners.
    crown.closeSubpath();
    QLinearGradient g(f(-1, 0), f(1, 0));
    g.setColorAt(0, scaled(felt, 1.5));
    g.setColorAt(0.45, felt);
    g.setColorAt(1, scaled(felt, 0.55));
    fillPath(p, crown, g);
    // The pinch and the dent.
    stroke(p, smooth(f.map({{0, -1.96}, {0.02, -1.7}, {0, -1.45}}), false), scaled(felt, 0.5),
           f.a * 0.05);
    for (double sd : {-1.0, 1.0}) {
        stroke(p, smooth(f.map({{sd * 0.5, -2.0}, {sd * 0.42, -1.75}, {sd * 0.46, -1.5}}), false),
               withAlpha(scaled(felt, sd < 0 ? 1.8 : 0.5), 160), f.a * 0.05);
    }
    QPainterPath ribbon;
    ribbon.moveTo(f(-0.98, -1.24));
    // The band is a strip between two shallow arcs, from y -1.24 down to -0.96. The small lighter
    // ellipse on it sits at x -0.7.
    ribbon.quadTo(f(0, -1.3), f(0.98, -1.24));
    ribbon.lineTo(f(0.97, -0.96));
    ribbon.quadTo(f(0, -1.0), f(-0.97, -0.96));
    ribbon.closeSubpath();
    fillPath(p, ribbon, band);
    p.setBrush(scaled(band, 1.6));
    p.drawEllipse(f(-0.7, -1.1), f.a * 0.1, f.a * 0.12);
    QPainterPath brim;
    // The brim is 1.62 units wide on each side of the centre. Its last cubic ends back at the
    // starting point, so the fill needs no closeSubpath.
    brim.moveTo(f(-1.62, -0.92));
    brim.cubicTo(f(-1.2, -1.08), f(-0.6, -1.0), f(0, -0.98));
    brim.cubicTo(f(0.6, -1.0), f(1.2, -1.08), f(1.62, -0.92));
    brim.cubicTo(f(1.3, -0.74), f(0.6, -0.6), f(0, -0.6));
    brim.cubicTo(f(-0.6, -0.6), f(-1.3, -0.74), f(-1.62, -0.92));
    QLinearGradient bg(f(-1.6, 0), f(1.6, 0));
    bg.setColorAt(0, scaled(felt, 1.35));
    bg.setColorAt(0.5, scaled(felt, 0.9));
    bg.setColorAt(1, scaled(felt, 0.5));
    fillPath(p, brim, bg);
    // The translucent light line runs along the left part of the brim.
    stroke(p, smooth(f.map({{-1.5, -0.88}, {-0.6, -0.68}, {0.2, -0.66}}), false),
           withAlpha(scaled(felt, 2.0), 120), f.a * 0.03);
    p.restore();
}

// A head in profile, facing left, `f` centred on the eye.
void profileHead(QPainter& p, const Frame& f, const Sitter& s) {
    // Neck and shoulders.
    QPainterPath neck = smooth(f.map({{-0.5, 1.5}, {-0.62, 2.3}, {0.8, 2.4}, {0.95, 1.2}}), true);
    // Negative x is the front of the face here. The neck is shaded by 0.82 and drawn first, so
    // that the jacket and head cover its ends.
    fillPath(p, neck, scaled(s.skin, 0.82));
    QPainterPath body;
    body.moveTo(f(-0.9, 2.1));
    body.cubicTo(f(-1.2, 2.5), f(-1.5, 3.0), f(-1.55, 5.0));
    body.lineTo(f(2.2, 5.0));
    body.cubicTo(f(2.1, 3.2), f(1.7, 2.3), f(0.9, 2.0));
    body.closeSubpath();
    QLinearGradient cloth(f(-1.5, 0), f(2.2, 0));
    cloth.setColorAt(0, scaled(s.suit, 1.25));
    cloth.setColorAt(1, scaled(s.suit, 0.7));
    fillPath(p, body, cloth);
    QPainterPath collar;
    collar.moveTo(f(-0.75, 1.95));
    collar.lineTo(f(0.85, 1.85));
    collar.lineTo(f(0.9, 2.15));
    collar.lineTo(f(-0.55, 2.45));
    collar.closeSubpath();
    fillPath(p, collar, s.shirt);
    QPainterPath lapel;
    lapel.moveTo(f(-0.6, 2.4));
    lapel.lineTo(f(-1.3, 3.4));
    lapel.lineTo(f(-1.0, 5.0));
    lapel.lineTo(f(-0.4, 5.0));
    lapel.lineTo(f(-0.9, 3.3));
    lapel.closeSubpath();
    fillPath(p, lapel, scaled(s.suit, 0.7));
    // The head.
    QPainterPath head =
        smooth(f.map({{0.2, -1.3},   {-0.6, -1.05}, {-0.92, -0.6}, {-0.98, -0.2}, {-0.93, -0.04},
                      {-1.12, 0.3},  {-1.33, 0.56}, {-1.22, 0.66}, {-1.04, 0.7},  {-1.08, 0.87},
                      {-1.02, 0.97}, {-1.06, 1.06}, {-0.98, 1.18}, {-1.02, 1.38}, {-0.82, 1.56},
                      {-0.4, 1.6},   {-0.2, 1.45},  {0.3, 1.2},    {0.85, 1.1},   {1.35, 0.4},
                      {1.42, -0.3},  {1.15, -0.95}}),
               true);
    QRadialGradient skin(f(-0.5, 0.2), f.a * 1.8);
    skin.setColorAt(0, scaled(s.skin, 1.06));
    skin.setColorAt(0.6, s.skin);
    skin.setColorAt(1, scaled(s.skin, 0.7));
    fillPath(p, head, skin);
    p.save();
    p.setClipPath(head);
    // Both shadows are clipped to the head. The first darkens the cheek behind the eye and the
    // second darkens the area under the chin.
    p.fillRect(QRectF(f(-1.5, -1.5), f(1.5, 1.7)),
               softSpot(f(0.1, 0.6), f.a * 0.6, QColor(60, 30, 20, 50)));
    p.fillRect(QRectF(f(-1.5, -1.5), f(1.5, 1.7)),
               softSpot(f(-0.3, 1.25), f.a * 0.5, QColor(60, 30, 20, 40)));
    p.restore();
    // Hair over the crown to the nape, sideburn in front of the ear.
    QPainterPath hair = smooth(f.map({{-0.75, -0.86},
                                      {-0.55, -1.18},
                                      {0.2, -1.36},
                                      {1.2, -1.0},
                                      {1.48, -0.3},
                                      {1.38, 0.4},
                                      {1.0, 0.9},
                                      {0.8, 0.7},
                                      {0.62, 0.0},
                                      {0.25, 0.3},
                                      {0.14, -0.1},
                                      {0.05, -0.6},
                                      {-0.4, -0.84}}),
                               true);
    QLinearGradient sheen(f(0, -1.4), f(0, 0.8));
    sheen.setColorAt(0, scaled(s.hair, 1.6));
    sheen.setColorAt(0.4, s.hair);
    sheen.setColorAt(1, scaled(s.hair, 0.8));
    fillPath(p, hair, sheen);
    p.save();
    p.setClipPath(hair);
    // There are nine strands from y -1.2 to 0.4, alternating lighter and darker, and they are
    // clipped to the hair.
    for (int i = 0; i < 9; ++i) {
        const double y = -1.2 + i * 0.2;
        stroke(p, smooth(f.map({{-0.6, y + 0.2}, {0.4, y}, {1.5, y + 0.3}}), false),
               withAlpha(scaled(s.hair, i % 2 == 0 ? 2.0 : 0.6), 110), f.a * 0.03);
    }
    p.restore();
    // Ear.
    QPainterPath ear = smooth(f.map({{0.3, -0.1},
                                     {0.55, -0.2},
                                     {0.7, 0.05},
                                     {0.62, 0.4},
                                     {0.5, 0.66},
                                     {0.34, 0.58},
                                     {0.36, 0.3}}),
                              true);
    fillPath(p, ear, scaled(s.skin, 0.92));
    stroke(p, smooth(f.map({{0.4, 0.0}, {0.58, 0.06}, {0.55, 0.36}, {0.44, 0.5}}), false),
           scaled(s.skin, 0.6), f.a * 0.05);
    // Brow, eye, nostril, mouth, jaw.
    QPainterPath brow;
    brow.moveTo(f(-0.88, -0.24));
    brow.cubicTo(f(-0.7, -0.34), f(-0.45, -0.34), f(-0.3, -0.26));
    brow.cubicTo(f(-0.45, -0.27), f(-0.7, -0.26), f(-0.88, -0.17));
    fillPath(p, brow, scaled(s.hair, 0.9));
    QPainterPath eye;
    eye.moveTo(f(-0.84, -0.01));
    eye.lineTo(f(-0.68, -0.07));
    eye.lineTo(f(-0.62, 0.02));
    eye.lineTo(f(-0.8, 0.05));
    eye.closeSubpath();
    fillPath(p, eye, QColor(226, 220, 210));
    p.setBrush(s.eyes);
    p.drawEllipse(f(-0.79, 0.0), f.a * 0.045, f.a * 0.06);
    stroke(p, smooth(f.map({{-0.86, -0.02}, {-0.72, -0.09}, {-0.6, -0.02}}), false),
           QColor(40, 26, 22), f.a * 0.04);
    stroke(p, smooth(f.map({{-1.1, 0.52}, {-1.0, 0.46}, {-0.98, 0.6}, {-1.06, 0.66}}), false),
           scaled(s.skin, 0.55), f.a * 0.04);
    stroke(p, smooth(f.map({{-1.03, 0.97}, {-0.92, 0.99}, {-0.84, 0.96}}), false),
           QColor(70, 34, 30), f.a * 0.035);
    stroke(p, smooth(f.map({{-0.1, 1.42}, {0.3, 1.2}, {0.6, 1.05}}), false),
           withAlpha(scaled(s.skin, 0.6), 150), f.a * 0.04);
}

// A plain studio wall, lighter behind the sitter's head.
void backdrop(QPainter& p, QRectF r, QPointF light, QColor dark, QColor bright) {
    p.fillRect(r, dark);
    // The glow's radius is 0.7 of the rectangle's width, which is 133 units for the 190-wide
    // portrait. Beyond that radius the wall keeps its dark colour.
    QRadialGradient g(light, r.width() * 0.7);
    g.setColorAt(0, bright);
    g.setColorAt(1, withAlpha(bright, 0));
    p.fillRect(r, g);
}

// The default Sitter is age 0 with dark hair and a long tie.
const Sitter kYoung{};

// Setting age to 1 switches on the wrinkles, grey brows, hair fringe and heavier build. Besides
// that, the stripe alpha of 0 hides the pinstripes, and the bow tie replaces the long tie.
Sitter older() {
    Sitter s;
    s.age = 1.0;
    s.skin = QColor(216, 176, 152);
    s.hair = QColor(168, 164, 158);
    s.suit = QColor(96, 74, 58);
    s.stripe = QColor(0, 0, 0, 0);
    s.tie = QColor(120, 40, 40);
    s.eyes = QColor(80, 90, 100);
    s.tie4 = false;
    return s;
}

}  // namespace

QImage mugshots(int scale) {
    // The card is 272 by 178 units and holds two 124 by 152 prints, with 8 units of margin and
    // gap.
    QImage image = canvas(272, 178, scale, QColor(210, 200, 180));
    QPainter p;
    begin(p, image, scale);
    // The card both photographs are mounted on.
    p.fillRect(QRectF(0, 0, 272, 178), QColor(214, 204, 184));
    const QRectF left(8, 8, 124, 152);
    const QRectF right(140, 8, 124, 152);
    for (const QRectF& r : {left, right}) {
        // The shadow is offset one unit down and to the right. It is painted before the clip, so
        // it shows just outside the print.
        p.fillRect(r.adjusted(1, 1, 1, 1), QColor(150, 140, 120));
        p.save();
        p.setClipRect(r);
        backdrop(p, r, r.center() - QPointF(0, 20), QColor(120, 116, 108), QColor(196, 192, 182));
        // A height scale painted on the wall.
        p.setPen(QPen(QColor(80, 76, 70, 120), 0.6));
        // Ticks are 8 units apart from top + 6. For a print from y 8 to 160 that gives 19 ticks,
        // from y 14 to 158.
        for (double y = r.top() + 6; y < r.bottom(); y += 8) {
            p.drawLine(QPointF(r.left() + 2, y), QPointF(r.left() + 7, y));
        }
        p.setPen(Qt::NoPen);
        p.restore();
    }
    p.save();
    p.setClipRect(left);
    // The profile is centred 4 units left of the print's middle, at (66, 68), because its head
    // extends further toward the back than toward the face.
    profileHead(p, Frame{QPointF(left.center().x() - 4, left.top() + 60), 21.5}, kYoung);
    p.restore();
    p.save();
    p.setClipRect(right);
    const Frame f{QPointF(right.center().x(), right.top() + 60), 21};
    // Drawing the bust before the head lets the face cover the top of the neck.
    frontBust(p, f, kYoung);
    frontHead(p, f, kYoung, true);
    // The placard on his chest: a number and a date, nothing else.
    const QRectF board(right.center().x() - 34, right.bottom() - 36, 68, 30);
    p.fillRect(board.adjusted(-1.5, -1.5, 1.5, 1.5), QColor(60, 56, 50));
    p.fillRect(board, QColor(30, 30, 32));
    p.setPen(QPen(QColor(50, 48, 46), 1));
    // The two strings run from the placard's top edge to points on the chest at ±1.5 head units.
    p.drawLine(QPointF(board.left() + 16, board.top() - 1.5), f(-1.5, 2.6));
    p.drawLine(QPointF(board.right() - 16, board.top() - 1.5), f(1.5, 2.6));
    p.setPen(Qt::NoPen);
    // Both lines are centred on the placard at heights 9 and 7, with wider tracking than the
    // default.
    paintLettering(p, "41706", QPointF(board.center().x(), board.top() + 10), 9,
                   QColor(236, 232, 220), 0.16, 0.5);
    paintLettering(p, "10-19-27", QPointF(board.center().x(), board.top() + 22), 7,
                   QColor(236, 232, 220), 0.16, 0.4);
    p.restore();
    // Edges of the prints and the card's border line.
    p.setPen(QPen(QColor(90, 80, 66), 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawRect(left);
    p.drawRect(right);
    p.drawRect(QRectF(3, 3, 266, 172));
    p.setPen(Qt::NoPen);
    // The painter is ended before finishPhotograph works on the image's pixels.
    p.end();
    // A brown toning curve with a tint of 0 replaces all of the picture's own colour. Each picture
    // uses a different fixed seed, so their grain differs but repeats exactly on every run.
    finishPhotograph(
        image, scale,
        {QColor(34, 22, 14), QColor(140, 106, 74), QColor(244, 230, 204), 0.0, 9.0, 0.55, 17});
    return image;
}

QImage portrait(int scale) {
    QImage image = canvas(190, 240, scale, QColor(80, 80, 80));
    QPainter p;
    begin(p, image, scale);
    // The light at (80, 80) sits to the left of and above the head, whose frame is centred at x
    // 95, to match the lighting on the face.
    backdrop(p, QRectF(0, 0, 190, 240), QPointF(80, 80), QColor(46, 44, 42), QColor(170, 166, 160));
    // The young sitter gets a darker suit, slightly brighter stripes and a grey tie, which suits a
    // picture that ends up in black and white.
    const Sitter s = [] {
        Sitter y;
        y.suit = QColor(48, 48, 54);
        y.stripe = QColor(130, 130, 140, 110);
        y.tie = QColor(70, 70, 76);
        return y;
    }();
    const Frame f{QPointF(95, 112), 30};
    frontBust(p, f, s);
    frontHead(p, f, s, true);
    // The hat is painted last so that it covers the top of the hair.
    photoFedora(p, f, QColor(70, 68, 66), QColor(22, 22, 24));
    p.end();
    // The image is turned to greys before the finish, and the finish's curve then runs from black
    // through mid grey to white.
    image = image.convertToFormat(QImage::Format_Grayscale8);
    finishPhotograph(
        image, scale,
        {QColor(0, 0, 0), QColor(128, 128, 128), QColor(255, 255, 255), 0.0, 8.0, 0.6, 29});
    return image;
}

QImage laterLife(int scale) {
    // The later picture has no hat. Its wall is greener and lighter than the portrait's, with its
    // light at (70, 70).
    QImage image = canvas(160, 210, scale, QColor(170, 160, 140));
    QPainter p;
    begin(p, image, scale);
    backdrop(p, QRectF(0, 0, 160, 210), QPointF(70, 70), QColor(96, 110, 104),
             QColor(200, 206, 190));
    const Sitter s = older();
    const Frame f{QPointF(80, 86), 28};
    frontBust(p, f, s);
    frontHead(p, f, s, true);
    p.end();
    // A tint of 0.55 keeps just over half of the picture's own colour under the warm toning, so it
    // reads as a tinted photograph.
    finishPhotograph(
        image, scale,
        {QColor(40, 30, 22), QColor(150, 124, 96), QColor(244, 234, 214), 0.55, 8.0, 0.55, 43});
    return image;
}

}  // namespace vq::assets
