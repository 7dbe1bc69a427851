#include "desktop/sound/SdlSound.h"

#include <SDL.h>

#include <QMetaObject>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include "desktop/sound/SdlTrack.h"
#include "desktop/sound/Wav.h"
#include "media/CommandPlayer.h"
#include "media/MediaMessages.h"
#include "media/MediaPath.h"
#include "shell/ScreenTable.h"
#include "shell/Trace.h"

namespace vq::desktop {

namespace {

constexpr const char* kAppName = kCaption;

// Audio back ends that find no device (ALSA, JACK, ...) write their complaints straight to
// stderr; the game says what matters in one line of its own instead. The redirection is the
// whole process's, so it is held only while SDL looks for a device: a line another thread
// writes meanwhile is lost.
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

// Holds the audio thread off the voices while they change.
class DeviceLock {
public:
    explicit DeviceLock(SDL_AudioDeviceID device) : device_(device) {
        SDL_LockAudioDevice(device_);
    }
    ~DeviceLock() { SDL_UnlockAudioDevice(device_); }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    SDL_AudioDeviceID device_;
};

// The share of the sound that a RIFF WAVE file's data chunk claims which is really in the
// file: 1 when all of it is, 0 when none is (an empty data chunk, or one cut off where it
// starts). Nothing for a file that is not such a WAV, which only its decoder can judge.
std::optional<double> wavShareOfSound(const std::filesystem::path& file) {
    const std::optional<WavLayout> wav = readWavLayout(file);
    if (!wav) {
        return std::nullopt;
    }
    if (wav->dataClaimed == 0) {
        return 0.0;
    }
    return std::min(1.0, static_cast<double>(wav->dataInFile) / wav->dataClaimed);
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

// SDL's mixing takes a volume of 0 to SDL_MIX_MAXVOLUME; the full volume adds the sound as
// it is, bit for bit. Its steps are 1/128 of full: the game's own volumes (full, a quarter for
// the title music under a screen reader's speech, silence) fall on them exactly.
int mixVolume(float gain) {
    return static_cast<int>(std::lround(std::clamp(gain, 0.0F, 1.0F) * SDL_MIX_MAXVOLUME));
}

// A copy of stereo `bytes` in `format` with the samples of one side (0 left, 1 right)
// silenced.
std::vector<std::uint8_t> withSideSilent(const std::vector<std::uint8_t>& bytes,
                                         SDL_AudioFormat format, std::size_t side) {
    const std::vector<std::uint8_t> silent = silentSample(format);
    const std::size_t sample = silent.size();
    std::vector<std::uint8_t> out = bytes;
    for (std::size_t at = side * sample; at + sample <= out.size(); at += 2 * sample) {
        std::copy(silent.begin(), silent.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return out;
}

}  // namespace

double SdlSound::Clip::seconds() const {
    return static_cast<double>(bytes.size()) / frameBytes / rate;
}

// One of the players the screens own (mmcBG, mmcGunshot): the commands' rules are
// CommandPlayer's; here they meet the device's voices.
class SdlPlayer : public media::CommandPlayer {
public:
    explicit SdlPlayer(SdlSound& sound) : media::CommandPlayer(sound.music_), sound_(sound) {}
    ~SdlPlayer() override {
        release();
        freeTrack();
    }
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
        if (!sound_.ready()) {
            return false;
        }
        const std::optional<double> share = wavShareOfSound(*opened_);
        if (share && *share <= 0.0) {
            sound_.reportUnplayable(openedName(), media::reason(media::MediaProblem::HoldsNoSound));
            return false;
        }
        // The title screen plays its track again at every end: the track opened for it is
        // still good, unless the file changed since.
        std::error_code ec;
        const auto written = std::filesystem::last_write_time(*opened_, ec);
        if (track_ && trackFile_ == *opened_ && trackWritten_ == written) {
            return true;
        }
        freeTrack();
        std::string why;
        track_ = SdlTrack::open(*opened_, sound_.layout(), why);
        trackFile_ = *opened_;
        trackWritten_ = written;
        if (!track_) {
            sound_.reportUnplayable(openedName(), why);
            return false;
        }
        // What is in the file counts, however much its header claims.
        if (!media::holdsSound(track_->seconds(), sound_.sampleRate_)) {
            freeTrack();
            sound_.reportUnplayable(openedName(), media::reason(media::MediaProblem::HoldsNoSound));
            return false;
        }
        return true;
    }

    bool startTrack(std::uint64_t generation) override {
        sound_.startTrack(*track_, generation, volume());
        return true;
    }

    // Only the track this player started is its own to turn up or down; the device may be
    // playing another player's by now.
    void volumeChanged() override {
        if (track_) {
            sound_.setTrackVolume(*track_, volume());
        }
    }

    void haltTrack() override { sound_.haltTrack(); }

    // The track is kept open (see prepareTrack); it is silent by now.
    void closeFile() override { opened_.reset(); }

    void playOnce() override {
        if (!sound_.ready()) {
            return;
        }
        std::string why;
        if (const SdlSound::Clip* c = sound_.shot(opened_->string(), why)) {
            sound_.playShot(*c, balance(), volume());
        } else {
            sound_.reportUnplayable(openedName(), why);
        }
    }

    void freeTrack() {
        if (track_) {
            sound_.forget(*track_);
            track_.reset();
        }
    }

    SdlSound& sound_;
    std::optional<std::filesystem::path> opened_;
    std::unique_ptr<SdlTrack> track_;
    std::filesystem::path trackFile_;
    std::filesystem::file_time_type trackWritten_;
};

SdlSound::SdlSound(std::string appFolder) : appFolder_(std::move(appFolder)) {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_APP_NAME, kAppName);
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, kAppName);
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, kAppName);
    if (!openDevice()) {
        std::fprintf(stderr, "%s\n",
                     media::logLine(std::string("no audio device (") + SDL_GetError() +
                                    "); playing silently")
                         .c_str());
        // The dummy driver plays nothing but keeps time, so the game's timing stays the same.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        if (!openDevice()) {
            std::fprintf(
                stderr, "%s\n",
                media::logLine(std::string("cannot start sound at all (") + SDL_GetError() + ")")
                    .c_str());
            return;
        }
    }
    SDL_PauseAudioDevice(device_, 0);
}

bool SdlSound::openDevice() {
    SDL_AudioSpec wanted{};
    wanted.freq = kSampleRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = static_cast<Uint16>(kBufferFrames);
    wanted.callback = &SdlSound::mixInto;
    wanted.userdata = this;
    SDL_AudioSpec got{};
    {
        QuietStderr quiet;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
            // The device's own rate and sample format are taken as they are, and every sound
            // is converted to them once, when loaded: then no buffer is converted as it
            // plays. Two channels stay two: shots are placed between left and right, and a
            // device with more or fewer is rare enough for SDL to convert.
            device_ = SDL_OpenAudioDevice(
                nullptr, 0, &wanted, &got,
                SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_FORMAT_CHANGE);
        }
    }
    if (device_ == 0) {
        // Said before SDL is shut down, which would clear it.
        const std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SDL_SetError("%s", why.c_str());
        return false;
    }
    format_ = got.format;
    silence_ = got.silence;
    sampleRate_ = got.freq;
    bufferFrames_ = got.samples;
    frameBytes_ = static_cast<int>(SDL_AUDIO_BITSIZE(got.format) / 8U) * got.channels;
    // Sized here, so that the callback never allocates.
    trackBuffer_.resize(static_cast<std::size_t>(bufferFrames_) *
                        static_cast<std::size_t>(frameBytes_));
    return true;
}

SdlSound::~SdlSound() {
    if (device_ != 0) {
        // The callback stops for good here; only then may the sounds it reads go.
        SDL_CloseAudioDevice(device_);
        device_ = 0;
        track_ = nullptr;
        shotVoices_.fill(Voice{});
        shots_.clear();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

DeviceLayout SdlSound::layout() const {
    return {format_, sampleRate_, frameBytes_};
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
        std::string why;
        shot(p->string(), why);
    }
}

bool SdlSound::convert(const SDL_AudioSpec& recorded, const std::uint8_t* wav,
                       std::uint32_t wavBytes, std::vector<std::uint8_t>& out) const {
    const std::size_t recordedFrameBytes =
        SDL_AUDIO_BITSIZE(recorded.format) / 8U * recorded.channels;
    if (recordedFrameBytes == 0 || recorded.freq <= 0) {
        SDL_SetError("no sound in the file's layout");
        return false;
    }
    const std::size_t frameBytes = static_cast<std::size_t>(frameBytes_);
    // As long as the recording, in whole frames at the device's rate.
    const std::size_t length =
        frameBytes * static_cast<std::size_t>(std::llround(static_cast<double>(wavBytes) /
                                                           static_cast<double>(recordedFrameBytes) *
                                                           sampleRate_ / recorded.freq));
    SDL_AudioStream* stream = SDL_NewAudioStream(recorded.format, recorded.channels, recorded.freq,
                                                 format_, 2, sampleRate_);
    if (stream == nullptr) {
        return false;
    }
    // Taken out as it comes, so that the converted sound is held once, not twice.
    out.reserve(length + frameBytes * static_cast<std::size_t>(sampleRate_));
    auto takeOut = [&] {
        const int available = SDL_AudioStreamAvailable(stream);
        const std::size_t at = out.size();
        out.resize(at + static_cast<std::size_t>(std::max(available, 0)));
        const int got = SDL_AudioStreamGet(stream, out.data() + at, available);
        out.resize(at + static_cast<std::size_t>(std::max(got, 0)));
        return got >= 0;
    };
    const std::size_t chunk = recordedFrameBytes * 4096;
    bool ok = true;
    for (std::size_t at = 0; ok && at < wavBytes; at += chunk) {
        const std::size_t n = std::min<std::size_t>(chunk, wavBytes - at);
        ok = SDL_AudioStreamPut(stream, wav + at, static_cast<int>(n)) == 0 && takeOut();
    }
    // SDL's resampler holds back the last few milliseconds of what it is given, and flushing
    // does not bring them out: a tenth of a second of silence after the sound does, and is
    // cut off again below.
    const std::vector<std::uint8_t> silent = silentSample(recorded.format);
    std::vector<std::uint8_t> padding;
    for (int i = 0; i < recorded.freq / 10 * recorded.channels; ++i) {
        padding.insert(padding.end(), silent.begin(), silent.end());
    }
    ok = ok && SDL_AudioStreamPut(stream, padding.data(), static_cast<int>(padding.size())) == 0 &&
         SDL_AudioStreamFlush(stream) == 0 && takeOut();
    SDL_FreeAudioStream(stream);
    out.resize(std::min(out.size() - out.size() % frameBytes, length));
    return ok;
}

std::unique_ptr<SdlSound::Clip> SdlSound::load(const std::filesystem::path& file,
                                               std::string& why) const {
    SDL_AudioSpec recorded{};
    Uint8* wav = nullptr;
    Uint32 wavBytes = 0;
    if (SDL_LoadWAV_RW(SDL_RWFromFile(file.c_str(), "rb"), 1, &recorded, &wav, &wavBytes) ==
        nullptr) {
        why = SDL_GetError();
        return nullptr;
    }
    auto clip = std::make_unique<Clip>();
    clip->frameBytes = frameBytes_;
    clip->rate = sampleRate_;
    const bool ok = convert(recorded, wav, wavBytes, clip->bytes);
    SDL_FreeWAV(wav);
    if (!ok) {
        why = SDL_GetError();
        return nullptr;
    }
    clip->leftOnly = withSideSilent(clip->bytes, format_, 1);
    clip->rightOnly = withSideSilent(clip->bytes, format_, 0);
    return clip;
}

const SdlSound::Clip* SdlSound::shot(const std::string& resolvedPath, std::string& why) {
    if (!ready()) {
        return nullptr;
    }
    auto it = shots_.find(resolvedPath);
    if (it != shots_.end()) {
        return it->second.get();
    }
    std::unique_ptr<Clip> c = load(resolvedPath, why);
    if (!c) {
        return nullptr;
    }
    return shots_.emplace(resolvedPath, std::move(c)).first->second.get();
}

void SdlSound::playShot(const Clip& clip, float balance, float volume) {
    Trace::mark("gunshot");
    // Set as it starts: a sound already under way keeps the volume it started at.
    const Gains gains = gainsFor(balance);
    const int left = mixVolume(gains.left * volume);
    const int right = mixVolume(gains.right * volume);
    DeviceLock lock(device_);
    // A free voice, or else the oldest sound makes way.
    Voice* voice = &shotVoices_.front();
    for (Voice& v : shotVoices_) {
        if (v.clip == nullptr) {
            voice = &v;
            break;
        }
        if (v.tag < voice->tag) {
            voice = &v;
        }
    }
    *voice = Voice{&clip, 0, left, right, ++shotsStarted_};
}

void SdlSound::startTrack(SdlTrack& track, std::uint64_t generation, float volume) {
    DeviceLock lock(device_);
    track.rewind();
    track_ = &track;
    trackGeneration_ = generation;
    trackVolume_ = mixVolume(volume);
}

void SdlSound::setTrackVolume(const SdlTrack& track, float volume) {
    if (!ready()) {
        return;
    }
    DeviceLock lock(device_);
    if (track_ == &track) {
        trackVolume_ = mixVolume(volume);
    }
}

void SdlSound::haltTrack() {
    // Silenced here, it ends no more: halting reports no end at all.
    DeviceLock lock(device_);
    track_ = nullptr;
}

void SdlSound::forget(const SdlTrack& track) {
    if (!ready()) {
        return;
    }
    DeviceLock lock(device_);
    if (track_ == &track) {
        track_ = nullptr;
    }
}

void SdlSound::reportUnplayable(const std::string& mediaPath, const std::string& why) {
    if (reported_.insert(mediaPath).second) {
        const std::string line =
            media::cannotPlaySound(normalizeMediaPath(mediaPath, appFolder_), why);
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

void SdlSound::mixInto(void* self, std::uint8_t* out, int bytes) {
    static_cast<SdlSound*>(self)->mix(out, bytes);
}

void SdlSound::mix(std::uint8_t* out, int bytes) {
    std::memset(out, silence_, static_cast<std::size_t>(bytes));
    const auto length = static_cast<std::size_t>(bytes);
    for (std::size_t at = 0; track_ != nullptr && !trackBuffer_.empty() && at < length;
         at += trackBuffer_.size()) {
        const std::size_t wanted = std::min(trackBuffer_.size(), length - at);
        const std::size_t got = track_->read(trackBuffer_.data(), wanted);
        SDL_MixAudioFormat(out + at, trackBuffer_.data(), format_, static_cast<Uint32>(got),
                           trackVolume_);
        if (track_->ended()) {
            track_ = nullptr;
            musicFinishedHook(trackGeneration_);
        }
    }
    for (Voice& v : shotVoices_) {
        if (v.clip != nullptr && mixVoice(v, out, length)) {
            v.clip = nullptr;
        }
    }
}

bool SdlSound::mixVoice(Voice& voice, std::uint8_t* out, std::size_t bytes) const {
    const Clip& c = *voice.clip;
    const std::size_t n = std::min(bytes, c.bytes.size() - voice.at);
    const auto len = static_cast<Uint32>(n);
    if (voice.leftVolume == voice.rightVolume) {
        SDL_MixAudioFormat(out, c.bytes.data() + voice.at, format_, len, voice.leftVolume);
    } else {
        // SDL mixes every channel at one volume, so a shot off the middle is mixed as two
        // sounds, each heard on one side only, at that side's volume. In the middle, the
        // sound is mixed once, as it was recorded.
        SDL_MixAudioFormat(out, c.leftOnly.data() + voice.at, format_, len, voice.leftVolume);
        SDL_MixAudioFormat(out, c.rightOnly.data() + voice.at, format_, len, voice.rightVolume);
    }
    voice.at += n;
    return voice.at >= c.bytes.size();
}

// On the audio thread: only hand over to the UI thread, with the generation the track started
// with, so that an end that arrives after the track was stopped or replaced is known as stale.
void SdlSound::musicFinishedHook(std::uint64_t generation) {
    // Queued on the sound system itself: dropped if it is gone by then.
    QMetaObject::invokeMethod(
        this, [this, generation] { musicFinished(generation); }, Qt::QueuedConnection);
}

void SdlSound::musicFinished(std::uint64_t generation) {
    music_.ended(generation);
}

}  // namespace vq::desktop
