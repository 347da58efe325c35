/*
 * Runs the settings strip, which slides up out of a clipped area by the settings button and back
 * down. One strip is shared through Main::settingsPanelInstance, and the static functions act on
 * that one. _inner carries the buttons and is what the tweens move, while the outer container
 * holds the position and the clip. _busy marks a slide in progress, _panelShown a strip that is
 * fully out, and visible() covers both slides as well. The button handlers pass on to the sound,
 * report and pause code.
 */
#include "ui/panels/SettingsPanelMobile.h"

#include "Display.h"
#include "Main.h"
#include "games/bubble/BubbleMain.h"
#include "net/mobile/NetworkChecker.h"
#include "ui/buttons/Button.h"
#include "ui/tutorial/HelperQX.h"
#include "utils/Log.h"
#include "utils/SoundManager.h"

#include "platform/core/Event.h"
#include "platform/desktop/Runtime.h"
#include "platform/display/Juggler.h"
#include "platform/display/Stage.h"
#include "platform/display/Touch.h"
#include "platform/display/TouchEvent.h"
#include "platform/display/Transitions.h"

namespace hd {

namespace {

// Frame names of the music and sound buttons.
constexpr std::string_view ON_FRAME = "1";
constexpr std::string_view OFF_FRAME = "2";

std::string frameFor(bool on)
{
    return std::string(on ? ON_FRAME : OFF_FRAME);
}

} // namespace

SettingsPanelMobile::SettingsPanelMobile()
    : Container(Unbuilt{}),
      _layoutName(Display::getInstance().screen() == Display::GAME_SCREEN ? LAYOUT_FOUR : LAYOUT_THREE)
{
}

void SettingsPanelMobile::installFor(pf::DisplayObjectContainer& holder, const pf::DisplayObject& settingsButton)
{
    Main::settingsPanelInstance = pf::make<SettingsPanelMobile>();
    // Taking the button's own index pushes the button up by one, so the strip is drawn directly
    // beneath it and slides out from behind.
    holder.addChildAt(Main::settingsPanelInstance, holder.getChildIndex(&settingsButton));
    Main::settingsPanelInstance->setGameMod(false);
}

void SettingsPanelMobile::placeUnder(const pf::DisplayObject& settingsButton)
{
    if (const pf::Ref<SettingsPanelMobile>& strip = Main::settingsPanelInstance) {
        // Centres a width of PLACEMENT_WIDTH on the button; when that is wider than the button,
        // the half difference is negative and the strip extends equally to both sides. The
        // coordinates fit because installFor() gives both the same parent.
        strip->setPosition(settingsButton.x() + (settingsButton.width() - PLACEMENT_WIDTH) / 2,
                           settingsButton.y() + PLACEMENT_DROP);
    }
}

void SettingsPanelMobile::onSettingsButton()
{
    const pf::Ref<SettingsPanelMobile>& strip = Main::settingsPanelInstance;
    if (!strip) {
        return;
    }
    // Decides by visible(), which stays true until a slide-out ends. A tap during the slide-in
    // therefore turns the strip back, and a tap that onStageTouch() has already answered with
    // hide() does not open it again.
    if (strip->visible()) {
        strip->hide();
    } else {
        strip->show();
    }
}

SettingsPanelMobile::~SettingsPanelMobile() = default;

void SettingsPanelMobile::construct()
{
    Container::construct();
    setName("SettingsPanelMobile");
    parse();
    addEventListener(pf::Event::ADDED_TO_STAGE, this, &SettingsPanelMobile::onAddedToStage);
}

pf::Ref<pf::DisplayObjectContainer> SettingsPanelMobile::parseContainer()
{
    if (!_inner) {
        _inner = pf::make<pf::Sprite>();
        _inner->setName("inner");
        addChild(_inner);
    }
    return _inner;
}

void SettingsPanelMobile::onAddedToStage()
{
    if (_setUp) {
        return;
    }
    _setUp = true;
    const double w = _inner->width();
    const double h = _inner->height();
    // The clip reaches from -h - CLIP_MARGIN down to OUT_BAND - CLIP_MARGIN. If h were 400, the
    // margin 10 and the band 50, that is -410 to 40: the strip at rest covers 0 to 400 and is
    // mostly cut off, while the open one covers -350 to 50.
    setClipRect(pf::Rectangle{-CLIP_MARGIN, -h - CLIP_MARGIN, w + 2 * CLIP_MARGIN, h + OUT_BAND});
    showMusicFrame();
    showSoundFrame();
    if (pf::Runtime::exists() && pf::Runtime::instance().stage()) {
        pf::Runtime::instance().stage()->addEventListener(pf::TouchEvent::TOUCH, this,
                                                          &SettingsPanelMobile::onStageTouch);
        // Remembered so that destruct() removes the stage listener just when one was added.
        _listeningToStage = true;
    }
    resetState();
}

// Brings the strip to its closed state without a slide. Removing the tween first also drops its
// end callback, which would otherwise change the flags later, and removing the listeners before
// adding them keeps one handler per button.
void SettingsPanelMobile::resetState()
{
    pf::Juggler::main().removeTweens(_inner.get());
    _inner->setY(0);
    _panelShown = false;
    _busy = false;
    setVisible(false);
    removeListeners();
    addListeners();
}

pf::Ref<Button> SettingsPanelMobile::btnMail() const
{
    return getChild<Button>("btnMail");
}

pf::Ref<Button> SettingsPanelMobile::btnMusic() const
{
    return getChild<Button>("btnMusic");
}

pf::Ref<Button> SettingsPanelMobile::btnSound() const
{
    return getChild<Button>("btnSound");
}

bool SettingsPanelMobile::gameMod() const
{
    pf::Ref<pf::DisplayObject> exit = child("btnExit");
    return exit && exit->visible();
}

void SettingsPanelMobile::addListeners()
{
    btnMusic()->addEventListener(pf::Event::TRIGGERED, this, &SettingsPanelMobile::onMusic);
    btnSound()->addEventListener(pf::Event::TRIGGERED, this, &SettingsPanelMobile::onSound);
    btnMail()->addEventListener(pf::Event::TRIGGERED, this, &SettingsPanelMobile::onReport);
    // The exit button is optional, unlike the three above, since not every layout needs to hold
    // it.
    if (auto exit = child<Button>("btnExit")) {
        exit->addEventListener(pf::Event::TRIGGERED, this, &SettingsPanelMobile::onExit);
    }
}

void SettingsPanelMobile::removeListeners()
{
    for (std::string_view name : {"btnMusic", "btnSound", "btnMail", "btnExit"}) {
        if (auto button = child<Button>(name)) {
            // Names no handler, so TRIGGERED listeners that other code put on these buttons go
            // too.
            button->removeEventListeners(pf::Event::TRIGGERED);
        }
    }
}

void SettingsPanelMobile::show()
{
    // _panelShown is left for the end of the slide, so the touch that opens the strip is not taken
    // by onStageTouch() as a tap outside it.
    _busy = true;
    setVisible(true);
    slideTo(OUT_BAND - _inner->height(), true);
}

void SettingsPanelMobile::hide()
{
    _busy = true;
    // Cleared at once, so further taps outside do not restart the slide-out.
    _panelShown = false;
    slideTo(0, false);
}

void SettingsPanelMobile::slideTo(double y, bool opening)
{
    // A replaced slide must not reach its callback: the end of an old slide-out would hide a strip
    // that is opening again.
    pf::Juggler::main().removeTweens(_inner.get());
    pf::Juggler::main().tween(_inner, SLIDE_TIME, {{"y", y}}, pf::Transitions::LINEAR, 0,
                              pf::weak(this, [opening](SettingsPanelMobile& strip) {
                                  strip._busy = false;
                                  if (opening) {
                                      strip._panelShown = true;
                                  } else {
                                      strip.setVisible(false);
                                  }
                              }));
}

// Ignores calls during a slide, whereas onSettingsButton() lets a tap reverse the slide-in.
void SettingsPanelMobile::toggle()
{
    if (_busy) {
        return;
    }
    if (_panelShown) {
        hide();
    } else {
        show();
    }
}

void SettingsPanelMobile::onStageTouch(pf::Event& event)
{
    auto* touches = dynamic_cast<pf::TouchEvent*>(&event);
    if (!_panelShown || touches == nullptr) {
        return;
    }
    for (const pf::Touch& touch : touches->touches()) {
        if (touch.phase != pf::TouchPhase::Ended) {
            continue;
        }
        // Bounds are taken without a target space to compare with the touch's global coordinates.
        // Just the end of a touch counts, and the first one outside closes the strip.
        const pf::Rectangle area = _inner->getBounds(nullptr);
        if (!area.contains(touch.globalX, touch.globalY)) {
            hide();
            return;
        }
    }
}

void SettingsPanelMobile::showMusicFrame()
{
    btnMusic()->setFrame(frameFor(SoundManager::isMusicEnabled()));
}

void SettingsPanelMobile::showSoundFrame()
{
    btnSound()->setFrame(frameFor(SoundManager::isSoundEnabled()));
}

void SettingsPanelMobile::onMusic()
{
    SoundManager::turnMusicOnOff();
    // The frame is read back from SoundManager after the switch, so the button shows the stored
    // state and not a guess.
    showMusicFrame();
}

void SettingsPanelMobile::onSound()
{
    SoundManager::turnSoundOnOff();
    showSoundFrame();
}

void SettingsPanelMobile::onReport()
{
    NetworkChecker::getInstance().checkNetwork(
        [](bool online) {
            if (!online) {
                return;
            }
            // The dump goes into the log before the report is sent. Without a controller the
            // report goes out without it, and offline nothing is sent.
            if (Main* controller = Main::instance()) {
                Log::add(controller->getApplicationDump());
            }
            Log::sendReport();
        },
        true);
}

void SettingsPanelMobile::onExit()
{
    // Exit pauses the running session rather than ending it here. It does nothing while a session
    // helper is on screen or a booster is in play; boosterPlay may be unset, so it is tested
    // before the call.
    if (HelperQX::onScreenSessionHelper || (boosterPlay && boosterPlay())) {
        return;
    }
    BubbleMain* session = BubbleMain::getInstance();
    if (session != nullptr && !session->paused()) {
        session->pause(true);
    }
}

void SettingsPanelMobile::destruct()
{
    pf::Juggler::main().removeTweens(_inner.get());
    removeListeners();
    // The runtime and its stage may already be gone at shutdown, so both are checked again before
    // the listener is removed.
    if (_listeningToStage && pf::Runtime::exists() && pf::Runtime::instance().stage()) {
        pf::Runtime::instance().stage()->removeEventListener(pf::TouchEvent::TOUCH, this,
                                                             &SettingsPanelMobile::onStageTouch);
    }
    _listeningToStage = false;
    Container::destruct();
}

} // namespace hd
