/*
 * Tests four steps of the web host's media handling. MediaManifest maps the Windows-style paths
 * the game asks for to the names listed as on disk. WebPictures turns a picture request into a
 * built-in or fetched URL and logs a failure once. MediaFacts classes failed fetches, tells
 * picture types from their first bytes, and reads pixel frames into opaque RGBA. The
 * WebPicturesTest cases use the fixture's fake page, whose pictures map holds what the page
 * fetched at start-up, keyed by manifest name.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "WebFixture.h"
#include "round/RoundLayout.h"
#include "title/TitleScreen.h"
#include "web/host/MediaFacts.h"
#include "web/host/MediaManifest.h"
#include "web/host/WebPictures.h"

namespace vq::web {
namespace {

TEST(MediaManifestTest, MediaPathsFindTheListedFilesAsOnDisk) {
    // Listed names keep their own case and may hold spaces; every found value below is one of
    // these spellings, never the asked-for one.
    const MediaManifest manifest({"Sounds/BackGroundMusic.wav", "Sounds/Star Wars.wav",
                                  "pictures/FRONT_GANGSTER.BMP", "Sounds/gunshot2.wav"});
    struct Case {
        std::string mediaPath;
        std::optional<std::string> found;
    };
    // Folder and file names match whatever their case, and doubled or mixed separators count as
    // one. A bare folder, an unlisted file, a wrong folder, a path climbing out with "..", or the
    // application folder itself finds nothing.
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
        // The second argument is the application folder, taken off the front of the path before
        // the rest is matched.
        EXPECT_EQ(manifest.resolve(c.mediaPath, "C:\\Game"), c.found);
    }
}

TEST(MediaManifestTest, AnExactNameWinsThenTheFirstInByteOrder) {
    const MediaManifest manifest(
        {"Sounds/gunshot2.wav", "sounds/gunshot2.wav", "sounds/B.wav", "sounds/b.wav"});
    // Both spellings are listed, so the one matching byte for byte is returned rather than the
    // first in byte order.
    EXPECT_EQ(manifest.resolve("\\sounds\\gunshot2.wav", ""), "sounds/gunshot2.wav");
    EXPECT_EQ(manifest.resolve("\\Sounds\\gunshot2.wav", ""), "Sounds/gunshot2.wav");
    // Neither folder is "SOUNDS": "Sounds" comes first in byte order, and holds no B.wav.
    EXPECT_EQ(manifest.resolve("\\SOUNDS\\gunshot2.wav", ""), "Sounds/gunshot2.wav");
    // No name is exactly "B.WAV", so both sounds/B.wav and sounds/b.wav match. Since 'B' (0x42)
    // sorts before 'b' (0x62), the upper-case one wins.
    EXPECT_EQ(manifest.resolve("\\sounds\\B.WAV", ""), "sounds/B.wav");
}

TEST(MediaManifestTest, TheApplicationFolderIsTakenAsItIs) {
    const MediaManifest manifest({"Pictures/Front_Gangster.bmp"});
    // The folder prefix "/srv/Game" is cut off as written, with its forward slash, before the
    // backslashed rest is read.
    EXPECT_EQ(manifest.resolve("/srv/Game\\Pictures\\Front_Gangster.bmp", "/srv/Game"),
              "Pictures/Front_Gangster.bmp");
    // Not in the folder: the whole path is read as a literal.
    EXPECT_EQ(manifest.resolve("/srv/Other\\Pictures\\Front_Gangster.bmp", "/srv/Game"),
              std::nullopt);
    // normalize gives the relative name as the manifest spells paths: forward slashes, the doubled
    // backslash folded into one.
    EXPECT_EQ(MediaManifest::normalize("C:\\Game\\\\Pictures\\x.bmp", "C:\\Game"),
              "Pictures/x.bmp");
}

class WebPicturesTest : public fakes::WebFixture {};

TEST_F(WebPicturesTest, BuiltInPicturesLieInTheBuiltinFolderWithTheir2xRendition) {
    // The fixture's pictures object serves built-ins straight from their stored facts, with no
    // fetch needed.
    const Picture street = pictures.builtIn(kStreetPicture);
    const PictureView view = pictureView(street);
    EXPECT_EQ(view.url, "builtin/street.png");
    EXPECT_EQ(view.url2x, "builtin/street@2x.png");
    EXPECT_EQ(view.width, 892);
    EXPECT_EQ(view.height, 530);
    // Photographs stay JPEG; a picture without a listed 2x rendition has none.
    EXPECT_EQ(WebPictures::builtInUrl("mugshots.jpg"), "builtin/mugshots.jpg");
    // The 2x URL stays empty rather than guessing a name with @2x.
    EXPECT_EQ(pictureView(pictures.builtIn(kTopLeftGangster)).url2x, "");
}

TEST_F(WebPicturesTest, ARunTimePictureIsTheFileThePageFetched) {
    // A status whose first field is true counts as a good fetch, and its size becomes the
    // picture's size.
    page.pictures["Pictures/Front_Gangster.bmp"] = PictureStatus{true, 57, 132, {}};
    // The request is lower-case, yet the URL comes out in the manifest's spelling.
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
    // An address the page never fetched, a type not read as a picture, and a 404 or 500 status
    // each map to their own reason in the logged line.
    const Case cases[] = {
        {"\\Pictures\\Nowhere.bmp", std::nullopt,
         "Vescarro's Quorvane: cannot show picture \"Pictures/Nowhere.bmp\": file not found; "
         "showing the built-in picture instead"},
        {"\\Pictures\\Top_Left_Gangster.bmp", PictureStatus{false, 0, 0, {200, true}},
         "Vescarro's Quorvane: cannot show picture \"Pictures/Top_Left_Gangster.bmp\": not a "
         "picture; showing the built-in picture instead"},
        {"\\Pictures\\Top_Left_Gangster.bmp", PictureStatus{false, 0, 0, {404, false}},
         "Vescarro's Quorvane: cannot show picture \"Pictures/Top_Left_Gangster.bmp\": file "
         "not found; showing the built-in picture instead"},
        {"\\Pictures\\Top_Left_Gangster.bmp", PictureStatus{false, 0, 0, {500, false}},
         "Vescarro's Quorvane: cannot show picture \"Pictures/Top_Left_Gangster.bmp\": cannot "
         "be read; showing the built-in picture instead"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Each case gets its own page and WebPictures, so console lines and remembered failures
        // never carry over between cases.
        fakes::FakePage fetched{wall};
        WebPictures found{fetched, manifest, ""};
        if (c.fetched) {
            fetched.pictures["Pictures/Top_Left_Gangster.bmp"] = *c.fetched;
        }
        // The file is asked for three times, yet exactly one line is expected, so a failure is
        // logged once per path.
        for (int i = 0; i < 3; ++i) {
            const Picture p = found.file(c.path, kFrontGangster);
            EXPECT_EQ(pictureView(p).url, "builtin/front_gangster.png");
            EXPECT_EQ(p.width, kFrontGangster.width);
        }
        EXPECT_EQ(fetched.consoleLines, std::vector<std::string>{c.line});
    }
}

TEST(MediaFactsTest, AFailedFetchIsReportedForWhatItIs) {
    struct Case {
        MediaFailure failure;
        media::MediaProblem picture;
        media::MediaProblem sound;
    };
    using media::MediaProblem;
    // Only 404 means not found. Every other failing status, including 0, is cannot-be-read, while
    // a 200 whose body was wrong is named by the kind asked for.
    const Case cases[] = {
        {{404, false}, MediaProblem::FileNotFound, MediaProblem::FileNotFound},
        {{403, false}, MediaProblem::CannotBeRead, MediaProblem::CannotBeRead},
        {{500, false}, MediaProblem::CannotBeRead, MediaProblem::CannotBeRead},
        {{0, false}, MediaProblem::CannotBeRead, MediaProblem::CannotBeRead},
        {{200, true}, MediaProblem::NotAPicture, MediaProblem::NotASound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failure.httpStatus);
        EXPECT_EQ(problemOf(c.failure, MediaKind::Picture), c.picture);
        EXPECT_EQ(problemOf(c.failure, MediaKind::Sound), c.sound);
    }
}

TEST(MediaFactsTest, APicturesTypeComesFromItsFirstBytes) {
    struct Case {
        std::vector<std::uint8_t> head;
        const char* type;
    };
    // GIF is told from three bytes. The PNG prefix cut to three bytes, or any shorter or unknown
    // head, gives the empty type.
    const Case cases[] = {
        {{'B', 'M', 0x36, 0x10}, "image/bmp"},
        {{0x89, 'P', 'N', 'G', 0x0d, 0x0a}, "image/png"},
        {{0xff, 0xd8, 0xff, 0xe0}, "image/jpeg"},
        {{'G', 'I', 'F', '8', '9', 'a'}, "image/gif"},
        {{'G', 'I', 'F'}, "image/gif"},
        {{'B', 'A'}, ""},
        {{'B'}, ""},
        {{0x89, 'P', 'N'}, ""},  // too short to tell
        {{'G', 'I'}, ""},
        {{'<', 's', 'v', 'g'}, ""},
        {{}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(pictureType(c.head), c.type);
    }
}

// Two by two pixels in a buffer with room around them, each with alpha 0 but the last.
TEST(MediaFactsTest, ARunTimePictureIsDrawnOpaqueInTheColoursItStores) {
    // With an offset of 3 and a stride of 12, the second row starts at byte 15, and the frame
    // needs 3 + 12 + 8 = 23 bytes. The last row needs no padding after it.
    const FrameLayout layout{3, 12, 2, 2};  // three bytes before, four bytes after each row
    struct Case {
        const char* format;
        std::vector<std::uint8_t> frame;
    };
    const Case cases[] = {
        {"RGBA", {9,  9,  9,                                  //
                  10, 20, 30, 0, 40, 50, 60, 0,  7, 7, 7, 7,  //
                  70, 80, 90, 0, 1,  2,  3,  255}},
        {"RGBX", {9,  9,  9,                                  //
                  10, 20, 30, 0, 40, 50, 60, 0,  7, 7, 7, 7,  //
                  70, 80, 90, 0, 1,  2,  3,  255}},
        {"BGRA", {9,  9,  9,                                  //
                  30, 20, 10, 0, 60, 50, 40, 0,  7, 7, 7, 7,  //
                  90, 80, 70, 0, 3,  2,  1,  255}},
        {"BGRX", {9,  9,  9,                                  //
                  30, 20, 10, 0, 60, 50, 40, 0,  7, 7, 7, 7,  //
                  90, 80, 70, 0, 3,  2,  1,  255}},
    };
    // Every format comes out in RGBA order with alpha set to 255, dropping the padding bytes. The
    // BGR cases thus swap back to the RGB values.
    const std::vector<std::uint8_t> drawn = {10, 20, 30, 255, 40, 50, 60, 255,
                                             70, 80, 90, 255, 1,  2,  3,  255};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(opaquePixels(c.format, c.frame, layout), drawn);
    }
    // Planar colour has no alpha to undo; a frame that does not fit its buffer is not read.
    EXPECT_EQ(opaquePixels("I420", cases[0].frame, layout), std::nullopt);
    std::vector<std::uint8_t> cut = cases[0].frame;
    // At 22 bytes the second row runs one byte short of the buffer.
    cut.pop_back();
    EXPECT_EQ(opaquePixels("RGBA", cut, layout), std::nullopt);
    // A stride of 7 is shorter than one 8-byte row of two pixels, so the layout itself cannot hold
    // the frame.
    EXPECT_EQ(opaquePixels("RGBA", cases[0].frame, FrameLayout{3, 7, 2, 2}), std::nullopt);
}

}  // namespace
}  // namespace vq::web
