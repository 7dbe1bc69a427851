/*
 * Builds and runs the title screen: a painted sign, a credits line that cycles on a timer,
 * background music, and a password box whose codes change the music or flags in the shared Module1
 * state. build creates the controls once and wires the timer and the player's notify callback.
 * onLoad then restarts the credits and starts the default track, and onUnload stops it. In
 * keyboard play, the number keys preview each street place's sound through cues_, and results are
 * spoken through the shell's announcement queue.
 */
#include "title/TitleScreen.h"

#include "round/Module1.h"
#include "round/RoundLayout.h"
#include "shell/Shell.h"
#include "title/Passwords.h"

namespace vq {

TitleScreen::TitleScreen(Shell& shell) : Screen(shell, ScreenId::Title) {}

void TitleScreen::build(Form& form) {
    form.setBackColor(Color::of(SystemColor::ButtonShadow));
    // This description becomes the screen reader's first item, the background, ahead of every
    // label.
    form.setBackground(shell().platform().pictures.builtIn(kTitlePicture),
                       kTitlePictureDescription);
    // The small "Vescarro's" overlaps the top-left part of the large "Quorvane", painted over
    // it; a reader meets the sign as it is read, "Vescarro's" first.
    const Label& quorvane = form.add<Label>("Label3", TwipRect{1200, 600, 4455, 1095}, "Quorvane",
                                            FontDesign{"Papyrus", 36});
    const Label& vescarros = form.add<Label>("Label2", TwipRect{1320, 480, 1335, 255}, "Vescarro's",
                                             FontDesign{"OCRB", 8.25});
    form.readBefore(vescarros, quorvane);
    // lblText_ is the only label creditsTick rewrites; it starts on kCaption, which the credits
    // cycle returns to.
    lblText_ = &form.add<Label>("lblText", TwipRect{1320, 1920, 4095, 735}, kCaption,
                                FontDesign{"MS Reference Serif", 14.25}, true, TextAlign::Center,
                                Color::of(SystemColor::AppWorkspace));
    // Fires creditsTick every seven seconds, so the first password hint, at tick 10, shows about
    // seventy seconds in.
    form.addTimer("tmrText", 7000, true, [this] { creditsTick(); });
    mmcBG_ = &form.addPlayer(shell().platform().sound.createPlayer("mmcBG"));
    // Every notify code reaches musicDone; only code 1 restarts the music there.
    mmcBG_->setNotify([this](std::int16_t code) { musicDone(code); });
    // These are the place sounds that pressNumberKey previews.
    cues_.build(form, shell().platform().sound, shell().platform().appFolder);
}

void TitleScreen::onLoad() {
    // Only the credits restart at each load; TickCount_ keeps counting, so a hint already shown
    // does not come back.
    CreditStep_ = 1;
    startTrack(kDefaultTrack);
}

void TitleScreen::startTrack(const char* relativePath) {
    mmcBG_->setVolume(shell().musicVolume());
    mmcBG_->setFileName(shell().platform().appFolder + relativePath);
    mmcBG_->setCommand("Open");
    mmcBG_->setCommand("Play");
}

void TitleScreen::waysOfPlayingChanged() {
    // Only the volume is reapplied; the track keeps playing from where it is.
    mmcBG_->setVolume(shell().musicVolume());
}

void TitleScreen::pressNumberKey(int number) {
    // Keys outside 1 to the number of places, or any key while the screen is unloaded or the game
    // has ended, do nothing.
    if (!shell().keyboardPlay() || number < 1 ||
        number > static_cast<int>(kPlacesLeftToRight.size()) || !loaded() || shell().ended()) {
        return;
    }
    // Keys count from 1 and places are listed from the left, so key 1 names kPlacesLeftToRight[0].
    const std::size_t position = kPlacesLeftToRight[static_cast<std::size_t>(number - 1)];
    // The key cut the reader short; the place it names is what the player wants to hear now.
    shell().announcements().interrupted();
    cues_.play(position, false);
    // Posting under the one subject "preview" means a quick second key press replaces a preview
    // that has not been spoken yet, instead of queueing both.
    shell().announcements().post("preview", std::string(kPositions[position].name) + ", key " +
                                                std::to_string(number) + ".");
}

std::string TitleScreen::accessibleDescription() const {
    std::string d = design().description;
    if (!shell().keyboardPlay()) {
        return d;
    }
    // The key list is added only in keyboard play; otherwise the reader hears the picture's
    // description alone.
    d += ". Keyboard play is on. In a round, gangsters appear at five places on the street; each "
         "place has a sound of its own, heard from its side the moment a gangster appears there, "
         "and a key that shoots at it. Press 1 to 5 here to hear each place's sound and name. "
         "The keys, from left to right:";
    // This builds, for example, " 1, <leftmost place>; 2, <next place>", with a semicolon before
    // every entry after the first.
    for (std::size_t k = 0; k < kPlacesLeftToRight.size(); ++k) {
        d += std::string(k == 0 ? " " : "; ") + std::to_string(k + 1) + ", " +
             kPositions[kPlacesLeftToRight[k]].name;
    }
    d += ". The street: ";
    d += kStreetDescription;
    return d;
}

void TitleScreen::onUnload() {
    mmcBG_->setCommand("Stop");
    mmcBG_->setCommand("Close");
}

void TitleScreen::switchTrack(const char* relativePath) {
    // When unloaded, no track is started here; onLoad starts the default track on its own.
    if (!loaded()) {
        return;
    }
    mmcBG_->setCommand("Stop");
    mmcBG_->setCommand("Close");
    startTrack(relativePath);
}

void TitleScreen::musicDone(std::int16_t notifyCode) {
    // Any track that ends with code 1, an alternate one included, is followed by the default
    // track.
    if (notifyCode != 1 || !loaded()) {
        return;
    }
    startTrack(kDefaultTrack);
}

void TitleScreen::creditsTick() {
    // From step 1 the ticks show the programmer, tester and version lines, then step 4 leaves
    // them, and step 5 restores kCaption: a five-tick cycle.
    switch (CreditStep_) {
        case 1:
            lblText_->setCaption("Pellworth - Programmer");
            break;
        case 2:
            lblText_->setCaption("Hessop - Tester");
            break;
        case 3:
            lblText_->setCaption("Beta v1.7");
            break;
        case 5:
            CreditStep_ = 0;
            lblText_->setCaption(kCaption);
            break;
        default:
            break;  // step 4 leaves the line as it stands
    }
    // The increment comes after the switch, so step 5's reset to 0 leaves 1 for the next tick.
    addSaturating(CreditStep_, 1);
    // After some 63 hours on the title screen the count stops instead of wrapping round.
    addSaturating(TickCount_, 1);
    // A hint overwrites the credit caption set earlier in the same tick, and the next tick's
    // credit replaces it; the count only rises and then stops, so each hint shows at most once per
    // screen object.
    switch (TickCount_) {
        case 10:
            lblText_->setCaption("Alternate music password: 'TuneSwap' and 'TuneSwap2'");
            break;
        case 20:
            lblText_->setCaption("See number of shots password: 'Mags'");
            break;
        case 50:
            lblText_->setCaption("Invincibility password: 'SteelSkinOn'");
            break;
        default:
            break;
    }
}

void TitleScreen::onPassword() {
    // The typed answer is upper-cased before it is compared with each code's text.
    const std::string answer = asciiUpper(shell().input(kPasswordPrompt, kPasswordTitle));
    Module1& m = state();
    const PasswordCode* taken = nullptr;
    // Each code is compared on its own; the codes differ, so at most one matches.
    for (const PasswordCode& code : kPasswords) {
        if (answer != code.code) {
            continue;
        }
        // taken points into kPasswords and is passed on so the spoken reply can name the effect.
        taken = &code;
        shell().beep();
        switch (code.effect) {
            case PasswordEffect::SwitchTrack:
                switchTrack(code.track);
                break;
            case PasswordEffect::Invincible:
                m.Health = 10000;
                m.Invincible = kTrue;
                break;
            case PasswordEffect::ShowShots:
                m.ShowShots = kTrue;
                shell().unload(ScreenId::Round);
                break;
            case PasswordEffect::Restore:
                // Restore clears both flags set by the other codes but leaves Health as it is.
                switchTrack(code.track);
                m.Invincible = kFalse;
                m.ShowShots = kFalse;
                shell().unload(ScreenId::Round);
                break;
        }
    }
    // A null taken with a non-empty answer is reported as no password found.
    tellPassword(answer, taken);
}

void TitleScreen::tellPassword(const std::string& answer, const PasswordCode* taken) {
    if (!shell().keyboardPlay() || (taken == nullptr && answer.empty())) {
        return;  // a box cancelled, or left empty, asked for nothing
    }
    std::string said = "No password found.";
    if (taken != nullptr) {
        switch (taken->effect) {
            case PasswordEffect::SwitchTrack:
                said = "Password accepted: the music changes.";
                break;
            case PasswordEffect::Invincible:
                said = "Password accepted: invincible next round.";
                break;
            case PasswordEffect::ShowShots:
                said = "Password accepted: shots counted next round.";
                break;
            case PasswordEffect::Restore:
                said = "Password accepted: the music and rounds as they were.";
                break;
        }
    }
    // A later password posted before this reply is spoken replaces it, since the subject is the
    // same.
    shell().announcements().post("password", said);
}

}  // namespace vq
