#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct _SDL_AudioStream;

namespace vq::desktop {

// What the audio device plays: its sample format (an SDL_AudioFormat) and rate, two channels.
struct DeviceLayout {
    std::uint16_t format = 0;
    int rate = 44100;
    int frameBytes = 4;
};

// A title track as the device plays it: read from its file a little at a time and converted to
// the device's layout as it goes, by one of SDL's audio streams. A track runs for minutes, and
// held whole in the device's layout it would cost several megabytes for as long as the game
// runs; read this way it costs a few kilobytes, and starting it again costs nothing.
//
// A plain PCM file (8 or 16 bits) is read from the file itself; any other WAV that SDL's loader
// knows is decoded into memory once, as recorded, and converted from there.
class SdlTrack {
public:
    // The track in `file`; nothing, with the reason in `why`, when it cannot be played.
    static std::unique_ptr<SdlTrack> open(const std::filesystem::path& file,
                                          const DeviceLayout& device, std::string& why);
    ~SdlTrack();
    SdlTrack(const SdlTrack&) = delete;
    SdlTrack& operator=(const SdlTrack&) = delete;

    // How long the sound in the file lasts.
    double seconds() const;
    // From its start again. On the UI thread, with the audio thread held off.
    void rewind();
    // On the audio thread: the next `bytes` of the track, in the device's layout, into `out`;
    // how many there were, fewer only at its end.
    std::size_t read(std::uint8_t* out, std::size_t bytes);
    bool ended() const { return produced_ >= length_; }

private:
    SdlTrack() = default;
    // Puts the next stretch of the recording into the stream, and after the last one a little
    // silence and the flush; false once there is nothing more to put.
    bool feed();

    DeviceLayout device_;
    // How the recording is laid out: an SDL_AudioFormat, its channels and rate.
    std::uint16_t recordedFormat_ = 0;
    int recordedChannels_ = 0;
    int recordedRate_ = 0;
    std::size_t recordedFrameBytes_ = 0;
    std::FILE* file_ = nullptr;          // a plain PCM file, read as the track plays
    std::vector<std::uint8_t> decoded_;  // or the sound SDL's loader decoded, as recorded
    std::uint64_t dataAt_ = 0;           // where the sound starts in the file
    std::uint64_t dataBytes_ = 0;        // how much of it there is, in whole frames
    std::uint64_t readAt_ = 0;           // how much of it is in the stream
    bool flushed_ = false;
    _SDL_AudioStream* stream_ = nullptr;
    std::vector<std::uint8_t> chunk_;  // one stretch of the recording on its way in
    std::uint64_t length_ = 0;         // the whole track in the device's layout, in bytes
    std::uint64_t produced_ = 0;       // how much of it has been read out
};

}  // namespace vq::desktop
