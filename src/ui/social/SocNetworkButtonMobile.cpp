/*
 * Offers a main network button with further ones beside it, and connects to the touched one after
 * a network check. init() lays the widget over a target button, hides that button and starts
 * listening; the first touch opens the panel and a later one on a button connects. A button's
 * frame name is the network it stands for, so changing frames changes what it connects to.
 * Listening ends on removal from the stage or disposal, while a successful login brings the target
 * back and runs the caller's action. A disposed widget is rebuilt by the next init().
 */
#include "ui/social/SocNetworkButtonMobile.h"

#include "net/NetworkEvent.h"
#include "net/mobile/MobileNetworkingManager.h"
#include "net/mobile/NetworkChecker.h"
#include "net/socialapi/ZelSocApi.h"
#include "ui/buttons/Button.h"
#include "ui/panels/LevelLoadingPanel.h"

#include "platform/core/Event.h"
#include "platform/display/Juggler.h"
#include "platform/display/TextField.h"
#include "platform/display/Touch.h"
#include "platform/display/TouchEvent.h"
#include "platform/display/Transitions.h"

namespace hd {

namespace {

const std::vector<std::string> NETWORKS = {std::string(ZelSocApi::VKMOBILE), std::string(ZelSocApi::MMMOBILE),
                                           std::string(ZelSocApi::OKMOBILE)};

// True only for a touch that has just begun on the given object, so moving or lifting the finger
// does not act again. Other kinds of event give false.
bool began(pf::Event& event, const pf::DisplayObject* on)
{
    auto* touches = dynamic_cast<pf::TouchEvent*>(&event);
    return touches != nullptr && touches->getTouch(on, pf::TouchPhase::Began) != nullptr;
}

} // namespace

SocNetworkButtonMobile::SocNetworkButtonMobile() : Container(Unbuilt{}), networksForBtnsArr(NETWORKS) {}

SocNetworkButtonMobile::~SocNetworkButtonMobile() = default;

void SocNetworkButtonMobile::construct()
{
    Container::construct();
    build();
}

void SocNetworkButtonMobile::build()
{
    parse();
    setName("SocNetworkButtonMobile");
    pf::Ref<Button> main = mainButton();
    // The resting place is taken before anything grows the button; show() and close() both work
    // from it, so repeated opening does not make it drift.
    _mainRest = {main->x(), main->y()};
    setVisible(false);
}

// Rebuilds the widget after dispose(). The flag keeps a dispose() reached from this teardown from
// marking the widget as disposed again. The base class's destruct() is called directly because the
// override below deals with the buttons of a live widget.
void SocNetworkButtonMobile::ensureBuilt()
{
    if (!_disposed) {
        return;
    }
    _disposed = false;
    _rebuilding = true;
    Container::destruct();
    _rebuilding = false;
    build();
}

void SocNetworkButtonMobile::dispose()
{
    if (!_rebuilding) {
        // Released by a holder that still held it: the next init() builds it again.
        stopListening();
        _params = {};
        _disposed = true;
    }
    Container::dispose();
}

pf::Ref<Button> SocNetworkButtonMobile::mainButton() const
{
    return getChild<Button>("main_button");
}

// Indexes start at 0 but the layout's names at 1: index 0 is "button_1".
pf::Ref<Button> SocNetworkButtonMobile::sideButton(unsigned index) const
{
    return getChild<Button>("button_" + std::to_string(index + 1));
}

void SocNetworkButtonMobile::init(Params params)
{
    ensureBuilt();
    show();
    // With a network already connected, the widget is neither placed nor made to listen, and its
    // visibility is left as it was.
    if (ZelSocApi::network != ZelSocApi::NO) {
        return;
    }
    // Ends an earlier init() before its parameters are replaced, so no listener is registered
    // twice.
    stopListening();
    _params = std::move(params);
    if (_params.parent != nullptr) {
        _params.parent->addChild(self<SocNetworkButtonMobile>());
    }
    if (const pf::Ref<pf::DisplayObject>& target = _params.targetBtn) {
        // Centres the widget on the target. A target at x 100 and 200 wide puts a widget 120 wide
        // at 100 + 80 / 2 = 140.
        setPosition(target->x() + (target->width() - width()) / 2, target->y() + (target->height() - height()) / 2);
        target->setVisible(false);
    }
    // Undoes the show() at the top, so the widget starts closed and the first touch only opens it.
    close();

    _listening = true;
    pf::Ref<Button> main = mainButton();
    main->overrideFrameLabel = false;
    main->addEventListener(pf::TouchEvent::TOUCH, this, &SocNetworkButtonMobile::onMainTouch);
    for (unsigned index = 0; index < btnsAmount; ++index) {
        pf::Ref<Button> side = sideButton(index);
        side->overrideFrameLabel = false;
        side->addEventListener(pf::TouchEvent::TOUCH, this, [index](SocNetworkButtonMobile& widget, pf::Event& event) {
            widget.onSideTouch(index, event);
        });
    }
    updateBtnsFrames();
    addEventListener(pf::TouchEvent::TOUCH, this, &SocNetworkButtonMobile::onBackgroundTouch);
    addEventListener(pf::Event::REMOVED_FROM_STAGE, this, &SocNetworkButtonMobile::onRemovedFromStage);
    ZelSocApi::GLOBAL_DISPATCHER().addEventListener(NetworkEvent::INIT_OK, this, &SocNetworkButtonMobile::onInitOk);
    setVisible(true);
}

void SocNetworkButtonMobile::show()
{
    if (auto text = child<pf::TextField>("txt")) {
        text->setVisible(false);
    }
    _panelShown = true;
    pf::Ref<Button> main = mainButton();
    pf::Juggler::main().removeTweens(main.get());
    // The main button grows about its middle: the next touch on it connects.
    const double grownX = _mainRest.x - main->w() * (OPEN_SCALE - 1) / 2;
    const double grownY = _mainRest.y - main->h() * (OPEN_SCALE - 1) / 2;
    pf::Juggler::main().tween(main, OPEN_TIME, {{"scale", OPEN_SCALE}, {"x", grownX}, {"y", grownY}},
                              pf::Transitions::EASE_OUT);
}

void SocNetworkButtonMobile::close()
{
    if (auto text = child<pf::TextField>("txt")) {
        text->setText("");
        text->setVisible(true);
    }
    _panelShown = false;
    pf::Ref<Button> main = mainButton();
    // A growth still running would overwrite the scale and position set below.
    pf::Juggler::main().removeTweens(main.get());
    main->setScale(1);
    main->setPosition(_mainRest.x, _mainRest.y);
}

// The main button shows the connected network, or the default one, and the side buttons take the
// others in list order. Networks beyond the number of side buttons are left out.
void SocNetworkButtonMobile::updateBtnsFrames()
{
    const std::string mainNetwork =
        ZelSocApi::network != ZelSocApi::NO ? ZelSocApi::network : std::string(MAIN_NETWORK);
    mainButton()->setFrame(mainNetwork);
    unsigned side = 0;
    for (const std::string& network : networksForBtnsArr) {
        if (network == mainNetwork || side >= btnsAmount) {
            continue;
        }
        sideButton(side++)->setFrame(network);
    }
}

void SocNetworkButtonMobile::onMainTouch(pf::Event& event)
{
    if (!began(event, mainButton().get())) {
        return;
    }
    if (!_panelShown) {
        show();
        return;
    }
    // An index of btnsAmount matches no side button, so connectWith() swaps nothing.
    connectWith(mainButton()->frame(), btnsAmount);
}

void SocNetworkButtonMobile::onSideTouch(unsigned index, pf::Event& event)
{
    pf::Ref<Button> side = sideButton(index);
    if (!began(event, side.get())) {
        return;
    }
    connectWith(side->frame(), index);
}

// Only an online answer connects and swaps frames; offline just takes the panel down. The network
// is captured by value because the pressed button's frame is overwritten before the name is given
// to the main button. If side 0 shows OKMOBILE and main VKMOBILE, a touch on side 0 leaves them
// the other way round.
void SocNetworkButtonMobile::connectWith(const std::string& network, unsigned swapWith)
{
    LevelLoadingPanel::getInstance().showWithoutCook();
    NetworkChecker::getInstance().checkNetwork(
        pf::weak(this,
                 [network, swapWith](SocNetworkButtonMobile& widget, bool online) {
                     if (!online) {
                         LevelLoadingPanel::getInstance().hideWithoutCook();
                         return;
                     }
                     MobileNetworkingManager::connectTo(network);
                     if (swapWith < widget.btnsAmount) {
                         pf::Ref<Button> pressed = widget.sideButton(swapWith);
                         pf::Ref<Button> main = widget.mainButton();
                         pressed->setFrame(main->frame());
                         main->setFrame(network);
                     }
                 }),
        true);
}

void SocNetworkButtonMobile::onBackgroundTouch(pf::Event& event)
{
    if (_panelShown || !began(event, this)) {
        return;
    }
    show();
    // Needed once only: after the first opening the buttons answer for themselves.
    removeEventListener(pf::TouchEvent::TOUCH, this, &SocNetworkButtonMobile::onBackgroundTouch);
}

void SocNetworkButtonMobile::onInitOk()
{
    // Removed first, so a later login does not run the action again.
    ZelSocApi::GLOBAL_DISPATCHER().removeEventListener(NetworkEvent::INIT_OK, this, &SocNetworkButtonMobile::onInitOk);
    if (_params.targetBtn) {
        _params.targetBtn->setVisible(true);
    }
    // The action may close the dialog that holds the widget, and with it the widget's parameters.
    std::function<void()> connected = _params.onConnected;
    setVisible(false);
    if (connected) {
        connected();
    }
}

void SocNetworkButtonMobile::onRemovedFromStage()
{
    stopListening();
    // The dialog has gone: nothing of it is kept or touched again.
    _params = {};
}

// Undoes the listeners set by init() and may be called repeatedly: the flag lets only the first
// call through. The buttons must still exist, because it fetches them by name. A listener added in
// init() needs its removal here, above all on the global dispatcher, which is not part of this
// widget.
void SocNetworkButtonMobile::stopListening()
{
    if (!_listening) {
        return;
    }
    _listening = false;
    removeEventListener(pf::Event::REMOVED_FROM_STAGE, this, &SocNetworkButtonMobile::onRemovedFromStage);
    removeEventListener(pf::TouchEvent::TOUCH, this, &SocNetworkButtonMobile::onBackgroundTouch);
    ZelSocApi::GLOBAL_DISPATCHER().removeEventListener(NetworkEvent::INIT_OK, this, &SocNetworkButtonMobile::onInitOk);
    mainButton()->removeListenersOf(this);
    for (unsigned index = 0; index < btnsAmount; ++index) {
        sideButton(index)->removeListenersOf(this);
    }
}

void SocNetworkButtonMobile::destruct()
{
    // The buttons are fetched only if the layout was parsed and not yet disposed; otherwise there
    // are none to release.
    if (_isParsed && !_disposed) {
        stopListening();
        pf::Juggler::main().removeTweens(mainButton().get());
    }
    Container::destruct();
}

} // namespace hd
