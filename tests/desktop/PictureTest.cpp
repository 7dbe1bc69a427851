#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "FakePlatform.h"
#include "Game.h"
#include "desktop/GameHost.h"
#include "desktop/QtBoxes.h"
#include "desktop/QtPictures.h"
#include "desktop/ScreenWindow.h"
#include "history/InfoPage.h"
#include "round/RoundLayout.h"
#include "title/TitleScreen.h"

namespace vq::desktop {
namespace {

constexpr BuiltInPicture kFallback = kFrontGangsterShooting;

class PictureFileTest : public ::testing::Test {
public:
    QTemporaryDir app;
    QtPictures pictures{app.path().toStdString()};

    std::string mediaPath(const char* literal) { return app.path().toStdString() + literal; }

    void writeBmp(const QString& relative, QSize size, QColor colour) {
        QDir(app.path()).mkpath(QFileInfo(relative).path());
        QImage image(size, QImage::Format_RGB888);
        image.fill(colour);
        ASSERT_TRUE(image.save(app.filePath(relative), "BMP"));
    }

    static QColor colourOf(const Picture& p) {
        const auto* data = dynamic_cast<const QtPicture*>(p.data.get());
        return data == nullptr ? QColor() : data->pixmap().toImage().pixelColor(0, 0);
    }
};

TEST_F(PictureFileTest, AFileIsReadAnewAtEveryAssignment) {
    writeBmp("Pictures/Front_Gangster_Shooting.bmp", {57, 132}, Qt::red);
    const std::string path = mediaPath("\\Pictures\\Front_Gangster_Shooting.bmp");
    Picture first = pictures.file(path, kFallback);
    EXPECT_EQ(colourOf(first), QColor(Qt::red));
    writeBmp("Pictures/Front_Gangster_Shooting.bmp", {80, 40}, Qt::blue);
    Picture second = pictures.file(path, kFallback);
    EXPECT_EQ(colourOf(second), QColor(Qt::blue));
    EXPECT_EQ(second.width, 80);
    EXPECT_EQ(second.height, 40);
}

TEST_F(PictureFileTest, FolderAndFileAreFoundWhateverTheirCase) {
    writeBmp("PICTURES/front_gangster_shooting.BMP", {12, 34}, Qt::green);
    const Picture p =
        pictures.file(mediaPath("\\Pictures\\Front_Gangster_Shooting.bmp"), kFallback);
    EXPECT_EQ(p.width, 12);
    EXPECT_EQ(colourOf(p), QColor(Qt::green));
}

// A picture that cannot be shown leaves the game running with the built-in picture of its
// role, and says so once.
TEST_F(PictureFileTest, BrokenOrMissingFilesFallBackToTheBuiltInPicture) {
    struct Case {
        const char* what;
        std::function<void(PictureFileTest&)> arrange;
        const char* reason;
    };
    const Case cases[] = {
        {"no Pictures folder", [](PictureFileTest&) {}, "file not found"},
        {"no such file",
         [](PictureFileTest& t) {
             t.writeBmp("Pictures/Front_Gangster.bmp", {5, 5}, Qt::red);
         },
         "file not found"},
        {"garbage bytes",
         [](PictureFileTest& t) {
             QDir(t.app.path()).mkpath("Pictures");
             QFile f(t.app.filePath("Pictures/Front_Gangster_Shooting.bmp"));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("BM this is not a picture at all \x01\x02\x03", 36);
         },
         "not a picture"},
        {"a folder in the file's place",
         [](PictureFileTest& t) {
             QDir(t.app.path()).mkpath("Pictures/Front_Gangster_Shooting.bmp");
         },
         "is a folder"},
        // Sparse: no disk space used. A picture file is read at every assignment, on the UI
        // thread, so this one must be refused without being read.
        {"a file far too large to be a picture",
         [](PictureFileTest& t) {
             t.writeBmp("Pictures/Front_Gangster_Shooting.bmp", {57, 132}, Qt::red);
             ASSERT_TRUE(QFile::resize(t.app.filePath("Pictures/Front_Gangster_Shooting.bmp"),
                                       qint64{256} * 1024 * 1024));
         },
         "too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir fresh;
        app.swap(fresh);
        QtPictures loader(app.path().toStdString());
        c.arrange(*this);
        const std::string path = mediaPath("\\Pictures\\Front_Gangster_Shooting.bmp");
        ::testing::internal::CaptureStderr();
        const Picture p = loader.file(path, kFallback);
        const Picture again = loader.file(path, kFallback);
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(p.source, kFallback.key);
        EXPECT_EQ(p.width, kFallback.width);
        EXPECT_EQ(p.height, kFallback.height);
        EXPECT_NE(p.data, nullptr);
        EXPECT_EQ(again.source, kFallback.key);
        // One line, naming the full path and why.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find(app.path().toStdString() + "/Pictures/Front_Gangster_Shooting.bmp"),
                  std::string::npos)
            << err;
        EXPECT_NE(err.find(c.reason), std::string::npos) << err;
    }
}

// A 2x1 bitmap of 32 bits a pixel with an alpha mask, in a V4 (108-byte) or V5 (124-byte)
// header, each pixel given as 0xAARRGGBB.
QByteArray bitmapWithAlpha(std::uint32_t headerSize, std::array<std::uint32_t, 2> pixels) {
    QByteArray b;
    auto put16 = [&b](std::uint16_t v) {
        b.append(static_cast<char>(v & 0xFFU)).append(static_cast<char>(v >> 8U));
    };
    auto put32 = [&put16](std::uint32_t v) {
        put16(static_cast<std::uint16_t>(v & 0xFFFFU));
        put16(static_cast<std::uint16_t>(v >> 16U));
    };
    const std::uint32_t offset = 14 + headerSize;
    b.append("BM");
    put32(offset + 8);
    put32(0);
    put32(offset);
    put32(headerSize);
    put32(2);  // width
    put32(1);  // height
    put16(1);  // planes
    put16(32);
    put32(3);  // bit fields
    put32(8);
    put32(2835);
    put32(2835);
    put32(0);
    put32(0);
    for (std::uint32_t mask : {0x00FF0000U, 0x0000FF00U, 0x000000FFU, 0xFF000000U}) {
        put32(mask);
    }
    put32(0x73524742);  // sRGB
    while (static_cast<std::uint32_t>(b.size()) < offset) {
        b.append('\0');  // end points, gamma and, for V5, intent and profile: all zero
    }
    for (std::uint32_t pixel : pixels) {
        put32(pixel);
    }
    return b;
}

// Every picture is drawn opaque, whatever alpha its file holds, with the colours it stores:
// an enemy whose picture has alpha 0 must still be seen.
TEST_F(PictureFileTest, PicturesWithAlphaAreDrawnOpaqueWithTheirColours) {
    struct Case {
        std::uint32_t headerSize;
        std::array<std::uint32_t, 2> pixels;
    };
    const Case cases[] = {
        {124, {0x00C81E28U, 0x00102030U}},  // V5, alpha 0
        {124, {0x80C81E28U, 0xFF102030U}},  // V5, half and full alpha
        {108, {0x00C81E28U, 0x40102030U}},  // V4
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.headerSize << " " << std::hex << c.pixels[0] << " " << c.pixels[1]);
        QDir(app.path()).mkpath("Pictures");
        QFile f(app.filePath("Pictures/Front_Gangster_Shooting.bmp"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bitmapWithAlpha(c.headerSize, c.pixels));
        f.close();
        const Picture p =
            pictures.file(mediaPath("\\Pictures\\Front_Gangster_Shooting.bmp"), kFallback);
        ASSERT_NE(p.source, kFallback.key) << "the test file did not decode";
        const QPixmap& shown = dynamic_cast<const QtPicture&>(*p.data).pixmap();
        EXPECT_FALSE(shown.hasAlphaChannel());
        const QImage image = shown.toImage();
        ASSERT_EQ(image.size(), QSize(2, 1));
        for (int x = 0; x < 2; ++x) {
            const QRgb stored = c.pixels[static_cast<std::size_t>(x)];
            EXPECT_EQ(image.pixel(x, 0), 0xFF000000U | stored) << "pixel " << x;
        }
    }
}

// Every picture built into the program is there, at the size the layout is built for, and is
// drawn as its file holds it (not as the quiet panel shown in place of one that cannot be read).
TEST(BuiltInPictureTest, EveryBuiltInPictureIsInTheProgramAtItsSize) {
    QtPictures pictures("/opt/vq");
    for (const BuiltInPicture& b :
         {kTitlePicture, kStreetPicture, kFrontGangster, kTopLeftGangster, kTopRightGangster,
          kBottomLeftGangster, kFrontGangsterShooting, kTopLeftGangsterShooting,
          kTopRightGangsterShooting, kBottomLeftGangsterShooting, kMugshots, kPortrait,
          kLaterLife}) {
        SCOPED_TRACE(b.key);
        // The desktop keeps the game's pictures among its resources, under their keys.
        QString path = QStringLiteral(":/pictures/") + QString::fromUtf8(b.key);
        ASSERT_TRUE(QFile::exists(path));
        const Picture p = pictures.builtIn(b);
        EXPECT_EQ(p.width, b.width);
        EXPECT_EQ(p.height, b.height);
        const auto* data = dynamic_cast<const QtPicture*>(p.data.get());
        ASSERT_NE(data, nullptr);
        const QImage drawn = data->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
        // On a screen scaled up, the rendition drawn for it.
        if (data->pixmap().devicePixelRatio() > 1.0) {
            path.insert(path.lastIndexOf('.'), QStringLiteral("@2x"));
        }
        const QImage file = QImage(path).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(file.isNull());
        EXPECT_TRUE(drawn == file)
            << "drawn " << drawn.width() << "x" << drawn.height() << ", unlike its file";
    }
}

// The large built-in pictures are kept decoded only while a screen shows them, and their bytes
// in the program are let go once decoded: a screen left lets its picture go, and shown again it
// is drawn as its file holds it.
TEST(BuiltInPictureTest, AScreenLeftLetsItsPictureGoAndDrawsItAgainWhenBack) {
    struct Case {
        const char* screen;
        ScreenId id;
        BuiltInPicture picture;
        std::function<void(Game&)> open;
        std::function<void(Game&)> leave;
    };
    const auto play = [](Game& g) { g.screen(ScreenId::Title).clickButton("cmdPlay"); };
    const auto back = [](Game& g) { g.screen(ScreenId::Round).chooseMenuItem("mnuBackItem"); };
    for (const Case& c : {Case{"title", ScreenId::Title, kTitlePicture, back, play},
                          Case{"round", ScreenId::Round, kStreetPicture, play, back}}) {
        SCOPED_TRACE(c.screen);
        fakes::FakePlatform fake;
        QtPictures pictures{VQ_ASSET_DIR};
        Platform platform{fake.boxes, fake.exit, fake.random, pictures, fake.sound, VQ_ASSET_DIR};
        Game game{platform};
        GameHost host{game};
        game.shell().start();
        if (c.id != ScreenId::Title) {
            c.open(game);
        }
        QString path = QStringLiteral(":/pictures/") + QString::fromUtf8(c.picture.key);
        const auto drawn = [&game, &c, &path]() -> QImage {
            const Form* form = game.screen(c.id).form();
            const auto* data = form == nullptr
                                   ? nullptr
                                   : dynamic_cast<const QtPicture*>(form->background().data.get());
            if (data == nullptr) {
                return {};
            }
            if (data->pixmap().devicePixelRatio() > 1.0 && !path.contains('@')) {
                path.insert(path.lastIndexOf('.'), QStringLiteral("@2x"));
            }
            return data->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
        };
        const QImage first = drawn();
        const QImage file = QImage(path).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(file.isNull());
        EXPECT_TRUE(first == file) << "first drawn unlike its file";
        std::weak_ptr<const PictureData> held = game.screen(c.id).form()->background().data;

        c.leave(game);
        QCoreApplication::processEvents();
        EXPECT_TRUE(held.expired()) << "kept decoded after the screen was left";

        c.open(game);
        QCoreApplication::processEvents();
        EXPECT_TRUE(drawn() == file) << "drawn unlike its file when shown again";
    }
}

// A round played with the program's own pictures, read from the build folder.
class RoundWithPicturesTest : public ::testing::Test {
protected:
    fakes::FakePlatform fake;
    QtPictures pictures{VQ_ASSET_DIR};
    Platform platform{fake.boxes, fake.exit, fake.random, pictures, fake.sound, VQ_ASSET_DIR};
    Game game{platform};
    GameHost host{game};

    // Starts a round in which every free position fills at its first tick, with the shortest
    // delay.
    void SetUp() override {
        game.shell().start();
        game.screen(ScreenId::Title).clickButton("cmdPlay");
        fake.random.last = 0.0F;
    }
};

// Where each box stands in the window, in pixels, written out here rather than worked out from
// the layout: F, TL (whose 466 2/3 pixels round to 467), TR, BL, BR.
constexpr std::array<QPoint, 5> kBoxAt = {
    {{176, 325}, {467, 326}, {576, 110}, {336, 287}, {736, 323}}};

// The file a box's picture was read from, decoded here on its own rather than taken from the
// box: a run-time picture from the Pictures folder, a built-in one from the file it is built
// into the program from, each in the rendition drawn for a screen scaled up where there is
// one (a run-time file's beside it, "Front_Gangster@2x.bmp"). A fault in how the game reads or
// converts a file, or a gangster drawn from his file at 1x on a screen scaled up, then shows
// as pixels unlike the file's.
QImage fileOnDisk(const std::string& source, qreal dpr) {
    QString path = QString::fromStdString(source);
    // A built-in picture is named by its key alone; a run-time one by its path.
    if (path.contains('\\') || path.contains('/')) {
        path.replace('\\', '/');
    } else {
        path = QStringLiteral(VQ_ASSET_DIR "/builtin/") + path;
    }
    if (dpr > 1.0) {
        QString hi = path;
        hi.insert(hi.lastIndexOf('.'), QStringLiteral("@2x"));
        QImage image(hi);
        if (!image.isNull()) {
            image.setDevicePixelRatio(2.0);
            return image;
        }
    }
    return QImage(path);
}

// How many pixels of the painted window, at a box's place, differ from the file on disk that
// the box's picture came from, drawn there at the window's scale; -1 if the file cannot be read.
int pixelsDifferingFromItsFile(const QImage& window, qreal dpr, QPoint at, const Picture& picture) {
    const QImage file = fileOnDisk(picture.source, dpr);
    if (file.isNull()) {
        return -1;
    }
    const QSize size(picture.width, picture.height);
    QImage expected(size * dpr, QImage::Format_RGB32);
    expected.setDevicePixelRatio(dpr);
    expected.fill(Qt::magenta);
    {
        QPainter p(&expected);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRect(QPoint(0, 0), size), file);
    }
    const QPoint origin = (QPointF(at) * dpr).toPoint();
    int differing = 0;
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            differing += window.pixel(origin + QPoint(x, y)) != expected.pixel(x, y) ? 1 : 0;
        }
    }
    return differing;
}

// An enemy that appears and fires shows the shooting picture from its file, at its box, with
// the colours the file holds.
TEST_F(RoundWithPicturesTest, AFiringEnemyShowsItsRunTimePictureAtItsPlace) {
    game.scheduler().advanceBy(266 + 750);  // TR appears at 266 ms and fires 750 ms later
    ScreenWindow* w = host.window(ScreenId::Round);
    ASSERT_NE(w, nullptr);
    const auto& box =
        dynamic_cast<const ImageBox&>(*game.screen(ScreenId::Round).form()->find("imgTREnemy"));
    ASSERT_EQ(box.picture().source,
              std::string(VQ_ASSET_DIR) + "\\Pictures\\Top_Right_Gangster_Shooting.bmp");
    w->sync();
    const QImage shown = w->clientArea()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(pixelsDifferingFromItsFile(shown, w->devicePixelRatio(), kBoxAt[2], box.picture()),
              0);
}

// Every gangster out at once, as a picture for people to look at (screenshots/ in the build
// folder), and each standing in its opening: the painted window shows, at each box's place,
// the file of the picture that box holds (a shooting picture, a run-time idle picture or the
// built-in one).
TEST_F(RoundWithPicturesTest, EveryGangsterStandsInItsOpening) {
    game.scheduler().advanceBy(2032);  // BR, the slowest, shows at its first tick
    ScreenWindow* w = host.window(ScreenId::Round);
    ASSERT_NE(w, nullptr);
    w->sync();
    const QImage shown = w->grab().toImage();
    QDir(VQ_ASSET_DIR).mkpath("screenshots");
    const QString name =
        qApp->devicePixelRatio() > 1.0 ? "all-gangsters@2x.png" : "all-gangsters.png";
    EXPECT_TRUE(shown.save(QString(VQ_ASSET_DIR) + "/screenshots/" + name));

    const QImage client = w->clientArea()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (std::size_t i = 0; i < kPositions.size(); ++i) {
        SCOPED_TRACE(kPositions[i].code);
        const auto& box = dynamic_cast<const ImageBox&>(
            *game.screen(ScreenId::Round).form()->find(kPositions[i].box));
        ASSERT_TRUE(box.visible());
        EXPECT_EQ(
            pixelsDifferingFromItsFile(client, w->devicePixelRatio(), kBoxAt[i], box.picture()), 0);
    }
}

// The program's pictures copied into a folder of its own, so that a test may change them.
QString copiedPictures(const QTemporaryDir& app) {
    QDir(app.path()).mkpath("Pictures");
    const QDir from(VQ_ASSET_DIR "/Pictures");
    for (const QString& name : from.entryList(QDir::Files)) {
        QFile::copy(from.filePath(name), app.filePath("Pictures/" + name));
    }
    return app.path();
}

class RoundWithChangedPicturesTest : public ::testing::Test {
protected:
    QTemporaryDir app;
    std::string folder = copiedPictures(app).toStdString();
    fakes::FakePlatform fake;
    QtPictures pictures{folder};
    Platform platform{fake.boxes, fake.exit, fake.random, pictures, fake.sound, folder};
    Game game{platform};
    GameHost host{game};

    void SetUp() override {
        game.shell().start();
        game.screen(ScreenId::Title).clickButton("cmdPlay");
        fake.random.last = 0.0F;
    }
};

// The gangster in the top right window fires at 266 + 750 ms and again 850 ms later, each time
// reading his shooting picture from its file, in the rendition the screen draws (its own size
// at 1x, the @2x file beside it on a screen scaled up). The file changed between the two shots
// shows at the second.
TEST_F(RoundWithChangedPicturesTest, AFileChangedBetweenTwoShotsShowsAtTheNext) {
    ScreenWindow* w = host.window(ScreenId::Round);
    ASSERT_NE(w, nullptr);
    const qreal dpr = w->devicePixelRatio();
    const auto& box =
        dynamic_cast<const ImageBox&>(*game.screen(ScreenId::Round).form()->find("imgTREnemy"));
    game.scheduler().advanceBy(266 + 750);
    ASSERT_EQ(box.picture().source, folder + "\\Pictures\\Top_Right_Gangster_Shooting.bmp");
    w->sync();
    QImage shown = w->clientArea()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(pixelsDifferingFromItsFile(shown, dpr, kBoxAt[2], box.picture()), 0);

    // The rendition drawn here, overwritten with another picture of its size.
    const QString drawn = app.filePath(dpr > 1.0 ? "Pictures/Top_Right_Gangster_Shooting@2x.bmp"
                                                 : "Pictures/Top_Right_Gangster_Shooting.bmp");
    const QImage before(drawn);
    ASSERT_FALSE(before.isNull());
    QImage changed(before.size(), QImage::Format_RGB888);
    changed.fill(QColor(40, 200, 90));
    ASSERT_TRUE(changed.save(drawn, "BMP"));

    game.scheduler().advanceBy(100 + 750);  // the flash ends, and he fires again
    ASSERT_EQ(box.picture().source, folder + "\\Pictures\\Top_Right_Gangster_Shooting.bmp");
    ASSERT_EQ(box.picture().width, 46);  // the game still sees the file's own size
    w->sync();
    shown = w->clientArea()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QPoint middle = (QPointF(kBoxAt[2] + QPoint(23, 44)) * dpr).toPoint();
    EXPECT_EQ(QColor(shown.pixel(middle)), QColor(40, 200, 90));
    EXPECT_EQ(pixelsDifferingFromItsFile(shown, dpr, kBoxAt[2], box.picture()), 0);
}

// A run-time file changed without its rendition (no longer half its size) is drawn as the file
// holds it, on every screen: the player's own picture, not a stale rendition.
TEST_F(PictureFileTest, ARenditionNotTwiceTheFilesSizeIsLeftAside) {
    writeBmp("Pictures/Front_Gangster.bmp", {57, 132}, Qt::red);
    writeBmp("Pictures/Front_Gangster@2x.bmp", {114, 264}, Qt::green);
    const std::string path = mediaPath("\\Pictures\\Front_Gangster.bmp");
    const bool scaled = qApp->devicePixelRatio() > 1.0;
    Picture p = pictures.file(path, kFallback);
    EXPECT_EQ(colourOf(p), scaled ? QColor(Qt::green) : QColor(Qt::red));
    EXPECT_EQ(p.width, 57);
    EXPECT_EQ(p.height, 132);
    writeBmp("Pictures/Front_Gangster.bmp", {60, 132}, Qt::blue);
    p = pictures.file(path, kFallback);
    EXPECT_EQ(colourOf(p), QColor(Qt::blue));
    EXPECT_EQ(p.width, 60);
}

}  // namespace
}  // namespace vq::desktop
