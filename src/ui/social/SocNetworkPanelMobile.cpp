/*
 * Drives a main button and a strip of network buttons that slides in and out from behind it. Being
 * placed on a stage starts a session: onAddedToStage() closes the strip, sets the pictures and
 * hooks up the button and stage listeners, and onRemovedFromStage() undoes this. In between, taps
 * either slide the strip or hand a network name to MobileNetworkingManager. Two facts are kept
 * apart: the strip's visibility covers both slides as well, while panelShown is true only once it
 * has come fully out. A released panel has to pass through ensureBuilt() before it is used again.
 */
#include "ui/social/SocNetworkPanelMobile.h"

#include "net/mobile/MobileNetworkingManager.h"
#include "net/mobile/NetworkChecker.h"
#include "net/socialapi/ZelSocApi.h"
#include "ui/buttons/Button.h"
#include "ui/panels/LevelLoadingPanel.h"

#include "platform/core/Event.h"
#include "platform/desktop/Runtime.h"
#include "platform/display/Juggler.h"
#include "platform/display/Stage.h"
#include "platform/display/Touch.h"
#include "platform/display/TouchEvent.h"
#include "platform/display/Transitions.h"

namespace hd {

namespace {

// The order decides which strip button shows which network: entry 0 goes to "button_1". The list
// needs at least btnsAmount entries, since updateBtnsFrames() indexes it without a check.
const std::vector<std::string> NETWORKS = {std::string(ZelSocApi::VKMOBILE), std::string(ZelSocApi::MMMOBILE),
                                           std::string(ZelSocApi::OKMOBILE)};

} // namespace

// Unbuilt leaves the layout to construct(). During the base constructor a virtual call such as
// parseUIClass() would not yet reach this class.
SocNetworkPanelMobile::SocNetworkPanelMobile() : Container(Unbuilt{}), networksForBtnsArr(NETWORKS) {}

SocNetworkPanelMobile::~SocNetworkPanelMobile() = default;

void SocNetworkPanelMobile::construct()
{
    Container::construct();
    build();
}

// Starts from a freshly parsed strip, so the wrapping flag and the old clip are dropped and the
// next placement wraps the new strip.
void SocNetworkPanelMobile::build()
{
    parse();
    setName("SocNetworkPanelMobile");
    _stripWrapped = false;
    _clip.reset();
    // For the panel's whole life: each screen that places it sets it up afresh.
    addEventListener(pf::Event::ADDED_TO_STAGE, this, &SocNetworkPanelMobile::onAddedToStage);
}

void SocNetworkPanelMobile::ensureBuilt()
{
    if (!_disposed) {
        return;
    }
    _disposed = false;
    // Keeps a dispose() reached from Container::destruct() from marking the panel as released
    // again, just before it is rebuilt.
    _rebuilding = true;
    Container::destruct();
    _rebuilding = false;
    build();
}

void SocNetworkPanelMobile::dispose()
{
    if (!_rebuilding) {
        // Released by a screen that still held it: the next placement builds it again.
        stopListeningToStage();
        _disposed = true;
    }
    Container::dispose();
}

// The runtime or its stage may already be gone at shutdown; the flag is cleared even then, so
// calling this twice does no harm.
void SocNetworkPanelMobile::stopListeningToStage()
{
    if (_listeningToStage && pf::Runtime::exists() && pf::Runtime::instance().stage()) {
        pf::Runtime::instance().stage()->removeEventListener(pf::TouchEvent::TOUCH, this,
                                                             &SocNetworkPanelMobile::onStageTouch);
    }
    _listeningToStage = false;
}

pf::Ref<Button> SocNetworkPanelMobile::mainButton() const
{
    return getChild<Button>("main_button");
}

pf::Ref<Container> SocNetworkPanelMobile::panelContainer() const
{
    return getChild<Container>("panel_container");
}

// Indices count from 0 and layout names from 1: index 2 is "button_3".
pf::Ref<Button> SocNetworkPanelMobile::networkButton(unsigned index) const
{
    return panelContainer()->getChild<Button>("button_" + std::to_string(index + 1));
}

bool SocNetworkPanelMobile::stripVisible() const
{
    return panelContainer()->visible();
}

void SocNetworkPanelMobile::onAddedToStage()
{
    addEventListener(pf::Event::REMOVED_FROM_STAGE, this, &SocNetworkPanelMobile::onRemovedFromStage);
    pf::Ref<Container> strip = panelContainer();
    // Done once per build. Wrapping again at a later placement would nest one clip in another and
    // read the resting y anew from a strip that has been moved.
    if (!_stripWrapped) {
        _stripWrapped = true;
        initPositionY = strip->y();
        const pf::Rectangle bounds = strip->getBounds(this);
        _clip = pf::make<pf::Sprite>();
        _clip->setName("panel_clip");
        // With strip bounds x 10, width 100, height 60 and a resting y of -40, the clip is x 5, y
        // -60, width 110, height 45. It ends at y -15, so a strip whose content starts at its own
        // top is cut off entirely at y 0.
        _clip->setClipRect(pf::Rectangle{bounds.x - CLIP_SIDE, initPositionY - CLIP_TOP, bounds.width + 2 * CLIP_SIDE,
                                         bounds.height - CLIP_SHORTER});
        // Index 0 puts the clip behind the main button, so the strip appears from under it.
        addChildAt(_clip, 0);
        _clip->addChild(strip);
    }
    pf::Juggler::main().removeTweens(strip.get());
    panelShown = false;
    strip->setVisible(false);
    // y 0 is the tucked-in position; show() slides from here to initPositionY.
    strip->setY(0);
    listenToButtons(true);
    updateBtnsFrames();
    if (pf::Runtime::exists() && pf::Runtime::instance().stage() && !_listeningToStage) {
        pf::Runtime::instance().stage()->addEventListener(pf::TouchEvent::TOUCH, this,
                                                          &SocNetworkPanelMobile::onStageTouch);
        _listeningToStage = true;
    }
}

void SocNetworkPanelMobile::onRemovedFromStage()
{
    removeEventListener(pf::Event::REMOVED_FROM_STAGE, this, &SocNetworkPanelMobile::onRemovedFromStage);
    stopListeningToStage();
    listenToButtons(false);
    pf::Ref<Container> strip = panelContainer();
    pf::Juggler::main().removeTweens(strip.get());
    // Back to the layout's own place, whatever point a slide had reached when the panel left the
    // stage.
    strip->setY(initPositionY);
}

void SocNetworkPanelMobile::listenToButtons(bool on)
{
    pf::Ref<Button> main = mainButton();
    if (!on) {
        main->removeEventListener(pf::Event::TRIGGERED, this, &SocNetworkPanelMobile::onMainButton);
        for (unsigned index = 0; index < btnsAmount; ++index) {
            // These listeners are lambdas, which cannot be named for removal as the main button's
            // method can, so they are removed by owner.
            networkButton(index)->removeListenersOf(this);
        }
        return;
    }
    main->addEventListener(pf::Event::TRIGGERED, this, &SocNetworkPanelMobile::onMainButton);
    main->overrideFrameLabel = false;
    for (unsigned index = 0; index < btnsAmount; ++index) {
        pf::Ref<Button> button = networkButton(index);
        button->overrideFrameLabel = false;
        button->addEventListener(pf::Event::TRIGGERED, this,
                                 [index](SocNetworkPanelMobile& panel) { panel.onNetworkButton(index); });
    }
}

void SocNetworkPanelMobile::updateBtnsFrames()
{
    pf::Ref<Button> main = mainButton();
    if (ZelSocApi::network != ZelSocApi::NO) {
        main->setFrame(ZelSocApi::network);
        main->setAlpha(CONNECTED_ALPHA);
    } else {
        main->setFrame(std::string(SOCIALS_FRAME));
        main->setAlpha(1);
    }
    for (unsigned index = 0; index < btnsAmount; ++index) {
        networkButton(index)->setFrame(networksForBtnsArr[index]);
    }
}

void SocNetworkPanelMobile::setVisible(bool value)
{
    Container::setVisible(value);
    mainButton()->setVisible(value);
    panelContainer()->setVisible(value && panelShown);
}

void SocNetworkPanelMobile::show()
{
    pf::Ref<Container> strip = panelContainer();
    strip->setVisible(true);
    // Drops a slide-in that is still running; its end would make the strip invisible again. The
    // new slide starts from wherever the strip is.
    pf::Juggler::main().removeTweens(strip.get());
    pf::Juggler::main().tween(strip, SLIDE_TIME, {{"y", initPositionY}}, pf::Transitions::EASE_OUT, 0,
                              pf::weak(this, [](SocNetworkPanelMobile& panel) { panel.panelShown = true; }));
}

void SocNetworkPanelMobile::hide()
{
    pf::Ref<Container> strip = panelContainer();
    pf::Juggler::main().removeTweens(strip.get());
    // Cleared before the slide so that further touches on the stage do not start it again. The
    // strip itself stays visible until the slide ends.
    panelShown = false;
    pf::Juggler::main().tween(
        strip, SLIDE_TIME, {{"y", 0}}, pf::Transitions::EASE_OUT, 0,
        pf::weak(this, [](SocNetworkPanelMobile& panel) { panel.panelContainer()->setVisible(false); }));
}

void SocNetworkPanelMobile::onMainButton()
{
    pf::Ref<Button> main = mainButton();
    if (main->alpha() < 1) {
        // A network is active: the tap goes back to playing without one; the switch shows its own overlay.
        MobileNetworkingManager::connectTo(std::string(ZelSocApi::NO));
        main->setAlpha(1);
        return;
    }
    // Tests visibility, not panelShown. A tap on this button also reaches onStageTouch(), which
    // may already have called hide() and cleared panelShown; the strip is still visible then, so
    // the tap closes it instead of opening it again.
    if (panelContainer()->visible()) {
        hide();
    } else {
        show();
    }
}

void SocNetworkPanelMobile::onNetworkButton(unsigned index)
{
    LevelLoadingPanel::getInstance().showWithoutCook();
    // The answer may come after the panel is gone, hence the weak callback. Offline, the loading
    // panel is taken down and neither the network nor the pictures change.
    NetworkChecker::getInstance().checkNetwork(pf::weak(this,
                                                        [index](SocNetworkPanelMobile& panel, bool online) {
                                                            if (!online) {
                                                                LevelLoadingPanel::getInstance().hideWithoutCook();
                                                                return;
                                                            }
                                                            pf::Ref<Button> pressed = panel.networkButton(index);
                                                            pf::Ref<Button> main = panel.mainButton();
                                                            // Copied before the swap, because the next
                                                            // setFrame() on the pressed button overwrites it.
                                                            // The frame label doubles as the network's name for
                                                            // connectTo().
                                                            const std::string chosen = pressed->frame();
                                                            MobileNetworkingManager::connectTo(chosen);
                                                            pressed->setFrame(main->frame());
                                                            main->setFrame(chosen);
                                                        }),
                                               true);
    hide();
}

void SocNetworkPanelMobile::onStageTouch(pf::Event& event)
{
    auto* touches = dynamic_cast<pf::TouchEvent*>(&event);
    // During the slide-out panelShown is still false, so the end of the very tap that opened the
    // strip does not close it.
    if (touches == nullptr || !panelShown) {
        return;
    }
    for (const pf::Touch& touch : touches->touches()) {
        if (touch.phase == pf::TouchPhase::Ended) {
            hide();
            return;
        }
    }
}

void SocNetworkPanelMobile::destruct()
{
    stopListeningToStage();
    // The strip can be looked up only while the parsed layout is there; an unbuilt or released
    // panel has none to take tweens from.
    if (_isParsed && !_disposed) {
        pf::Juggler::main().removeTweens(panelContainer().get());
    }
    Container::destruct();
}

} // namespace hd
