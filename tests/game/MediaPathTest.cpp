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
        root = fs::temp_directory_path() /
               ("vq-media-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        touch("game/Sounds/BackGroundMusic.wav");
        touch("game/Sounds/gunshot2.wav");
        touch("game/pictures/FRONT_GANGSTER.BMP");
        touch("game/Sounds/Star Wars.wav");
        touch("game/Sounds/AbCdEfGhIjKlMnOpQrStUvWxYz.wav");
        touch("game/Sounds/`.wav");
        touch("game/Sounds/{.wav");
    }
    void TearDown() override { fs::remove_all(root); }

    void touch(const std::string& relative) {
        fs::create_directories((root / relative).parent_path());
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
        // Every letter, A to Z, in the other case than on disk.
        {app + "\\Sounds\\aBcDeFgHiJkLmNoPqRsTuVwXyZ.wav", "game/Sounds/AbCdEfGhIjKlMnOpQrStUvWxYz.wav"},
        {app + "\\Sounds\\ABCDEFGHIJKLMNOPQRSTUVWXYZ.wav", "game/Sounds/AbCdEfGhIjKlMnOpQrStUvWxYz.wav"},
        {app + "\\Sounds\\abcdefghijklmnopqrstuvwxyz.wav", "game/Sounds/AbCdEfGhIjKlMnOpQrStUvWxYz.wav"},
        // ... and nothing else: '@' and '[' lie just beyond 'A' and 'Z', where '`' and '{' lie
        // beyond 'a' and 'z'.
        {app + "\\Sounds\\@.wav", ""},
        {app + "\\Sounds\\[.wav", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mediaPath);
        const auto found = resolveMediaPath(c.mediaPath, app);
        if (c.found.empty()) {
            EXPECT_FALSE(found.has_value());
        } else {
            ASSERT_TRUE(found.has_value());
            EXPECT_TRUE(fs::equivalent(*found, root / c.found));
        }
    }
}

TEST_F(MediaPathTest, AnExactNameWinsOverOnesThatDifferInCase) {
    touch("game/sounds/gunshot2.wav");  // a second folder, in lower case
    const std::string app = (root / "game").string();
    const auto found = resolveMediaPath(app + "\\sounds\\gunshot2.wav", app);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->parent_path().filename(), "sounds");
}

// The application folder is a real folder of this system, used byte for byte: a backslash in
// its name is an ordinary character and its case must match. Only the game's literal after
// it is read with backslashes and in any case.
TEST_F(MediaPathTest, TheApplicationFolderIsTakenAsItIs) {
    touch("odd\\name/Pictures/Front_Gangster.bmp");
    const std::string app = (root / "odd\\name").string();
    const std::string upper = (root / "ODD\\NAME").string();
    struct Case {
        std::string folder;
        std::string literal;
        bool found;
    };
    const Case cases[] = {
        {app, "\\Pictures\\Front_Gangster.bmp", true},
        {app, "\\PICTURES\\front_gangster.BMP", true},
        {app, "\\\\Pictures\\Front_Gangster.bmp", true},
        {upper, "\\Pictures\\Front_Gangster.bmp", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder + c.literal);
        const auto found = resolveMediaPath(c.folder + c.literal, c.folder);
        ASSERT_EQ(found.has_value(), c.found);
        if (c.found) {
            EXPECT_TRUE(fs::equivalent(*found, root / "odd\\name/Pictures/Front_Gangster.bmp"));
        }
    }
}

TEST(MediaPathNormalTest, SeparatorsBecomeSlashesAndDoublesMergeInTheLiteral) {
    struct Case {
        std::string folder;
        std::string mediaPath;
        std::string normal;
    };
    const Case cases[] = {
        {"/opt/vq", "/opt/vq\\Pictures\\Front_Gangster.bmp", "/opt/vq/Pictures/Front_Gangster.bmp"},
        {"/", "/\\Sounds\\SNM.wav", "/Sounds/SNM.wav"},  // the application folder is the root
        {"/opt/vq", "/opt/vq/\\\\sounds\\gunshot2.wav", "/opt/vq/sounds/gunshot2.wav"},
        {"/opt/odd\\name", "/opt/odd\\name\\Sounds\\SNM.wav", "/opt/odd\\name/Sounds/SNM.wav"},
        {"/opt/odd\\", "/opt/odd\\\\Sounds\\SNM.wav", "/opt/odd\\/Sounds/SNM.wav"},
        // A path outside the folder is all literal.
        {"/opt/vq", "/opt/vqx\\Sounds\\SNM.wav", "/opt/vqx/Sounds/SNM.wav"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(normalizeMediaPath(c.mediaPath, c.folder), c.normal) << c.mediaPath;
    }
}

}  // namespace
}  // namespace vq
