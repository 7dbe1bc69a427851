#pragma once

#include <QObject>
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "media/CommandPlayer.h"
#include "media/MediaMessages.h"
#include "shell/Platform.h"

struct SDL_AudioSpec;

namespace vq::desktop {

class SdlPlayer;
class SdlTrack;
struct DeviceLayout;

// The game's sound players on SDL2's own audio: one device, whose callback mixes the title
// track and the gunshots, each at its player's volume. A short sound is decoded and converted to
// the device's own layout once, when it is loaded, so that a shot costs no more than adding it up;
// a track is read from its file and converted as it plays (see SdlTrack). One instance per program,
// on the UI thread.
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
    // Sound is mixed in buffers of this many frames: about 11.6 ms at 44.1 kHz.
    static constexpr int kBufferFrames = media::kMixerBufferFrames;
    static constexpr int kSampleRate = 44100;
    // Short sounds that can be heard at once; a new one beyond these silences the oldest.
    static constexpr std::size_t kShotVoices = 16;

    // The players' file names are media paths in `appFolder` (see MediaPath.h).
    explicit SdlSound(std::string appFolder);
    ~SdlSound() override;
    SdlSound(const SdlSound&) = delete;
    SdlSound& operator=(const SdlSound&) = delete;

    std::unique_ptr<SoundPlayer> createPlayer(const std::string& name) override;

    // Decodes a short sound ahead of its first use, so that it starts at once.
    void preload(const std::string& mediaPath);

    bool ready() const { return device_ != 0; }
    // The audio driver in use, and the buffer the device was opened with.
    std::string driver() const;
    int bufferFrames() const { return bufferFrames_; }

    // A sound as the device plays it: decoded and converted when loaded, then kept.
    struct Clip {
        // The sound as recorded, in the device's format, rate and channels.
        std::vector<std::uint8_t> bytes;
        // The same with one side silent, for a short sound heard from off the middle.
        std::vector<std::uint8_t> leftOnly;
        std::vector<std::uint8_t> rightOnly;
        int frameBytes = 1;
        int rate = 1;
        double seconds() const;
    };

private:
    friend class SdlPlayer;

    // One short sound in the middle of being played: the audio thread moves `at` on and lets go of
    // the clip at its end; the UI thread changes a voice only with the device locked.
    struct Voice {
        const Clip* clip = nullptr;
        std::size_t at = 0;
        // 0 to SDL_MIX_MAXVOLUME per side; both full is the sound as recorded.
        int leftVolume = 0;
        int rightVolume = 0;
        // When it started, so that the oldest is known.
        std::uint64_t tag = 0;
    };

    bool openDevice();
    // The sound of a WAV file in the device's layout, with its one-sided copies; nothing,
    // with SDL's reason in `why`, when it cannot be read.
    std::unique_ptr<Clip> load(const std::filesystem::path& file, std::string& why) const;
    DeviceLayout layout() const;
    // Converts the `wavBytes` of a WAV file laid out as `recorded` to the device's layout, into
    // `out`; false, with SDL's error set, when SDL cannot.
    bool convert(const SDL_AudioSpec& recorded, const std::uint8_t* wav, std::uint32_t wavBytes,
                 std::vector<std::uint8_t>& out) const;
    // The short sound of a file, loaded once and kept; null with `why` when it cannot be.
    const Clip* shot(const std::string& resolvedPath, std::string& why);
    // Plays a short sound once, heard from `balance` (-1 left … 0 middle … 1 right) at
    // `volume` (0 silent … 1 as recorded).
    void playShot(const Clip& clip, float balance, float volume);
    void startTrack(SdlTrack& track, std::uint64_t generation, float volume);
    void haltTrack();
    // From now on `track`, if it is the one playing, is heard at `volume`.
    void setTrackVolume(const SdlTrack& track, float volume);
    // Makes sure that the device does not play `track` any more, before it is freed.
    void forget(const SdlTrack& track);
    // Says once per file that it cannot be played.
    void reportUnplayable(const std::string& mediaPath, const std::string& why);

    // The device's callback, on the audio thread.
    static void mixInto(void* self, std::uint8_t* out, int bytes);
    void mix(std::uint8_t* out, int bytes);
    // Adds the next stretch of a voice to `out`; true once all of its clip is played.
    bool mixVoice(Voice& voice, std::uint8_t* out, std::size_t bytes) const;

    // On the audio thread: hands a track's natural end to the UI thread.
    void musicFinishedHook(std::uint64_t generation);
    void musicFinished(std::uint64_t generation);

    std::string appFolder_;
    std::uint32_t device_ = 0;
    std::uint16_t format_ = 0;
    std::uint8_t silence_ = 0;
    int bufferFrames_ = 0;
    int sampleRate_ = 0;
    int frameBytes_ = 4;
    std::map<std::string, std::unique_ptr<Clip>> shots_;
    std::set<std::string> reported_;
    // The track playing, if any, the generation of the stream when it started, and how loud
    // it is heard (0 to SDL_MIX_MAXVOLUME, set as it starts).
    SdlTrack* track_ = nullptr;
    std::uint64_t trackGeneration_ = 0;
    int trackVolume_ = 0;
    // Where the callback reads the track's next stretch to, before it is added up.
    std::vector<std::uint8_t> trackBuffer_;
    std::array<Voice, kShotVoices> shotVoices_{};
    std::uint64_t shotsStarted_ = 0;
    // The players' one music stream: an end the audio thread reports carries the generation
    // its track started with, so that the end of an older track is known to be stale.
    media::MusicStream music_;
};

}  // namespace vq::desktop
