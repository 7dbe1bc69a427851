#pragma once

#include <QProxyStyle>

namespace vq::desktop {

// The desktop's own style, but for two things:
// - the one icon every screen's menu bar asks for as it is made: the arrows of its overflow
//   button, shown only where a menu bar is too narrow for its menus, which the game's never are.
//   Qt would read that icon from a file by asking every image-format plugin it has whether the
//   file is theirs, loading them all (and the SVG library with one of them) before the title
//   screen could show; here it is drawn instead;
// - the focus on a button: a ring two pixels wide around its edge, dark on a light button and
//   light on a dark one, that a player with weak eyes finds at a glance (the desktop's own is a
//   faint line one pixel wide, in a colour close to the button's border).
class GameStyle : public QProxyStyle {
    Q_OBJECT
public:
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
};

}  // namespace vq::desktop
