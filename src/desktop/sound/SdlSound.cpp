#include "desktop/sound/SdlSound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <QMetaObject>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include "media/CommandPlayer.h"
#include "media/MediaMessages.h"
#include "media/MediaPath.h"
#include "shell/Trace.h"

namespace vq::media {

namespace {

constexpr const char* kAppName = "Vescarro's Quorvane";
SdlSound* instance = nullptr;

bool openAudio() {
    return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 &&
           Mix_OpenAudio(SdlSound::kSampleRate, AUDIO_S16SYS, 2, SdlSound::kBufferFrames) == 0;
}

void closeAudio() {
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Audio back ends that find no device write their complaints straight to stderr; the game says
// what matters in one line of its own instead.
class QuietStderr {
public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) {
            dup2(null, STDERR_FILENO);
        }
        if (null >= 0) {
            close(null);
        }
    }
    ~QuietStderr() {
        if (saved_ >= 0) {
            dup2(saved_, STDERR_FILENO);
            close(saved_);
        }
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

// The little-endian 32-bit number at `at` of a chunk header.
std::uint32_t le32(const std::array<char, 8>& b, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        v |= static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + i])) << (8 * i);
    }
    return v;
}

// The share of the sound that a RIFF WAVE file's data chunk claims which is really in the
// file: 1 when all of it is, 0 when none is (an empty data chunk, or one cut off where it
// starts). Nothing for a file that is not such a WAV, which only its decoder can judge.
std::optional<double> wavShareOfSound(const std::filesystem::path& file) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    std::ifstream in(file, std::ios::binary);
    std::array<char, 8> b{};
    if (ec || !in.read(b.data(), 4) || std::memcmp(b.data(), "RIFF", 4) != 0 ||
        !in.read(b.data(), 8) || std::memcmp(b.data() + 4, "WAVE", 4) != 0) {
        return std::nullopt;
    }
    std::uintmax_t at = 12;
    while (in.read(b.data(), 8)) {
        at += 8;
        const std::uint32_t length = le32(b, 4);
        if (std::memcmp(b.data(), "data", 4) == 0) {
            if (length == 0) {
                return 0.0;
            }
            const std::uintmax_t inFile = size > at ? size - at : 0;
            return std::min(1.0, static_cast<double>(inFile) / length);
        }
        // Chunks are padded to an even length.
        at += length + (length & 1U);
        in.seekg(static_cast<std::streamoff>(at));
    }
    return std::nullopt;
}

// Balance → left/right gains, each 0 (silent) to 1 (as recorded).
//
// A balance law rather than a constant-power pan: the side the shot comes from stays at full
// and only the far side fades, linearly, to silence at the edge. The middle is then exactly
// the sound as recorded, as the player's own shot always was; a constant-power pan would
// either make the middle 3 dB quieter than before or push the near side past full scale,
// where a gunshot near its peak would clip. The street's places span about -0.56 to +0.70,
// so the far side drops to between 0.44 and 0.30 of full: clearly placed, never gone.
struct Gains {
    float left = 1.0F;
    float right = 1.0F;
};

Gains gainsFor(float balance) {
    Gains g;
    if (balance < 0.0F) {
        g.right = 1.0F + std::max(balance, -1.0F);
    } else {
        g.left = 1.0F - std::min(balance, 1.0F);
    }
    return g;
}

// SDL_mixer's panning effect takes 0..255 per side; 255 on both is no effect at all.
Uint8 mixerGain(float gain) {
    return static_cast<Uint8>(std::lround(std::clamp(gain, 0.0F, 1.0F) * 255.0F));
}

}  // namespace

// One of the players the screens own (mmcBG, mmcGunshot): the commands' rules are
// CommandPlayer's; here they meet SDL_mixer.
class SdlPlayer : public CommandPlayer {
public:
    explicit SdlPlayer(SdlSound& sound) : CommandPlayer(sound.music_), sound_(sound) {}
    ~SdlPlayer() override { release(); }
    SdlPlayer(const SdlPlayer&) = delete;
    SdlPlayer& operator=(const SdlPlayer&) = delete;

private:
    bool openFile(const std::string& mediaPath) override {
        opened_ = resolveMediaPath(mediaPath, sound_.appFolder_);
        if (!opened_) {
            sound_.reportUnplayable(mediaPath, media::reason(media::MediaProblem::FileNotFound));
        }
        return opened_.has_value();
    }

    bool prepareTrack() override {
        freeMusic();
        if (!sound_.open_) {
            return false;
        }
        const std::optional<double> share = wavShareOfSound(*opened_);
        if (share && *share <= 0.0) {
            sound_.reportUnplayable(openedName(), media::reason(media::MediaProblem::HoldsNoSound));
            return false;
        }
        music_ = Mix_LoadMUS(opened_->c_str());
        if (music_ == nullptr) {
            sound_.reportUnplayable(openedName(), Mix_GetError());
            return false;
        }
        const double seconds = Mix_MusicDuration(music_) * share.value_or(1.0);
        if (!media::holdsSound(seconds, sound_.sampleRate_)) {
            freeMusic();
            sound_.reportUnplayable(openedName(), media::reason(media::MediaProblem::HoldsNoSound));
            return false;
        }
        return true;
    }

    bool startTrack(std::uint64_t /*generation*/) override {
        if (Mix_PlayMusic(music_, 0) != 0) {
            sound_.reportUnplayable(openedName(), Mix_GetError());
            return false;
        }
        return true;
    }

    void haltTrack() override { Mix_HaltMusic(); }

    void closeFile() override {
        freeMusic();
        opened_.reset();
    }

    void playOnce() override {
        if (!sound_.open_) {
            return;
        }
        if (Mix_Chunk* c = sound_.chunk(opened_->string())) {
            sound_.playChunk(c, balance());
        } else {
            sound_.reportUnplayable(openedName(), Mix_GetError());
        }
    }

    void freeMusic() {
        if (music_ != nullptr) {
            Mix_FreeMusic(music_);
            music_ = nullptr;
        }
    }

    SdlSound& sound_;
    std::optional<std::filesystem::path> opened_;
    Mix_Music* music_ = nullptr;
};

SdlSound::SdlSound(std::string appFolder) : appFolder_(std::move(appFolder)) {
    instance = this;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_APP_NAME, kAppName);
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, kAppName);
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, kAppName);
    bool ok = false;
    {
        QuietStderr quiet;
        ok = openAudio();
    }
    if (!ok) {
        std::fprintf(stderr, "%s: no audio device (%s); playing silently\n", kAppName,
                     SDL_GetError());
        closeAudio();
        // The dummy driver plays nothing but keeps time, so the game's timing stays the same.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        ok = openAudio();
    }
    if (!ok) {
        std::fprintf(stderr, "%s: cannot start sound at all (%s)\n", kAppName, SDL_GetError());
        return;
    }
    open_ = true;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&sampleRate_, &format, &channels);
    bufferFrames_ = kBufferFrames;
    Mix_AllocateChannels(16);
    Mix_HookMusicFinished(&SdlSound::musicFinishedHook);
}

SdlSound::~SdlSound() {
    if (open_) {
        Mix_HookMusicFinished(nullptr);
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        for (auto& [path, c] : chunks_) {
            Mix_FreeChunk(c);
        }
        Mix_CloseAudio();
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    instance = nullptr;
}

std::string SdlSound::driver() const {
    const char* d = SDL_GetCurrentAudioDriver();
    return d != nullptr ? d : "";
}

std::unique_ptr<SoundPlayer> SdlSound::createPlayer(const std::string& /*name*/) {
    return std::make_unique<SdlPlayer>(*this);
}

void SdlSound::preload(const std::string& mediaPath) {
    if (std::optional<std::filesystem::path> p = resolveMediaPath(mediaPath, appFolder_)) {
        chunk(p->string());
    }
}

Mix_Chunk* SdlSound::chunk(const std::string& resolvedPath) {
    if (!open_) {
        return nullptr;
    }
    auto it = chunks_.find(resolvedPath);
    if (it != chunks_.end()) {
        return it->second;
    }
    Mix_Chunk* c = Mix_LoadWAV(resolvedPath.c_str());
    if (c != nullptr) {
        chunks_[resolvedPath] = c;
    }
    return c;
}

void SdlSound::playChunk(Mix_Chunk* c, float balance) {
    Trace::mark("gunshot");
    // The channel is chosen first and panned before the chunk starts on it, so that not even
    // the first mixer buffer is heard from the wrong place. Only this thread starts channels,
    // so a free one stays free until then.
    int channel = Mix_GroupAvailable(-1);
    if (channel == -1) {
        // Every channel is busy: the oldest sound makes way.
        channel = Mix_GroupOldest(-1);
        Mix_HaltChannel(channel);
    }
    // Set on every play: a channel's effects belong to the channel, not to the chunk, so the
    // next shot on it must not be left where the last one was. Both sides full (the middle)
    // takes the effect off altogether, so a shot in the middle costs nothing extra. Should
    // panning fail, the shot is still heard, from the middle.
    const Gains gains = gainsFor(balance);
    Mix_SetPanning(channel, mixerGain(gains.left), mixerGain(gains.right));
    Mix_PlayChannel(channel, c, 0);
}

void SdlSound::reportUnplayable(const std::string& mediaPath, const std::string& why) {
    if (reported_.insert(mediaPath).second) {
        const std::string line =
            media::cannotPlaySound(normalizeMediaPath(mediaPath, appFolder_), why);
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

// Called by SDL_mixer, on the audio thread or inside a halt: only hand over to the UI thread.
void SdlSound::musicFinishedHook() {
    SdlSound* self = instance;
    if (self == nullptr) {
        return;
    }
    const std::uint64_t generation = self->music_.generation();
    // Queued on the sound system itself: dropped if it is gone by then.
    QMetaObject::invokeMethod(
        self, [self, generation] { self->musicFinished(generation); }, Qt::QueuedConnection);
}

void SdlSound::musicFinished(std::uint64_t generation) {
    music_.ended(generation);
}

}  // namespace vq::media
