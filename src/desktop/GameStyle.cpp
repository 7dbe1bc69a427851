#include "desktop/GameStyle.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>
#include <QStyleOption>
#include <QWidget>

namespace vq::desktop {

namespace {

// Two small arrows pointing on, right or down, in the text colour.
QIcon overflowArrows(bool down, const QColor& colour) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour, 1.5));
    for (const int at : {4, 9}) {
        const QPolygon arrow = down ? QPolygon({QPoint(4, at), QPoint(8, at + 3), QPoint(12, at)})
                                    : QPolygon({QPoint(at, 4), QPoint(at + 3, 8), QPoint(at, 12)});
        p.drawPolyline(arrow);
    }
    return QIcon(pixmap);
}

// The focus ring's colour on a button of `face`: near black on a light face, near white on a
// dark one, so that it stands at well over 3:1 from both the face and the border it covers.
QColor ringColour(const QColor& face) {
    return face.lightnessF() >= 0.5 ? QColor(0, 32, 96) : QColor(255, 236, 140);
}

}  // namespace

QIcon GameStyle::standardIcon(StandardPixmap which, const QStyleOption* option,
                              const QWidget* widget) const {
    if (which == SP_ToolBarHorizontalExtensionButton ||
        which == SP_ToolBarVerticalExtensionButton) {
        const QPalette palette = widget != nullptr ? widget->palette() : standardPalette();
        return overflowArrows(which == SP_ToolBarVerticalExtensionButton,
                              palette.color(QPalette::ButtonText));
    }
    return QProxyStyle::standardIcon(which, option, widget);
}

void GameStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                            const QWidget* widget) const {
    QProxyStyle::drawControl(element, option, painter, widget);
    if (element != CE_PushButton || !(option->state & State_HasFocus)) {
        return;
    }
    // Over the button's own border and the pixel inside it, square, whole pixels only.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    const QColor ring = ringColour(option->palette.color(QPalette::Button));
    const QRect r = option->rect;
    constexpr int kWidth = 2;
    painter->fillRect(QRect(r.left(), r.top(), r.width(), kWidth), ring);
    painter->fillRect(QRect(r.left(), r.bottom() - kWidth + 1, r.width(), kWidth), ring);
    painter->fillRect(QRect(r.left(), r.top(), kWidth, r.height()), ring);
    painter->fillRect(QRect(r.right() - kWidth + 1, r.top(), kWidth, r.height()), ring);
    painter->restore();
}

}  // namespace vq::desktop
