#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/Controls.h"
#include "shell/Platform.h"
#include "time/Timer.h"

namespace vq {

// The controls, timers and players of one loaded screen. A screen builds a new Form from its
// layout at every load and destroys it at unload, so nothing a handler changed on a control
// survives an unload and no timer of an unloaded screen ticks again.
class Form {
public:
    explicit Form(Scheduler& scheduler) : scheduler_(scheduler) {}
    ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    // Controls are painted in the order they are added.
    template <typename T, typename... Args>
    T& add(Args&&... args) {
        auto control = std::make_unique<T>(*this, std::forward<Args>(args)...);
        T& ref = *control;
        controls_.push_back(std::move(control));
        readingOrder_.push_back(controls_.size() - 1);
        touch();  // a control that no view has drawn yet
        return ref;
    }

    // The order in which a screen reader meets the controls: the painting order, but where the
    // screen puts one before another (a small word painted over a large one it comes before).
    // Indices into controls().
    const std::vector<std::size_t>& readingOrder() const { return readingOrder_; }
    // `first` is read just before `then`; both are this form's.
    void readBefore(const Control& first, const Control& then);

    Timer& addTimer(std::string name, int interval, bool enabled, std::function<void()> onTick,
                    Timer::Kind kind = Timer::Kind::Periodic);
    SoundPlayer& addPlayer(std::unique_ptr<SoundPlayer> player);

    const std::vector<std::unique_ptr<Control>>& controls() const { return controls_; }
    const Control* find(std::string_view name) const;
    const Timer* findTimer(std::string_view name) const;
    const std::vector<std::unique_ptr<Timer>>& timers() const { return timers_; }

    // The window's built-in background picture, drawn unscaled from the top-left corner, and
    // what it shows, for a screen reader.
    const Picture& background() const { return background_; }
    const std::string& backgroundDescription() const { return backgroundDescription_; }
    void setBackground(Picture picture, std::string description = {});
    // The colour behind everything, where no picture covers it.
    Color backColor() const { return backColor_; }
    void setBackColor(Color color) { backColor_ = color; }

    // Goes up with every change a view must show.
    std::uint64_t revision() const { return revision_; }
    // Anything on the screen may look different.
    void touch();
    // Only the place `where` may look different.
    void touch(const TwipRect& where);
    // The places that may look different since `revision`, the revision a view last drew;
    // nothing when anything may: the screen was touched everywhere since, the places are older
    // than the screen keeps, or `revision` is not one this screen has had yet (a view that has
    // drawn nothing). A view that repaints only those places repaints a gangster's flash, not
    // the whole street; each view keeps its own revision, so any number of them see every
    // change.
    std::optional<std::vector<TwipRect>> changesSince(std::uint64_t revision) const;
    // How many touched places the screen remembers. A view that falls further behind repaints
    // everything.
    static constexpr std::size_t kPlacesKept = 256;

private:
    Scheduler& scheduler_;
    Picture background_;
    std::string backgroundDescription_;
    Color backColor_ = Color::of(SystemColor::ButtonFace);
    std::vector<std::unique_ptr<Control>> controls_;
    std::vector<std::size_t> readingOrder_;
    std::vector<std::unique_ptr<Timer>> timers_;
    std::vector<std::unique_ptr<SoundPlayer>> players_;
    struct Touched {
        std::uint64_t revision;
        TwipRect where;
    };
    std::uint64_t revision_ = 0;
    // The last places touched since `placesFrom_`, in a ring: the newest is just before
    // `nextPlace_`. changesSince() knows them for any revision from `placesFrom_` on. A ring
    // costs a touch one store, as often as the round touches its labels.
    std::array<Touched, kPlacesKept> places_{};
    std::size_t placeCount_ = 0;
    std::size_t nextPlace_ = 0;
    std::uint64_t placesFrom_ = 0;
};

}  // namespace vq
