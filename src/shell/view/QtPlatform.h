#pragma once

#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <set>
#include <functional>
#include <string>

#include "shell/Platform.h"

namespace vq::view {

// The modal boxes as Qt dialogs over the active screen.
class QtBoxes : public Boxes {
public:
    void information(const std::string& text, const std::string& title) override;
    void message(const std::string& text, const std::string& title) override;
    std::string input(const std::string& prompt, const std::string& title) override;
    void beep() override;
};

// Ends the event loop; the windows are already gone.
class QtExit : public ProgramExit {
public:
    void exitProgram() override;
};

class QtPicture : public PictureData {
public:
    explicit QtPicture(QPixmap p) : pixmap(std::move(p)) {}
    QPixmap pixmap;
};

// Built-in pictures come from the program's resources; run-time pictures are read from their
// files at every assignment. A file that is missing or holds no picture leaves the game
// running with the built-in picture of its role, and is reported once on stderr.
class QtPictures : public PictureLoader {
public:
    Picture builtIn(const BuiltInPicture& picture) override;
    Picture file(const std::string& path, const BuiltInPicture& fallback) override;

private:
    std::set<std::string> reported_;
};

// Decodes a picture file's bytes the way the game reads its run-time pictures.
QImage decodePicture(const QByteArray& bytes);

// Plays nothing. Stands in where no sound can be made.
class SilentSound : public SoundSystem {
public:
    std::unique_ptr<SoundPlayer> createPlayer(const std::string& name) override;
};

// The application folder as the game writes it: no trailing separator, but a root keeps
// its own.
std::string applicationFolder();

}  // namespace vq::view
