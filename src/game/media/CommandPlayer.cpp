#include "media/CommandPlayer.h"

#include <algorithm>
#include <cmath>

namespace vq::media {

void MusicStream::ended(std::uint64_t generation) {
    if (owner_ != nullptr) {
        owner_->ranToEnd(generation);
    }
}

void CommandPlayer::setCommand(const std::string& command) {
    if (command == "Open") {
        open();
    } else if (command == "Play") {
        play();
    } else if (command == "Stop") {
        stop();
    } else if (command == "Close") {
        close();
    } else if (command == "Sound") {
        if (opened_) {
            playOnce();
        }
    }
}

void CommandPlayer::setBalance(float balance) {
    // Beyond an edge is heard from that edge; no number at all, from the middle.
    balance_ = std::isnan(balance) ? 0.0F : std::clamp(balance, -1.0F, 1.0F);
}

void CommandPlayer::setVolume(float volume) {
    // No number at all is heard as recorded.
    const float v = std::isnan(volume) ? 1.0F : std::clamp(volume, 0.0F, 1.0F);
    if (v == volume_) {
        return;
    }
    volume_ = v;
    volumeChanged();
}

// "Open" on a player that has a file open gives that file up first.
void CommandPlayer::open() {
    close();
    openedName_ = fileName_;
    opened_ = openFile(fileName_);
}

void CommandPlayer::play() {
    if (!opened_) {
        return;
    }
    stop();
    if (!prepareTrack()) {
        return;
    }
    if (stream_.owner_ != nullptr && stream_.owner_ != this) {
        stream_.owner_->stop();
    }
    generation_ = ++stream_.generation_;
    stream_.owner_ = this;
    playing_ = startTrack(generation_);
}

void CommandPlayer::stop() {
    if (stream_.owner_ != this) {
        return;
    }
    // The end that halting may report is not a natural one.
    ++stream_.generation_;
    if (playing_) {
        playing_ = false;
        haltTrack();
    }
}

void CommandPlayer::close() {
    stop();
    if (stream_.owner_ == this) {
        stream_.owner_ = nullptr;
    }
    if (opened_) {
        closeFile();
        opened_ = false;
    }
}

void CommandPlayer::ranToEnd(std::uint64_t generation) {
    if (!playing_ || generation != generation_) {
        return;
    }
    playing_ = false;
    if (notify_) {
        notify_(1);
    }
}

}  // namespace vq::media
