#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vq {

// The logic reaches the world outside only through these seams. The program plugs in
// implementations built on Qt and SDL; tests plug in scripted fakes.

// Modal boxes. Each call waits until the player dismisses the box.
class Boxes {
public:
    virtual ~Boxes() = default;
    // A message box with the information icon and one OK button.
    virtual void information(const std::string& text, const std::string& title) = 0;
    // A message box with one OK button and no icon.
    virtual void message(const std::string& text, const std::string& title) = 0;
    // A text input box with OK and Cancel: the typed text on OK, an empty string on Cancel.
    virtual std::string input(const std::string& prompt, const std::string& title) = 0;
    virtual void beep() = 0;
};

// Ends the program at once.
class ProgramExit {
public:
    virtual ~ProgramExit() = default;
    virtual void exitProgram() = 0;
};

// Uniform numbers in [0, 1).
class RandomSource {
public:
    virtual ~RandomSource() = default;
    // Reseeds from the clock.
    virtual void reseed() = 0;
    virtual float next() = 0;
};

// A loaded picture: its pixel size and whatever the drawing side needs to show it.
class PictureData {
public:
    virtual ~PictureData() = default;
};

struct Picture {
    int width = 0;
    int height = 0;
    std::shared_ptr<const PictureData> data;
    std::string source;  // a built-in key or a file path, for messages and tests
};

// A picture that is part of a screen's layout, with the size the layout is built for.
struct BuiltInPicture {
    // Its name among the game's own pictures ("street.bmp"), which each host maps to where it
    // keeps them: the desktop's resources, the site's builtin/ folder.
    const char* key;
    int width;
    int height;
};

class PictureLoader {
public:
    virtual ~PictureLoader() = default;
    virtual Picture builtIn(const BuiltInPicture& picture) = 0;
    // Reads the file at `path` anew. When the file is missing or holds no picture, gives
    // `fallback` instead and says so once on stderr.
    virtual Picture file(const std::string& path, const BuiltInPicture& fallback) = 0;
};

// A multimedia player driven by writing its FileName and Command properties.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    virtual void setFileName(const std::string& path) = 0;
    // "Open", "Play", "Stop", "Close" or "Sound".
    virtual void setCommand(const std::string& command) = 0;
    // Raised on the UI thread when playback started by "Play" ends; code 1 means it ran to
    // its natural end.
    virtual void setNotify(std::function<void(std::int16_t)> handler) = 0;
    // Where the sounds that "Sound" starts from now on are heard across the stereo field:
    // -1 all left, 0 the middle (the start), 1 all right.
    virtual void setBalance(float balance) = 0;
    // How loud this player is heard from now on, 0 silent to 1 as recorded: the track it plays
    // (at once, while it plays) and the sounds "Sound" starts from then on.
    virtual void setVolume(float volume) = 0;
};

class SoundSystem {
public:
    virtual ~SoundSystem() = default;
    virtual std::unique_ptr<SoundPlayer> createPlayer(const std::string& name) = 0;
};

struct Platform {
    Boxes& boxes;
    ProgramExit& exit;
    RandomSource& random;
    PictureLoader& pictures;
    SoundSystem& sound;
    // The folder of the executable, without a trailing separator (a root keeps its own).
    std::string appFolder;
};

}  // namespace vq
