/*
 * Tests how the desktop view gets its pictures and puts them on screen. PictureFileTest writes BMP
 * files into a temporary application folder and loads them through QtPictures::file, checking that
 * each load reads the file again, that case does not matter, and that a broken or missing file
 * gives the built-in picture with one line on stderr. BuiltInPictureTest checks each built-in
 * picture's file and size. RoundWithPicturesTest plays a round over a real GameHost with the
 * pictures from VQ_ASSET_DIR and compares the window's pixels with a picture file.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <string>

#include "FakePlatform.h"
#include "Game.h"
#include "round/GameLayout.h"
#include "shell/view/GameHost.h"
#include "shell/view/QtPlatform.h"
#include "shell/view/ScreenWindow.h"

namespace vq::view {
namespace {

// The built-in picture that every load in these tests falls back to; the broken-file cases expect
// its key and size back.
constexpr BuiltInPicture kFallback = kFrontGangsterShooting;

class PictureFileTest : public ::testing::Test {
public:
    QTemporaryDir app;
    QtPictures pictures;

    // The literal begins with a backslash, as the game's media paths do, and is appended directly
    // to the temporary folder.
    std::string mediaPath(const char* literal) { return app.path().toStdString() + literal; }

    void writeBmp(const QString& relative, QSize size, QColor colour) {
        QDir(app.path()).mkpath(QFileInfo(relative).path());
        QImage image(size, QImage::Format_RGB888);
        image.fill(colour);
        ASSERT_TRUE(image.save(app.filePath(relative), "BMP"));
    }

    static QColor colourOf(const Picture& p) {
        const auto* data = dynamic_cast<const QtPicture*>(p.data.get());
        // The whole image is filled with one colour, so pixel (0, 0) is enough. A picture without
        // Qt data gives an invalid colour, which matches none of the expected ones.
        return data == nullptr ? QColor() : data->pixmap().toImage().pixelColor(0, 0);
    }
};

TEST_F(PictureFileTest, AFileIsReadAnewAtEveryAssignment) {
    writeBmp("Pictures/Front_Gangster_Shooting.bmp", {57, 132}, Qt::red);
    const std::string path = mediaPath("\\Pictures\\Front_Gangster_Shooting.bmp");
    Picture first = pictures.file(path, kFallback);
    EXPECT_EQ(colourOf(first), QColor(Qt::red));
    writeBmp("Pictures/Front_Gangster_Shooting.bmp", {80, 40}, Qt::blue);
    // The same path is loaded again after the file has changed, so the new colour and size must
    // come back rather than anything kept from the first load.
    Picture second = pictures.file(path, kFallback);
    EXPECT_EQ(colourOf(second), QColor(Qt::blue));
    EXPECT_EQ(second.width, 80);
    EXPECT_EQ(second.height, 40);
}

TEST_F(PictureFileTest, FolderAndFileAreFoundWhateverTheirCase) {
    // Folder and file name differ in case from the literal, and so does the extension.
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
             // The bytes begin with "BM", the signature of a BMP file, and nothing after it is a
             // bitmap, so the reason expected is "not a picture" rather than "file not found".
             f.write("BM this is not a picture at all \x01\x02\x03", 36);
         },
         "not a picture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir fresh;
        // Each case starts from an empty folder. After the swap, `fresh` holds the previous
        // folder, and it is deleted when the iteration ends.
        app.swap(fresh);
        // A new loader for each case, so the single line of complaint is counted from zero each
        // time.
        QtPictures loader;
        c.arrange(*this);
        const std::string path = mediaPath("\\Pictures\\Front_Gangster_Shooting.bmp");
        ::testing::internal::CaptureStderr();
        const Picture p = loader.file(path, kFallback);
        // A second load of the same path. The count of one newline below means that the second
        // load says nothing more.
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

TEST(BuiltInPictureTest, EveryBuiltInPictureIsInTheProgramAtItsSize) {
    QtPictures pictures;
    for (const BuiltInPicture& b :
         {kStreetPicture, kFrontGangster, kTopLeftGangster, kTopRightGangster, kBottomLeftGangster,
          kFrontGangsterShooting, kTopLeftGangsterShooting, kTopRightGangsterShooting,
          kBottomLeftGangsterShooting}) {
        SCOPED_TRACE(b.key);
        // The file has to exist before builtIn is asked for it, so a missing one stops this case
        // here.
        ASSERT_TRUE(QFile::exists(QString::fromUtf8(b.key)));
        const Picture p = pictures.builtIn(b);
        EXPECT_EQ(p.width, b.width);
        EXPECT_EQ(p.height, b.height);
    }
}

// A round played with the program's own pictures, read from the build folder.
class RoundWithPicturesTest : public ::testing::Test {
protected:
    fakes::FakePlatform fake;
    QtPictures pictures;
    // Only the pictures are real. VQ_ASSET_DIR serves as the application folder, so the game's
    // media paths reach the program's own files.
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

// An enemy that appears and fires shows the shooting picture from its file, at its box.
TEST_F(RoundWithPicturesTest, AFiringEnemyShowsItsRunTimePictureAtItsPlace) {
    if (qApp->devicePixelRatio() != 1.0) {
        // At another pixel ratio the grab is scaled, and its pixels would not line up one for one
        // with the file's.
        GTEST_SKIP() << "compares screen pixels one to one";
    }
    // 266 + 750 = 1016 ms, the moment the top-right enemy fires.
    game.scheduler().advanceBy(266 + 750);  // TR appears at 266 ms and fires 750 ms later
    ScreenWindow* w = host.window(ScreenId::GameMain);
    ASSERT_NE(w, nullptr);
    w->sync();
    const QImage shown = w->clientArea()->grab().toImage();
    const QImage file(QString(VQ_ASSET_DIR) + "/Pictures/Top_Right_Gangster_Shooting.bmp");
    ASSERT_FALSE(file.isNull());
    // The client-area point of the top-right box. Every pixel of the file is compared at that
    // offset, and a single difference fails the test.
    const QPoint box(576, 110);
    int differing = 0;
    for (int y = 0; y < file.height(); ++y) {
        for (int x = 0; x < file.width(); ++x) {
            differing += shown.pixelColor(box + QPoint(x, y)) != file.pixelColor(x, y) ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0);
}

// Every gangster out at once, as a picture for people to look at (screenshots/ in the build
// folder), and each standing in its opening.
TEST_F(RoundWithPicturesTest, EveryGangsterStandsInItsOpening) {
    game.scheduler().advanceBy(2032);  // BR, the slowest, shows at its first tick
    ScreenWindow* w = host.window(ScreenId::GameMain);
    ASSERT_NE(w, nullptr);
    for (const EnemyPosition& p : kPositions) {
        // After 2032 ms every position's box should be visible, so the screenshot shows them all.
        EXPECT_TRUE(game.screen(ScreenId::GameMain).form()->find(p.box)->visible()) << p.code;
    }
    w->sync();
    // The whole window is grabbed, unlike the client area in the test above.
    const QImage shown = w->grab().toImage();
    QDir(VQ_ASSET_DIR).mkpath("screenshots");
    const QString name =
        qApp->devicePixelRatio() > 1.0 ? "all-gangsters@2x.png" : "all-gangsters.png";
    // The file name marks a grab taken at a pixel ratio above 1, so the two kinds of screenshot
    // are kept apart.
    EXPECT_TRUE(shown.save(QString(VQ_ASSET_DIR) + "/screenshots/" + name));
}

}  // namespace
}  // namespace vq::view
