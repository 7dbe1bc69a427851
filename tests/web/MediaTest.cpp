#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "WebFixture.h"
#include "round/GameLayout.h"
#include "title/TitleScreen.h"
#include "web/host/MediaManifest.h"
#include "web/host/WebPictures.h"

namespace vq::web {
namespace {

TEST(MediaManifestTest, MediaPathsFindTheListedFilesAsOnDisk) {
    const MediaManifest manifest({"Sounds/BackGroundMusic.wav", "Sounds/Star Wars.wav",
                                  "pictures/FRONT_GANGSTER.BMP", "Sounds/gunshot2.wav"});
    struct Case {
        std::string mediaPath;
        std::optional<std::string> found;
    };
    const Case cases[] = {
        {"C:\\Game\\Sounds\\BackGroundMusic.wav", "Sounds/BackGroundMusic.wav"},
        {"C:\\Game\\sounds\\GUNSHOT2.wav", "Sounds/gunshot2.wav"},
        {"C:\\Game\\Sounds\\Star Wars.wav", "Sounds/Star Wars.wav"},
        {"C:\\Game\\Pictures\\Front_Gangster.bmp", "pictures/FRONT_GANGSTER.BMP"},
        {"C:\\Game\\\\Pictures\\\\Front_Gangster.bmp", "pictures/FRONT_GANGSTER.BMP"},
        {"C:\\Game/\\Pictures/Front_Gangster.bmp", "pictures/FRONT_GANGSTER.BMP"},
        {"C:\\Game\\Pictures\\Top_Left_Gangster.bmp", std::nullopt},
        {"C:\\Game\\Pictures", std::nullopt},  // a folder is not a file
        {"C:\\Game\\Nothing\\gunshot2.wav", std::nullopt},
        {"C:\\Game\\..\\Sounds\\gunshot2.wav", std::nullopt},  // nothing above the page's folder
        {"C:\\Game", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mediaPath);
        EXPECT_EQ(manifest.resolve(c.mediaPath, "C:\\Game"), c.found);
    }
}

TEST(MediaManifestTest, AnExactNameWinsThenTheFirstInByteOrder) {
    const MediaManifest manifest(
        {"Sounds/gunshot2.wav", "sounds/gunshot2.wav", "sounds/B.wav", "sounds/b.wav"});
    EXPECT_EQ(manifest.resolve("\\sounds\\gunshot2.wav", ""), "sounds/gunshot2.wav");
    EXPECT_EQ(manifest.resolve("\\Sounds\\gunshot2.wav", ""), "Sounds/gunshot2.wav");
    // Neither folder is "SOUNDS": "Sounds" comes first in byte order, and holds no B.wav.
    EXPECT_EQ(manifest.resolve("\\SOUNDS\\gunshot2.wav", ""), "Sounds/gunshot2.wav");
    EXPECT_EQ(manifest.resolve("\\sounds\\B.WAV", ""), "sounds/B.wav");
}

TEST(MediaManifestTest, TheApplicationFolderIsTakenAsItIs) {
    const MediaManifest manifest({"Pictures/Front_Gangster.bmp"});
    EXPECT_EQ(manifest.resolve("/srv/Game\\Pictures\\Front_Gangster.bmp", "/srv/Game"),
              "Pictures/Front_Gangster.bmp");
    // Not in the folder: the whole path is read as a literal.
    EXPECT_EQ(manifest.resolve("/srv/Other\\Pictures\\Front_Gangster.bmp", "/srv/Game"),
              std::nullopt);
    EXPECT_EQ(MediaManifest::normalize("C:\\Game\\\\Pictures\\x.bmp", "C:\\Game"),
              "Pictures/x.bmp");
}

class WebPicturesTest : public fakes::WebFixture {};

TEST_F(WebPicturesTest, BuiltInPicturesLieInTheBuiltinFolderWithTheir2xRendition) {
    const Picture street = pictures.builtIn(kStreetPicture);
    const PictureView view = pictureView(street);
    EXPECT_EQ(view.url, "builtin/street.png");
    EXPECT_EQ(view.url2x, "builtin/street@2x.png");
    EXPECT_EQ(view.width, 892);
    EXPECT_EQ(view.height, 530);
    // Photographs stay JPEG; a picture without a listed 2x rendition has none.
    EXPECT_EQ(WebPictures::builtInUrl(":/pictures/mugshots.jpg"), "builtin/mugshots.jpg");
    EXPECT_EQ(pictureView(pictures.builtIn(kTopLeftGangster)).url2x, "");
}

TEST_F(WebPicturesTest, ARunTimePictureIsTheFileThePageFetched) {
    page.pictures["Pictures/Front_Gangster.bmp"] = PictureStatus{true, 57, 132, ""};
    const Picture p = pictures.file("\\pictures\\front_gangster.bmp", kFrontGangster);
    EXPECT_EQ(pictureView(p).url, "Pictures/Front_Gangster.bmp");
    EXPECT_EQ(p.width, 57);
    EXPECT_TRUE(page.consoleLines.empty());
}

TEST_F(WebPicturesTest, AMissingOrBrokenFileGetsTheBuiltInPictureAndOneLine) {
    struct Case {
        const char* path;
        std::optional<PictureStatus> fetched;
        const char* line;
    };
    const Case cases[] = {
        {"\\Pictures\\Nowhere.bmp", std::nullopt,
         "Vescarro's Quorvane: cannot show picture \"Pictures/Nowhere.bmp\": file not found; "
         "showing the built-in picture instead"},
        {"\\Pictures\\Top_Left_Gangster.bmp", PictureStatus{false, 0, 0, "not a picture"},
         "Vescarro's Quorvane: cannot show picture \"Pictures/Top_Left_Gangster.bmp\": not a "
         "picture; showing the built-in picture instead"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        page.consoleLines.clear();
        if (c.fetched) {
            page.pictures["Pictures/Top_Left_Gangster.bmp"] = *c.fetched;
        }
        for (int i = 0; i < 3; ++i) {
            const Picture p = pictures.file(c.path, kFrontGangster);
            EXPECT_EQ(pictureView(p).url, "builtin/front_gangster.png");
            EXPECT_EQ(p.width, kFrontGangster.width);
        }
        EXPECT_EQ(page.consoleLines, std::vector<std::string>{c.line});
    }
}

}  // namespace
}  // namespace vq::web
