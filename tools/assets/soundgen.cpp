// Writes every sound the game ships into Sounds/: the title tracks, the gunshot and the cues
// that tell a player by ear where a gangster appears.
#include <cstdio>
#include <filesystem>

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
    auto write = [&](const Sound& s) {
        const std::filesystem::path file = out / s.design.file;
        if (!writeWav(file.string(), s.make(), kSampleRate, 1)) {
            std::fprintf(stderr, "soundgen: cannot write %s\n", file.c_str());
            ok = false;
        }
    };
    for (const Sound& s : kSounds) {
        write(s);
    }
    for (const PlaceCue& cue : kPlaceCues) {
        write(cue.sound);
    }
    return ok ? 0 : 1;
}
