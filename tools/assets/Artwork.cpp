// The title screen's street corner at night, and the game's icon. The street, the gangsters and
// the photographs are drawn in Street.cpp, Gangsters.cpp and Photographs.cpp.
#include "Artwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QSvgGenerator>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

#include "Paint.h"

namespace vq::assets {

using namespace paint;

namespace {

// The white sign on which the game writes its title.
const QRectF kTitleSign(66, 18, 328, 108);

// Paints the sky over the whole 560 x 434 canvas, then 60 stars in the strip x 400 to 560, y 0 to
// 200, and the moon. Stars left of x 470 are painted over later by the corner building, so only
// those past its side face stay visible.
void nightSky(QPainter& p, int scale) {
    // The fraction y / 380 is 0 at the top and 1 at y 380, so the sky lightens from deep blue
    // toward the rooftops.
    fillRows(p, scale, QRectF(0, 0, 560, 434), 0,
             [](double y) { return mix(QColor(10, 14, 34), QColor(48, 50, 86), y / 380); });
    Noise n(3);
    for (int i = 0; i < 60; ++i) {
        const QPointF at(n.range(400, 560), n.range(0, 200));
        const double r = n.range(0.3, 0.9);
        // Each star gets an alpha between 90 and 220, truncated to an int, so some stars look
        // fainter than others.
        p.setBrush(QColor(255, 250, 230, static_cast<int>(n.range(90, 220))));
        p.drawEllipse(at, r, r);
    }
    // The moon.
    glow(p, QPointF(508, 54), 60, QColor(220, 220, 255), 70, 0.35);
    // The moon's disc has radius 16 and shares the glow's centre, so the glow reads as its halo.
    p.setBrush(QColor(244, 240, 220));
    p.drawEllipse(QPointF(508, 54), 16, 16);
    // Two darker patches, set off from the moon's centre, stand for craters.
    p.setBrush(QColor(214, 210, 190));
    p.drawEllipse(QPointF(503, 50), 4, 3);
    p.drawEllipse(QPointF(514, 60), 3, 2.5);
}

// Houses down the cross street, dark against the sky, with a few lit windows.
void crossStreet(QPainter& p) {
    // Houses start at x 440, behind the building's side face, and are added until x reaches 560.
    // With widths of 34 to 56 that makes three or four houses, and the last may run past the
    // canvas edge.
    Noise n(9);
    double x = 440;
    const double tops[] = {150, 196, 120, 176, 210};
    for (int i = 0; x < 560; ++i) {
        const double w = n.range(34, 56);
        const double top = tops[i % 5];
        // The house is one unit wider than the step to the next, so neighbours overlap and no
        // hairline gap shows at fractional edges. The roof heights cycle through the five entries
        // of tops.
        p.fillRect(QRectF(x, top, w + 1, 370 - top),
                   mix(QColor(26, 26, 44), QColor(40, 38, 58), n.unit()));
        // Windows sit on a grid every 18 units down and 12 across, kept 5 to 6 units inside the
        // house's edges. A draw below 0.3 lights a pane; otherwise it is painted as dark glass.
        for (double wy = top + 10; wy < 350; wy += 18) {
            for (double wx = x + 5; wx < x + w - 6; wx += 12) {
                if (n.unit() < 0.3) {
                    p.fillRect(QRectF(wx, wy, 5, 8), QColor(236, 190, 110));
                } else {
                    p.fillRect(QRectF(wx, wy, 5, 8), QColor(30, 32, 52));
                }
            }
        }
        x += w;
    }
}

// Paints the brick front (x 0 to 420), the receding side face (x 420 to 470) with its mortar
// lines, the stone quoins at the corner, and two side windows.
void cornerBuilding(QPainter& p) {
    // The front in brick, the corner cut off at an angle with the entrance, the side receding.
    p.fillRect(QRectF(0, 0, 420, 370), QColor(74, 42, 36));
    Noise n(21);
    p.save();
    // Antialiasing is off only for the thousands of abutting bricks, so their edges leave no soft
    // seams. restore() brings back the caller's hint.
    p.setRenderHint(QPainter::Antialiasing, false);
    for (int row = 0; row * 5 < 370; ++row) {
        // Odd rows start half a brick left, at -7, giving a running bond. Bricks are 13 x 4 on a
        // 14 x 5 pitch, so one-unit mortar gaps show the base colour.
        for (double x = (row % 2) * -7.0; x < 420; x += 14) {
            p.fillRect(QRectF(x, row * 5, 13, 4), scaled(QColor(84, 46, 38), n.range(0.85, 1.1)));
        }
    }
    p.restore();
    // The side face is a quadrilateral. Its top slopes from y 0 at the front edge down to y 30 at
    // x 470, while its foot stays level near 370.
    QPainterPath side;
    side.moveTo(420, 0);
    side.lineTo(470, 30);
    side.lineTo(470, 372);
    side.lineTo(420, 370);
    side.closeSubpath();
    QLinearGradient sg(420, 0, 470, 0);
    sg.setColorAt(0, QColor(56, 34, 32));
    sg.setColorAt(1, QColor(36, 24, 28));
    p.setBrush(sg);
    p.drawPath(side);
    p.setPen(QPen(QColor(20, 12, 14, 120), 0.6));
    for (double y = 10; y < 370; y += 10) {
        // Each mortar line drops at its far end by 30 * (1 - y / 370). At y 10 that is about 29.2;
        // at y 360 only about 0.8. The lines thus fan from the slanted top toward a nearly level
        // foot.
        p.drawLine(QPointF(420, y), QPointF(470, y + 30 * (1 - y / 370.0)));
    }
    p.setPen(Qt::NoPen);
    // Stone quoins at the corner.
    for (int i = 0; i * 16 < 350; ++i) {
        // Blocks alternate between 16 and 10 units wide. Both end at x 420 (404 + 16, 410 + 10),
        // flush with the front's right edge. The 15-unit blocks on a 16-unit pitch give 22 courses
        // down to y 351.
        p.fillRect(QRectF(i % 2 == 0 ? 404 : 410, i * 16, i % 2 == 0 ? 16 : 10, 15),
                   QColor(120, 112, 100));
    }
    // Windows of the side face, in perspective.
    for (double y : {40.0, 120.0}) {
        QPainterPath w;
        w.moveTo(432, y + 6);
        w.lineTo(458, y + 14);
        w.lineTo(458, y + 64);
        w.lineTo(432, y + 60);
        w.closeSubpath();
        // The upper window, at y 40, is dark; the lower one, at y 120, is lit.
        p.setBrush(y < 100 ? QColor(30, 34, 56) : QColor(220, 170, 96));
        p.drawPath(w);
    }
}

void titleSign(QPainter& p) {
    // The frame extends 8 units beyond kTitleSign on every side. The bulbs sit 4 units in from its
    // edge, inside the border the white sign leaves uncovered.
    const QRectF frame = kTitleSign.adjusted(-8, -8, 8, 8);
    // Two short dark hangers rise 8 units above the frame, at x 88 and x 364.
    p.fillRect(QRectF(frame.left() + 30, frame.top() - 8, 4, 8), QColor(30, 30, 30));
    p.fillRect(QRectF(frame.right() - 34, frame.top() - 8, 4, 8), QColor(30, 30, 30));
    QLinearGradient g(0, frame.top(), 0, frame.bottom());
    g.setColorAt(0, QColor(70, 66, 60));
    g.setColorAt(1, QColor(34, 32, 30));
    p.fillRect(frame, g);
    // A one-unit rim of the gradient is left showing around a near-black inner field.
    p.fillRect(frame.adjusted(1, 1, -1, -1), QColor(20, 20, 22));
    // Bulbs round the frame.
    for (double x = frame.left() + 4; x < frame.right() - 2; x += 10) {
        for (double y : {frame.top() + 4, frame.bottom() - 4}) {
            glow(p, QPointF(x, y), 6, QColor(255, 220, 140), 110, 0.35);
            p.setBrush(QColor(255, 244, 200));
            p.drawEllipse(QPointF(x, y), 1.6, 1.6);
        }
    }
    // The side columns start 14 below the top and stop 8 above the bottom. This keeps them from
    // repeating the corner bulbs already drawn by the top and bottom rows.
    for (double y = frame.top() + 14; y < frame.bottom() - 8; y += 10) {
        for (double x : {frame.left() + 4, frame.right() - 4}) {
            glow(p, QPointF(x, y), 6, QColor(255, 220, 140), 110, 0.35);
            p.setBrush(QColor(255, 244, 200));
            p.drawEllipse(QPointF(x, y), 1.6, 1.6);
        }
    }
    // The white sign is painted last so it covers the dark field, leaving only the bulb border
    // visible.
    p.fillRect(kTitleSign, Qt::white);
}

// The awning is a trapezoid that widens from x 30..404 at y 134 to x 22..412 at y 180, with
// stripes, a scalloped edge and a gilt trim.
void awning(QPainter& p) {
    // A dark green awning over the shop, under the sign.
    QPainterPath a;
    a.moveTo(30, 134);
    a.lineTo(404, 134);
    a.lineTo(412, 180);
    a.lineTo(22, 180);
    a.closeSubpath();
    QLinearGradient g(0, 134, 0, 180);
    g.setColorAt(0, QColor(20, 40, 30));
    g.setColorAt(1, QColor(30, 56, 40));
    p.setBrush(g);
    p.drawPath(a);
    p.setPen(QPen(QColor(14, 28, 20), 1));
    for (double x = 40; x < 404; x += 18) {
        // The lower end of each stripe is moved toward x 217 by 8 units scaled by distance / 190.
        // A stripe starting at x 40 ends near 47.5; one starting at x 400 ends near 392.3.
        p.drawLine(QPointF(x, 135), QPointF(x - 8 * (x - 217) / 190, 180));
    }
    p.setPen(Qt::NoPen);
    // Scallops are 13 units wide starting at x 22. Thirty of them exactly span the 390-unit edge,
    // so the last one ends at x 412. Each dips to y 190.
    for (double x = 22; x < 412; x += 13) {
        QPainterPath scallop;
        scallop.moveTo(x, 180);
        scallop.quadTo(x + 6.5, 190, x + 13, 180);
        scallop.closeSubpath();
        p.setBrush(QColor(26, 50, 36));
        p.drawPath(scallop);
    }
    p.fillRect(QRectF(22, 180, 390, 1.5), QColor(160, 140, 90));
}

void shopFront(QPainter& p) {
    // Lit windows of a drugstore with its soda fountain, and the corner door.
    const QColor wood(44, 30, 26);
    p.fillRect(QRectF(20, 190, 392, 180), wood);
    for (const QRectF& w : {QRectF(30, 198, 150, 130), QRectF(196, 198, 150, 130)}) {
        QLinearGradient g(0, w.top(), 0, w.bottom());
        g.setColorAt(0, QColor(236, 190, 116));
        g.setColorAt(1, QColor(160, 96, 50));
        p.fillRect(w, g);
        // Shelves of jars and bottles.
        Noise n(static_cast<std::uint32_t>(w.left()));
        // Shelves start 30 below the window top and are spaced 26 apart while more than 30 above
        // its bottom. That places them at y 228, 254 and 280 in each 130-unit window.
        for (double y = w.top() + 30; y < w.bottom() - 30; y += 26) {
            p.fillRect(QRectF(w.left(), y, w.width(), 2.5), QColor(100, 60, 34));
            // Bottles stand on the shelf line, drawn up from y. Each advances x by its width plus
            // a 2 to 5 unit gap, and the row stops 8 units short of the window's right edge.
            for (double x = w.left() + 4; x < w.right() - 8;) {
                const double bw = n.range(4, 9);
                const double bh = n.range(8, 16);
                p.setBrush(mix(QColor(90, 130, 120), QColor(200, 80, 60), n.unit()));
                p.drawRoundedRect(QRectF(x, y - bh, bw, bh), 1.5, 1.5);
                x += bw + n.range(2, 5);
            }
        }
        p.fillRect(QRectF(w.left(), w.bottom() - 26, w.width(), 26), QColor(110, 66, 40));
        // The mullion and transom bar are drawn after the bottles, so the frame lies over the
        // glass contents.
        p.fillRect(QRectF(w.center().x() - 1, w.top(), 2, w.height()), wood);
        p.fillRect(QRectF(w.left(), w.top() + 24, w.width(), 1.5), wood);
    }
    // The lettering is anchored at each window's centre x (30 + 75 and 196 + 75), inside the band
    // above the transom bar.
    paintLettering(p, "DRUGS", QPointF(105, 212), 10, QColor(255, 240, 200), 0.16, 0.5);
    paintLettering(p, "SODA", QPointF(271, 212), 10, QColor(255, 240, 200), 0.16, 0.5);
    // Corner door with a transom.
    p.fillRect(QRectF(360, 200, 38, 170), QColor(30, 24, 24));
    p.fillRect(QRectF(364, 204, 30, 14), QColor(236, 190, 116));
    p.fillRect(QRectF(364, 222, 30, 148), QColor(60, 40, 32));
    p.fillRect(QRectF(368, 228, 22, 60), QColor(200, 150, 90));
    p.setBrush(QColor(200, 180, 120));
    p.drawEllipse(QPointF(388, 300), 1.8, 1.8);
    // Base panels.
    p.fillRect(QRectF(20, 332, 340, 38), QColor(58, 40, 32));
    // Base panels are 34 wide on a 40 pitch from x 30, giving eight panels; the last ends at x
    // 344.
    for (double x = 30; x < 350; x += 40) {
        p.fillRect(QRectF(x, 338, 34, 26), QColor(70, 48, 38));
    }
}

// Draws a double-globe lamppost centred on x, with its foot resting on base and its globes at top.
// The shaft has height base - top - 62, so base must sit more than 62 below top.
void lamppostAt(QPainter& p, double x, double base, double top) {
    glow(p, QPointF(x, top), 110, QColor(255, 220, 150), 110, 0.35);
    const QColor iron(24, 26, 26);
    QLinearGradient g(x - 6, 0, x + 6, 0);
    g.setColorAt(0, iron);
    g.setColorAt(0.4, QColor(84, 88, 84));
    g.setColorAt(1, iron);
    p.setBrush(g);
    QPainterPath foot;
    foot.moveTo(x - 12, base);
    foot.lineTo(x + 12, base);
    foot.lineTo(x + 6, base - 14);
    foot.quadTo(x + 4, base - 40, x + 3, base - 50);
    foot.lineTo(x - 3, base - 50);
    foot.quadTo(x - 4, base - 40, x - 6, base - 14);
    foot.closeSubpath();
    p.drawPath(foot);
    // For titleCorner's call (base 400, top 176), the shaft runs from y 188 to 350, where the
    // tapered foot begins.
    p.drawRect(QRectF(x - 3, top + 12, 6, base - 50 - top - 12));
    p.drawRect(QRectF(x - 5, top + 40, 10, 4));
    // Two arms with globes.
    for (double side : {-1.0, 1.0}) {
        QPainterPath arm;
        arm.moveTo(x, top + 26);
        arm.quadTo(x + side * 16, top + 26, x + side * 20, top + 10);
        // The pen is set for each arm's stroke and cleared right after, so the globe and its cap
        // are filled without an outline.
        p.setPen(QPen(iron, 2.5));
        p.setBrush(Qt::NoBrush);
        p.drawPath(arm);
        p.setPen(Qt::NoPen);
        // The gradient's centre sits 2 units up and left of the globe, which puts its brightest
        // point off-centre as a highlight.
        QRadialGradient globe(QPointF(x + side * 20 - 2, top - 2), 10);
        globe.setColorAt(0, QColor(255, 255, 240));
        globe.setColorAt(1, QColor(240, 200, 130));
        p.setBrush(globe);
        p.drawEllipse(QPointF(x + side * 20, top), 7, 8);
        p.setBrush(iron);
        p.drawRect(QRectF(x + side * 20 - 4, top + 7, 8, 3));
    }
    p.setBrush(iron);
    QPainterPath finial;
    finial.moveTo(x - 4, top + 14);
    finial.lineTo(x + 4, top + 14);
    finial.lineTo(x, top);
    finial.closeSubpath();
    p.drawPath(finial);
}

}  // namespace

// Layers are painted back to front: sky, far houses, building, shop, awning over the shop's top,
// sign, pavement and road, then the lamp. Reordering them would hide one layer under another.
QImage titleCorner(int scale) {
    QImage image = canvas(560, 434, scale, QColor(20, 20, 30));
    QPainter p;
    begin(p, image, scale);
    nightSky(p, scale);
    crossStreet(p);
    cornerBuilding(p);
    shopFront(p);
    awning(p);
    titleSign(p);
    // Pavement, kerb and the road.
    QLinearGradient pave(0, 370, 0, 408);
    pave.setColorAt(0, QColor(70, 66, 66));
    pave.setColorAt(1, QColor(96, 90, 86));
    p.fillRect(QRectF(0, 370, 560, 38), pave);
    p.setPen(QPen(QColor(40, 38, 40), 0.8));
    // Paving joints run from x at the kerb to x + (280 - x) * 0.25 at y 370, converging toward x
    // 280. For example, -200 maps to -80 and 760 to 640. Starting outside the canvas lets the edge
    // joints still cross it.
    for (double x = -200; x < 760; x += 60) {
        p.drawLine(QPointF(x, 408), QPointF(x + (280 - x) * 0.25, 370));
    }
    p.drawLine(QPointF(0, 386), QPointF(560, 386));
    p.setPen(Qt::NoPen);
    // A 4-unit kerb is followed by the road down to the canvas bottom at 434.
    p.fillRect(QRectF(0, 408, 560, 4), QColor(120, 114, 104));
    p.fillRect(QRectF(0, 412, 560, 22), QColor(30, 30, 36));
    // A pool of light on the pavement sits beneath the lamp at x 486.
    glow(p, QPointF(486, 390), 90, QColor(255, 210, 140), 80, 0.35);
    lamppostAt(p, 486, 400, 176);
    p.end();
    return image;
}

namespace {

// The icon, drawn in a 256 x 256 square by vectors only, so that it serves at any size.
void paintIcon(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QPointF c(128, 128);
    // The gun sight: a lit disc in a dark ring.
    QRadialGradient disc(QPointF(128, 110), 130);
    disc.setColorAt(0, QColor(255, 210, 120));
    disc.setColorAt(0.6, QColor(226, 140, 60));
    disc.setColorAt(1, QColor(150, 60, 30));
    p.setBrush(QColor(26, 20, 22));
    // A dark disc of radius 124 forms the ring, and the lit disc of radius 108 inside it is the
    // sight's face.
    p.drawEllipse(c, 124, 124);
    p.setBrush(disc);
    p.drawEllipse(c, 108, 108);
    // A gangster's bust in silhouette: hat, head and shoulders.
    QPainterPath man;
    man.addEllipse(QPointF(128, 122), 30, 37);
    QPainterPath shoulders;
    shoulders.moveTo(60, 240);
    shoulders.cubicTo(62, 190, 84, 170, 112, 160);
    shoulders.lineTo(144, 160);
    shoulders.cubicTo(172, 170, 194, 190, 196, 240);
    shoulders.closeSubpath();
    man = man.united(shoulders);
    QPainterPath crown;
    crown.moveTo(84, 96);
    crown.cubicTo(84, 60, 98, 48, 114, 50);
    crown.quadTo(128, 60, 142, 50);
    crown.cubicTo(158, 48, 172, 60, 172, 96);
    crown.closeSubpath();
    man = man.united(crown);
    QPainterPath brim;
    brim.addEllipse(QPointF(128, 96), 70, 14);
    man = man.united(brim);
    // Cut to the sight's disc by geometry rather than by clipping, which not every SVG renderer
    // honours.
    QPainterPath inside;
    inside.addEllipse(c, 108, 108);
    man = man.intersected(inside);
    p.setBrush(QColor(22, 18, 22));
    p.drawPath(man);
    // Hat band and shirt collar, so the silhouette reads as a man in a fedora.
    p.setBrush(QColor(140, 40, 34));
    p.drawRect(QRectF(86, 80, 84, 9));
    QPainterPath collar;
    collar.moveTo(114, 160);
    collar.lineTo(128, 186);
    collar.lineTo(142, 160);
    collar.closeSubpath();
    p.setBrush(QColor(236, 230, 214));
    p.drawPath(collar);
    // Cross hairs.
    p.setBrush(QColor(26, 20, 22));
    for (int i = 0; i < 4; ++i) {
        p.save();
        p.translate(c);
        p.rotate(90.0 * i);
        // Each bar spans from radius 124 to 80 before rotation. The four cross hairs therefore
        // cross the ring but stop 80 units from the centre, leaving the bust clear.
        p.drawRect(QRectF(-4, -124, 8, 44));
        p.restore();
    }
    QPen ring(QColor(236, 196, 110), 6);
    p.setPen(ring);
    p.setBrush(Qt::NoBrush);
    // The gold ring at radius 115 with a 6-unit pen covers radii 112 to 118, inside the dark band
    // between the disc and the outer edge.
    p.drawEllipse(c, 115, 115);
}

}  // namespace

QImage icon(int size) {
    // The image starts transparent, so everything outside the circle stays clear at every size.
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    // The 256-unit design is scaled to the requested size. For example, 48 pixels gives a factor
    // of 0.1875.
    p.scale(size / 256.0, size / 256.0);
    paintIcon(p);
    return image;
}

// Returns false if the painter cannot begin on the SVG generator. Otherwise it returns the result
// of end(), which completes the output. The view box equals the size, so the 256-unit coordinates
// map one to one.
bool writeScalableIcon(const QString& path) {
    QSvgGenerator svg;
    svg.setFileName(path);
    svg.setSize(QSize(256, 256));
    svg.setViewBox(QRect(0, 0, 256, 256));
    svg.setTitle(QStringLiteral("Vescarro's Quorvane"));
    QPainter p;
    if (!p.begin(&svg)) {
        return false;
    }
    paintIcon(p);
    return p.end();
}

}  // namespace vq::assets
