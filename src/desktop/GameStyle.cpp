#include "desktop/GameStyle.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>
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

}  // namespace vq::desktop
