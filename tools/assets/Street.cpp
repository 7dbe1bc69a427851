// The game screen's background: a street front at dusk. A brick building on the left (a
// billiard hall over a cigar shop), a narrow alley, and a stone hotel with a café on the right.
#include "Street.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

#include "Artwork.h"
#include "Paint.h"

namespace vq::assets {

using namespace paint;

namespace scene {

namespace {

// Paints the street backdrop into an image at a given scale. street() lays down the sky, the two
// facades, the alley gap and the pavement in that order, each later layer overlapping the earlier
// ones. It then adds a dusk tint, the dark openings, the open windows, street furniture and the
// health-square frames on top. The constants below fix the 892×530 layout and are shared by every
// painter. alleyColour, windowColour, paintOpening and paintSill sit outside the anonymous
// namespace, so an opening or sill can be repainted row for row with the colours the backdrop
// used.
constexpr int kWidth = 892;
constexpr int kHeight = 530;
constexpr double kGround = 460;  // where the buildings meet the pavement
// The pavement runs from kGround down to here; the kerb and road fill the rows below it to
// kHeight.
constexpr double kKerb = 512;
constexpr double kLeftEnd = 452;     // right edge of the left building
constexpr double kRightStart = 542;  // left edge of the right building
constexpr double kLeftTop = 64;
constexpr double kRightTop = 44;
constexpr double kAlleyBack = 426;  // where the alley's floor meets the fence at its end
// The point the flagstone joints converge on; the alley's side-wall course lines use the same y
// but head for an x 51 to the right.
constexpr QPointF kVanish(446, 345);

// A palette shared by both buildings; kTrim and kStone also become the sash-window trims that
// leftBuilding and rightBuilding pass in.
const QColor kBrick(112, 56, 46);
const QColor kMortar(86, 64, 60);
const QColor kStone(142, 132, 116);
const QColor kTrim(162, 154, 140);  // limestone trim on the brick building
const QColor kGold(222, 182, 92);

// Two ramps: top to low over y 0–90, then low to horizon over the next 100 rows. So y = 45 is
// halfway to low, y = 140 is halfway to horizon, and y = 190 is fully horizon. sky() uses it, and
// alley() uses it for its strip of sky above 172.
QColor skyColour(double y) {
    const QColor top(236, 222, 194);
    const QColor low(232, 178, 138);
    const QColor horizon(178, 112, 112);
    return y < 90 ? mix(top, low, y / 90) : mix(low, horizon, (y - 90) / 100);
}

// Fills the whole area with mortar, then lays 13×4 bricks on a 14×5 grid, so the 1-unit gaps show
// the mortar. Odd rows start 7 units left of the area for a running bond, which is why drawing is
// clipped to the area.
void brickWall(QPainter& p, QRectF area, QColor brick, QColor mortar, std::uint32_t seed) {
    const double course = 5;
    const double length = 14;
    p.fillRect(area, mortar);
    Noise n(seed);
    int row = 0;
    p.save();
    p.setClipRect(area);
    // Antialiasing is off so brick edges land on whole pixels and the thin mortar joints stay
    // crisp; restore() puts both this hint and the clip back.
    p.setRenderHint(QPainter::Antialiasing, false);
    for (double y = area.top(); y < area.bottom(); y += course, ++row) {
        const double offset = (row % 2 == 1) ? -length / 2 : 0;
        for (double x = area.left() + offset; x < area.right(); x += length) {
            // Each brick takes its tone from n.range(0.88, 1.08). When n.unit() falls under 0.08
            // it is darkened further by 0.84, and when a second draw falls under 0.1 it is pulled
            // 35% towards a lighter orange-brown.
            double f = n.range(0.88, 1.08);
            if (n.unit() < 0.08) {
                f *= 0.84;  // an over-burnt brick
            }
            QColor c = scaled(brick, f);
            if (n.unit() < 0.1) {
                c = mix(c, QColor(150, 96, 70), 0.35);
            }
            p.fillRect(QRectF(x, y, length - 1, course - 1), c);
        }
    }
    p.restore();
}

// Works like brickWall but with 12-row courses of ashlar blocks whose lengths vary as 34 plus 4 ×
// n.pick(5). Odd courses are shifted 22 left. Each block is shaded light at the top to dark at the
// bottom over a darker base fill, and that fill shows as the joints.
void stoneWall(QPainter& p, QRectF area, QColor stone, std::uint32_t seed) {
    const double course = 12;
    p.fillRect(area, scaled(stone, 0.78));
    Noise n(seed);
    p.save();
    p.setClipRect(area);
    p.setRenderHint(QPainter::Antialiasing, false);
    int row = 0;
    for (double y = area.top(); y < area.bottom(); y += course, ++row) {
        double x = area.left() - (row % 2 == 1 ? 22 : 0);
        while (x < area.right()) {
            const double length = 34 + 4 * n.pick(5);
            const QColor c = scaled(stone, n.range(0.93, 1.04));
            QLinearGradient g(0, y, 0, y + course);
            g.setColorAt(0, scaled(c, 1.05));
            g.setColorAt(1, scaled(c, 0.95));
            p.fillRect(QRectF(x, y, length - 1, course - 1), g);
            x += length;
        }
    }
    // Weathering: fine specks.
    p.setRenderHint(QPainter::Antialiasing, true);
    // Scatters one speck per 40 square units of area. The right building's wall is 350 × 390,
    // which gives 3412 specks. Antialiasing is back on so the 0.8-unit specks blend instead of
    // snapping to pixels.
    for (int i = 0; i < static_cast<int>(area.width() * area.height() / 40); ++i) {
        const QPointF at(n.range(area.left(), area.right()), n.range(area.top(), area.bottom()));
        p.fillRect(QRectF(at, QSizeF(0.8, 0.8)), withAlpha(scaled(stone, 0.7), 90));
    }
    p.restore();
}

// A moulded cornice from `top` to `bottom` with brackets, and its shadow on the wall below.
void cornice(QPainter& p, double left, double right, double top, double bottom, QColor c) {
    // Every moulding band is a fraction of h: cap 0–0.16, dark fillet 0.16–0.22, cove 0.22–0.45,
    // frieze 0.45–0.85 and bed moulding 0.85–1. For the left building h = 24, so the cap is about
    // 3.8 high and the frieze 9.6.
    const double h = bottom - top;
    // The 10-unit shadow below bottom is painted first, so the bracket tips, which reach 1.05 h,
    // lie over it.
    QLinearGradient shadow(0, bottom, 0, bottom + 10);
    shadow.setColorAt(0, QColor(0, 0, 0, 110));
    shadow.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(QRectF(left, bottom, right - left, 10), shadow);
    // Cap, cove, frieze and bed moulding.
    p.fillRect(QRectF(left - 3, top, right - left + 6, h * 0.16), scaled(c, 1.12));
    p.fillRect(QRectF(left - 3, top + h * 0.16, right - left + 6, h * 0.06), scaled(c, 0.6));
    QLinearGradient cove(0, top + h * 0.22, 0, top + h * 0.45);
    cove.setColorAt(0, scaled(c, 0.7));
    cove.setColorAt(1, scaled(c, 1.0));
    p.fillRect(QRectF(left - 1, top + h * 0.22, right - left + 2, h * 0.23), cove);
    p.fillRect(QRectF(left, top + h * 0.45, right - left, h * 0.4), scaled(c, 0.9));
    // Dentils.
    for (double x = left + 2; x < right - 3; x += 6) {
        p.fillRect(QRectF(x, top + h * 0.45, 3, h * 0.14), scaled(c, 1.08));
        p.fillRect(QRectF(x + 3, top + h * 0.45, 3, h * 0.14), scaled(c, 0.7));
    }
    // Brackets.
    for (double x = left + 10; x < right - 8; x += 38) {
        QPainterPath b;
        b.moveTo(x, top + h * 0.45);
        b.lineTo(x + 8, top + h * 0.45);
        b.lineTo(x + 8, top + h * 0.7);
        b.quadTo(x + 8, top + h * 1.05, x + 4, top + h * 1.05);
        b.quadTo(x, top + h * 1.05, x, top + h * 0.7);
        b.closeSubpath();
        p.setBrush(scaled(c, 1.04));
        p.drawPath(b);
        p.fillRect(QRectF(x + 6, top + h * 0.45, 2, h * 0.5), scaled(c, 0.72));
    }
    p.fillRect(QRectF(left, top + h * 0.85, right - left, h * 0.15), scaled(c, 1.06));
}

// The glass treatment that sashWindow chooses per window.
enum class Pane { Lit, Dark, Sky, Shade };

// A double-hung sash window: painted frame, glass showing a lit room, a dark room, the evening
// sky, or a drawn blind.
void sashWindow(QPainter& p, QRectF r, Pane pane, QColor trim) {
    // Stone lintel and sill.
    p.fillRect(QRectF(r.left() - 5, r.top() - 7, r.width() + 10, 7), scaled(trim, 1.02));
    p.fillRect(QRectF(r.left() - 5, r.top() - 2, r.width() + 10, 2), scaled(trim, 0.8));
    p.fillRect(QRectF(r.center().x() - 3, r.top() - 8, 6, 8), scaled(trim, 1.12));  // keystone
    p.fillRect(QRectF(r.left() - 5, r.bottom(), r.width() + 10, 3), scaled(trim, 1.1));
    p.fillRect(QRectF(r.left() - 4, r.bottom() + 3, r.width() + 8, 2), scaled(trim, 0.7));
    p.fillRect(QRectF(r.left() - 4, r.bottom() + 5, r.width() + 8, 3), QColor(0, 0, 0, 50));
    // Frame.
    const QColor frame(206, 198, 178);
    p.fillRect(r, scaled(frame, 0.85));
    // The glass is the frame inset by 3, and the 3-unit border left around it reads as the painted
    // frame.
    const QRectF glass = r.adjusted(3, 3, -3, -3);
    QLinearGradient g(glass.topLeft(), glass.bottomRight());
    switch (pane) {
        case Pane::Lit:
            g.setColorAt(0, QColor(255, 214, 130));
            g.setColorAt(1, QColor(226, 150, 70));
            break;
        case Pane::Dark:
            g.setColorAt(0, QColor(52, 60, 84));
            g.setColorAt(1, QColor(28, 32, 50));
            break;
        case Pane::Sky:
            g.setColorAt(0, QColor(214, 188, 178));
            g.setColorAt(0.5, QColor(120, 110, 124));
            g.setColorAt(1, QColor(60, 60, 80));
            break;
        case Pane::Shade:
            g.setColorAt(0, QColor(236, 196, 132));
            g.setColorAt(1, QColor(204, 156, 96));
            break;
    }
    p.fillRect(glass, g);
    // Lit panes get a pale blind over the top 30% with a dark hem line. Translucent red curtains
    // then cover 18% of the width at each side.
    if (pane == Pane::Lit) {
        // Curtains at the sides and a blind half down.
        p.fillRect(QRectF(glass.left(), glass.top(), glass.width(), glass.height() * 0.3),
                   QColor(232, 200, 150));
        p.fillRect(QRectF(glass.left(), glass.top() + glass.height() * 0.3 - 1, glass.width(), 1),
                   QColor(150, 110, 70));
        p.fillRect(QRectF(glass.left(), glass.top(), glass.width() * 0.18, glass.height()),
                   QColor(150, 60, 50, 200));
        p.fillRect(QRectF(glass.right() - glass.width() * 0.18, glass.top(), glass.width() * 0.18,
                          glass.height()),
                   QColor(150, 60, 50, 200));
    }
    // Dark and Sky panes get a faint diagonal reflection across the upper left; Lit and Shade
    // panes, which glow from inside, get none.
    if (pane == Pane::Dark || pane == Pane::Sky) {
        // A streak of reflected sky.
        QPainterPath streak;
        streak.moveTo(glass.left(), glass.top() + glass.height() * 0.55);
        streak.lineTo(glass.left() + glass.width() * 0.55, glass.top());
        streak.lineTo(glass.left() + glass.width() * 0.75, glass.top());
        streak.lineTo(glass.left(), glass.top() + glass.height() * 0.85);
        streak.closeSubpath();
        p.setBrush(QColor(255, 230, 210, 40));
        p.drawPath(streak);
    }
    // Meeting rail and glazing bars.
    const double mid = glass.top() + glass.height() * 0.5;
    p.fillRect(QRectF(r.left(), mid - 1.5, r.width(), 3), frame);
    p.fillRect(QRectF(glass.center().x() - 0.75, glass.top(), 1.5, glass.height()), frame);
    p.fillRect(QRectF(r.left(), r.top(), r.width(), 1), scaled(frame, 0.6));
}

// x is the centre line, base the pavement level and top the globe's centre. The pole runs from top
// + 12 down to base − 36, where the cast foot begins. With street()'s call (420, 506, 244) the
// pole is 214 high.
void lamppost(QPainter& p, double x, double base, double top) {
    const QColor iron(34, 36, 34);
    const QColor ironLight(78, 82, 76);
    // Foot and base.
    QPainterPath foot;
    foot.moveTo(x - 10, base);
    foot.lineTo(x + 10, base);
    foot.lineTo(x + 8, base - 6);
    foot.lineTo(x + 5, base - 10);
    foot.quadTo(x + 4, base - 26, x + 3, base - 34);
    foot.lineTo(x - 3, base - 34);
    foot.quadTo(x - 4, base - 26, x - 5, base - 10);
    foot.lineTo(x - 8, base - 6);
    foot.closeSubpath();
    QLinearGradient g(x - 10, 0, x + 10, 0);
    g.setColorAt(0, iron);
    g.setColorAt(0.35, ironLight);
    g.setColorAt(1, iron);
    p.setBrush(g);
    p.drawPath(foot);
    p.fillRect(QRectF(x - 6, base - 36, 12, 3), ironLight);
    // Fluted pole.
    QLinearGradient pole(x - 3, 0, x + 3, 0);
    pole.setColorAt(0, iron);
    pole.setColorAt(0.4, ironLight);
    pole.setColorAt(1, iron);
    p.fillRect(QRectF(x - 2.5, top + 12, 5, base - 36 - top - 12), pole);
    p.fillRect(QRectF(x - 4, top + 30, 8, 3), ironLight);
    p.fillRect(QRectF(x - 3.5, top + 12, 7, 4), ironLight);
    // Globe and cap.
    QRadialGradient globe(QPointF(x - 2, top - 2), 11);
    globe.setColorAt(0, QColor(255, 255, 240));
    globe.setColorAt(0.6, QColor(255, 240, 190));
    globe.setColorAt(1, QColor(236, 196, 120));
    p.setBrush(globe);
    p.drawEllipse(QPointF(x, top), 9, 10);
    p.fillRect(QRectF(x - 5, top + 8, 10, 4), iron);
    QPainterPath cap;
    cap.moveTo(x - 8, top - 8);
    cap.lineTo(x + 8, top - 8);
    cap.lineTo(x + 2, top - 14);
    cap.lineTo(x, top - 18);
    cap.lineTo(x - 2, top - 14);
    cap.closeSubpath();
    p.setBrush(iron);
    p.drawPath(cap);
}

// Paints the flagstones from kGround to kKerb with light pools and perspective joints, then the
// kerb, road and wall-foot shadow. It runs after both buildings so it covers whatever they painted
// below kGround, such as the last quoin.
void pavement(QPainter& p) {
    QLinearGradient slab(0, kGround, 0, kKerb);
    slab.setColorAt(0, QColor(120, 112, 104));
    slab.setColorAt(1, QColor(150, 140, 128));
    p.fillRect(QRectF(0, kGround, kWidth, kKerb - kGround), slab);
    p.save();
    // Clipping to y ≥ kGround keeps the light pools off the facades. The parts of the pools below
    // the kerb are painted over by the kerb and road fills after restore().
    p.setClipRect(QRectF(0, kGround, kWidth, kHeight - kGround));
    // Pools of light from the lamp and the lit windows.
    glow(p, QPointF(420, 490), 130, QColor(255, 214, 140), 90);
    glow(p, QPointF(636, 470), 110, QColor(255, 190, 110), 70);
    glow(p, QPointF(85, 468), 90, QColor(255, 190, 110), 60);
    // Joints of the flagstones, in perspective.
    p.setPen(QPen(QColor(70, 64, 60, 160), 0.8));
    // Each joint runs from x on the kerb line towards kVanish and stops at kGround. Here t =
    // 52/167 ≈ 0.311, so a joint at x = 0 meets the wall at about 139. The range −600 to 1500
    // includes joints that start off-image but slant into view.
    for (double x = -600; x < 1500; x += 64) {
        const double t = (kKerb - kGround) / (kKerb - kVanish.y());
        p.drawLine(QPointF(x, kKerb), QPointF(x + (kVanish.x() - x) * t, kGround));
    }
    // Two cross joints at 474 and 491 split the pavement depth into courses.
    for (double y : {kGround + 14, kGround + 31}) {
        p.drawLine(QPointF(0, y), QPointF(kWidth, y));
    }
    p.setPen(Qt::NoPen);
    p.restore();
    // Kerb and road.
    p.fillRect(QRectF(0, kKerb, kWidth, 3), QColor(176, 168, 154));
    p.fillRect(QRectF(0, kKerb + 3, kWidth, 5), QColor(104, 98, 92));
    QLinearGradient road(0, kKerb + 8, 0, kHeight);
    road.setColorAt(0, QColor(40, 40, 44));
    road.setColorAt(1, QColor(56, 54, 58));
    p.fillRect(QRectF(0, kKerb + 8, kWidth, kHeight - kKerb - 8), road);
    // A thin shadow where the wall meets the pavement.
    QLinearGradient foot(0, kGround, 0, kGround + 5);
    foot.setColorAt(0, QColor(0, 0, 0, 90));
    foot.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(QRectF(0, kGround, kWidth, 5), foot);
}

// Draws the left facade back to front: wall, corner quoins, cornice, two storeys of sash windows,
// belt and base courses, then the shop-front details. The brick starts 20 below kLeftTop, so the
// 24-high cornice overlaps its top by 4.
void leftBuilding(QPainter& p) {
    brickWall(p, QRectF(0, kLeftTop + 20, kLeftEnd, kGround - kLeftTop - 20), kBrick, kMortar, 11);
    // Quoins at the corner by the alley.
    for (int i = 0; i * 16 + kLeftTop + 24 < kGround; ++i) {
        const double y = kLeftTop + 24 + i * 16;
        const double w = i % 2 == 0 ? 14 : 9;
        p.fillRect(QRectF(kLeftEnd - w, y, w, 15), scaled(kTrim, 0.95));
    }
    cornice(p, 0, kLeftEnd, kLeftTop, kLeftTop + 24, kTrim);
    // Two upper storeys of windows.
    const double columns[] = {58, 154, 262, 359};
    // The two rows of panes are offset so that no column shows the same treatment in both storeys.
    const Pane upper[] = {Pane::Lit, Pane::Sky, Pane::Dark, Pane::Shade};
    const Pane middle[] = {Pane::Dark, Pane::Lit, Pane::Shade, Pane::Sky};
    for (int i = 0; i < 4; ++i) {
        sashWindow(p, QRectF(columns[i] - 22, 104, 44, 52), upper[i], kTrim);
        sashWindow(p, QRectF(columns[i] - 22, 178, 44, 56), middle[i], kTrim);
    }
    // Belt course over the ground floor.
    p.fillRect(QRectF(0, 254, kLeftEnd, 7), kTrim);
    p.fillRect(QRectF(0, 261, kLeftEnd, 2), scaled(kTrim, 0.6));
    // Base course.
    p.fillRect(QRectF(0, kGround - 14, kLeftEnd, 14), scaled(kTrim, 0.78));
    p.fillRect(QRectF(0, kGround - 14, kLeftEnd, 2), scaled(kTrim, 0.95));

    // The signboard of the billiard hall.
    const QRectF board(14, 268, 292, 26);
    p.fillRect(board.adjusted(-2, -2, 2, 2), QColor(30, 24, 18));
    QLinearGradient b(0, board.top(), 0, board.bottom());
    b.setColorAt(0, QColor(34, 70, 50));
    b.setColorAt(1, QColor(20, 46, 32));
    p.fillRect(board, b);
    p.setPen(QPen(withAlpha(kGold, 200), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(board.adjusted(3, 3, -3, -3));
    p.setPen(Qt::NoPen);
    // The dark copy one unit down and right is painted first as a drop shadow under the gold
    // lettering. CIGARS uses the same trick, with the lighter face moved up and left.
    paintLettering(p, "BILLIARDS", QPointF(board.center().x() + 1, board.center().y() + 1), 14,
                   QColor(10, 20, 14), 0.18, 0.6);
    paintLettering(p, "BILLIARDS", board.center(), 14, kGold, 0.16, 0.6);

    // The cigar shop's window, lit.
    const QRectF shop(28, 304, 118, 124);
    p.fillRect(shop.adjusted(-6, -6, 6, 6), QColor(58, 34, 24));
    QLinearGradient inside(0, shop.top(), 0, shop.bottom());
    inside.setColorAt(0, QColor(255, 212, 134));
    inside.setColorAt(1, QColor(196, 120, 58));
    p.fillRect(shop, inside);
    // Shelves with boxes.
    Noise n(5);
    // Shelves sit every 22 from 22 below the shop's top while they stay more than 30 above its
    // bottom: y = 326, 348, 370 and 392. Boxes with sides from n.range(7, 13) stand on each shelf,
    // separated by gaps of 1–4.
    for (double y = shop.top() + 22; y < shop.bottom() - 30; y += 22) {
        p.fillRect(QRectF(shop.left(), y, shop.width(), 3), QColor(110, 64, 34));
        for (double x = shop.left() + 4; x < shop.right() - 10;) {
            const double w = n.range(7, 13);
            const double h = n.range(7, 13);
            const QColor c = mix(QColor(150, 80, 40), QColor(210, 170, 110), n.unit());
            p.fillRect(QRectF(x, y - h, w, h), c);
            x += w + n.range(1, 4);
        }
    }
    // The counter.
    p.fillRect(QRectF(shop.left(), shop.bottom() - 28, shop.width(), 28), QColor(120, 70, 38));
    p.fillRect(QRectF(shop.left(), shop.bottom() - 28, shop.width(), 3), QColor(160, 102, 58));
    paintLettering(p, "CIGARS", QPointF(shop.center().x(), shop.top() + 50), 12, QColor(90, 40, 10),
                   0.2, 0.5);
    paintLettering(p, "CIGARS", QPointF(shop.center().x() - 0.6, shop.top() + 49.4), 12,
                   QColor(255, 236, 170), 0.15, 0.5);
    // A 2-unit mullion down the middle of the shop window, drawn over the lettering.
    p.fillRect(QRectF(shop.center().x() - 1, shop.top(), 2, shop.height()), QColor(58, 34, 24));
    p.fillRect(QRectF(shop.left() - 6, shop.bottom() + 6, shop.width() + 12, 18),
               QColor(74, 44, 30));
    p.fillRect(QRectF(shop.left() - 6, shop.bottom() + 6, shop.width() + 12, 2),
               QColor(110, 70, 46));

    // The doorway's stone surround and the lit transom above it.
    const QRect door = kFrontDoor;
    const QRectF opening(door.left() - 4, door.top() - 8, door.width() + 8,
                         kGround - door.top() + 8);
    const double top = opening.top();
    p.fillRect(QRectF(opening.left() - 9, top - 20, opening.width() + 18, kGround - top + 20),
               scaled(kTrim, 0.92));
    p.fillRect(QRectF(opening.left() - 11, top - 21, opening.width() + 22, 5), scaled(kTrim, 1.1));
    p.fillRect(QRectF(opening.left() - 9, top - 16, 2, kGround - top + 16), scaled(kTrim, 1.08));
    p.fillRect(QRectF(opening.right() + 7, top - 16, 2, kGround - top + 16), scaled(kTrim, 0.7));
    const QRectF transom(opening.left(), top - 14, opening.width(), 12);
    QLinearGradient t(0, transom.top(), 0, transom.bottom());
    t.setColorAt(0, QColor(255, 220, 150));
    t.setColorAt(1, QColor(220, 150, 80));
    p.fillRect(transom, t);
    // Four glazing bars split the transom into fifths.
    for (int i = 1; i < 5; ++i) {
        p.fillRect(QRectF(transom.left() + transom.width() * i / 5 - 0.5, transom.top(), 1,
                          transom.height()),
                   QColor(90, 60, 40));
    }
    paintLettering(p, "21", QPointF(transom.center().x(), transom.center().y() + 0.5), 7,
                   QColor(60, 30, 10), 0.2);
    // The step.
    p.fillRect(QRectF(opening.left() - 6, kGround - 2, opening.width() + 12, 6),
               scaled(kTrim, 0.9));
    p.fillRect(QRectF(opening.left() - 6, kGround - 2, opening.width() + 12, 1.5),
               scaled(kTrim, 1.1));

    // A poster pasted between the door and the window.
    const QRectF poster(256, 330, 44, 62);
    p.fillRect(poster, QColor(214, 196, 160));
    // The red header band is inset 3 at the top and sides and ends 44 above the poster's bottom,
    // which makes it 15 high.
    p.fillRect(poster.adjusted(3, 3, -3, -44), QColor(150, 40, 34));
    paintLettering(p, "BOXING", QPointF(poster.center().x(), poster.top() + 10), 7,
                   QColor(240, 226, 190), 0.2, 0.3);
    paintLettering(p, "FRIDAY", QPointF(poster.center().x(), poster.top() + 28), 6,
                   QColor(40, 30, 26), 0.2, 0.3);
    paintLettering(p, "8 PM", QPointF(poster.center().x(), poster.top() + 40), 6,
                   QColor(40, 30, 26), 0.2, 0.3);
    p.fillRect(poster.adjusted(4, 48, -4, -8), QColor(120, 100, 80));
    p.fillRect(QRectF(poster.right() - 8, poster.bottom() - 10, 8, 10), QColor(170, 150, 120));
}

// Paints the stone wall, corner pilaster, balustraded parapet and cornice, then the upper windows
// with hoods and the blade sign. The café front with its awning, the hotel door with its fanlight,
// the base course and the wall lamp follow, in that order.
void rightBuilding(QPainter& p) {
    stoneWall(p,
              QRectF(kRightStart, kRightTop + 26, kWidth - kRightStart, kGround - kRightTop - 26),
              kStone, 23);
    // Rusticated pilaster at the alley corner.
    for (int i = 0; i * 12 + kRightTop + 26 < kGround; ++i) {
        p.fillRect(QRectF(kRightStart, kRightTop + 26 + i * 12, 16, 11), scaled(kStone, 1.06));
        p.fillRect(QRectF(kRightStart + 14, kRightTop + 26 + i * 12, 2, 11), scaled(kStone, 0.7));
    }
    // Parapet with balusters over the cornice.
    p.fillRect(QRectF(kRightStart, kRightTop, kWidth - kRightStart, 3), scaled(kStone, 1.1));
    for (double x = kRightStart + 4; x < kWidth; x += 9) {
        QPainterPath baluster;
        baluster.moveTo(x, kRightTop + 3);
        baluster.lineTo(x + 5, kRightTop + 3);
        baluster.quadTo(x + 4, kRightTop + 6, x + 6, kRightTop + 9);
        baluster.lineTo(x - 1, kRightTop + 9);
        baluster.quadTo(x + 1, kRightTop + 6, x, kRightTop + 3);
        p.setBrush(scaled(kStone, 0.98));
        p.drawPath(baluster);
    }
    p.fillRect(QRectF(kRightStart, kRightTop + 9, kWidth - kRightStart, 3), scaled(kStone, 1.05));
    // The cornice runs to kWidth + 4, so its overhang leaves the image on the right instead of
    // ending in view.
    cornice(p, kRightStart, kWidth + 4, kRightTop + 12, kRightTop + 34, scaled(kStone, 1.04));

    // Tall windows of the upper floor, with hoods; the first is the open one.
    const double columns[] = {693, 787};
    const Pane panes[] = {Pane::Lit, Pane::Dark};
    for (int i = 0; i < 2; ++i) {
        sashWindow(p, QRectF(columns[i] - 27, 102, 54, 88), panes[i], scaled(kStone, 1.1));
    }
    // There are three hoods but only two sash windows: the hood at 599 stands over a column that
    // gets no sash window in this function.
    for (double x : {599.0, 693.0, 787.0}) {
        QPainterPath hood;
        hood.moveTo(x - 34, 97);
        hood.lineTo(x, 84);
        hood.lineTo(x + 34, 97);
        hood.closeSubpath();
        p.setBrush(scaled(kStone, 1.12));
        p.drawPath(hood);
        p.fillRect(QRectF(x - 34, 97, 68, 3), scaled(kStone, 0.75));
    }

    // The hotel's blade sign with its bulbs.
    const QRectF blade(842, 104, 30, 136);
    p.fillRect(QRectF(836, 118, 6, 3), QColor(40, 40, 40));
    p.fillRect(QRectF(836, 226, 6, 3), QColor(40, 40, 40));
    p.fillRect(blade.adjusted(-2, -2, 2, 2), QColor(36, 30, 26));
    QLinearGradient bg(blade.left(), 0, blade.right(), 0);
    bg.setColorAt(0, QColor(120, 28, 26));
    bg.setColorAt(1, QColor(84, 18, 18));
    p.fillRect(blade, bg);
    const char* letters[] = {"H", "O", "T", "E", "L"};
    // The letters sit 25 apart from 18 below the sign's top (y 122 to 222), and each has a glow
    // painted under it.
    for (int i = 0; i < 5; ++i) {
        const QPointF c(blade.center().x(), blade.top() + 18 + i * 25);
        glow(p, c, 16, QColor(255, 200, 120), 60);
        paintLettering(p, letters[i], c, 15, QColor(255, 236, 190), 0.2);
    }
    // Bulbs sit every 9 down both edges from 3 below the top: y 107 to 233, giving 15 rows and 30
    // bulbs.
    for (double y = blade.top() + 3; y < blade.bottom(); y += 9) {
        for (double x : {blade.left() + 3, blade.right() - 3}) {
            p.setBrush(QColor(255, 240, 190));
            p.drawEllipse(QPointF(x, y), 1.3, 1.3);
        }
    }

    // The café: a fascia, an awning and a lit window.
    const QRectF fascia(556, 226, 164, 26);
    p.fillRect(fascia.adjusted(-2, -2, 2, 2), QColor(30, 24, 20));
    p.fillRect(fascia, QColor(40, 30, 56));
    p.setPen(QPen(withAlpha(kGold, 200), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(fascia.adjusted(3, 3, -3, -3));
    p.setPen(Qt::NoPen);
    paintLettering(p, "CAFE", QPointF(fascia.center().x(), fascia.center().y()), 14, kGold, 0.16,
                   0.9);
    const QRectF window(560, 300, 154, 128);
    // The dark surround reaches 32 below the window, down to 460 (kGround), and forms the stall
    // riser under the glass.
    p.fillRect(window.adjusted(-6, -6, 6, 32), QColor(52, 34, 28));
    QLinearGradient inside(0, window.top(), 0, window.bottom());
    inside.setColorAt(0, QColor(255, 224, 150));
    inside.setColorAt(1, QColor(212, 140, 70));
    p.fillRect(window, inside);
    // Inside: a counter, a coffee urn, a lamp.
    p.fillRect(QRectF(window.left(), window.bottom() - 34, window.width(), 34),
               QColor(130, 74, 40));
    p.fillRect(QRectF(window.left(), window.bottom() - 34, window.width(), 3),
               QColor(190, 140, 90));
    p.setBrush(QColor(150, 140, 120));
    p.drawRoundedRect(QRectF(window.left() + 96, window.bottom() - 62, 22, 28), 4, 4);
    p.setBrush(QColor(110, 100, 86));
    p.drawRect(QRectF(window.left() + 100, window.bottom() - 66, 14, 4));
    // Two hanging lamps at 30 and 64 in from the window's left edge: a cord, a green shade, then a
    // glow just below the shade.
    for (double x : {window.left() + 30, window.left() + 64}) {
        p.fillRect(QRectF(x - 0.5, window.top(), 1, 22), QColor(80, 50, 30));
        QPainterPath shade;
        shade.moveTo(x - 10, window.top() + 32);
        shade.lineTo(x - 4, window.top() + 22);
        shade.lineTo(x + 4, window.top() + 22);
        shade.lineTo(x + 10, window.top() + 32);
        shade.closeSubpath();
        p.setBrush(QColor(60, 110, 70));
        p.drawPath(shade);
        glow(p, QPointF(x, window.top() + 36), 18, QColor(255, 250, 220), 120);
    }
    paintLettering(p, "LUNCH", QPointF(window.center().x(), window.top() + 64), 11,
                   QColor(255, 244, 210), 0.16, 0.6);
    // The second glyph after 25 is drawn by hand as a small circle crossed by a vertical stroke.
    paintLettering(p, "25", QPointF(window.center().x() - 6, window.top() + 82), 9,
                   QColor(255, 244, 210), 0.16);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 244, 210), 1.3));
    p.drawEllipse(QPointF(window.center().x() + 7, window.top() + 80), 2.2, 2.2);
    p.drawLine(QPointF(window.center().x() + 7, window.top() + 76),
               QPointF(window.center().x() + 7, window.top() + 84));
    p.setPen(Qt::NoPen);
    p.fillRect(QRectF(window.center().x() - 1.5, window.top(), 3, window.height()),
               QColor(52, 34, 28));
    // Striped awning.
    QPainterPath awning;
    awning.moveTo(552, 262);
    awning.lineTo(722, 262);
    awning.lineTo(730, 290);
    awning.lineTo(544, 290);
    awning.closeSubpath();
    p.save();
    p.setClipPath(awning);
    // Stripe i fills the first half of its slot at both edges. Its slot starts at 552 + i·170/14
    // along the top and at 544 + i·186/14 along the bottom, so the stripes fan out with the
    // trapezoid. The clip trims their ends to the awning's outline.
    for (int i = 0; i < 14; ++i) {
        const double x0 = 552 + i * 170.0 / 14;
        QPainterPath stripe;
        stripe.moveTo(x0, 262);
        stripe.lineTo(x0 + 170.0 / 28, 262);
        stripe.lineTo(544 + (i + 0.5) * 186.0 / 14, 290);
        stripe.lineTo(544 + i * 186.0 / 14, 290);
        stripe.closeSubpath();
        p.setBrush(QColor(150, 40, 38));
        p.drawPath(stripe);
    }
    p.restore();
    // The fold gradient darkens the top of the whole awning, the red stripes and the spaces
    // between them alike.
    QLinearGradient fold(0, 262, 0, 290);
    fold.setColorAt(0, QColor(0, 0, 0, 40));
    fold.setColorAt(1, QColor(0, 0, 0, 0));
    p.setBrush(fold);
    p.drawPath(awning);
    p.setBrush(QColor(236, 222, 196));
    p.drawRect(QRectF(552, 260, 170, 3));
    // Fifteen scallops, each 186/15 = 12.4 wide, alternate red and cream, starting with red at the
    // left corner.
    for (int i = 0; i < 15; ++i) {
        const double x = 544 + i * 186.0 / 15;
        QPainterPath scallop;
        scallop.moveTo(x, 290);
        scallop.quadTo(x + 186.0 / 30, 298, x + 186.0 / 15, 290);
        scallop.closeSubpath();
        p.setBrush(i % 2 == 0 ? QColor(150, 40, 38) : QColor(236, 222, 196));
        p.drawPath(scallop);
    }
    QLinearGradient under(0, 291, 0, 304);
    under.setColorAt(0, QColor(0, 0, 0, 70));
    under.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(QRectF(552, 291, 170, 10), under);

    // The doorway's surround, pilasters and the lit fanlight.
    const QRect door = kRightDoor;
    // Built like the left door's opening but raised 9; street() fills the same area dark down to
    // kGround − 2.
    const QRectF opening(door.left() - 4, door.top() - 9, door.width() + 8,
                         kGround - door.top() + 9);
    for (double x : {opening.left() - 12, opening.right() + 2}) {
        QLinearGradient pil(x, 0, x + 10, 0);
        pil.setColorAt(0, scaled(kStone, 1.14));
        pil.setColorAt(1, scaled(kStone, 0.86));
        p.fillRect(QRectF(x, opening.top() - 26, 10, opening.height() + 26), pil);
    }
    p.fillRect(QRectF(opening.left() - 16, opening.top() - 34, opening.width() + 32, 8),
               scaled(kStone, 1.15));
    p.fillRect(QRectF(opening.left() - 16, opening.top() - 26, opening.width() + 32, 2),
               scaled(kStone, 0.7));
    const QRectF fan(opening.left(), opening.top() - 22, opening.width(), 20);
    p.fillRect(fan.adjusted(-2, -2, 2, 2), QColor(60, 44, 36));
    QPainterPath arch;
    arch.moveTo(fan.bottomLeft());
    arch.lineTo(fan.left(), fan.top() + 6);
    arch.quadTo(fan.center().x(), fan.top() - 4, fan.right(), fan.top() + 6);
    arch.lineTo(fan.bottomRight());
    arch.closeSubpath();
    QLinearGradient fl(0, fan.top(), 0, fan.bottom());
    fl.setColorAt(0, QColor(255, 226, 160));
    fl.setColorAt(1, QColor(220, 150, 80));
    p.setBrush(fl);
    p.drawPath(arch);
    p.setPen(QPen(QColor(70, 50, 40), 1));
    // Five spokes fan out from the bottom centre. They are 14 apart at the top, and each drops 2
    // per step away from the middle to follow the arch.
    for (int i = -2; i <= 2; ++i) {
        p.drawLine(QPointF(fan.center().x(), fan.bottom()),
                   QPointF(fan.center().x() + i * 14, fan.top() + 2 + std::abs(i) * 2));
    }
    p.setPen(Qt::NoPen);
    p.fillRect(QRectF(opening.left() - 8, kGround - 2, opening.width() + 16, 6),
               scaled(kStone, 0.95));
    p.fillRect(QRectF(opening.left() - 8, kGround - 2, opening.width() + 16, 1.5),
               scaled(kStone, 1.15));
    // Base course.
    p.fillRect(QRectF(kRightStart, kGround - 12, kWidth - kRightStart, 12), scaled(kStone, 0.8));
    p.fillRect(QRectF(kRightStart, kGround - 12, kWidth - kRightStart, 1.5), scaled(kStone, 1.05));
    // A wall lamp beside the hotel door.
    p.fillRect(QRectF(834, 318, 4, 14), QColor(40, 36, 32));
    // The lamp's glow is painted before its body, so the body stays at full brightness on top.
    glow(p, QPointF(836, 312), 40, QColor(255, 220, 150), 110);
    p.setBrush(QColor(255, 236, 180));
    p.drawRoundedRect(QRectF(831, 302, 10, 14), 3, 3);
    p.fillRect(QRectF(830, 300, 12, 3), QColor(40, 36, 32));
}

// Fills the gap between the buildings (x 452–542) from the top down to kGround and adds the far
// house. The two side walls then go over it as trapezoids that each narrow by 14 towards the back.
// Run after both buildings, it also covers the cornice overhangs that reach into the gap.
void alley(QPainter& p, int scale) {
    // The far end: the dark back wall of another house, a fence and the wet ground.
    fillRows(p, scale, QRectF(kLeftEnd, 0, kRightStart - kLeftEnd, kGround), 0,
             [](double y) { return y < 172 ? skyColour(y) : alleyColour(y); });
    // The house at the end of the alley: its roof line and chimney against the sky.
    p.fillRect(QRectF(470, 160, 52, 12), QColor(34, 30, 38));
    p.fillRect(QRectF(500, 146, 10, 16), QColor(60, 40, 38));
    p.fillRect(QRectF(498, 144, 14, 3), QColor(40, 30, 30));
    // A lit window high up in it, and a fire escape beneath.
    p.fillRect(QRectF(486, 236, 22, 30), QColor(50, 40, 36));
    QLinearGradient lit(0, 238, 0, 264);
    lit.setColorAt(0, QColor(246, 196, 110));
    lit.setColorAt(1, QColor(196, 130, 60));
    p.fillRect(QRectF(488, 238, 18, 26), lit);
    p.fillRect(QRectF(488, 250, 18, 1.5), QColor(60, 40, 30));
    p.fillRect(QRectF(496.3, 238, 1.5, 26), QColor(60, 40, 30));
    p.fillRect(QRectF(476, 268, 42, 2), QColor(22, 22, 26));
    p.setPen(QPen(QColor(22, 22, 26), 1));
    for (double x = 478; x < 518; x += 4) {
        p.drawLine(QPointF(x, 268), QPointF(x, 260));
    }
    p.drawLine(QPointF(476, 260), QPointF(518, 260));
    p.drawLine(QPointF(480, 270), QPointF(512, 310));
    p.drawLine(QPointF(484, 270), QPointF(516, 310));
    p.setPen(Qt::NoPen);
    glow(p, QPointF(497, 252), 26, QColor(255, 200, 120), 50);

    // The side walls, in perspective.
    const double backTopLeft = 153;
    const double backTopRight = 140;
    QPainterPath left;
    left.moveTo(kLeftEnd, kLeftTop);
    left.lineTo(466, backTopLeft);
    left.lineTo(466, kAlleyBack);
    left.lineTo(kLeftEnd, kGround);
    left.closeSubpath();
    QLinearGradient lg(kLeftEnd, 0, 466, 0);
    lg.setColorAt(0, QColor(70, 40, 36));
    lg.setColorAt(1, QColor(40, 26, 28));
    p.setBrush(lg);
    p.drawPath(left);
    QPainterPath right;
    right.moveTo(kRightStart, kRightTop);
    right.lineTo(528, backTopRight);
    right.lineTo(528, kAlleyBack);
    right.lineTo(kRightStart, kGround);
    right.closeSubpath();
    QLinearGradient rg(kRightStart, 0, 528, 0);
    rg.setColorAt(0, QColor(96, 88, 78));
    rg.setColorAt(1, QColor(52, 48, 50));
    p.setBrush(rg);
    p.drawPath(right);
    // Courses on the side walls, running towards the end of the alley.
    p.setPen(QPen(QColor(20, 14, 16, 110), 0.6));
    // Left-wall course lines run every 10, every second brick course. Both walls use t = 14/45 ≈
    // 0.311, so their course lines head for (497, 345), 51 right of kVanish. At y = 84 the left
    // line ends at 84 + 261·0.311 ≈ 165.
    for (double y = kLeftTop + 20; y < kGround; y += 10) {
        const double t = 14.0 / (kVanish.x() + 51 - kLeftEnd);
        p.drawLine(QPointF(kLeftEnd, y), QPointF(466, y + (kVanish.y() - y) * t));
    }
    // Right-wall course lines are 12 apart, the same spacing as stoneWall's courses, starting 30
    // below kRightTop.
    for (double y = kRightTop + 30; y < kGround; y += 12) {
        const double t = 14.0 / (kRightStart - kVanish.x() - 51);
        p.drawLine(QPointF(kRightStart, y), QPointF(528, y + (kVanish.y() - y) * t));
    }
    p.setPen(Qt::NoPen);
    // A drainpipe down the corner of the left building.
    p.fillRect(QRectF(kLeftEnd + 2, kLeftTop + 30, 3, kGround - kLeftTop - 30), QColor(36, 34, 34));
    p.fillRect(QRectF(kLeftEnd + 2.6, kLeftTop + 30, 0.8, kGround - kLeftTop - 30),
               QColor(90, 84, 80));
}

// x is the left edge and base the ground line. The can narrows by 2 on each side towards the
// bottom and carries a lid ellipse and a handle on top.
void dustbin(QPainter& p, double x, double base) {
    QLinearGradient body(x, 0, x + 22, 0);
    body.setColorAt(0, QColor(70, 72, 70));
    body.setColorAt(0.35, QColor(140, 142, 136));
    body.setColorAt(1, QColor(56, 58, 56));
    QPainterPath can;
    can.moveTo(x + 1, base - 30);
    can.lineTo(x + 21, base - 30);
    can.lineTo(x + 19, base);
    can.lineTo(x + 3, base);
    can.closeSubpath();
    p.setBrush(body);
    p.drawPath(can);
    p.setPen(QPen(QColor(50, 50, 48), 0.8));
    for (double y : {base - 22, base - 10}) {
        p.drawLine(QPointF(x + 1.5, y), QPointF(x + 20.5, y));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 92, 88));
    p.drawEllipse(QRectF(x - 1, base - 34, 24, 6));
    p.setBrush(QColor(60, 60, 58));
    p.drawRect(QRectF(x + 8, base - 37, 6, 3));
}

// x is the centre. Every part shares one horizontal gradient over x ± 7, so the side nozzles at x
// ± 10 take its end colours.
void hydrant(QPainter& p, double x, double base) {
    const QColor red(150, 36, 30);
    QLinearGradient g(x - 7, 0, x + 7, 0);
    g.setColorAt(0, scaled(red, 0.6));
    g.setColorAt(0.4, scaled(red, 1.3));
    g.setColorAt(1, scaled(red, 0.5));
    p.setBrush(g);
    p.drawRect(QRectF(x - 9, base - 3, 18, 3));
    p.drawRect(QRectF(x - 6, base - 22, 12, 19));
    p.drawRect(QRectF(x - 10, base - 17, 20, 5));
    p.drawEllipse(QRectF(x - 6, base - 28, 12, 10));
    p.drawRect(QRectF(x - 1.5, base - 31, 3, 4));
}

}  // namespace

// The flat near-black used for the door fills in street(), the rooms of the open windows, and
// paintOpening's default.
QColor openingColour() {
    return QColor(8, 10, 20);
}

// Maps a scene y to the colour of the alley's far end, row by row. The back wall fades over
// 170–346, the fence cap takes 346–349 and the planks run to 424. A dark line follows down to
// kAlleyBack, then wet ground down to kGround.
QColor alleyColour(double y) {
    if (y < 346) {
        return mix(QColor(10, 10, 14), QColor(14, 13, 18), (y - 170) / 176);
    }
    if (y < 349) {
        return QColor(78, 66, 56);  // cap of the fence
    }
    if (y < kAlleyBack - 2) {
        // Horizontal planks, each a little different, darker at the joints.
        static const double tones[] = {1.0, 0.9, 1.06, 0.94, 1.02, 0.88, 1.05, 0.96, 0.92, 1.0};
        // Each plank is 8 rows, starting at 349, and the last 16% of each (f > 0.84, about 1.3
        // rows) is a dark joint. At y = 365, at = 2, so plank 2 takes tone 1.06 with f = 0. At y =
        // 356, f = 0.875, which falls in a joint.
        const double at = (y - 349) / 8.0;
        const int plank = static_cast<int>(at);
        const double f = at - plank;
        if (f > 0.84) {
            return QColor(24, 20, 22);
        }
        const QColor base = scaled(QColor(34, 28, 25), tones[plank % 10]);
        return mix(scaled(base, 1.08), scaled(base, 0.9), f);
    }
    if (y < kAlleyBack) {
        return QColor(18, 16, 18);
    }
    // The ground, wet, catching a little light towards the street.
    const double t = (y - kAlleyBack) / (kGround - kAlleyBack);
    QColor ground = mix(QColor(30, 30, 38), QColor(64, 60, 64), t);
    const double sheen = std::exp(-std::pow((y - 446) / 4.0, 2));
    return mix(ground, QColor(96, 90, 92), 0.5 * sheen);
}

// yInBox counts rows from the window box's top, and everything above the sill is the room's dark.
// The last kSillRows rows of the box, plus one row beyond it, form the sill. It has two rows of
// light edge, then a face that darkens over six rows, with a dark shadow below height + 1.
QColor windowColour(double yInBox, int height) {
    const double sill = height - kSillRows;
    if (yInBox < sill) {
        return openingColour();
    }
    if (yInBox < sill + 2) {
        return mix(QColor(206, 198, 182), QColor(188, 180, 164), yInBox - sill);
    }
    if (yInBox < height + 1) {
        return mix(QColor(152, 144, 130), QColor(120, 112, 100), (yInBox - sill - 2) / 6);
    }
    return QColor(60, 52, 48);
}

// Paints an opening's background with the painter's origin at the box's top-left. The alley box
// passes box.top() as the row offset because alleyColour works in scene y. Any box as tall as
// kLowerWindow gets windowColour's room-and-sill rows, and any other box is filled flat with
// openingColour.
void paintOpening(QPainter& p, int scale, QRect box) {
    const QRectF area(0, 0, box.width(), box.height());
    if (box == kAlley) {
        fillRows(p, scale, area, box.top(), alleyColour);
    } else if (box.height() == kLowerWindow.height()) {
        const int h = box.height();
        fillRows(p, scale, area, 0, [h](double y) { return windowColour(y, h); });
    } else {
        p.fillRect(area, openingColour());
    }
}

// Repaints only the bottom kSillRows rows of the box with windowColour, in box-relative rows.
// These match the rows openWindow put into the backdrop.
void paintSill(QPainter& p, int scale, QRect box) {
    const int h = box.height();
    fillRows(p, scale, QRectF(0, h - kSillRows, box.width(), kSillRows), 0,
             [h](double y) { return windowColour(y, h); });
}

namespace {

// A window in which a gangster may lean out: the raised blind, the dark room and the sill.
void openWindow(QPainter& p, int scale, QRect box, QColor trim) {
    // The frame reaches 9 beyond the box on each side and 16 above it. The dark room inside it is
    // 5 wider on each side and 12 taller than the box.
    const QRectF frame(box.left() - 9, box.top() - 16, box.width() + 18, box.height() + 10);
    p.fillRect(frame.adjusted(-5, -8, 5, 0), scaled(trim, 1.02));
    p.fillRect(QRectF(frame.center().x() - 4, frame.top() - 9, 8, 10), scaled(trim, 1.14));
    p.fillRect(frame, QColor(196, 188, 168));
    p.fillRect(frame.adjusted(1, 1, -1, 0), scaled(QColor(196, 188, 168), 0.8));
    const QRectF room(box.left() - 5, box.top() - 12, box.width() + 10, box.height() + 12);
    p.fillRect(room, openingColour());
    // The blind, rolled up, and the lower sash pushed up behind it.
    p.fillRect(QRectF(room.left(), room.top(), room.width(), 8), QColor(214, 196, 150));
    p.fillRect(QRectF(room.left(), room.top() + 7, room.width(), 1.5), QColor(150, 130, 96));
    p.setBrush(QColor(150, 130, 96));
    p.drawEllipse(QPointF(room.center().x(), room.top() + 9.5), 1.5, 1.5);
    p.setRenderHint(QPainter::Antialiasing, true);
    // The sill, shared with the gangster's picture.
    const int h = box.height();
    // The sill strip starts kSillRows above the box's lower edge and is 24 wider than the box. The
    // offset −box.top() turns scene y back into yInBox. Because QRect's bottom() + 1 is top +
    // height, the strip's first row maps to height − kSillRows, the same row paintSill starts on.
    fillRows(p, scale, QRectF(box.left() - 12, box.bottom() + 1 - kSillRows, box.width() + 24, 10),
             -box.top(), [h](double y) { return windowColour(y, h); });
}

// Fills the top 200 rows with skyColour, then adds the clouds and the hazy far roofline in one
// flat colour.
void sky(QPainter& p, int scale) {
    fillRows(p, scale, QRectF(0, 0, kWidth, 200), 0, skyColour);
    // Long thin clouds catching the last light.
    Noise n(71);
    for (int i = 0; i < 9; ++i) {
        const double y = n.range(38, 150);
        const double x = n.range(-100, kWidth);
        const double w = n.range(120, 300);
        // Each cloud is a circle of diameter w with a fading radial fill. The
        // translate-scale-translate squashes it to 6% of its height about its own centre, so a
        // 200-wide cloud ends up 200 × 12.
        QRadialGradient c(QPointF(x + w / 2, y), w / 2);
        c.setColorAt(0, QColor(196, 150, 150, 70));
        c.setColorAt(1, QColor(196, 150, 150, 0));
        p.save();
        p.translate(x + w / 2, y);
        p.scale(1, 0.06);
        p.translate(-(x + w / 2), -y);
        p.setBrush(c);
        p.drawEllipse(QPointF(x + w / 2, y), w / 2, w / 2);
        p.restore();
    }
    // Roofs of the town beyond, hazy in the evening light: chimneys, a water tank, a spire.
    const QColor far(190, 140, 138);
    p.setBrush(far);
    p.drawRect(QRectF(-2, 50, 60, 20));
    p.drawRect(QRectF(58, 56, 46, 14));
    p.drawRect(QRectF(104, 44, 54, 26));
    p.drawRect(QRectF(158, 58, 70, 12));
    p.drawRect(QRectF(228, 52, 40, 18));
    p.drawRect(QRectF(310, 54, 80, 16));
    p.drawRect(QRectF(390, 48, 66, 22));
    for (double x : {20.0, 116.0, 140.0, 238.0, 332.0, 402.0}) {
        // Chimney tops vary with x mod 7: the chimney at x = 20 starts at 46 and the one at x =
        // 116 starts at 44.
        p.drawRect(QRectF(x, 50 - 10 + std::fmod(x, 7.0), 5, 12));
    }
    QPainterPath spire;
    spire.moveTo(414, 48);
    spire.lineTo(420, 20);
    spire.lineTo(426, 48);
    spire.closeSubpath();
    p.drawPath(spire);
    p.drawRect(QRectF(412, 40, 16, 10));
    // The water tank on its legs.
    p.drawRect(QRectF(270, 34, 22, 20));
    QPainterPath roof;
    roof.moveTo(268, 34);
    roof.lineTo(281, 26);
    roof.lineTo(294, 34);
    roof.closeSubpath();
    p.drawPath(roof);
    p.setPen(QPen(far, 1.2));
    p.drawLine(QPointF(272, 54), QPointF(270, 64));
    p.drawLine(QPointF(290, 54), QPointF(292, 64));
    p.drawLine(QPointF(272, 58), QPointF(290, 58));
    p.setPen(QPen(scaled(far, 0.9), 0.6));
    for (double y = 38; y < 54; y += 4) {
        p.drawLine(QPointF(270, y), QPointF(292, y));
    }
    p.setPen(Qt::NoPen);
}

}  // namespace

}  // namespace scene

// Paints the whole backdrop at the given scale and returns it. The alley comes after the buildings
// and paints over their edges in the gap. The pavement comes after both and covers what they drew
// below kGround. The dusk tint, dark openings, open windows, foreground objects and health-square
// frames are then laid on top.
QImage street(int scale) {
    using namespace scene;
    QImage image = canvas(kWidth, kHeight, scale, QColor(40, 36, 34));
    QPainter p;
    begin(p, image, scale);
    sky(p, scale);
    leftBuilding(p);
    rightBuilding(p);
    alley(p, scale);
    pavement(p);

    // Evening light: the facades darken towards the top, away from the lamps.
    QLinearGradient dusk(0, 40, 0, kGround);
    dusk.setColorAt(0, QColor(40, 24, 70, 70));
    dusk.setColorAt(0.6, QColor(40, 24, 70, 40));
    dusk.setColorAt(1, QColor(40, 24, 70, 20));
    p.fillRect(QRectF(0, kRightTop, kLeftEnd, kGround - kRightTop), dusk);
    p.fillRect(QRectF(kRightStart, kRightTop, kWidth - kRightStart, kGround - kRightTop), dusk);
    // Centred on the lamp's globe, since lamppost below is given top = 244 at x = 420.
    glow(p, QPointF(420, 244), 90, QColor(255, 214, 140), 70);

    // The openings the gangsters appear in.
    p.fillRect(QRectF(kFrontDoor.left() - 4, kFrontDoor.top() - 8, kFrontDoor.width() + 8,
                      kGround - kFrontDoor.top() + 6),
               openingColour());
    p.fillRect(QRectF(kRightDoor.left() - 4, kRightDoor.top() - 9, kRightDoor.width() + 8,
                      kGround - kRightDoor.top() + 7),
               openingColour());
    // Door leaves standing open against the jambs.
    for (QRect door : {kFrontDoor, kRightDoor}) {
        const double top = door.top() - 8;
        p.fillRect(QRectF(door.left() - 4, top, 3, kGround - 2 - top), QColor(62, 38, 28));
        p.fillRect(QRectF(door.right() + 2, top, 3, kGround - 2 - top), QColor(50, 30, 22));
    }
    // The open windows are painted after the dusk tint, so their rooms and sills stay untinted and
    // match what paintOpening and paintSill produce.
    openWindow(p, scale, kLowerWindow, kTrim);
    openWindow(p, scale, kUpperWindow, scaled(kStone, 1.1));

    // Things in front: the lamp post by the alley, a dustbin and a hydrant.
    lamppost(p, 420, 506, 244);
    dustbin(p, 546, 470);
    hydrant(p, 660, 500);

    // A dark frame where each of the round's ten red health squares sits, so that a square
    // stands out from the evening sky even to weak eyes, and a lost one leaves its frame empty.
    const QColor frame(28, 20, 24);
    // Each frame is four 1-unit strips just outside the square: a row at top − 1, a row starting
    // at the square's bottom edge, and columns at left − 1 and at the right edge. The square
    // itself is left unpainted.
    for (int pip = 0; pip < kHealthSquares; ++pip) {
        const QRectF square(kHealthLeft + kHealthStep * pip, kHealthTop, kHealthSize, kHealthSize);
        p.fillRect(QRectF(square.left() - 1, square.top() - 1, kHealthSize + 2, 1), frame);
        p.fillRect(QRectF(square.left() - 1, square.bottom(), kHealthSize + 2, 1), frame);
        p.fillRect(QRectF(square.left() - 1, square.top(), 1, kHealthSize), frame);
        p.fillRect(QRectF(square.right(), square.top(), 1, kHealthSize), frame);
    }
    p.end();
    return image;
}

}  // namespace vq::assets
