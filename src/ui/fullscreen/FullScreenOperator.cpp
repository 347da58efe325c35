/*
 * Lets one button at a time switch full screen on and off. A press on the button only arms the
 * switch by adding a stage listener; the next release anywhere on the stage disarms it and does
 * the toggle. A single Switch object owns both listeners, so adding and removing must name that
 * same object.
 */
#include "ui/fullscreen/FullScreenOperator.h"

#include "ui/ToolkitHooks.h"
#include "ui/buttons/Button.h"

#include "platform/desktop/Runtime.h"
#include "platform/display/Stage.h"
#include "platform/display/TouchEvent.h"

namespace hd {

namespace {

/// The owner of the switch's listeners.
class Switch : public pf::Object {
public:
    // Weak, so the switch does not keep a closed screen's button alive; each use has to lock it
    // and allow for null.
    pf::WeakRef<Button> button;
    // True exactly while the stage listener is attached, so a second press before the release does
    // not add another.
    bool waiting = false;

    void onButtonTouch(pf::Event& event)
    {
        pf::Ref<Button> target = button.lock();
        auto& touchEvent = static_cast<pf::TouchEvent&>(event);
        const pf::Touch* began = target ? touchEvent.getTouch(target.get(), pf::TouchPhase::Began) : nullptr;
        if (began == nullptr || !target->visible() || blockedByTutorial()) {
            return;
        }
        ToolkitHooks::sound(Button::CLICK_SOUND);
        if (!waiting) {
            waiting = true;
            pf::Runtime::instance().stage()->addEventListener(pf::TouchEvent::TOUCH, this, &Switch::onStageTouch);
        }
    }

    void onStageTouch(pf::Event& event)
    {
        auto& touchEvent = static_cast<pf::TouchEvent&>(event);
        bool released = false;
        for (const pf::Touch& touch : touchEvent.touches()) {
            // Any touch that ends counts, not just the one that pressed the button.
            released = released || touch.phase == pf::TouchPhase::Ended;
        }
        if (!released) {
            return;
        }
        // Disarms before the permission check, so a refused switch does not leave the listener
        // behind.
        stopWaiting();
        pf::Runtime& runtime = pf::Runtime::instance();
        if (!runtime.allowsFullScreen()) {
            return;
        }
        runtime.setFullScreen(!runtime.fullScreen());
        if (pf::Ref<Button> target = button.lock()) {
            // Shows the state read back from the runtime rather than the one asked for.
            target->setSelected(runtime.fullScreen());
        }
    }

    void stopWaiting()
    {
        if (waiting && pf::Runtime::exists()) {
            pf::Runtime::instance().stage()->removeEventListener(pf::TouchEvent::TOUCH, this, &Switch::onStageTouch);
        }
        waiting = false;
    }

private:
    // A hook that is not set counts as false, so without a tutorial hook nothing is blocked.
    static bool blockedByTutorial()
    {
        const bool tutorial = ToolkitHooks::tutorialOnScreen && ToolkitHooks::tutorialOnScreen();
        const bool fullScreenStep = ToolkitHooks::tutorialFullScreenStep && ToolkitHooks::tutorialFullScreenStep();
        return tutorial && !fullScreenStep;
    }
};

Switch& theSwitch()
{
    static pf::Ref<Switch> instance = pf::make<Switch>();
    return *instance;
}

} // namespace

void FullScreenOperator::addSwitcher(const pf::Ref<Button>& button)
{
    Switch& s = theSwitch();
    // Detaching the previous button first also keeps the listener single when the same button is
    // added again.
    if (pf::Ref<Button> previous = s.button.lock()) {
        previous->removeEventListener(pf::TouchEvent::TOUCH, &s, &Switch::onButtonTouch);
    }
    s.button = button;
    button->addEventListener(pf::TouchEvent::TOUCH, &s, &Switch::onButtonTouch);
}

// Ends a pending press whichever button is passed, but forgets the current button only if it is
// this one. The button must not be null.
void FullScreenOperator::removeSwitcher(const pf::Ref<Button>& button)
{
    Switch& s = theSwitch();
    button->removeEventListener(pf::TouchEvent::TOUCH, &s, &Switch::onButtonTouch);
    s.stopWaiting();
    if (s.button.lock() == button) {
        s.button.reset();
    }
}

pf::Ref<Button> FullScreenOperator::switcher()
{
    return theSwitch().button.lock();
}

} // namespace hd
