/*
 * Tests how a media path written with backslashes, as the game writes it, is mapped to a file on
 * disk. resolveMediaPath must match each folder and file name whatever its case, prefer an exact
 * spelling, and give no value for a missing file or a folder. normalizeMediaPath turns both
 * separators into slashes and merges runs of them. The fixture builds a small installed-game tree
 * in a fresh temporary folder for each test and removes it afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "media/MediaPath.h"

namespace vq {
namespace {

namespace fs = std::filesystem;

// A folder laid out like an installed game, with names in the cases found on disk.
class MediaPathTest : public ::testing::Test {
protected:
    fs::path root;

    void SetUp() override {
        // The seed and the test's name keep each test in its own folder, and remove_all clears
        // whatever an earlier run left there.
        root = fs::temp_directory_path() /
               ("vq-media-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        touch("game/Sounds/BackGroundMusic.wav");
        touch("game/Sounds/gunshot2.wav");
        touch("game/pictures/FRONT_GANGSTER.BMP");
        touch("game/Sounds/Star Wars.wav");
    }
    void TearDown() override { fs::remove_all(root); }

    void touch(const std::string& relative) {
        fs::create_directories((root / relative).parent_path());
        // The temporary stream writes one byte and closes at the end of the statement, so the file
        // exists with content before the test looks for it.
        std::ofstream(root / relative) << "x";
    }
};

TEST_F(MediaPathTest, LiteralsReachTheFilesWhateverTheirCase) {
    const std::string app = (root / "game").string();
    struct Case {
        std::string mediaPath;
        std::string found;  // relative to root, or empty for none
    };
    const Case cases[] = {
        {app + "\\Sounds\\BackGroundMusic.wav", "game/Sounds/BackGroundMusic.wav"},
        {app + "\\sounds\\gunshot2.wav", "game/Sounds/gunshot2.wav"},
        {app + "\\Sounds\\Star Wars.wav", "game/Sounds/Star Wars.wav"},
        {app + "\\Pictures\\Front_Gangster.bmp", "game/pictures/FRONT_GANGSTER.BMP"},
        {app + "\\\\Pictures\\Front_Gangster.bmp", "game/pictures/FRONT_GANGSTER.BMP"},
        {app + "/\\Pictures\\Front_Gangster.bmp", "game/pictures/FRONT_GANGSTER.BMP"},
        {app + "\\Pictures\\Top_Left_Gangster.bmp", ""},
        {app + "\\Pictures", ""},  // a folder is not a file
        {app + "\\Nothing\\gunshot2.wav", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mediaPath);
        const auto found = resolveMediaPath(c.mediaPath);
        if (c.found.empty()) {
            EXPECT_FALSE(found.has_value());
        } else {
            ASSERT_TRUE(found.has_value());
            // The files are compared on disk, not as strings, so a found path spelled differently,
            // with other separators, still passes if it names the same file.
            EXPECT_TRUE(fs::equivalent(*found, root / c.found));
        }
    }
}

TEST_F(MediaPathTest, AnExactNameWinsOverOnesThatDifferInCase) {
    touch("game/sounds/gunshot2.wav");  // a second folder, in lower case
    const auto found = resolveMediaPath((root / "game").string() + "\\sounds\\gunshot2.wav");
    ASSERT_TRUE(found.has_value());
    // Where the file system keeps both "Sounds" and "sounds", the folder spelled exactly as asked
    // is the one chosen.
    EXPECT_EQ(found->parent_path().filename(), "sounds");
}

TEST(MediaPathNormalTest, SeparatorsBecomeSlashesAndDoublesMerge) {
    const std::pair<std::string, std::string> cases[] = {
        {"/opt/vq\\Pictures\\Front_Gangster.bmp", "/opt/vq/Pictures/Front_Gangster.bmp"},
        {"/\\Sounds\\SNM.wav", "/Sounds/SNM.wav"},  // the application folder is the root
        {"/opt/vq/\\\\sounds\\gunshot2.wav", "/opt/vq/sounds/gunshot2.wav"},
    };
    for (const auto& [in, out] : cases) {
        // For example "/opt/vq/\\\\sounds\\gunshot2.wav" has one slash and two backslashes
        // together, and they become a single slash.
        EXPECT_EQ(normalizeMediaPath(in), out);
    }
}

}  // namespace
}  // namespace vq
