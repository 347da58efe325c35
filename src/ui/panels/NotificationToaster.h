#pragma once

#include "ui/Container.h"

#include <string>
#include <string_view>
#include <vector>

namespace pf {
class Timer;
class Tween;
} // namespace pf

namespace hd {

/// The game's one toaster: a short notice that drops in from the top edge of the screen, stays three seconds and goes
/// back up, a line of text with a check mark (something was done) or a cross (something failed). One toast at a
/// time: a toast asked for while another is on screen, sliding out included, is lost.
class NotificationToaster : public Container {
public:
    static constexpr std::string_view CHECK_MARK = "checkMark";
    static constexpr std::string_view CROSS_MARK = "crossMark";
    static constexpr double SHOW_TWEEN_DURATION = 0.2;
    static constexpr double HIDE_TWEEN_DURATION = 0.2;
    static constexpr double SHOWN_TIME = 3;
    static constexpr std::string_view LAYOUT = "NotificationDialog";

    /// The toaster, made on first use.
    static NotificationToaster& getInstance();

    /// Made once, by getInstance(); a second one throws "NAME is a Singleton!".
    NotificationToaster();
    ~NotificationToaster() override;

    /// Shows the text, already looked up, with the mark of that name; nothing while a toast is on screen.
    void show(const std::string& text, std::string_view mark = CHECK_MARK);
    /// Slides the toast out at once.
    void hide();

    /// A toast is on screen, from show() until its slide-out has ended.
    bool isShown = false;

    /// Forgets the toaster; for tests.
    static void resetForTests();

protected:
    std::string_view parseUIClass() const override { return LAYOUT; }
    void construct() override;

private:
    void onResize();
    void place();
    void slideTo(double y, double seconds, std::function<void()> done);

    pf::Ref<pf::Tween> _tween;
    pf::Ref<pf::Timer> _timer;
    std::vector<pf::Ref<pf::DisplayObject>> _marks;
};

} // namespace hd
