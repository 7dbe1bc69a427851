#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>

// The generated sounds, as the build wrote them into VQ_ASSET_DIR.
namespace {

std::string asset(const std::string& relative) { return std::string(VQ_ASSET_DIR) + "/" + relative; }

TEST(SoundTest, GunshotIsAWaveFile) {
    std::ifstream in(asset("Sounds/gunshot2.wav"), std::ios::binary);
    char riff[4] = {};
    in.read(riff, 4);
    EXPECT_EQ(std::string(riff, 4), "RIFF");
}

}  // namespace
