#pragma once

namespace vq {

// Every place and size on a screen is in twips: 1/1440 inch, 15 to the pixel at 96 dpi.
constexpr int kTwipsPerPixel = 15;

struct TwipPoint {
    int x = 0;
    int y = 0;
};

struct TwipRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    // Where a press on it lands when no place is given: a reader's command, a key that shoots.
    TwipPoint middle() const { return TwipPoint{left + width / 2, top + height / 2}; }
    bool contains(TwipPoint p) const {
        return p.x >= left && p.x < left + width && p.y >= top && p.y < top + height;
    }
    bool intersects(const TwipRect& r) const {
        return left < r.left + r.width && r.left < left + width && top < r.top + r.height &&
               r.top < top + height;
    }
    bool operator==(const TwipRect&) const = default;
};

struct TwipSize {
    int width = 0;
    int height = 0;
    bool operator==(const TwipSize&) const = default;
};

}  // namespace vq
