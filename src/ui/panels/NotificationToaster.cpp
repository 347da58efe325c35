/*
 * Moves a single shared toast through slide-in, stay and slide-out. show() puts it on the root
 * just above the screen, starts the slide and sets a timer that calls hide(); the end of hide()'s
 * slide takes it off the root again. isShown stays true for that whole time and blocks further
 * toasts, while _tween and _timer hold the one slide and the one timer in progress.
 */
#include "ui/panels/NotificationToaster.h"

#include "modules/Root3d.h"
#include "utils/Dim.h"
#include "utils/DimensionManager.h"

#include "platform/core/Timer.h"
#include "platform/display/Juggler.h"
#include "platform/display/TextField.h"
#include "platform/display/Transitions.h"
#include "platform/display/Tween.h"

#include <stdexcept>

namespace hd {

namespace {

constexpr std::string_view TEXT = "txt";
constexpr std::string_view QUALIFIED_NAME = "hd::NotificationToaster";

pf::Ref<NotificationToaster>& instanceRef()
{
    static pf::Ref<NotificationToaster> instance;
    return instance;
}

// Kept apart from the instance so that the constructor can also refuse a toaster made directly,
// without getInstance().
bool& made()
{
    static bool exists = false;
    return exists;
}

} // namespace

NotificationToaster& NotificationToaster::getInstance()
{
    if (!instanceRef()) {
        instanceRef() = pf::make<NotificationToaster>();
    }
    return *instanceRef();
}

NotificationToaster::NotificationToaster()
{
    if (made()) {
        throw std::logic_error(std::string(QUALIFIED_NAME) + " is a Singleton!");
    }
    made() = true;
}

NotificationToaster::~NotificationToaster() = default;

void NotificationToaster::construct()
{
    Container::construct();
    // Marks the layout lacks are left out, so show() can go through the list without null checks.
    for (std::string_view name : {CHECK_MARK, CROSS_MARK}) {
        if (pf::Ref<pf::DisplayObject> mark = child(name)) {
            _marks.push_back(mark);
        }
    }
    DimensionManager::addEventListener(DimensionManager::RESIZE, this, &NotificationToaster::onResize);
}

void NotificationToaster::place()
{
    // Scale comes before x, because width() depends on it. y is left alone, so a resize does not
    // disturb a slide in progress.
    setScale(Dim::guiScale);
    setX((Dim::W_S - width()) / 2);
}

void NotificationToaster::show(const std::string& text, std::string_view mark)
{
    if (isShown) {
        return;
    }
    isShown = true;
    Root3d::instance().addChild(self<NotificationToaster>());
    place();
    // Uses the height after place() has scaled it: a toast 120 high starts at -120, just out of
    // sight, and slides to 0.
    setY(-height());
    getChild<pf::TextField>(TEXT)->setText(text);
    for (const pf::Ref<pf::DisplayObject>& each : _marks) {
        // A name that matches neither mark hides both.
        each->setVisible(each->name() == mark);
    }
    slideTo(0, SHOW_TWEEN_DURATION, {});
    if (_timer) {
        _timer->stop();
    }
    // The slide-in time is added so that the stay is counted from its end: (3 + 0.2) * 1000 = 3200
    // ms.
    _timer = pf::Timer::after((SHOWN_TIME + SHOW_TWEEN_DURATION) * 1000, pf::weak(this, &NotificationToaster::hide));
}

void NotificationToaster::hide()
{
    // An early call cancels the timer, which would otherwise start a second slide-out.
    if (_timer) {
        _timer->stop();
        _timer.reset();
    }
    slideTo(-height(), HIDE_TWEEN_DURATION, pf::weak(this, [](NotificationToaster& toaster) {
        toaster.isShown = false;
        toaster.getChild<pf::TextField>(TEXT)->setText("");
        toaster.removeFromParent();
    }));
}

void NotificationToaster::slideTo(double y, double seconds, std::function<void()> done)
{
    // The earlier tween is taken off first, so two slides never pull at y together; a hide()
    // during the slide-in continues from the current height.
    if (_tween) {
        pf::Juggler::main().remove(_tween.get());
    }
    _tween = pf::Juggler::main().tween(self<NotificationToaster>(), seconds, {{"y", y}}, pf::Transitions::LINEAR, 0,
                                       pf::weak(this, [done = std::move(done)](NotificationToaster& toaster) {
                                           // Cleared before done runs, so that done may start a
                                           // new slide without its tween being forgotten. show()
                                           // passes an empty function, hence the check.
                                           toaster._tween.reset();
                                           if (done) {
                                               done();
                                           }
                                       }));
}

void NotificationToaster::onResize()
{
    if (isShown) {
        place();
    }
}

void NotificationToaster::resetForTests()
{
    if (instanceRef()) {
        NotificationToaster& toaster = *instanceRef();
        DimensionManager::dispatcher().removeListenersOf(&toaster);
        if (toaster._tween) {
            pf::Juggler::main().remove(toaster._tween.get());
            toaster._tween.reset();
        }
        if (toaster._timer) {
            toaster._timer->stop();
            toaster._timer.reset();
        }
        toaster.removeFromParent();
    }
    // Both must be cleared: with made() still true, the next getInstance() would throw.
    instanceRef().reset();
    made() = false;
}

} // namespace hd
