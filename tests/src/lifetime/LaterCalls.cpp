// Built once for each case by check_cases.cmake, never linked. The case named ALLOWED uses every form that a timer,
// a delayed or frame-counted call or a tween accepts and must build; each other case hands over a call that could
// outlive what it reaches and must be refused, with the reason checked against the compiler's message.

#include "platform/core/Bind.h"
#include "platform/core/Timer.h"
#include "platform/display/Juggler.h"
#include "platform/display/Sprite.h"
#include "platform/display/Tween.h"
#include "ui/panels/LevelLoadingPanel.h"
#include "utils/TimeoutUtil.h"

#include <functional>
#include <string>

namespace {

// A target whose methods change its own state, so a call arriving after its end would touch a dead
// object.
struct Panel : pf::Object {
    int shown = 0;
    void show() { ++shown; }
    void showAt(double) { ++shown; }

    void schedule(pf::Tween& tween, const pf::Ref<pf::Sprite>& picture);
};

void refresh() {}

// Being a member gives the refused cases a this to capture. Most cases use neither parameter,
// hence the maybe_unused marks.
void Panel::schedule([[maybe_unused]] pf::Tween& tween, [[maybe_unused]] const pf::Ref<pf::Sprite>& picture)
{
#if defined(ALLOWED)
    pf::Timer::after(10, pf::weak(this, &Panel::show));
    // The object reaches the lambda as its parameter, so the lambda captures nothing.
    pf::Timer::every(10, pf::keep(this, [](Panel& panel) { panel.show(); }));
    // No capture and only a free function called: nothing here can die before the timer fires.
    pf::Timer::after(10, [] { refresh(); });
    pf::Timer::after(10, &refresh);
    // Plain values such as a number and a string travel beside the function as arguments instead
    // of being captured.
    pf::Timer::after(
        10, pf::unowned([](int level, const std::string& name) { (void)level, (void)name; }, 3, std::string("x")));
    pf::Juggler::main().delayCall(pf::weak(this, &Panel::show), 1);
    // The object handed over need not be the caller; here it is the picture.
    pf::Juggler::main().repeatCall(pf::keep(picture, [](pf::Sprite&) {}), 1, 2);
    pf::Juggler::main().tween(picture, 1, {{"x", 1}}, "linear", 0, pf::weak(this, &Panel::show));
    tween.setOnComplete(pf::keep(this, &Panel::show));
    tween.animateSetter(pf::weak(this, &Panel::showAt), 0, 1);
    hd::TimeoutUtil::timeout(1, pf::weak(this, &Panel::show));
    hd::TimeoutUtil::timeout(1, this, &Panel::show);
    hd::LevelLoadingPanel::getInstance().show(pf::weak(this, &Panel::show), 2);
#elif defined(TIMER_THIS)
    pf::Timer::after(10, [this] { show(); });
#elif defined(TIMER_EVERY_THIS)
    pf::Timer::every(10, [this] { show(); });
#elif defined(DELAYED_THIS)
    pf::Juggler::main().delayCall([this] { show(); }, 1);
#elif defined(TWEEN_THIS)
    tween.setOnComplete([this] { show(); });
#elif defined(TWEEN_SETTER_THIS)
    tween.animateSetter([this](double) { show(); }, 0, 1);
#elif defined(JUGGLER_TWEEN_THIS)
    pf::Juggler::main().tween(picture, 1, {{"x", 1}}, "linear", 0, [this] { show(); });
#elif defined(FRAMES_THIS)
    hd::TimeoutUtil::timeout(1, [this] { show(); });
#elif defined(FRAMES_REFERENCE)
    int count = 0;
    // The counter is a local that ends with schedule(), before the delayed call could run.
    hd::TimeoutUtil::timeout(1, [&count] { ++count; });
#elif defined(TIMER_SHARED_CAPTURE)
    // Even a capture of an owning reference is refused: the lambda's type does not tell what it
    // holds.
    pf::Timer::after(10, [me = self<Panel>()] { me->show(); });
#elif defined(HANDED_IN_FUNCTION)
    // std::function hides its captures behind its type, so the this inside cannot be seen where it
    // is handed on.
    std::function<void()> handedIn = [this] { show(); };
    hd::TimeoutUtil::timeout(1, handedIn);
#elif defined(CURTAIN_THIS)
    hd::LevelLoadingPanel::getInstance().show([this] { show(); }, 2);
#elif defined(UNOWNED_THIS)
    // Passing the pointer as an argument instead of capturing it must not get round the rule.
    pf::Timer::after(10, pf::unowned([](Panel* panel) { panel->show(); }, this));
#elif defined(UNOWNED_SHARED)
    // The same holds for a shared reference to the panel passed as an argument.
    pf::Timer::after(10, pf::unowned([](const pf::Ref<Panel>& panel) { panel->show(); }, self<Panel>()));
#elif defined(UNOWNED_CAPTURING)
    // The argument is a harmless number, but the function itself captures this.
    pf::Timer::after(10, pf::unowned([this](int) { show(); }, 1));
#else
#error "no case chosen"
#endif
}

} // namespace
