// The gang members who pop up in the street's doorways, windows and alley, idle and shooting.
// Each picture paints the opening around its man, so that it sits seamlessly on the street.
#include <QLinearGradient>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "Artwork.h"
#include "Paint.h"
#include "Street.h"

namespace vq::assets {

using namespace paint;

namespace {

const QColor kInk(16, 14, 18);  // outlines
const QColor kShirt(236, 232, 220);
const QColor kMetal(46, 48, 52);
const QColor kWood(112, 62, 32);

struct Outfit {
    QColor suit;
    QColor stripe;
    QColor hat;
    QColor band;
    QColor tie;
    QColor skin;
    bool overcoat = false;
    bool moustache = false;
    bool spats = false;
    double scowl = 1.0;  // how hard the brows come down
};

// Strokes `path` in kInk with round caps and joins, fills it with `fill`, then sets the pen back
// to NoPen. Later fills can then use setBrush and draw with no outline. The brush is left set to
// `fill`.
void outlined(QPainter& p, const QPainterPath& path, const QBrush& fill, double width = 0.7) {
    p.setPen(QPen(kInk, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
    p.drawPath(path);
    p.setPen(Qt::NoPen);
}

// Builds a horizontal gradient from x=`left` (colour ×1.25) through `c` at 45% to x=`right`
// (colour ×0.62). Passing left > right flips it: legs() does this for the right leg so that its
// outer edge is the bright one.
QLinearGradient sideLight(QColor c, double left, double right) {
    QLinearGradient g(left, 0, right, 0);
    g.setColorAt(0, scaled(c, 1.25));
    g.setColorAt(0.45, c);
    g.setColorAt(1, scaled(c, 0.62));
    return g;
}

// Pinstripes over `area`, clipped to it.
void pinstripes(QPainter& p, const QPainterPath& area, QColor stripe, double spacing = 2.6) {
    // save/restore keeps the clip and pen from leaking to the caller. IntersectClip also keeps any
    // clip already set, such as the window's above-sill clip in gangster().
    p.save();
    p.setClipPath(area, Qt::IntersectClip);
    p.setPen(QPen(stripe, 0.45));
    const QRectF r = area.boundingRect();
    // Each stripe leans 0.4 units to the right over the area's height. Stripes start at the
    // floored left edge of each area's own bounding box, so neighbouring areas keep their own
    // stripe grid.
    for (double x = std::floor(r.left()); x < r.right(); x += spacing) {
        p.drawLine(QPointF(x, r.top()), QPointF(x + 0.4, r.bottom()));
    }
    p.restore();
}

// A fedora, seen from the front, its crown top at `top`.
void fedora(QPainter& p, double cx, double top, double width, const Outfit& o) {
    // The crown spans ±0.62·w and reaches from `top` to top+10, the band sits at top+6.6..9.2, and
    // the brim lies between top+8.4 and top+13.2. With width 27, w is 13.5: the brim is 27 wide
    // and the crown about 16.7.
    const double w = width / 2;
    QPainterPath crown;
    crown.moveTo(cx - w * 0.62, top + 10);
    crown.lineTo(cx - w * 0.6, top + 3);
    crown.quadTo(cx - w * 0.55, top + 0.2, cx - w * 0.25, top);
    crown.quadTo(cx, top + 1.6, cx + w * 0.25, top);
    crown.quadTo(cx + w * 0.55, top + 0.2, cx + w * 0.6, top + 3);
    crown.lineTo(cx + w * 0.62, top + 10);
    crown.closeSubpath();
    outlined(p, crown, sideLight(o.hat, cx - w * 0.6, cx + w * 0.6));
    // Pinch of the crown.
    p.setPen(QPen(scaled(o.hat, 0.55), 0.6));
    p.drawLine(QPointF(cx, top + 1.6), QPointF(cx, top + 5));
    p.drawLine(QPointF(cx - w * 0.3, top + 1.5), QPointF(cx - w * 0.22, top + 5));
    p.drawLine(QPointF(cx + w * 0.3, top + 1.5), QPointF(cx + w * 0.22, top + 5));
    p.setPen(Qt::NoPen);
    // Band.
    p.fillRect(QRectF(cx - w * 0.61, top + 6.6, w * 1.22, 2.6), o.band);
    // A short patch at 1.5× brightness on the band's right part, drawn over the band fill.
    p.fillRect(QRectF(cx + w * 0.25, top + 6.6, 1.4, 2.6), scaled(o.band, 1.5));
    // Brim, snapped down in front.
    QPainterPath brim;
    // The brim is drawn after the crown and band so that it covers their lower edge. Callers draw
    // the hat after face(), so the brim also hides the forehead.
    brim.moveTo(cx - w, top + 10.2);
    brim.quadTo(cx - w * 0.5, top + 8.4, cx, top + 9.4);
    brim.quadTo(cx + w * 0.5, top + 8.4, cx + w, top + 10.2);
    brim.quadTo(cx + w * 0.6, top + 12.6, cx, top + 13.2);
    brim.quadTo(cx - w * 0.6, top + 12.6, cx - w, top + 10.2);
    brim.closeSubpath();
    outlined(p, brim, sideLight(scaled(o.hat, 0.92), cx - w, cx + w));
    p.setPen(QPen(scaled(o.hat, 1.4), 0.4));
    p.drawLine(QPointF(cx - w * 0.7, top + 10), QPointF(cx - w * 0.2, top + 9.7));
    p.setPen(Qt::NoPen);
}

// A face under a hat brim at `top` (the brim line), the chin 15 units below.
void face(QPainter& p, double cx, double top, const Outfit& o) {
    // The ears are drawn first so that the head covers their inner halves; each is centred 6.6
    // units out, just past the head's ±6.4 edge.
    const QColor skin = o.skin;
    // Ears.
    for (double side : {-1.0, 1.0}) {
        QPainterPath ear;
        ear.addEllipse(QPointF(cx + side * 6.6, top + 6), 1.6, 2.6);
        outlined(p, ear, scaled(skin, 0.9), 0.5);
    }
    // Head outline: straight sides down to top+7, then curves to a chin whose control point lies
    // at top+16.2. Its width of 12.8 fits under the crown of a 27-wide hat.
    QPainterPath head;
    head.moveTo(cx - 6.4, top);
    head.lineTo(cx - 6.3, top + 7);
    head.quadTo(cx - 6.2, top + 11, cx - 3.6, top + 14);
    head.quadTo(cx, top + 16.2, cx + 3.6, top + 14);
    head.quadTo(cx + 6.2, top + 11, cx + 6.3, top + 7);
    head.lineTo(cx + 6.4, top);
    head.closeSubpath();
    // The light centre is offset up and to the left, matching the left-lit gradients used on the
    // clothes.
    QRadialGradient g(QPointF(cx - 2, top + 6), 10);
    g.setColorAt(0, scaled(skin, 1.08));
    g.setColorAt(0.6, skin);
    g.setColorAt(1, scaled(skin, 0.7));
    outlined(p, head, g, 0.6);
    // Clips to the head so that the brim shadow and stubble stay inside the face; restore removes
    // the clip before the sideburns are drawn.
    p.save();
    p.setClipPath(head);
    // Shadow of the brim and a little stubble on the jaw.
    QLinearGradient brimShadow(0, top, 0, top + 4.5);
    brimShadow.setColorAt(0, QColor(20, 10, 10, 150));
    brimShadow.setColorAt(1, QColor(20, 10, 10, 0));
    // The shadow fades from alpha 150 to 0 over the first 4.5 units under the brim line.
    p.fillRect(QRectF(cx - 7, top, 14, 4.5), brimShadow);
    QRadialGradient jaw(QPointF(cx, top + 15), 6);
    jaw.setColorAt(0, QColor(40, 40, 50, 50));
    jaw.setColorAt(1, QColor(40, 40, 50, 0));
    p.setBrush(jaw);
    p.drawEllipse(QPointF(cx, top + 15), 7, 4);
    p.restore();
    // Sideburns.
    p.fillRect(QRectF(cx - 6.4, top, 1.4, 3.6), QColor(30, 22, 18));
    p.fillRect(QRectF(cx + 5.0, top, 1.4, 3.6), QColor(30, 22, 18));
    // Brows, eyes, nose, mouth.
    p.setPen(QPen(QColor(30, 20, 16), 0.9, Qt::SolidLine, Qt::RoundCap));
    const double s = o.scowl;
    // The outer brow ends stay at top+3.0, while the inner ends drop by 0.6·scowl. At scowl 1.3
    // (kLowerOutfit) they land at top+4.18, and at 0.8 (kUpperOutfit) at top+3.88.
    p.drawLine(QPointF(cx - 4.6, top + 3.0), QPointF(cx - 1.1, top + 3.4 + 0.6 * s));
    p.drawLine(QPointF(cx + 4.6, top + 3.0), QPointF(cx + 1.1, top + 3.4 + 0.6 * s));
    p.setPen(Qt::NoPen);
    // Pupils sit 2.6 out from centre against whites at 2.8, so both eyes look slightly inward.
    for (double side : {-1.0, 1.0}) {
        p.setBrush(QColor(236, 228, 214));
        p.drawEllipse(QPointF(cx + side * 2.8, top + 5.1), 1.3, 0.7);
        p.setBrush(QColor(24, 18, 16));
        p.drawEllipse(QPointF(cx + side * 2.6, top + 5.1), 0.7, 0.7);
    }
    QPainterPath nose;
    nose.moveTo(cx + 0.2, top + 5);
    nose.quadTo(cx + 1.2, top + 8, cx + 1.6, top + 9.3);
    nose.quadTo(cx + 0.4, top + 10.2, cx - 1.2, top + 9.4);
    // The nose is an open path, so it is stroked with no brush. The moustache and mouth that
    // follow set their own brush and pen.
    p.setPen(QPen(scaled(skin, 0.6), 0.6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(nose);
    if (o.moustache) {
        p.setPen(Qt::NoPen);
        QPainterPath m;
        m.moveTo(cx - 2.8, top + 11.4);
        m.quadTo(cx, top + 10.0, cx + 2.8, top + 11.4);
        m.quadTo(cx, top + 11.0, cx - 2.8, top + 11.4);
        p.setBrush(QColor(36, 24, 18));
        p.drawPath(m);
    }
    p.setPen(QPen(QColor(90, 40, 36), 0.7, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(cx - 2.2, top + 12.2), QPointF(cx + 2.2, top + 12.0));
    p.setPen(Qt::NoPen);
}

// The jacket (or overcoat) with shirt, tie and lapels; shoulders at `top`, hem at `hem`.
void jacket(QPainter& p, double cx, double top, double hem, const Outfit& o) {
    // `sw` is half the shoulder width. The body runs from the neck at top-3 out to ±17, narrows to
    // ±15.4 at the waist (top+27), then goes down to `hem`.
    const double sw = 17;
    QPainterPath body;
    body.moveTo(cx - 3.6, top - 3);
    body.lineTo(cx - 10, top - 1.5);
    body.quadTo(cx - sw + 0.4, top - 1, cx - sw, top + 4);
    body.lineTo(cx - sw + 1.6, top + 27);
    // An overcoat's hem flares nearly to full shoulder width (inset 0.2 rather than 1.8).
    body.lineTo(cx - sw + (o.overcoat ? 0.2 : 1.8), hem);
    body.quadTo(cx, hem + 1.5, cx + sw - (o.overcoat ? 0.2 : 1.8), hem);
    body.lineTo(cx + sw - 1.6, top + 27);
    body.lineTo(cx + sw, top + 4);
    body.quadTo(cx + sw - 0.4, top - 1, cx + 10, top - 1.5);
    body.lineTo(cx + 3.6, top - 3);
    body.closeSubpath();
    outlined(p, body, sideLight(o.suit, cx - sw, cx + sw));
    pinstripes(p, body, o.stripe);
    // Shirt front and tie in the V of the jacket.
    const double vBottom = top + (o.overcoat ? 14 : 20);
    QPainterPath shirt;
    shirt.moveTo(cx - 3.6, top - 3);
    shirt.lineTo(cx + 3.6, top - 3);
    shirt.lineTo(cx, vBottom);
    shirt.closeSubpath();
    outlined(p, shirt, kShirt, 0.5);
    // Shirt, tie, collar and lapels are painted in this order, each over the last, all on top of
    // the striped body.
    QPainterPath tie;
    tie.moveTo(cx - 1.3, top - 1.6);
    tie.lineTo(cx + 1.3, top - 1.6);
    tie.lineTo(cx + 0.9, top + 0.4);
    tie.lineTo(cx + 1.9, vBottom - 2);
    tie.lineTo(cx, vBottom);
    tie.lineTo(cx - 1.9, vBottom - 2);
    tie.lineTo(cx - 0.9, top + 0.4);
    tie.closeSubpath();
    p.setBrush(o.tie);
    p.drawPath(tie);
    p.fillRect(QRectF(cx - 0.8, top + 2, 1.6, 0.6), scaled(o.tie, 1.5));
    p.fillRect(QRectF(cx - 0.8, top + 5, 1.6, 0.6), scaled(o.tie, 1.5));
    // Collar points.
    QPainterPath collar;
    collar.moveTo(cx - 3.8, top - 3.2);
    collar.lineTo(cx - 0.6, top - 1.2);
    collar.lineTo(cx - 2.6, top + 0.8);
    collar.closeSubpath();
    collar.moveTo(cx + 3.8, top - 3.2);
    collar.lineTo(cx + 0.6, top - 1.2);
    collar.lineTo(cx + 2.6, top + 0.8);
    collar.closeSubpath();
    outlined(p, collar, kShirt, 0.4);
    // Peak lapels.
    for (double side : {-1.0, 1.0}) {
        QPainterPath lapel;
        lapel.moveTo(cx + side * 3.6, top - 3);
        lapel.lineTo(cx + side * 7.5, top + 1.5);
        lapel.lineTo(cx + side * 9.5, top + 0.6);
        lapel.lineTo(cx + side * 8.4, top + 4);
        lapel.lineTo(cx + side * 0.2, vBottom + 0.5);
        lapel.lineTo(cx + side * 1.2, vBottom - 4);
        lapel.closeSubpath();
        // The left lapel is lightened (×1.1) and the right darkened (×0.72), in line with the
        // left-lit sideLight shading of the body.
        outlined(p, lapel, scaled(o.suit, side < 0 ? 1.1 : 0.72), 0.5);
    }
    // Buttons and pockets.
    p.setBrush(scaled(o.suit, 0.45));
    // Buttons sit 2.5 and 9 units below the V. An overcoat adds a second row at x −5 and +6,
    // giving six buttons instead of two.
    for (double y : {vBottom + 2.5, vBottom + 9.0}) {
        p.drawEllipse(QPointF(cx + 0.6, y), 0.8, 0.8);
        if (o.overcoat) {
            p.drawEllipse(QPointF(cx - 5, y), 0.8, 0.8);
            p.drawEllipse(QPointF(cx + 6, y), 0.8, 0.8);
        }
    }
    // The two hip pocket flaps are at top+30; the third line is the breast pocket that the
    // handkerchief below sits on.
    p.setPen(QPen(scaled(o.suit, 0.5), 0.6));
    p.drawLine(QPointF(cx - 13, top + 30), QPointF(cx - 6, top + 30.5));
    p.drawLine(QPointF(cx + 6, top + 30.5), QPointF(cx + 13, top + 30));
    p.drawLine(QPointF(cx + 6, top + 10), QPointF(cx + 12, top + 9.6));
    p.setPen(Qt::NoPen);
    // The handkerchief in the breast pocket.
    QPainterPath hanky;
    hanky.moveTo(cx + 7, top + 9.9);
    hanky.lineTo(cx + 8.2, top + 8);
    hanky.lineTo(cx + 9.4, top + 9.2);
    hanky.lineTo(cx + 10.6, top + 8.2);
    hanky.lineTo(cx + 11.6, top + 9.7);
    hanky.closeSubpath();
    p.setBrush(kShirt);
    p.drawPath(hanky);
    if (o.overcoat) {
        // The belt of the overcoat.
        p.fillRect(QRectF(cx - sw + 1.6, top + 27, 2 * sw - 3.2, 3), scaled(o.suit, 0.8));
        p.fillRect(QRectF(cx - 2, top + 26.6, 4, 3.8), scaled(o.suit, 0.5));
    }
}

// Draws two trouser legs and shoes between `top` and `bottom`, mirrored by `side`. The shoe fills
// the last 6 units, and the spats, if drawn, cover its upper part.
void legs(QPainter& p, double cx, double top, double bottom, QColor cloth, QColor stripe,
          bool spats) {
    for (double side : {-1.0, 1.0}) {
        QPainterPath leg;
        // The inner edge runs from 0.6 at the top, out to 1.2 at top+9, then to 2.2 at the shoe,
        // leaving the gap between the legs.
        leg.moveTo(cx + side * 0.6, top);
        leg.lineTo(cx + side * 13.2, top);
        leg.lineTo(cx + side * 12.6, bottom - 6);
        leg.lineTo(cx + side * 2.2, bottom - 6);
        leg.lineTo(cx + side * 1.2, top + 9);
        leg.closeSubpath();
        // The right leg is darker (×0.78), and its crease line is drawn 1.3× lighter than its own
        // cloth.
        const QColor c = side < 0 ? cloth : scaled(cloth, 0.78);
        outlined(p, leg, sideLight(c, cx + side * 13, cx + side * 1));
        pinstripes(p, leg, stripe);
        p.setPen(QPen(scaled(c, 1.3), 0.5));
        p.drawLine(QPointF(cx + side * 7.2, top + 6), QPointF(cx + side * 7.4, bottom - 7));
        p.setPen(Qt::NoPen);
        // Shoes, and spats over them.
        QPainterPath shoe;
        shoe.moveTo(cx + side * 1.6, bottom - 6);
        shoe.lineTo(cx + side * 12.8, bottom - 6);
        shoe.quadTo(cx + side * 14, bottom, cx + side * 8, bottom);
        shoe.lineTo(cx + side * 2.2, bottom);
        shoe.quadTo(cx + side * 0.6, bottom - 1, cx + side * 1.6, bottom - 6);
        shoe.closeSubpath();
        outlined(p, shoe, QColor(26, 22, 20));
        p.setBrush(QColor(120, 110, 100));
        p.drawEllipse(QPointF(cx + side * 5.6, bottom - 1.8), 1.8, 0.6);
        if (spats) {
            QPainterPath spat;
            spat.moveTo(cx + side * 2.0, bottom - 6.5);
            spat.lineTo(cx + side * 12.7, bottom - 6.5);
            spat.lineTo(cx + side * 12.9, bottom - 3.4);
            spat.quadTo(cx + side * 7, bottom - 2.4, cx + side * 1.8, bottom - 3.6);
            spat.closeSubpath();
            outlined(p, spat, QColor(206, 200, 188), 0.5);
        }
    }
}

// An arm from the shoulder through the elbow to the hand, a sleeve with a shirt cuff.
void arm(QPainter& p, QPointF shoulder, QPointF elbow, QPointF hand, const Outfit& o,
         double shade) {
    // The sleeve is a polyline from shoulder to elbow to wrist, stroked 6.4 wide. simplified()
    // merges the overlapping stroke into one outline, so no seam is drawn at the elbow.
    QPainterPath line(shoulder);
    line.lineTo(elbow);
    const QPointF d = hand - elbow;
    const double len = std::hypot(d.x(), d.y());
    // The wrist is pulled back 2.4 units from `hand` along the forearm. Example: elbow (0,0) and
    // hand (10,0) give a wrist at (7.6,0), and the cuff covers x 7.6..8.8. A fist drawn at (10,0)
    // then spans x 7.4..12.6 and overlaps the cuff.
    const QPointF wrist = elbow + d * ((len - 2.4) / len);
    line.lineTo(wrist);
    QPainterPathStroker stroker;
    stroker.setWidth(6.4);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    const QPainterPath sleeve = stroker.createStroke(line).simplified();
    const QColor c = scaled(o.suit, shade);
    QLinearGradient g(shoulder, hand);
    g.setColorAt(0, c);
    g.setColorAt(1, scaled(c, 0.85));
    outlined(p, sleeve, g);
    pinstripes(p, sleeve, o.stripe);
    // Cuff and hand.
    const QPointF u = d / len;
    // `u` is the forearm direction and `n` its normal. The cuff is 5.2 across (±2.6 along n),
    // narrower than the 6.4 sleeve, and 1.2 long toward the hand.
    const QPointF n(-u.y(), u.x());
    QPainterPath cuff;
    // arm() stops at the cuff; callers draw the fist with hand() afterwards, or cover the end of
    // the arm as the alley man's pocket does.
    cuff.moveTo(wrist + n * 2.6);
    cuff.lineTo(wrist + n * 2.6 + u * 1.2);
    cuff.lineTo(wrist - n * 2.6 + u * 1.2);
    cuff.lineTo(wrist - n * 2.6);
    cuff.closeSubpath();
    outlined(p, cuff, kShirt, 0.4);
}

// Draws a 5.2 × 4.4 rounded fist centred on `at`, turned by `angle` degrees, with two finger
// creases.
void hand(QPainter& p, QPointF at, const Outfit& o, double angle = 0) {
    p.save();
    p.translate(at);
    p.rotate(angle);
    QPainterPath fist;
    fist.addRoundedRect(QRectF(-2.6, -2.2, 5.2, 4.4), 1.8, 1.8);
    outlined(p, fist, scaled(o.skin, 0.95), 0.5);
    p.setPen(QPen(scaled(o.skin, 0.6), 0.4));
    p.drawLine(QPointF(-0.9, -1.8), QPointF(-0.9, 1.8));
    p.drawLine(QPointF(0.8, -1.8), QPointF(0.8, 1.8));
    p.restore();
}

// The submachine gun in profile, muzzle towards -x; origin at the top of the rear grip.
struct Gun {
    // The points below are the muzzle face of the compensator and the middles of the rear grip and
    // fore grip. Callers aim arms and hands at them, so the hands follow any change to `place`.
    QTransform place;  // gun coordinates to picture coordinates
    QPointF muzzle() const { return place.map(QPointF(-38.5, -1.4)); }
    QPointF rearGrip() const { return place.map(QPointF(0, 3.6)); }
    QPointF foreGrip() const { return place.map(QPointF(-21.5, 3.6)); }
};

void drawTommyGun(QPainter& p, const Gun& gun) {
    p.save();
    // Combines `place` with the painter's current transform rather than replacing it, so any
    // scaling already set on the painter still applies.
    p.setTransform(gun.place, true);
    QPainterPath stock;
    stock.moveTo(2, -2.6);
    stock.lineTo(21, -1.6);
    stock.lineTo(21, 6.2);
    stock.lineTo(16, 5.6);
    stock.lineTo(3, 1.4);
    stock.closeSubpath();
    QLinearGradient wood(0, -3, 0, 6);
    wood.setColorAt(0, scaled(kWood, 1.35));
    wood.setColorAt(1, scaled(kWood, 0.7));
    outlined(p, stock, wood, 0.6);
    QPainterPath grip;
    grip.moveTo(-1.6, 0.6);
    grip.lineTo(1.8, 0.6);
    grip.lineTo(2.6, 7.2);
    grip.lineTo(-0.6, 7.2);
    grip.closeSubpath();
    outlined(p, grip, wood, 0.6);
    QPainterPath fore;
    fore.moveTo(-24, 0.2);
    fore.lineTo(-19, 0.2);
    fore.lineTo(-19.5, 7);
    fore.quadTo(-21.5, 8, -23.5, 7);
    fore.closeSubpath();
    outlined(p, fore, wood, 0.6);
    // Receiver, barrel with its fins, compensator.
    QLinearGradient steel(0, -3.4, 0, 1.2);
    steel.setColorAt(0, scaled(kMetal, 2.0));
    steel.setColorAt(0.5, kMetal);
    steel.setColorAt(1, scaled(kMetal, 0.6));
    QPainterPath receiver;
    receiver.addRoundedRect(QRectF(-17, -3.4, 20, 4.4), 1, 1);
    outlined(p, receiver, steel, 0.6);
    QPainterPath barrel;
    barrel.addRect(QRectF(-35, -2.4, 18.5, 2.2));
    outlined(p, barrel, steel, 0.5);
    p.setPen(QPen(scaled(kMetal, 0.5), 0.5));
    // Nine fin lines, at x = −31, −29.4, … −18.2, crossing the barrel.
    for (double x = -31; x < -18; x += 1.6) {
        p.drawLine(QPointF(x, -3.1), QPointF(x, 0.4));
    }
    p.setPen(Qt::NoPen);
    QPainterPath comp;
    comp.addRect(QRectF(-38.5, -2.9, 4, 3.1));
    outlined(p, comp, steel, 0.5);
    // The drum.
    QRadialGradient drum(QPointF(-10.5, 5), 6);
    drum.setColorAt(0, scaled(kMetal, 1.9));
    drum.setColorAt(0.7, kMetal);
    drum.setColorAt(1, scaled(kMetal, 0.6));
    QPainterPath d;
    d.addEllipse(QPointF(-9.5, 5.2), 5.8, 5.8);
    outlined(p, d, drum, 0.6);
    p.setBrush(scaled(kMetal, 0.7));
    p.drawEllipse(QPointF(-9.5, 5.2), 1.6, 1.6);
    p.restore();
}

// An automatic pistol in profile, muzzle towards -x; origin at the top of the grip.
struct Pistol {
    QTransform place;
    QPointF muzzle() const { return place.map(QPointF(-11.5, -1.6)); }
    QPointF grip() const { return place.map(QPointF(0.5, 3)); }
};

void drawPistol(QPainter& p, const Pistol& pistol) {
    p.save();
    // As with the gun, this combines with the existing painter transform.
    p.setTransform(pistol.place, true);
    QLinearGradient steel(0, -3, 0, 1);
    steel.setColorAt(0, scaled(kMetal, 2.2));
    steel.setColorAt(1, scaled(kMetal, 0.7));
    QPainterPath slide;
    slide.addRoundedRect(QRectF(-11.5, -3, 14, 3), 0.6, 0.6);
    outlined(p, slide, steel, 0.5);
    QPainterPath grip;
    grip.moveTo(-1.8, 0);
    grip.lineTo(2.4, 0);
    grip.lineTo(3.4, 6);
    grip.lineTo(-0.4, 6);
    grip.closeSubpath();
    outlined(p, grip, scaled(kWood, 0.8), 0.5);
    p.setPen(QPen(kInk, 0.5));
    p.setBrush(Qt::NoBrush);
    // drawArc takes angles in sixteenths of a degree: starting at 180° and sweeping 180° draws the
    // lower half circle, the trigger guard.
    p.drawArc(QRectF(-4.4, -0.4, 3.6, 3.6), 180 * 16, 180 * 16);
    p.setPen(Qt::NoPen);
    p.restore();
}

// A burst of fire at the muzzle, kept clear of the picture's edges.
void muzzleFlash(QPainter& p, QPointF at, QPointF direction, double size, QRectF picture) {
    // `room` is the muzzle's distance to the nearest picture edge, less 1.5. Example: a muzzle 5
    // units from the left edge gives room 3.5, and a requested size of 9 shrinks to 3.5, so the
    // halo of radius `size` stays inside the picture.
    const double room = std::min({at.x() - picture.left(), picture.right() - at.x(),
                                  at.y() - picture.top(), picture.bottom() - at.y()}) -
                        1.5;
    size = std::min(size, room);
    // Only the direction of `direction` is used, so its length, which the gun's scale changes,
    // does not matter.
    const double angle = std::atan2(direction.y(), direction.x());
    // Builds a star with 2·points vertices spaced π/points apart, alternating outer and inner
    // radii, and rotated by `twist` radians from the barrel angle.
    auto star = [&](double outer, double inner, int points, double twist) {
        QPainterPath s;
        for (int i = 0; i < points * 2; ++i) {
            const double a = angle + twist + i * std::numbers::pi / points;
            // Longer spikes along the barrel.
            const double along = std::pow(std::abs(std::cos(a - angle)), 3.0);
            const double r = (i % 2 == 0 ? outer * (0.6 + 0.4 * along) : inner);
            const QPointF pt = at + QPointF(std::cos(a), std::sin(a)) * r;
            if (i == 0) {
                s.moveTo(pt);
            } else {
                s.lineTo(pt);
            }
        }
        s.closeSubpath();
        return s;
    };
    // Layers from back to front: a fading halo, an orange 9-point star, a smaller yellow 7-point
    // star, and a white core of radius 0.24·size. The pen is left as the caller set it, NoPen
    // after the other drawing helpers.
    QRadialGradient halo(at, size);
    halo.setColorAt(0, QColor(255, 230, 140, 170));
    halo.setColorAt(1, QColor(255, 180, 60, 0));
    p.setBrush(halo);
    p.drawEllipse(at, size, size);
    p.setBrush(QColor(255, 150, 40));
    p.drawPath(star(size, size * 0.38, 9, 0.1));
    p.setBrush(QColor(255, 226, 90));
    p.drawPath(star(size * 0.74, size * 0.3, 7, 0.3));
    p.setBrush(QColor(255, 255, 236));
    p.drawEllipse(at, size * 0.24, size * 0.24);
}

// Field order in these initialisers is suit, stripe, hat, band, tie, skin, overcoat, moustache,
// spats, scowl. The doorway man is the only one with spats.
const Outfit kFrontOutfit{QColor(122, 128, 150),
                          QColor(182, 186, 204, 150),
                          QColor(92, 90, 96),
                          QColor(120, 120, 124),
                          QColor(150, 30, 36),
                          QColor(222, 178, 146),
                          false,
                          false,
                          true,
                          1.0};
// The stripe colour is fully transparent, so pinstripes() draws nothing visible on the overcoat or
// sleeves.
const Outfit kAlleyOutfit{QColor(188, 148, 98),
                          QColor(0, 0, 0, 0),
                          QColor(118, 90, 68),
                          QColor(24, 20, 18),
                          QColor(40, 70, 120),
                          QColor(214, 170, 134),
                          true,
                          true,
                          false,
                          1.2};
const Outfit kUpperOutfit{QColor(156, 116, 86),
                          QColor(170, 140, 110, 140),
                          QColor(128, 126, 120),
                          QColor(30, 30, 30),
                          QColor(168, 128, 48),
                          QColor(226, 184, 150),
                          false,
                          false,
                          false,
                          0.8};
const Outfit kLowerOutfit{QColor(112, 124, 120),
                          QColor(170, 176, 170, 150),
                          QColor(184, 178, 164),
                          QColor(24, 22, 22),
                          QColor(120, 24, 30),
                          QColor(206, 160, 126),
                          false,
                          true,
                          false,
                          1.3};

// The man in the doorways: a full figure with a submachine gun at the hip.
void frontMan(QPainter& p, bool shooting, QRectF picture) {
    // Parts are painted from back to front: legs, jacket, far arm, gun, near arm, then face and
    // hat, so each covers the one before.
    const Outfit& o = kFrontOutfit;
    const double cx = 30;
    const double top = 3;  // top of the hat
    // The legs span top+75 to top+128, and the jacket hem at top+79 overlaps their upper end.
    legs(p, cx, top + 72, top + 125, scaled(o.suit, 0.95), o.stripe, o.spats);
    jacket(p, cx, top + 30, top + 76, o);
    // On the shooting frame the gun shifts 1 unit right and 0.4 up and turns from −8° to −6°.
    const double kick = shooting ? 1.0 : 0.0;
    Gun gun;
    gun.place.translate(cx + 8 + kick, top + 58 - kick * 0.4);
    gun.place.rotate(-8 + kick * 2);
    // The transform scales first, then rotates, then translates. The gun is squeezed to 0.62 of
    // its length and 0.9 of its height before being tilted and placed, and its grip points move
    // with it.
    gun.place.scale(0.62, 0.9);
    // The far arm reaches across to the fore grip, under the gun.
    arm(p, QPointF(cx - 13.5, top + 33), QPointF(cx - 16, top + 50), gun.foreGrip(), o, 1.0);
    drawTommyGun(p, gun);
    hand(p, gun.foreGrip(), o, -8);
    arm(p, QPointF(cx + 13.5, top + 33), QPointF(cx + 16, top + 52), gun.rearGrip(), o, 0.75);
    hand(p, gun.rearGrip(), o, -8);
    face(p, cx, top + 11, o);
    fedora(p, cx, top, 27, o);
    if (shooting) {
        // `dir` is the gun's −x unit mapped into the picture, a vector about 0.62 long. The flash
        // centre therefore sits 3.5 gun units, about 2.2 picture units, beyond the muzzle.
        const QPointF dir = gun.place.map(QPointF(-1, 0)) - gun.place.map(QPointF(0, 0));
        muzzleFlash(p, gun.muzzle() + dir * 3.5, dir, 9, picture);
    }
}

// The man in the alley: an overcoat, a pistol held at the hip.
void alleyMan(QPainter& p, bool shooting, QRectF picture) {
    const Outfit& o = kAlleyOutfit;
    const double cx = 23;
    const double top = 3;
    // The trousers are passed a transparent stripe, so they are plain grey; the long overcoat hem
    // at top+95 covers their top.
    legs(p, cx, top + 86, top + 124, QColor(96, 90, 94), QColor(0, 0, 0, 0), o.spats);
    jacket(p, cx, top + 30, top + 92, o);
    // Left hand in the coat pocket.
    arm(p, QPointF(cx - 13.5, top + 33), QPointF(cx - 15.5, top + 52), QPointF(cx - 11, top + 62),
        o, 1.05);
    // A dark slit drawn across the end of the sleeve stands for the pocket opening. No hand is
    // drawn, so the hand reads as being inside.
    p.setBrush(scaled(o.suit, 0.5));
    p.drawRect(QRectF(cx - 14, top + 61, 6, 1.2));
    const double kick = shooting ? 1.2 : 0.0;
    Pistol pistol;
    // Shooting moves the grip 0.96 left and 1.2 up, and turns the pistol 7.2° less.
    const QPointF grip(cx + 14 - kick * 0.8, top + 49 - kick);
    pistol.place.translate(grip.x(), grip.y() - 3);
    // Rotating 180° points the muzzle to +x, toward the right. The y flip then turns the pistol
    // back upright; the extra 10° tilts it.
    pistol.place.rotate(180 + 10 - kick * 6);
    pistol.place.scale(1.0, -1.0);
    arm(p, QPointF(cx + 13.5, top + 33), QPointF(cx + 17.5, top + 48), grip, o, 0.8);
    drawPistol(p, pistol);
    hand(p, grip, o, 0);
    face(p, cx + 0.5, top + 11, o);
    fedora(p, cx + 0.5, top, 27, o);
    if (shooting) {
        const QPointF dir = pistol.place.map(QPointF(-1, 0)) - pistol.place.map(QPointF(0, 0));
        muzzleFlash(p, pistol.muzzle() + dir * 2.5, dir, 9, picture);
    }
}

// A man at a window, seen from the waist up: his body stands behind the sill.
void windowBody(QPainter& p, QRectF picture, const Outfit& o) {
    // The body is centred in the window picture.
    const double cx = picture.center().x();
    const double top = 4;
    // The hem is placed 4 units below the picture, so the jacket runs out of the bottom and is cut
    // off by the clip gangster() sets.
    jacket(p, cx, top + 30, picture.bottom() + 4, o);
    face(p, cx, top + 11, o);
    fedora(p, cx, top, 27, o);
}

// His arms and gun rest on the sill, in front of it.
void windowArms(QPainter& p, bool shooting, QRectF picture, const Outfit& o, bool tommyGun) {
    const double cx = picture.center().x();
    const double top = 4;
    // `sill` is the top of the sill strip, kSillRows above the picture's bottom. The arms and guns
    // are placed relative to it, so they rest on the sill however tall the window is.
    const double sill = picture.bottom() - scene::kSillRows;
    const double kick = shooting ? 1.0 : 0.0;
    QPointF muzzle;
    QPointF dir;
    if (tommyGun) {
        Gun gun;
        gun.place.translate(cx + 9 + kick, sill - 6 - kick * 0.5);
        gun.place.rotate(-6 + kick * 2);
        // Scaled smaller than the doorway man's gun (0.46 against 0.62), to fit the window.
        gun.place.scale(0.46, 0.85);
        arm(p, QPointF(cx - 13.5, top + 33), QPointF(cx - 16, sill - 4), gun.foreGrip(), o, 1.0);
        drawTommyGun(p, gun);
        hand(p, gun.foreGrip(), o, -6);
        arm(p, QPointF(cx + 13.5, top + 33), QPointF(cx + 16, sill - 4), gun.rearGrip(), o, 0.75);
        hand(p, gun.rearGrip(), o, -6);
        muzzle = gun.muzzle();
        dir = gun.place.map(QPointF(-1, 0)) - gun.place.map(QPointF(0, 0));
    } else {
        // One forearm lies on the sill; the other hand aims a pistol across.
        arm(p, QPointF(cx - 13.5, top + 33), QPointF(cx - 16, sill - 4), QPointF(cx - 3, sill - 3),
            o, 1.0);
        // Turned 90° so that the fist lies along the sill.
        hand(p, QPointF(cx - 3, sill - 3), o, 90);
        Pistol pistol;
        const QPointF grip(cx + 9 + kick, sill - 9 - kick * 0.5);
        // The pistol has no flip here, so its muzzle points to −x, toward the left.
        pistol.place.translate(grip.x(), grip.y() - 3);
        pistol.place.rotate(-6 + kick * 3);
        arm(p, QPointF(cx + 13.5, top + 33), QPointF(cx + 16, sill - 5), grip, o, 0.75);
        drawPistol(p, pistol);
        hand(p, grip, o, -6);
        muzzle = pistol.muzzle();
        dir = pistol.place.map(QPointF(-1, 0)) - pistol.place.map(QPointF(0, 0));
    }
    // The flash is a little smaller here (8) than the doorway and alley men's (9), and muzzleFlash
    // still clamps it to the picture.
    if (shooting) {
        muzzleFlash(p, muzzle + dir * 3, dir, 8, picture);
    }
}

}  // namespace

QImage gangster(Gangster who, bool shooting, int scale) {
    // Each opening's rectangle in the street scene gives the picture's size. paintOpening receives
    // it too, so the opening's surroundings can be drawn to match the street.
    QRect box;
    switch (who) {
        case Gangster::Front:
            box = scene::kFrontDoor;
            break;
        case Gangster::TopLeft:
            box = scene::kAlley;
            break;
        case Gangster::TopRight:
            box = scene::kUpperWindow;
            break;
        case Gangster::BottomLeft:
            box = scene::kLowerWindow;
            break;
    }
    QImage image = canvas(box.width(), box.height(), scale, scene::openingColour());
    QPainter p;
    begin(p, image, scale);
    scene::paintOpening(p, scale, box);
    // All figure coordinates are in the box's own units, from 0 to width and 0 to height.
    const QRectF picture(0, 0, box.width(), box.height());
    switch (who) {
        case Gangster::Front:
            frontMan(p, shooting, picture);
            break;
        case Gangster::TopLeft:
            alleyMan(p, shooting, picture);
            break;
        case Gangster::TopRight:
        case Gangster::BottomLeft: {
            // Both windows share this code: TopRight gets the upper outfit and a pistol, and
            // BottomLeft gets the lower outfit and the tommy gun.
            const Outfit& o = who == Gangster::TopRight ? kUpperOutfit : kLowerOutfit;
            // The body is clipped to the area above the sill rows, and restore drops the clip
            // before the sill is painted over it.
            p.save();
            p.setClipRect(QRectF(0, 0, box.width(), box.height() - scene::kSillRows));
            windowBody(p, picture, o);
            p.restore();
            scene::paintSill(p, scale, box);
            // The arms are drawn after the sill so that they lie in front of it, unclipped.
            windowArms(p, shooting, picture, o, who == Gangster::BottomLeft);
            break;
        }
    }
    p.end();
    return image;
}

}  // namespace vq::assets
