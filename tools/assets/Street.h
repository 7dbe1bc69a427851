#pragma once

// The openings of the street picture in which the gangsters stand. The street and the gangster
// pictures both paint them with these functions, so that a gangster's picture sits seamlessly
// in its doorway, window or alley.

#include <QColor>
#include <QPainter>
#include <QRect>

namespace vq::assets::scene {

// The places of the gangsters on the street picture, in pixels.
inline constexpr QRect kFrontDoor{176, 325, 57, 132};   // doorway of the left building
inline constexpr QRect kLowerWindow{336, 287, 46, 88};  // lower window, left building
inline constexpr QRect kAlley{467, 326, 59, 131};       // the alley between the buildings
inline constexpr QRect kUpperWindow{576, 110, 46, 88};  // upper window, right building
inline constexpr QRect kRightDoor{736, 323, 57, 132};   // doorway of the right building

// Where the round draws its ten health squares over the street, in pixels: a 17-pixel square
// every 24 pixels from (352, 16).
inline constexpr int kHealthSquares = 10;
inline constexpr int kHealthLeft = 352;
inline constexpr int kHealthTop = 16;
inline constexpr int kHealthSize = 17;
inline constexpr int kHealthStep = 24;

// The dark room behind every open doorway and window.
QColor openingColour();

// The alley's colour at street row y: it depends on y alone.
QColor alleyColour(double y);

// Rows of a window box `height` tall, from its top: the dark room, then the stone sill that
// crosses the bottom of the box.
inline constexpr int kSillRows = 7;
QColor windowColour(double yInBox, int height);

// Paints the surroundings of a gangster standing in `box` into a picture of the box's size.
void paintOpening(QPainter& p, int scale, QRect box);

// Paints the window sill in front of a gangster in a window box (picture coordinates).
void paintSill(QPainter& p, int scale, QRect box);

}  // namespace vq::assets::scene
