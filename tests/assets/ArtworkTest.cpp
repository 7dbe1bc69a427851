#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QRect>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Contrast.h"

// The generated pictures, as the build wrote them into VQ_ASSET_DIR.
namespace {

QString asset(const QString& relative) {
    return QString(VQ_ASSET_DIR) + "/" + relative;
}

// A picture's rendition at `scale` times its size: "x.bmp" -> "x@3x.bmp".
QString rendition(const QString& name, int scale) {
    if (scale == 1) {
        return name;
    }
    const qsizetype dot = name.lastIndexOf('.');
    return name.left(dot) + QString("@%1x").arg(scale) + name.mid(dot);
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

unsigned byteAt(const QByteArray& data, qsizetype i) {
    return static_cast<unsigned char>(data.at(i));
}

std::uint32_t little(const QByteArray& data, qsizetype at, int bytes) {
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        value = (value << 8) | byteAt(data, at + i);
    }
    return value;
}

unsigned big16(const QByteArray& data, qsizetype at) {
    return (byteAt(data, at) << 8) | byteAt(data, at + 1);
}

// What a picture file's header says.
struct Header {
    bool valid = false;
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;   // BMP
    int compression = -1;   // BMP
    int components = 0;     // JPEG
    bool baseline = false;  // JPEG: a SOF0 frame
    bool progressive = false;
};

Header bmpHeader(const QByteArray& data) {
    Header h;
    if (data.size() < 54 || !data.startsWith("BM")) {
        return h;
    }
    h.valid = true;
    h.width = static_cast<std::int32_t>(little(data, 18, 4));
    h.height = std::abs(static_cast<std::int32_t>(little(data, 22, 4)));
    h.bitsPerPixel = static_cast<int>(little(data, 28, 2));
    h.compression = static_cast<int>(little(data, 30, 4));
    return h;
}

// Walks the JPEG's marker segments up to the start of the scan.
Header jpegHeader(const QByteArray& data) {
    Header h;
    if (data.size() < 4 || byteAt(data, 0) != 0xFF || byteAt(data, 1) != 0xD8) {
        return h;
    }
    qsizetype at = 2;
    while (at + 4 <= data.size() && byteAt(data, at) == 0xFF) {
        const unsigned marker = byteAt(data, at + 1);
        const unsigned length = big16(data, at + 2);
        if (marker == 0xC0 || marker == 0xC2) {
            h.valid = true;
            h.baseline = h.baseline || marker == 0xC0;
            h.progressive = h.progressive || marker == 0xC2;
            h.height = static_cast<int>(big16(data, at + 5));
            h.width = static_cast<int>(big16(data, at + 7));
            h.components = static_cast<int>(byteAt(data, at + 9));
        }
        if (marker == 0xDA) {
            break;
        }
        at += 2 + length;
    }
    return h;
}

// Every picture the game loads, with its size at scale 1 and its largest rendition: enough for
// the screen it is drawn largest on (the history pages' photographs at 7.8 device pixels to the
// pixel on a 2560 x 1440 screen at a device pixel ratio of 2, the title at 6.3, the street and
// its gangsters at 5.3) to draw it scaled by no more than 1.5.
struct Picture {
    const char* builtIn;  // in builtin/, beside its renditions
    const char* runtime;  // in Pictures/, or nullptr
    int width;
    int height;
    int components;  // colour channels: 3, or 1 for the greyscale portrait
    int largest;     // its largest rendition's scale
};

const Picture kPictures[] = {
    {"front_gangster.bmp", "Front_Gangster.bmp", 57, 132, 3, 4},
    {"front_gangster_shooting.bmp", "Front_Gangster_Shooting.bmp", 57, 132, 3, 4},
    {"top_left_gangster.bmp", "Top_Left_Gangster.bmp", 59, 131, 3, 4},
    {"top_left_gangster_shooting.bmp", "Top_Left_Gangster_Shooting.bmp", 59, 131, 3, 4},
    {"top_right_gangster.bmp", "Top_Right_Gangster.bmp", 46, 88, 3, 4},
    {"top_right_gangster_shooting.bmp", "Top_Right_Gangster_Shooting.bmp", 46, 88, 3, 4},
    {"bottom_left_gangster.bmp", "Bottom_Left_Gangster.bmp", 46, 88, 3, 4},
    {"bottom_left_gangster_shooting.bmp", "Bottom_Left_Gangster_Shooting.bmp", 46, 88, 3, 4},
    {"street.bmp", nullptr, 892, 530, 3, 4},
    {"title.bmp", nullptr, 560, 434, 3, 5},
    {"mugshots.jpg", nullptr, 272, 178, 3, 6},
    {"portrait.jpg", nullptr, 190, 240, 1, 6},
    {"later_life.jpg", nullptr, 160, 210, 3, 6},
};

class PictureFileTest : public testing::TestWithParam<Picture> {};

void expectHeader(const QString& path, const Picture& picture, int scale) {
    SCOPED_TRACE(path.toStdString());
    const QByteArray data = readAll(path);
    ASSERT_FALSE(data.isEmpty());
    if (path.endsWith(".bmp")) {
        const Header h = bmpHeader(data);
        ASSERT_TRUE(h.valid);
        EXPECT_EQ(h.bitsPerPixel, 24);
        EXPECT_EQ(h.compression, 0);
        EXPECT_EQ(h.width, picture.width * scale);
        EXPECT_EQ(h.height, picture.height * scale);
    } else {
        const Header h = jpegHeader(data);
        ASSERT_TRUE(h.valid);
        EXPECT_TRUE(h.baseline);
        EXPECT_FALSE(h.progressive);
        EXPECT_EQ(h.components, picture.components);
        EXPECT_EQ(h.width, picture.width * scale);
        EXPECT_EQ(h.height, picture.height * scale);
    }
}

TEST_P(PictureFileTest, HasItsFormatAndSizeInEveryRendition) {
    const Picture& picture = GetParam();
    for (int scale = 1; scale <= picture.largest; ++scale) {
        expectHeader(asset("builtin/" + rendition(picture.builtIn, scale)), picture, scale);
        if (picture.runtime != nullptr) {
            expectHeader(asset("Pictures/" + rendition(picture.runtime, scale)), picture, scale);
        }
    }
    EXPECT_FALSE(
        QFile::exists(asset("builtin/" + rendition(picture.builtIn, picture.largest + 1))));
}

INSTANTIATE_TEST_SUITE_P(Pictures, PictureFileTest, testing::ValuesIn(kPictures),
                         [](const testing::TestParamInfo<Picture>& param) {
                             std::string name = param.param.builtIn;
                             name = name.substr(0, name.find('.'));
                             name.erase(std::remove(name.begin(), name.end(), '_'), name.end());
                             return name;
                         });

// A gangster's run-time file and his built-in picture are the same picture, rendition for
// rendition: he looks the same before his first shot, drawn from the built-in picture, and
// after it, drawn from the file, on every screen.
TEST(ArtworkTest, RunTimeGangstersAreTheBuiltInPicturesInEveryRendition) {
    for (const Picture& picture : kPictures) {
        if (picture.runtime == nullptr) {
            continue;
        }
        for (int scale = 1; scale <= picture.largest; ++scale) {
            SCOPED_TRACE(rendition(picture.runtime, scale).toStdString());
            const QImage file(asset("Pictures/" + rendition(picture.runtime, scale)));
            const QImage builtIn(asset("builtin/" + rendition(picture.builtIn, scale)));
            ASSERT_FALSE(file.isNull());
            ASSERT_EQ(file.size(), builtIn.size());
            int differing = 0;
            for (int y = 0; y < file.height(); ++y) {
                for (int x = 0; x < file.width(); ++x) {
                    differing += file.pixel(x, y) != builtIn.pixel(x, y) ? 1 : 0;
                }
            }
            EXPECT_EQ(differing, 0) << "pixels of the run-time file unlike the built-in picture";
        }
    }
}

TEST(ArtworkTest, IconsAreRoundWithTransparentCorners) {
    for (int size : {48, 128, 256}) {
        SCOPED_TRACE(size);
        const QImage icon(asset(QString("builtin/icon-%1.png").arg(size)));
        ASSERT_EQ(icon.size(), QSize(size, size));
        ASSERT_TRUE(icon.hasAlphaChannel());
        EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(icon.pixel(size - 1, size - 1)), 0);
        EXPECT_EQ(qAlpha(icon.pixel(size / 2, size / 2)), 255);
    }
}

double distance(QRgb a, QRgb b) {
    const double dr = qRed(a) - qRed(b);
    const double dg = qGreen(a) - qGreen(b);
    const double db = qBlue(a) - qBlue(b);
    return std::sqrt(dr * dr + dg * dg + db * db);
}

double luminance(QRgb c) {
    return 0.299 * qRed(c) + 0.587 * qGreen(c) + 0.114 * qBlue(c);
}

// Mean luminance of `area` (in pixels at scale 1) of a picture drawn at `scale`.
double meanLuminance(const QImage& image, QRect area, int scale) {
    double sum = 0;
    const QRect r(area.topLeft() * scale, area.size() * scale);
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            sum += luminance(image.pixel(x, y));
        }
    }
    return sum / (r.width() * r.height());
}

// A gangster's place on the street: its picture and its box there.
struct Place {
    const char* name;
    const char* picture;
    QRect box;
};

const Place kPlaces[] = {
    {"F", "front_gangster", QRect(176, 325, 57, 132)},
    {"BL", "bottom_left_gangster", QRect(336, 287, 46, 88)},
    {"TL", "top_left_gangster", QRect(467, 326, 59, 131)},
    {"TR", "top_right_gangster", QRect(576, 110, 46, 88)},
    {"BR", "front_gangster", QRect(736, 323, 57, 132)},
};

// The edge of a gangster's picture is the opening he stands in, so he sits seamlessly on the
// street; inside it there is a man, and when he shoots, a bright muzzle flash.
TEST(ArtworkTest, GangstersSitSeamlesslyInTheirOpenings) {
    for (int scale : {1, 2, 3, 4}) {
        const QString at = scale == 1 ? QString() : QString("@%1x").arg(scale);
        const QImage street(asset("builtin/street" + at + ".bmp"));
        ASSERT_FALSE(street.isNull());
        for (const Place& place : kPlaces) {
            for (const char* variant : {"", "_shooting"}) {
                SCOPED_TRACE(std::string(place.name) + variant + at.toStdString());
                const QImage figure(
                    asset(QString("builtin/%1%2%3.bmp").arg(place.picture, variant, at)));
                ASSERT_EQ(figure.size(), place.box.size() * scale);
                const QPoint origin = place.box.topLeft() * scale;
                double worst = 0;
                int changed = 0;
                int flash = 0;
                for (int y = 0; y < figure.height(); ++y) {
                    for (int x = 0; x < figure.width(); ++x) {
                        const QRgb own = figure.pixel(x, y);
                        const double d = distance(own, street.pixel(origin + QPoint(x, y)));
                        const bool border =
                            x == 0 || y == 0 || x == figure.width() - 1 || y == figure.height() - 1;
                        if (border) {
                            worst = std::max(worst, d);
                        }
                        changed += d > 30 ? 1 : 0;
                        flash += qRed(own) > 245 && qGreen(own) > 210 && qBlue(own) < 150 ? 1 : 0;
                    }
                }
                EXPECT_LT(worst, 12.0);
                EXPECT_GT(changed, figure.width() * figure.height() / 4);
                if (std::string(variant).empty()) {
                    EXPECT_EQ(flash, 0);
                } else {
                    EXPECT_GT(flash, 6 * scale * scale);
                }
            }
        }
    }
}

using vq::fakes::contrast;
using vq::fakes::relativeLuminance;

double median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// A player with low vision must tell a gangster from the opening he stands in: his figure (the
// pixels of his picture unlike the empty street there) stands out at 3:1 or more from what is
// behind it (the street's pixels at the same places), median against median, in every rendition,
// built-in and the run-time files alike, idle and firing.
TEST(ArtworkTest, GangstersStandOutFromTheirOpeningsAtThreeToOne) {
    const std::pair<const char*, const char*> runTime[] = {
        {"front_gangster", "Front_Gangster"},
        {"bottom_left_gangster", "Bottom_Left_Gangster"},
        {"top_left_gangster", "Top_Left_Gangster"},
        {"top_right_gangster", "Top_Right_Gangster"},
    };
    for (int scale : {1, 2, 3, 4}) {
        const QImage street(asset(rendition("builtin/street.bmp", scale)));
        ASSERT_FALSE(street.isNull());
        for (const Place& place : kPlaces) {
            const auto file =
                std::find_if(std::begin(runTime), std::end(runTime),
                             [&](const auto& r) { return std::string(r.first) == place.picture; });
            ASSERT_NE(file, std::end(runTime));
            for (const char* variant : {"", "_shooting"}) {
                const QString builtIn = QString("builtin/%1%2.bmp").arg(place.picture, variant);
                const QString shipped =
                    QString("Pictures/%1%2.bmp").arg(file->second, *variant ? "_Shooting" : "");
                for (const QString& name : {builtIn, shipped}) {
                    SCOPED_TRACE(std::string(place.name) + " " +
                                 rendition(name, scale).toStdString());
                    const QImage figure(asset(rendition(name, scale)));
                    ASSERT_EQ(figure.size(), place.box.size() * scale);
                    const QPoint origin = place.box.topLeft() * scale;
                    std::vector<double> man;
                    std::vector<double> behind;
                    for (int y = 0; y < figure.height(); ++y) {
                        for (int x = 0; x < figure.width(); ++x) {
                            const QRgb own = figure.pixel(x, y);
                            const QRgb there = street.pixel(origin + QPoint(x, y));
                            if (distance(own, there) > 30) {
                                man.push_back(relativeLuminance(own));
                                behind.push_back(relativeLuminance(there));
                            }
                        }
                    }
                    const double ratio = contrast(median(man), median(behind));
                    EXPECT_GE(ratio, 3.0)
                        << "the man " << median(man) << ", behind him " << median(behind);
                }
            }
        }
    }
}

// The round's red health squares (pure red, drawn by the game at 352 + 24 i, 16, 17 x 17) stand
// out at 3:1 or more from the street right around them, in every rendition of the street.
TEST(ArtworkTest, HealthSquaresStandOutFromTheStreetAtThreeToOne) {
    const double red = relativeLuminance(qRgb(255, 0, 0));
    for (int scale : {1, 2, 3, 4}) {
        const QImage street(asset(rendition("builtin/street.bmp", scale)));
        ASSERT_EQ(street.size(), QSize(892, 530) * scale);
        for (int pip = 0; pip < 10; ++pip) {
            SCOPED_TRACE(QString("square %1 at %2x").arg(pip).arg(scale).toStdString());
            const QRect square(QPoint(352 + 24 * pip, 16) * scale, QSize(17, 17) * scale);
            const QRect around = square.adjusted(-1, -1, 1, 1);  // the pixels touching it
            std::vector<double> ring;
            for (int y = around.top(); y <= around.bottom(); ++y) {
                for (int x = around.left(); x <= around.right(); ++x) {
                    if (!square.contains(x, y)) {
                        ring.push_back(relativeLuminance(street.pixel(x, y)));
                    }
                }
            }
            EXPECT_GE(contrast(red, median(ring)), 3.0) << "the street around it " << median(ring);
        }
    }
}

// The game writes its title in black on the white sign, and the credits in light grey below.
TEST(ArtworkTest, TitleSignIsWhiteAndCreditsBackgroundIsDark) {
    for (int scale : {1, 2, 3, 4, 5}) {
        SCOPED_TRACE(scale);
        const QImage title(asset(rendition("builtin/title.bmp", scale)));
        ASSERT_EQ(title.size(), QSize(560, 434) * scale);
        const QRect sign(QPoint(70, 22) * scale, QPoint(391, 123) * scale - QPoint(1, 1));
        int notWhite = 0;
        for (int y = sign.top(); y <= sign.bottom(); ++y) {
            for (int x = sign.left(); x <= sign.right(); ++x) {
                const QRgb c = title.pixel(x, y);
                notWhite += std::min({qRed(c), qGreen(c), qBlue(c)}) < 250 ? 1 : 0;
            }
        }
        EXPECT_EQ(notWhite, 0);
        EXPECT_LT(meanLuminance(title, QRect(QPoint(88, 128), QPoint(361, 177)), scale), 90);
    }
}

// The round's status captions are black text and red squares on the street's top band.
TEST(ArtworkTest, StreetTopIsLightBehindTheStatusCaptions) {
    const QRect captions[] = {
        QRect(8, 0, 90, 22),      // Score
        QRect(800, 0, 90, 22),    // Time
        QRect(352, 0, 60, 15),    // Health
        QRect(352, 16, 240, 17),  // the ten health squares
    };
    for (int scale : {1, 2, 3, 4}) {
        const QImage street(asset(rendition("builtin/street.bmp", scale)));
        ASSERT_EQ(street.size(), QSize(892, 530) * scale);
        for (const QRect& area : captions) {
            SCOPED_TRACE(
                QString("%1,%2 at %3x").arg(area.x()).arg(area.y()).arg(scale).toStdString());
            EXPECT_GT(meanLuminance(street, area, scale), 150);
        }
    }
}

}  // namespace
