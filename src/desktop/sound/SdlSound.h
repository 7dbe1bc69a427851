#pragma once

#include <QObject>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "media/CommandPlayer.h"
#include "media/MediaMessages.h"
#include "shell/Platform.h"

struct Mix_Chunk;

namespace vq::media {

class SdlPlayer;

// The game's sound players on SDL2_mixer: short sounds as decoded chunks played on the mixer's
// channels, title tracks on its music stream. One instance per program, on the UI thread.
//
// Without any audio device the game plays silently on SDL's dummy driver, which still keeps
// time, so a track's end still arrives when its time is up.
//
// A track that holds no sound is treated like one that cannot be played: silence, one line on
// stderr and no end to report. Its end would otherwise come at once, and the title screen,
// which starts its track again at every end, would restart it at every mixer buffer.
class SdlSound : public QObject, public SoundSystem {
    Q_OBJECT
public:
    // Short sounds mix in buffers of this many frames: about 11.6 ms at 44.1 kHz.
    static constexpr int kBufferFrames = media::kMixerBufferFrames;
    static constexpr int kSampleRate = 44100;

    // The players' file names are media paths in `appFolder` (see MediaPath.h).
    explicit SdlSound(std::string appFolder);
    ~SdlSound() override;
    SdlSound(const SdlSound&) = delete;
    SdlSound& operator=(const SdlSound&) = delete;

    std::unique_ptr<SoundPlayer> createPlayer(const std::string& name) override;

    // Decodes a short sound ahead of its first use, so that it starts at once.
    void preload(const std::string& mediaPath);

    bool ready() const { return open_; }
    // The audio driver in use and the buffer it negotiated.
    std::string driver() const;
    int bufferFrames() const { return bufferFrames_; }
    int sampleRate() const { return sampleRate_; }

private:
    friend class SdlPlayer;

    // The decoded sound of a file, decoded once and kept.
    Mix_Chunk* chunk(const std::string& resolvedPath);
    // Plays a short sound once, heard from `balance` (-1 left … 0 middle … 1 right).
    void playChunk(Mix_Chunk* chunk, float balance);
    // Says once per file that it cannot be played.
    void reportUnplayable(const std::string& mediaPath, const std::string& why);

    static void musicFinishedHook();
    void musicFinished(std::uint64_t generation);

    std::string appFolder_;
    bool open_ = false;
    int bufferFrames_ = 0;
    int sampleRate_ = 0;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::set<std::string> reported_;
    // The players' one music stream: an end the audio thread reports carries its generation,
    // so that the end of an older track is known to be stale.
    MusicStream music_;
};

}  // namespace vq::media
