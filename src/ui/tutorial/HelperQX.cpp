// The tutorial overlay's machinery: the instance and its flags, showing, hiding and clearing, the touches that end a
// step or pass through the dark layer, the redraw after a resize, and the local store "Helper".

#include "ui/tutorial/HelperQX.h"

#include "Display.h"
#include "Main.h"
#include "modules/Root3d.h"
#include "platform/core/Event.h"
#include "platform/core/Timer.h"
#include "platform/display/Juggler.h"
#include "platform/display/Touch.h"
#include "platform/display/TouchEvent.h"
#include "platform/display/Transitions.h"
#include "platform/storage/NamedStore.h"
#include "statistics/VexiloApiWrapperMobile.h"
#include "ui/Container.h"
#include "ui/ToolkitHooks.h"
#include "ui/UIParser.h"
#include "ui/event/GuiEvent.h"
#include "ui/panels/LevelLoadingPanel.h"
#include "ui/popup/seeds/BuySeedsPopup.h"
#include "ui/tutorial/HelperLinks.h"
#include "utils/Log.h"
#include "utils/MSound.h"
#include "utils/SoundManager.h"
#include "utils/TimeoutUtil.h"

#include "games/bubble/BubbleEvent.h"

#include <nlohmann/json.hpp>

namespace hd {

namespace {

// The owning reference. destroyHelper() drops it at the end of a lesson, so a reference from
// getInstance() must not be kept beyond that.
pf::Ref<HelperQX> s_instance;

constexpr std::string_view RESIZE_DONE = "resize_recalculation_complete";
/// While a turn is being laid out, the redraw looks again on the next frame.
constexpr int ROTATION_RETRY_FRAMES = 1;

/// The dark layer: it catches touches except over the step's active items while the pass-through test is armed, so
/// that the press that begins there reaches the item below. A finger has no hover, so the test is made as the touch
/// begins, when its target is chosen.
class DimLayer : public pf::Sprite {
public:
    // Takes a point in global coordinates and returns true to let the touch through. While empty,
    // the layer behaves as a plain sprite.
    std::function<bool(pf::Point global)> passes;

    pf::Ref<pf::DisplayObject> hitTest(pf::Point local) override
    {
        if (passes && passes(localToGlobal(local))) {
            // No hit here means the search for a target goes on below the layer.
            return nullptr;
        }
        return pf::Sprite::hitTest(local);
    }
};

} // namespace

// Creates the overlay on demand. After a finished lesson the next call makes a new one, whose
// constructor reads the stored hint flags again; use exists() to ask without creating.
HelperQX& HelperQX::getInstance()
{
    if (!s_instance) {
        s_instance = pf::make<HelperQX>();
    }
    return *s_instance;
}

bool HelperQX::exists()
{
    return static_cast<bool>(s_instance);
}

void HelperQX::resetForTests()
{
    if (s_instance) {
        s_instance->removeFromParent();
        s_instance.reset();
    }
    // These flags are static and outlive the instance, so dropping it alone would carry them into
    // the next test.
    onScreen = onScreenSessionHelper = noNoGodPleasesNoNoooooClick = onScreenFullScreen = isRotating = false;
    pickIsInRightPosition = locustIsInRightPosition = catIsInRightPosition = false;
    pickInGameHintWasShown = locustInGameHintWasShown = catInGameHintWasShown = plusOneInGameHintWasShown = false;
    seeHelperNow = megaHarvestShowed = wasShowPlus_5_Helper = false;
    cleanTexturesBG();
}

HelperQX::HelperQX()
{
    setName("HelperQX");
    // A key that was never stored counts as a hint not yet shown.
    pickInGameHintWasShown = getPropertyFromSO("pickInGameHintWasShown").value_or(false);
    locustInGameHintWasShown = getPropertyFromSO("locustInGameHintWasShown").value_or(false);
    catInGameHintWasShown = getPropertyFromSO("catInGameHintWasShown").value_or(false);
    plusOneInGameHintWasShown = getPropertyFromSO("plusOneInGameHintWasShown").value_or(false);
}

HelperQX::~HelperQX() = default;

// Flushes at once, so the flag does not wait for a later save. If the store cannot be opened the
// value is dropped silently, and a failed flush is ignored.
void HelperQX::savePropertyToSO(std::string_view key, bool value)
{
    if (pf::Ref<pf::NamedStore> store = pf::NamedStore::open(STORE)) {
        store->set(key, value);
        static_cast<void>(store->flush());
    }
}

// Nothing is returned for a missing store or key, which lets the caller tell "never saved" from a
// saved false.
std::optional<bool> HelperQX::getPropertyFromSO(std::string_view key)
{
    pf::Ref<pf::NamedStore> store = pf::NamedStore::open(STORE);
    if (!store || !store->has(key)) {
        return std::nullopt;
    }
    const nlohmann::ordered_json value = store->get(key);
    // Numbers are accepted beside booleans: 1 reads as true and 0 as false. Any other type, such
    // as a string, reads as false.
    return value.is_boolean() ? value.get<bool>() : value.is_number() ? value.get<double>() != 0 : false;
}

// Can be called repeatedly: the dark layer and the layout are each made only when missing, which
// is the case at first and after destroyHelper() has ended a lesson.
void HelperQX::init()
{
    if (!_shadowMask) {
        auto dim = pf::make<DimLayer>();
        dim->setName("shadowMask");
        // The overlay owns the layer and the layer owns this function, so a strong reference here
        // would form a cycle and neither would be freed.
        pf::WeakRef<HelperQX> owner = std::static_pointer_cast<HelperQX>(shared_from_this());
        dim->passes = [owner](pf::Point global) {
            pf::Ref<HelperQX> self = owner.lock();
            if (!self || !self->_listeningPass) {
                return false;
            }
            for (const pf::Ref<pf::DisplayObject>& item : self->_activeHotItems) {
                // An item that has left the stage is passed over. The point is converted into each
                // item's own space, since the items live in other branches of the display tree.
                if (item && item->stage() && item->hitTest(item->globalToLocal(global))) {
                    return true;
                }
            }
            return false;
        };
        _shadowMask = dim;
        // Index 0 keeps the darkness below the arrows and the helper.
        addChildAt(_shadowMask, 0);
    }
    if (!_layout) {
        _layout = pf::make<Container>(LayoutConfig(UIParser::parse(LAYOUT)));
        addChild(_layout);
        preparePoses();
        _layout->getChild("arrow_big")->setVisible(false);
        _layout->getChild("arrow")->setVisible(false);
        helperPart("continueBtn")->setVisible(false);
    }
}

// Step 1 of 1 is already the last, so the first hide ends in the full teardown of destroyHelper().
void HelperQX::initSingleStep(bool onMap)
{
    init();
    omMap = onMap;
    _currentStep = 1;
    _numSteps = 1;
}

void HelperQX::show()
{
    init();
    // The bank and the returned gold's announcement lie below the overlay, where neither their buttons nor the back
    // key can reach them: the bank closes, the announcement comes again later, and either asked for while the lesson
    // is up waits for its end.
    if (BuySeedsPopup::exists() && BuySeedsPopup::instance()->onScreen()) {
        BuySeedsPopup::instance()->hide();
    }
    onScreen = true;
    ReturnGoldPopup::waitForLesson();
    if (Display::getInstance().screen() == Display::GAME_SCREEN && ToolkitHooks::pauseTimeForHelper) {
        ToolkitHooks::pauseTimeForHelper(true);
    }
    Root3d& root = Root3d::instance();
    // Added last, the overlay lies above the rest of the root. The loading curtain is then added
    // again so that it still covers the overlay.
    root.addChild(s_instance);
    LevelLoadingPanel& curtain = LevelLoadingPanel::getInstance();
    if (curtain.parent() != nullptr) {
        root.addChild(std::static_pointer_cast<pf::DisplayObject>(curtain.shared_from_this()));
    }
    setPosition(0, 0);
    setVisible(true);
    setAlpha(0);
    setTouchable(true);
    // A fade-out still running from the previous step would otherwise finish in
    // onHideCompleteHandler() and clear the step being shown.
    pf::Juggler::main().removeTweens(this);
    pf::Juggler::main().tween(s_instance, FADE_TIME, {{"alpha", 1}}, pf::Transitions::EASE_OUT, 0,
                              pf::weak(this, [](HelperQX& self) { self.onShowCompleteHandler(); }));
    VexiloApiWrapperMobile::instance().trackEvent("tutorial/step" + std::to_string(_numSteps));
}

// The tap listener waits for the end of the fade and then for a further delay, so a touch made
// while the step is still appearing does not dismiss it. Steps without needListenerClick get no
// tap listener here.
void HelperQX::onShowCompleteHandler()
{
    if (needListenerClick) {
        pf::Timer::after(_timeoutBefoListenerAdd,
                         pf::weak(this, [](HelperQX& self) { self.addListenefAfterTimeout(); }));
    }
}

// Ends the current step, not necessarily the lesson. The state flags drop at once, so a resize
// during the fade is ignored by onResize(); pictures and hot items go when the fade is over, in
// onHideCompleteHandler().
void HelperQX::animateHide()
{
    if (!_layout) {
        destroyHelper();
        return;
    }
    if (Main* controller = Main::instance()) {
        // This method is itself the listener, so it is taken off before a resize could start the
        // hide a second time.
        controller->removeEventListener(RESIZE_DONE, this, &HelperQX::animateHide);
    }
    Display::GLOBAL_DISPATCHER().removeEventListener(GuiEvent::UI_UPDATE_DIALOG, this, &HelperQX::onDialogUpdated);
    onScreen = false;
    onScreenFullScreen = false;
    _redrawBg = _redrawHelper = _redrawArrow = false;
    _redrawArrowTarget.reset();
    pickIsInRightPosition = locustIsInRightPosition = catIsInRightPosition = false;
    setTouchable(false);
    pf::Juggler::main().removeTweens(this);
    // The fade's end must run even if the instance is released meanwhile, so its callback holds
    // the overlay, where show() uses a weak one.
    pf::Juggler::main().tween(s_instance ? s_instance : std::static_pointer_cast<HelperQX>(shared_from_this()),
                              FADE_TIME, {{"alpha", 0}}, pf::Transitions::EASE_IN, 0,
                              pf::keep(this, [](HelperQX& self) { self.onHideCompleteHandler(); }));
    if (_needStart2Level) {
        pf::Timer::after(START_LEVEL_DELAY_MS, [] { HelperQX::startLevelAfterTimeout(); });
    }
    if (omMap) {
        SoundManager::playSound(MSound::CLICK);
    }
    if (Display::getInstance().screen() == Display::GAME_SCREEN) {
        if (ToolkitHooks::pauseTimeForHelper) {
            ToolkitHooks::pauseTimeForHelper(false);
        }
        listenToBoard(false);
    }
}

// Clears the finished step and decides what follows. After step 1 of 3 in a level the overlay
// survives and the next step comes once the board has finished its move; after step 3 of 3
// destroyHelper() has already released the instance.
void HelperQX::onHideCompleteHandler()
{
    // Read before destroyHelper(), which may end the lesson.
    const bool stepsRemain = _currentStep < _numSteps;
    const bool mapStep = omMap;
    destroyHelper();
    removeFromParent();
    if (_needReturnToCurrentLevel) {
        _needReturnToCurrentLevel = false;
        if (HelperLinks::mapGoToCurrentLevel) {
            HelperLinks::mapGoToCurrentLevel();
        }
    }
    if (stepsRemain && !mapStep && Display::getInstance().screen() == Display::GAME_SCREEN && exists()) {
        pf::EventDispatcher* board = HelperLinks::boardDispatcher ? HelperLinks::boardDispatcher() : nullptr;
        if (board != nullptr) {
            // From here on the end of the move is finDoStep()'s business, so the listener that
            // served during the step is removed first.
            board->removeEventListener(BubbleEvent::FIN_DO_STEP, this, &HelperQX::onStepMoveEnded);
        }
        if (_stepMoveEnded) {
            // The step's move ended under the fade: the next step comes now.
            _stepMoveEnded = false;
            showNextStepHelper();
        } else if (board != nullptr) {
            board->addEventListener(BubbleEvent::FIN_DO_STEP, this, &HelperQX::finDoStep);
        }
    }
}

// Works on two levels. The step's listeners, arrows, cut-outs and hot items always go; the board
// listeners, the layout, the dark layer and the instance go only on the last step or with force.
void HelperQX::destroyHelper(bool force)
{
    pickIsInRightPosition = locustIsInRightPosition = catIsInRightPosition = false;
    removeRootListeners();
    cleanTexturesBG();
    if (_layout) {
        pf::Ref<pf::DisplayObject> bigArrow = _layout->child("arrow_big");
        if (bigArrow) {
            pf::Juggler::main().removeTweens(bigArrow.get());
            bigArrow->setVisible(false);
        }
        if (pf::Ref<pf::DisplayObject> swapArrow = _layout->child("arrow")) {
            pf::Juggler::main().removeTweens(swapArrow.get());
        }
        if (pf::Ref<pf::DisplayObject> button = helperPart("continueBtn")) {
            button->setVisible(false);
        }
    }
    if (_shadowMask) {
        _shadowMask->removeChildren(0, -1, true);
    }
    // The lists hold references, so clearing them also lets go of board pieces and panel items
    // that the step had pointed at.
    _hotItems.clear();
    _activeHotItems.clear();
    _passiveHotItems.clear();
    _arrayNeedHint.clear();
    if (force || _currentStep == _numSteps) {
        if (_needDispatchEvent || _prepared) {
            // Both flags are cleared before the event goes out, so a listener that comes back into
            // this method does not announce the end twice.
            _needDispatchEvent = false;
            _prepared = false;
            Display::dispEvent(GuiEvent::TUTORIAL_COMPLETE);
        }
        listenToBoard(false);
        if (pf::EventDispatcher* board = HelperLinks::boardDispatcher ? HelperLinks::boardDispatcher() : nullptr) {
            board->removeEventListener(BubbleEvent::FIN_DO_STEP, this, &HelperQX::finDoStep);
            board->removeEventListener(BubbleEvent::FIN_DO_STEP, this, &HelperQX::onStepMoveEnded);
        }
        _stepMoveEnded = false;
        Display::GLOBAL_DISPATCHER().removeEventListener(GuiEvent::END_GAME, this, &HelperQX::onLevelEnded);
        onScreenSessionHelper = false;
        noNoGodPleasesNoNoooooClick = false;
        if (_layout) {
            _layout->destruct();
        }
        removeChildren(0, -1, true);
        _layout.reset();
        _shadowMask.reset();
        removeFromParent();
        TimeoutUtil::clearQueue(this);
        // An overlay that is no longer the current instance must not release its successor.
        if (s_instance.get() == this) {
            // The instance goes when the call that ended it returns.
            TimeoutUtil::timeout(0, pf::keep(this, [](HelperQX&) {}));
            s_instance.reset();
        }
    }
    onScreen = false;
}

// Touches.

void HelperQX::addListenefAfterTimeout()
{
    // The flag keeps a second timer from adding the listener twice.
    if (_listeningTap || !Root3d::exists()) {
        return;
    }
    _listeningTap = true;
    Root3d::instance().addEventListener(pf::TouchEvent::TOUCH, this, &HelperQX::onClickRoot3dMap);
}

void HelperQX::onClickRoot3dMap(pf::Event& event)
{
    auto* touches = dynamic_cast<pf::TouchEvent*>(&event);
    if (touches == nullptr) {
        return;
    }
    for (const pf::Touch& touch : touches->touches()) {
        if (touch.phase == pf::TouchPhase::Ended) {
            // Removed before the hide starts, so a further tap during the fade does not start it
            // again. Returning at the first ended touch does the same for two fingers lifted
            // together.
            Root3d::instance().removeEventListener(pf::TouchEvent::TOUCH, this, &HelperQX::onClickRoot3dMap);
            _listeningTap = false;
            animateHide();
            return;
        }
    }
}

// Arms a step that is ended by the player's action instead of a tap anywhere. _listeningPass also
// switches on the dark layer's pass-through test, and the board's DO_MOVE is heard from now on.
void HelperQX::addEventListenerForHide()
{
    if (!Root3d::exists()) {
        return;
    }
    if (!_listeningPass) {
        _listeningPass = true;
        Root3d::instance().addEventListener(pf::TouchEvent::TOUCH, this, &HelperQX::onTouchRoot3d);
    }
    listenToBoard(true);
}

void HelperQX::onTouchRoot3d(pf::Event& event)
{
    auto* touches = dynamic_cast<pf::TouchEvent*>(&event);
    if (touches == nullptr || !_shadowMask) {
        return;
    }
    for (const pf::Touch& touch : touches->touches()) {
        // Only a hovering pointer is handled here. Fingers never hover, so for them the layer's
        // touchability stays as it was and DimLayer's own hit test decides.
        if (touch.phase != pf::TouchPhase::Hover) {
            continue;
        }
        bool hit = false;
        for (const pf::Ref<pf::DisplayObject>& item : _activeHotItems) {
            // The bounds count, not the item's own touchability: a booster's hot spot is its invisible placeholder.
            if (item && item->stage() &&
                item->getBounds(item.get()).contains(item->globalToLocal({touch.globalX, touch.globalY}))) {
                hit = true;
            }
        }
        // Set from the result over all active items, so being over any one of them is enough to
        // open the layer.
        _shadowMask->setTouchable(!hit);
    }
}

void HelperQX::removeRootListeners()
{
    if (!Root3d::exists()) {
        return;
    }
    Root3d::instance().removeEventListener(pf::TouchEvent::TOUCH, this, &HelperQX::onClickRoot3dMap);
    Root3d::instance().removeEventListener(pf::TouchEvent::TOUCH, this, &HelperQX::onTouchRoot3d);
    _listeningTap = false;
    // This disarms the dark layer's test as well, so the layer catches all touches again.
    _listeningPass = false;
}

void HelperQX::upInParent()
{
    // With the flag still set, addEventListenerForHide() would skip the registration on the root.
    _listeningPass = false;
    addEventListenerForHide();
}

// The bus is asked for on each call and not stored, because the board behind the link can change.
// Without a link or a board nothing is attached and the flag reads false.
void HelperQX::listenToBoard(bool listen)
{
    pf::EventDispatcher* board = HelperLinks::boardDispatcher ? HelperLinks::boardDispatcher() : nullptr;
    if (board == nullptr) {
        _listeningBoard = false;
        return;
    }
    if (listen) {
        board->addEventListener(BubbleEvent::DO_MOVE, this, &HelperQX::moveBallHandler);
    } else {
        board->removeEventListener(BubbleEvent::DO_MOVE, this, &HelperQX::moveBallHandler);
    }
    _listeningBoard = listen;
}

void HelperQX::clickAfterTimeout()
{
    noNoGodPleasesNoNoooooClick = false;
}

// The redraw after a resize.

void HelperQX::onResize()
{
    if (!onScreen || !s_instance) {
        return;
    }
    // Stays hidden until redraw() has placed everything for the new size. During a turn this
    // method comes back frame after frame; repeating the hide and clean() changes nothing further.
    s_instance->setVisible(false);
    s_instance->clean();
    if (isRotating) {
        // Queued from inside a frame's pass, a count of 0 would run again in that same pass, and again, without end:
        // the mark clears only on a later frame, so the game froze when the window turned during a lesson.
        TimeoutUtil::timeout(ROTATION_RETRY_FRAMES, s_instance.get(), [](HelperQX&) { HelperQX::onResize(); });
        return;
    }
    s_instance->redraw();
}

// Takes down just the drawing. Unlike destroyHelper() it keeps the step number, the hot items and
// the _redraw values, from which redraw() puts the step back.
void HelperQX::clean()
{
    cleanTexturesBG();
    if (_layout) {
        pf::Ref<pf::DisplayObject> bigArrow = _layout->getChild("arrow_big");
        pf::Juggler::main().removeTweens(bigArrow.get());
        bigArrow->setVisible(false);
        helperPart("continueBtn")->setVisible(false);
        pf::Juggler::main().removeTweens(_layout->getChild("arrow").get());
    }
    if (_shadowMask) {
        _shadowMask->removeChildren(0, -1, true);
    }
}

// Repeats what the step recorded when it was first shown: the darkness with its circles, the
// helper's pose and the big arrow, each only if its flag is set.
void HelperQX::redraw()
{
    // This hint is not rebuilt for the new size; it ends here instead.
    if (_isBossMapHint) {
        onScreen = false;
        destroyHelper();
        return;
    }
    if (!onScreen) {
        return;
    }
    const bool level = Display::getInstance().screen() == Display::GAME_SCREEN;
    if (_redrawBg) {
        if (level && _levelType == "boss" && _elementsGUI && _elementsGUI->contains(_currentStep) &&
            HelperLinks::goalBackdrops) {
            for (const pf::Ref<pf::DisplayObject>& backdrop : HelperLinks::goalBackdrops()) {
                // Backdrops already listed are taken out first, so that adding the step's items
                // again does not leave them in twice.
                std::erase(_hotItems, backdrop);
            }
            addingToHotItems(_currentStep);
        }
        rebuildDim(_redrawCircles, _redrawCircleStep);
    }
    if (_redrawHelper) {
        positionHelper(_redrawKind, _redrawPoint);
        if (level && (_level == 1 || _level == 35) && _currentStep == 1) {
            setFrameMobile(3);
        }
    }
    if (_redrawArrow && _redrawArrowTarget) {
        initBigArrow(_redrawArrowTarget);
    }
    // The flag has to belong to the level: pickIsInRightPosition counts on level 3, but on level 5
    // only locustIsInRightPosition does. clean() has removed the earlier drawing, so the hint is
    // added anew.
    if (level && ((_level == 3 && pickIsInRightPosition) || (_level == 5 && locustIsInRightPosition) ||
                  (_level == 9 && catIsInRightPosition))) {
        addHintToAcceptBoosterBtn();
    }
    // Last, to undo the hiding in onResize() once all parts are in place.
    setVisible(true);
}

} // namespace hd
