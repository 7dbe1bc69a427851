#include "desktop/sound/SdlTrack.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#include "desktop/sound/Wav.h"

namespace vq::desktop {

namespace {

// Frames of the recording put into the stream at a time: about a tenth of a second.
constexpr std::size_t kChunkFrames = 4096;

// Where the sound of a plain PCM WAV file lies, and how it is laid out.
struct PlainPcm {
    SDL_AudioFormat format = AUDIO_S16LSB;
    int channels = 1;
    int rate = 44100;
    std::uint64_t dataAt = 0;
    std::uint64_t dataBytes = 0;  // as much as the file really holds
};

// The layout of a RIFF WAVE file of 8- or 16-bit PCM samples, its format chunk before its
// data; nothing for anything else, which SDL's loader then judges.
std::optional<PlainPcm> plainPcm(const std::filesystem::path& file) {
    const std::optional<WavLayout> wav = readWavLayout(file);
    if (!wav || !wav->format) {
        return std::nullopt;
    }
    const WavLayout::Format& f = *wav->format;
    if (f.tag != 1 || (f.bits != 8 && f.bits != 16) || f.channels < 1 || f.channels > 8 ||
        f.rate < 1000 || f.rate > 384000) {
        return std::nullopt;
    }
    const SDL_AudioFormat format = f.bits == 8 ? AUDIO_U8 : AUDIO_S16LSB;
    return PlainPcm{format, static_cast<int>(f.channels), static_cast<int>(f.rate), wav->dataAt,
                    wav->dataInFile};
}

}  // namespace

std::unique_ptr<SdlTrack> SdlTrack::open(const std::filesystem::path& file,
                                         const DeviceLayout& device, std::string& why) {
    std::unique_ptr<SdlTrack> track(new SdlTrack());
    track->device_ = device;
    if (const std::optional<PlainPcm> pcm = plainPcm(file)) {
        track->file_ = std::fopen(file.c_str(), "rbe");
        if (track->file_ == nullptr) {
            why = std::strerror(errno);
            return nullptr;
        }
        track->recordedFormat_ = pcm->format;
        track->recordedChannels_ = pcm->channels;
        track->recordedRate_ = pcm->rate;
        track->dataAt_ = pcm->dataAt;
        track->dataBytes_ = pcm->dataBytes;
    } else {
        SDL_AudioSpec layout{};
        Uint8* wav = nullptr;
        Uint32 wavBytes = 0;
        if (SDL_LoadWAV_RW(SDL_RWFromFile(file.c_str(), "rb"), 1, &layout, &wav, &wavBytes) ==
            nullptr) {
            why = SDL_GetError();
            return nullptr;
        }
        track->decoded_.assign(wav, wav + wavBytes);
        SDL_FreeWAV(wav);
        track->dataBytes_ = wavBytes;
        track->recordedFormat_ = layout.format;
        track->recordedChannels_ = layout.channels;
        track->recordedRate_ = layout.freq;
    }
    const SdlTrack& r = *track;
    track->recordedFrameBytes_ =
        SDL_AUDIO_BITSIZE(r.recordedFormat_) / 8U * static_cast<std::size_t>(r.recordedChannels_);
    if (track->recordedFrameBytes_ == 0 || r.recordedRate_ <= 0) {
        why = "no sound in the file's layout";
        return nullptr;
    }
    track->dataBytes_ -= track->dataBytes_ % track->recordedFrameBytes_;
    track->stream_ = SDL_NewAudioStream(r.recordedFormat_, static_cast<Uint8>(r.recordedChannels_),
                                        r.recordedRate_, device.format, 2, device.rate);
    if (track->stream_ == nullptr) {
        why = SDL_GetError();
        return nullptr;
    }
    // As long as the recording, in whole frames at the device's rate.
    const double frames = static_cast<double>(track->dataBytes_ / track->recordedFrameBytes_);
    track->length_ =
        static_cast<std::uint64_t>(device.frameBytes) *
        static_cast<std::uint64_t>(std::llround(frames * device.rate / r.recordedRate_));
    track->chunk_.resize(track->recordedFrameBytes_ * kChunkFrames);
    track->rewind();
    return track;
}

SdlTrack::~SdlTrack() {
    if (stream_ != nullptr) {
        SDL_FreeAudioStream(stream_);
    }
    if (file_ != nullptr) {
        std::fclose(file_);
    }
}

double SdlTrack::seconds() const {
    return static_cast<double>(dataBytes_ / recordedFrameBytes_) / recordedRate_;
}

void SdlTrack::rewind() {
    SDL_AudioStreamClear(stream_);
    readAt_ = 0;
    produced_ = 0;
    flushed_ = false;
    if (file_ != nullptr) {
        std::fseek(file_, static_cast<long>(dataAt_), SEEK_SET);
    }
}

bool SdlTrack::feed() {
    if (flushed_) {
        return false;
    }
    const auto n =
        static_cast<std::size_t>(std::min<std::uint64_t>(chunk_.size(), dataBytes_ - readAt_));
    std::size_t got = 0;
    if (n > 0) {
        if (file_ != nullptr) {
            got = std::fread(chunk_.data(), 1, n, file_);
        } else {
            std::memcpy(chunk_.data(), decoded_.data() + readAt_, n);
            got = n;
        }
        readAt_ += got;
        if (got > 0 && SDL_AudioStreamPut(stream_, chunk_.data(), static_cast<int>(got)) != 0) {
            got = 0;
        }
    }
    if (got == 0 || readAt_ >= dataBytes_) {
        // SDL's resampler holds back the last few milliseconds of what it is given, and
        // flushing does not bring them out: a tenth of a second of silence after the sound
        // does. What comes out is cut at the track's length, so the silence is never heard.
        const std::size_t frames =
            std::min<std::size_t>(kChunkFrames, static_cast<std::size_t>(recordedRate_ / 10));
        const std::vector<std::uint8_t> silent = silentSample(recordedFormat_);
        for (std::size_t at = 0; at + silent.size() <= chunk_.size(); at += silent.size()) {
            std::copy(silent.begin(), silent.end(),
                      chunk_.begin() + static_cast<std::ptrdiff_t>(at));
        }
        SDL_AudioStreamPut(stream_, chunk_.data(), static_cast<int>(frames * recordedFrameBytes_));
        SDL_AudioStreamFlush(stream_);
        flushed_ = true;
    }
    return true;
}

std::size_t SdlTrack::read(std::uint8_t* out, std::size_t bytes) {
    const auto wanted =
        static_cast<std::size_t>(std::min<std::uint64_t>(bytes, length_ - produced_));
    while (SDL_AudioStreamAvailable(stream_) < static_cast<int>(wanted) && feed()) {
    }
    const int got = wanted > 0 ? SDL_AudioStreamGet(stream_, out, static_cast<int>(wanted)) : 0;
    const auto given = static_cast<std::size_t>(std::max(got, 0));
    // Run dry before its length (a file cut short as it played): it has ended all the same.
    produced_ = given < wanted ? length_ : produced_ + given;
    return given;
}

}  // namespace vq::desktop
