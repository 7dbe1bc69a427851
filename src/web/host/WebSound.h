#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "media/CommandPlayer.h"
#include "shell/Platform.h"
#include "web/host/MediaManifest.h"
#include "web/host/PageEvents.h"

namespace vq::web {

class Page;
class WebPlayer;

// The game's sound players on the page's Web Audio: short sounds decoded once and started at
// once, title tracks on one music stream. The players keep the desktop's sequences (FileName,
// then Open, Play, Stop, Close or Sound) and its one rule about ends: a track's end is
// reported, with notify code 1, only when the track that "Play" started runs to its natural
// end; a Stop, a Close or another Play is no end.
//
// The page reports every end it sees with the generation it was given at Play; whether that
// end still counts is decided here. So is whether a file the page fetched can be played at
// all: the page only says how long it is, or how fetching or decoding it failed.
class WebSound : public SoundSystem {
public:
    // The players' file names are media paths in `appFolder`, found through the manifest.
    WebSound(Page& page, const MediaManifest& manifest, std::string appFolder);
    ~WebSound() override;
    WebSound(const WebSound&) = delete;
    WebSound& operator=(const WebSound&) = delete;

    std::unique_ptr<SoundPlayer> createPlayer(const std::string& name) override;

    // The page says the track it started for `generation` has ended.
    void musicEnded(std::uint64_t generation);
    // The page fetched and decoded a sound file, or could not. A file with less sound than one
    // mixer buffer is none to a listener, and its end would come at once, again and again: it
    // is never played again, and a title track that holds none is stopped without an end. A
    // file the page could not fetch, decode or start (a phone that lost its network a moment,
    // an output that would not wake) is tried again at its next start; a title track that
    // failed is stopped without an end until then.
    void loaded(const SoundLoaded& sound);
    void failed(const SoundFailed& sound);

private:
    friend class WebPlayer;

    // Says once per file that it cannot be played; `name` is how the log names it.
    void reportUnplayable(const std::string& name, const std::string& why);
    // A file that could not be played: the log says so once, and the track on it stops.
    void refuse(const std::string& url, std::optional<std::uint64_t> track,
                media::MediaProblem problem);

    Page& page_;
    const MediaManifest& manifest_;
    std::string appFolder_;
    std::set<std::string> reported_;
    std::set<std::string> soundless_;  // addresses beside the page of files that hold no sound
    std::uint64_t stoppedTrack_ = 0;   // the generation of the last track stopped as unplayable
    // The players' one music stream: the page tags each end it reports with the generation it
    // was given, so that the end of an older track is known to be stale.
    media::MusicStream music_;
};

}  // namespace vq::web
