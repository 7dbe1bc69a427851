// Writes every sound the game ships into Sounds/: the title tracks and the gunshot.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Music.h"
#include "Wav.h"

using namespace vq::assets;

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: soundgen OUTPUT_FOLDER\n");
        return 2;
    }
    const std::filesystem::path out = std::filesystem::path(argv[1]) / "Sounds";
    std::filesystem::create_directories(out);
    bool ok = true;
    const struct {
        const char* file;
        std::vector<std::int16_t> (*make)();
    } sounds[] = {
        {"BackGroundMusic.wav", &titleTrack},   {"SNM.wav", &firstAlternateTrack},
        {"SNM2.wav", &secondAlternateTrack},    {"Star Wars.wav", &thirdAlternateTrack},
        {"gunshot2.wav", &gunshot},
    };
    for (const auto& s : sounds) {
        if (!writeWav((out / s.file).string(), s.make(), kSampleRate, 1)) {
            std::fprintf(stderr, "soundgen: cannot write %s\n", (out / s.file).c_str());
            ok = false;
        }
    }
    return ok ? 0 : 1;
}
