#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "shell/Platform.h"

namespace vq::media {

class CommandPlayer;

// The one music stream that all the players of a sound system share: a "Play" takes it from
// whoever had it, and every start or stop moves its generation on, so that an end reported for
// an older playback is known to be stale.
class MusicStream {
public:
    // Readable from any thread: an audio thread may tag the end it reports with it.
    std::uint64_t generation() const { return generation_.load(); }
    // The sound system saw the playback it started for `generation` end by itself.
    void ended(std::uint64_t generation);

private:
    friend class CommandPlayer;
    CommandPlayer* owner_ = nullptr;
    std::atomic<std::uint64_t> generation_{0};
};

// A player driven the classic way: its FileName, then a Command, "Open", "Play", "Stop", "Close"
// or "Sound". What every sound system of the game keeps alike lives here: what each command
// does in what order, one track at a time on the shared stream, and an end reported (notify
// code 1) only when the track that the last "Play" started runs to its natural end, never for
// a track stopped, closed or taken over by another "Play". What the commands do to real sound
// is the sound system's.
class CommandPlayer : public SoundPlayer {
public:
    explicit CommandPlayer(MusicStream& stream) : stream_(stream) {}
    CommandPlayer(const CommandPlayer&) = delete;
    CommandPlayer& operator=(const CommandPlayer&) = delete;

    void setFileName(const std::string& path) final { fileName_ = path; }
    void setCommand(const std::string& command) final;
    void setNotify(std::function<void(std::int16_t)> handler) final {
        notify_ = std::move(handler);
    }
    void setBalance(float balance) final;
    void setVolume(float volume) final;

protected:
    // A player that goes stops its track and lets go of its file: the sound system's player
    // calls this from its destructor, while it can still do so.
    void release() { close(); }
    // Where "Sound" is heard across the stereo field, -1 to 1.
    float balance() const { return balance_; }
    // How loud the track and the sounds "Sound" starts are heard, 0 to 1.
    float volume() const { return volume_; }
    // The media path that the last "Open" named.
    const std::string& openedName() const { return openedName_; }

    // Finds the file a media path names; false, having said why, when there is none.
    virtual bool openFile(const std::string& mediaPath) = 0;
    // Makes the opened file ready to play as the stream's track; false, having said why, when
    // it cannot be played. Nothing plays yet, and the stream still belongs to whoever had it.
    virtual bool prepareTrack() { return true; }
    // Starts the prepared track, tagged with `generation`; false, having said why, if it did
    // not start.
    virtual bool startTrack(std::uint64_t generation) = 0;
    // Silences the stream's track at once.
    virtual void haltTrack() = 0;
    // Lets go of the opened file.
    virtual void closeFile() = 0;
    // Plays the opened file once, from its beginning, beside whatever else sounds.
    virtual void playOnce() = 0;
    // The volume has changed: the track this player plays, if any, is heard at it from now on.
    virtual void volumeChanged() {}

private:
    friend class MusicStream;
    void open();
    void play();
    void stop();
    void close();
    void ranToEnd(std::uint64_t generation);

    MusicStream& stream_;
    std::string fileName_;
    std::string openedName_;
    bool opened_ = false;
    bool playing_ = false;
    std::uint64_t generation_ = 0;
    std::function<void(std::int16_t)> notify_;
    float balance_ = 0.0F;
    float volume_ = 1.0F;
};

}  // namespace vq::media
