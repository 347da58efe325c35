/*
 * Runs dialogs through one queue whose head is the dialog on screen or the next to appear. A
 * request to show either shows the dialog at once or parks it; showNow drops it in over a shared
 * shadow, and hide sends it out again. Hide completion takes it out of the queue and asks the new
 * head to show, which keeps the chain going. The flags _onScreen, _showing and _hiding guard
 * against repeated calls, and the layer, the shadow and its clock are shared by all dialogs.
 */
#include "ui/dialogs/Dialog.h"
#include "ui/effects/MagicRays.h"

#include "ui/ToolkitHooks.h"
#include "ui/event/GuiEvent.h"
#include "utils/Dim.h"
#include "utils/Log.h"
#include "utils/TimeoutUtil.h"

#include "platform/core/Timer.h"
#include "platform/display/Image.h"
#include "platform/display/Juggler.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/Transitions.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace hd {

namespace {

constexpr double SHADOW_COVER = 1.5;
constexpr std::uint32_t SHADOW_COLOUR = 0x000000;
/// The shadow of a resize reaches one unit past the GUI rectangle on every side.
constexpr double SHADOW_SPARE = 1;
/// How many rounds of dialogs opened by the closing of others destroyAll() closes before it drops the rest.
constexpr int DESTROY_PASSES = 8;

// The slot is apart from layer() so that resizeLayer and resetForTests can look for a layer
// without building one.
pf::Ref<pf::Sprite>& layerSlot()
{
    static pf::Ref<pf::Sprite> layer;
    return layer;
}

pf::Ref<pf::Juggler>& clockSlot()
{
    static pf::Ref<pf::Juggler> clock;
    return clock;
}

// Hooks are optional: an empty std::function would throw when called, so it is skipped.
void call(const std::function<void()>& hook)
{
    if (hook) {
        hook();
    }
}

// Driven by the shadow entering the stage, so the helper's pause follows the shadow itself and not
// the single dialogs.
void onShadowAdded()
{
    Log::add("Dialog::onBlur");
    if (ToolkitHooks::pauseTimeForHelper) {
        ToolkitHooks::pauseTimeForHelper(true);
    }
    call(ToolkitHooks::deactivateManualBooster);
}

void onShadowRemoved()
{
    Log::add("Dialog::onUnBlur");
    if (ToolkitHooks::pauseTimeForHelper) {
        ToolkitHooks::pauseTimeForHelper(false);
    }
}

void setDialogActive(bool active)
{
    if (ToolkitHooks::setDialogActive) {
        ToolkitHooks::setDialogActive(active);
    }
}

} // namespace

Dialog::Dialog(LayoutConfig config) : Container(std::move(config)) {}

Dialog::~Dialog() = default;

// A dialog stays at the head through its whole hide and leaves only at the completion, so dialogs
// asked for meanwhile wait behind it.
std::vector<pf::Ref<Dialog>>& Dialog::queue()
{
    static std::vector<pf::Ref<Dialog>> dialogs;
    return dialogs;
}

// Holds a reference to each dialog from the end of construct() until its hide completes, whether
// or not it was ever queued; destroyAll works from this list.
std::vector<pf::Ref<Dialog>>& Dialog::createdDialogs()
{
    static std::vector<pf::Ref<Dialog>> dialogs;
    return dialogs;
}

pf::Ref<Dialog>& Dialog::popup()
{
    static pf::Ref<Dialog> slot;
    return slot;
}

const pf::Ref<pf::Sprite>& Dialog::layer()
{
    pf::Ref<pf::Sprite>& layer = layerSlot();
    if (!layer) {
        layer = pf::make<pf::Sprite>();
        layer->setName("DialogLayer");
        layer->setScale(Dim::guiScale);
    }
    return layer;
}

// Touches only a layer that exists; one built later takes the current scale in layer().
void Dialog::resizeLayer()
{
    if (layerSlot()) {
        layerSlot()->setScale(Dim::guiScale);
    }
}

// The shadow's fades run on this juggler, apart from the dialogs' own movements, which run on the
// main one.
pf::Juggler& Dialog::clock()
{
    pf::Ref<pf::Juggler>& clock = clockSlot();
    if (!clock) {
        clock = pf::make<pf::Juggler>();
        pf::Juggler::main().add(clock);
    }
    return *clock;
}

// The side counts only when the quad is first made; later calls return the same quad whatever they
// pass. coverWithShadow and showShadow use _shadow unchecked, so this has to run before them.
const pf::Ref<pf::Quad>& Dialog::ensureShadow(double side)
{
    if (!_shadow) {
        _shadow = pf::make<pf::Quad>(side, side, SHADOW_COLOUR);
        _shadow->setName("DialogShadow");
        _shadow->setAlpha(SHADOW_ALPHA);
        _shadow->addEventListener(pf::Event::ADDED_TO_STAGE, _shadow.get(), [](pf::Quad&) { onShadowAdded(); });
        _shadow->addEventListener(pf::Event::REMOVED_FROM_STAGE, _shadow.get(), [](pf::Quad&) { onShadowRemoved(); });
    }
    return _shadow;
}

// Centres a square of 1.5 times the longer side on the GUI rectangle: 800 x 600 at the origin
// gives a side of 1200 at (-200, -300).
void Dialog::coverWithShadow()
{
    const pf::Rectangle& r = Dim::guiRect;
    double side = SHADOW_COVER * std::max(r.width, r.height);
    _shadow->setScale(1);
    _shadow->setSize(side, side);
    _shadow->setPosition(r.x + (r.width - side) / 2, r.y + (r.height - side) / 2);
}

// True only for another dialog in the popup slot that is on screen and lies in the dialog layer.
// While it is true, a closing dialog must leave the shadow to that popup.
bool Dialog::popupStandsOver() const
{
    const pf::Ref<Dialog>& shown = popup();
    return shown && shown.get() != this && shown->onScreen() && shown->parent() == layer().get();
}

bool Dialog::isCreated(const Dialog& dialog)
{
    for (const pf::Ref<Dialog>& created : createdDialogs()) {
        if (created.get() == &dialog) {
            return true;
        }
    }
    return false;
}

void Dialog::construct()
{
    Container::construct();
    // The bounds come before initDialog, because an override may call addMagicRays there, which
    // centres the rays on them.
    initBounds();
    initDialog();
    listenToResizes(true);
    createdDialogs().push_back(self<Dialog>());
}

void Dialog::listenToResizes(bool listen)
{
    if (listen) {
        ToolkitHooks::resizeSource().addEventListener(ToolkitHooks::RESIZE_RECALCULATION_COMPLETE, this,
                                                      &Dialog::onResize);
    } else {
        ToolkitHooks::resizeSource().removeEventListener(ToolkitHooks::RESIZE_RECALCULATION_COMPLETE, this,
                                                         &Dialog::onResize);
    }
}

// A container named by GIZMO gives the bounds and is then taken out, with its entry in _children
// set to null so that later lookups do not find the removed part. Otherwise the background is
// measured, and without one the bounds are empty.
void Dialog::initBounds()
{
    pf::Ref<pf::DisplayObject> gizmo = child(GIZMO);
    if (std::dynamic_pointer_cast<pf::DisplayObjectContainer>(gizmo)) {
        _dialogBounds = gizmo->bounds();
        gizmo->removeFromParent(true);
        _children[std::string(GIZMO)] = nullptr;
        return;
    }
    _dialogBounds = _bg ? _bg->bounds() : pf::Rectangle{};
}

void Dialog::initDialog()
{
    _buttonClose = child(BUTTON_CLOSE);
    if (!_buttonClose) {
        _buttonClose = child(BUTTON_CLOSE_OLD);
    }
    if (_buttonClose) {
        addChild(_buttonClose);
    }
}

void Dialog::show()
{
    requestShow(Entry::End);
}

void Dialog::showShifted()
{
    requestShow(Entry::Shifted);
}

// Decides between showing now, waiting and ignoring. With A on screen and B waiting, C asked for
// with Entry::End gives A, B, C, and with Entry::Shifted A, C, B.
void Dialog::requestShow(Entry entry)
{
    if (ToolkitHooks::holdsDialogsBack()) {
        // The retry carries the same entry, and the place in the queue is chosen only when the
        // retry gets through.
        pf::Timer::after(CURTAIN_RETRY_MS, pf::weak(this, [entry](Dialog& dialog) { dialog.requestShow(entry); }));
        return;
    }
    if (_onScreen) {
        return;
    }
    if (_hiding) {
        Log::add("Dialog::show while hiding", toString());
        return;
    }
    auto& waiting = queue();
    pf::Ref<Dialog> me = self<Dialog>();
    auto found = std::find(waiting.begin(), waiting.end(), me);
    // A dialog that is already the head gets here when the one before it has completed its hide
    // and calls show() on it; it is not queued twice.
    if (waiting.empty() || found == waiting.begin()) {
        if (waiting.empty()) {
            waiting.push_back(me);
        }
        showNow();
        return;
    }
    if (found != waiting.end()) {
        // Asked again while it waits: it keeps its place and waits on.
        return;
    }
    if (entry == Entry::Shifted) {
        waiting.insert(waiting.begin() + 1, me);
    } else {
        waiting.push_back(me);
    }
}

// Moves the dialog right behind the head, even if it waits further back: C in A, B, C gives A, C,
// B. The old entry is erased first so that it never stands twice, and the head itself stays where
// it is.
void Dialog::showNext()
{
    auto& waiting = queue();
    if (waiting.empty()) {
        show();
        return;
    }
    pf::Ref<Dialog> me = self<Dialog>();
    auto found = std::find(waiting.begin(), waiting.end(), me);
    if (found == waiting.begin()) {
        return;
    }
    if (found != waiting.end()) {
        waiting.erase(found);
    }
    waiting.insert(waiting.begin() + 1, me);
}

// For a dialog that has not appeared yet; one on screen or hiding leaves the queue through its
// hide. If it was the head, the next one has to be asked to show here, since no hide completion
// will do so.
void Dialog::giveUpPlace()
{
    if (_onScreen || _hiding) {
        return;
    }
    auto& waiting = queue();
    auto found = std::find(waiting.begin(), waiting.end(), self<Dialog>());
    if (found == waiting.end()) {
        return;
    }
    const bool head = found == waiting.begin();
    waiting.erase(found);
    if (head && !waiting.empty()) {
        waiting.front()->show();
    }
}

void Dialog::showNow()
{
    Log::add("Show " + toString());
    _turnedWhileShowing = false;
    // Turning and touches stay off until onShowCompleteHandler switches them on again.
    Dim::setAutoOrient(false);
    setTouchable(false);
    _onScreen = true;
    // Hide completion stops listening to resizes, so a dialog shown a second time has to start
    // again.
    listenToResizes(true);
    if (pf::Ref<Dialog> shownPopup = popup(); shownPopup && shownPopup.get() != this && shownPopup->visible()) {
        shownPopup->hide();
    }
    ensureShadow(10);
    coverWithShadow();
    call(ToolkitHooks::freezeAll);
    // The shadow goes into the layer before the dialog does, which puts it beneath.
    showShadow();

    const pf::Ref<pf::Sprite>& dialogLayer = layer();
    dialogLayer->addChild(self<Dialog>());
    pf::Rectangle b = dialogBounds();
    pf::Point target = centredPosition();
    setX(target.x);
    // Starts just above the screen: bounds with y = -20 and height 400 give -380, so the lower
    // edge lies at -380 + 380 = 0.
    setY(-b.height - b.y);
    setVisible(true);
    setAlpha(1);
    beforeShow();

    // A movement left from before would pull against the drop-in.
    pf::Juggler::main().removeTweens(this);
    pf::Juggler::main().tween(self<Dialog>(), SHOW_TIME, {{"y", target.y}}, pf::Transitions::EASE_OUT_BACK, 0,
                              pf::weak(this, &Dialog::onShowTweenComplete));
    _showing = true;
    onShow();
    ToolkitHooks::sound(SHOW_SOUND);
    setDialogActive(true);
    _current = self<Dialog>();
}

void Dialog::onShowTweenComplete()
{
    if (std::exchange(_turnedWhileShowing, false)) {
        // Turned during the drop-in: the tween ended at the old screen's centre, where the dialog may lie off the
        // new one.
        centre();
    }
    onShowCompleteHandler();
}

void Dialog::showShadow()
{
    _shadow->setAlpha(0);
    _shadow->setTouchable(true);
    layer()->addChild(_shadow);
    // The fade-out of the dialog before may still run, and it would take the shadow away from
    // under this one.
    clock().removeTweens(_shadow.get());
    // The completion works on the quad it began with, even if _shadow has been reset since.
    pf::Ref<pf::Quad> shade = _shadow;
    clock().tween(_shadow, SHADOW_FADE_TIME, {{"alpha", SHADOW_ALPHA}}, pf::Transitions::EASE_OUT, 0,
                  pf::weak(this, [shade](Dialog& dialog) {
                      shade->setAlpha(SHADOW_ALPHA);
                      clock().removeTweens(shade.get());
                      dialog.onShowShadowComplete();
                  }));
}

// Runs at the end of the drop-in, and from recreate() for a dialog that stands shown, whose
// rebuilt close button needs its listener. The button is heard only from here on, so a tap cannot
// close a dialog that is still dropping in.
void Dialog::onShowCompleteHandler()
{
    Dim::setAutoOrient(true);
    _showing = false;
    setTouchable(true);
    if (_buttonClose) {
        _buttonClose->addEventListener(pf::Event::TRIGGERED, this, &Dialog::onCloseTriggeredHandler);
    }
    dispatchEventWith(std::string(WAS_SHOWN));
}

void Dialog::onCloseTriggeredHandler()
{
    // Touches go off at once, so a second tap cannot start another countdown before the hide.
    setTouchable(false);
    TimeoutUtil::timeout(CLOSE_FRAMES, this, &Dialog::hide);
}

void Dialog::hide()
{
    auto& waiting = queue();
    // Only the head may hide. An empty queue lets the call through, for a dialog whose queue was
    // cleared while it was shown.
    if (!waiting.empty() && waiting.front().get() != this) {
        Log::add("...not top");
        return;
    }
    if (!_onScreen) {
        // A hide runs once for each showing.
        return;
    }
    Log::add("Hide " + toString());
    if (_magicRays) {
        _magicRays->hide();
    }
    _onScreen = false;
    _showing = false;
    Dim::setAutoOrient(false);
    // Stops a drop-in that still runs, together with its completion, which would switch touches
    // back on.
    pf::Juggler::main().removeTweens(this);
    pf::Juggler::main().tween(self<Dialog>(), HIDE_TIME, {{"alpha", 0}, {"y", std::trunc(-Dim::guiRect.height)}},
                              pf::Transitions::EASE_IN, 0, pf::weak(this, &Dialog::onHideTweenComplete));
    // Until the hide completes, requestShow turns this dialog away.
    _hiding = true;
    setTouchable(false);
    ToolkitHooks::sound(HIDE_SOUND);
    addTweedShadowHide();
    if (current().get() == this) {
        _current.reset();
    }
}

void Dialog::onHideTweenComplete()
{
    onHideCompleteHandler();
}

void Dialog::addTweedShadowHide()
{
    // A popup that came up over this dialog keeps the shadow beneath it.
    if (!_shadow || popupStandsOver()) {
        return;
    }
    // A fade-in still running would end by setting the shadow to full strength again.
    clock().removeTweens(_shadow.get());
    clock().tween(_shadow, SHADOW_FADE_TIME, {{"alpha", 0}}, pf::Transitions::EASE_OUT, 0,
                  pf::weak(this, &Dialog::onHideShadowComplete));
}

void Dialog::onShow()
{
    if (_magicRays) {
        _magicRays->show();
    }
}

// Needs _dialogBounds: x = -100 and width 300 centre the rays at 50. Index 0 puts them behind the
// dialog's other parts.
void Dialog::addMagicRays()
{
    _magicRays = pf::make<MagicRays>();
    _magicRays->setPosition(_dialogBounds.x + _dialogBounds.width / 2, _dialogBounds.y + _dialogBounds.height / 2);
    addChildAt(_magicRays, 0);
}

// Goes straight to the completion, without movement and without the check for the head of the
// queue, so it also closes a dialog that still waits.
void Dialog::forceHide()
{
    if (_magicRays) {
        _magicRays->forceHide();
    }
    _onScreen = false;
    setTouchable(false);
    onHideCompleteHandler();
}

void Dialog::onHideCompleteHandler()
{
    // Queue and created list both let go of the dialog below, so this reference keeps it alive
    // until the method returns.
    pf::Ref<Dialog> me = self<Dialog>();
    // A popup over this dialog stays shaded, and the screens beneath stay frozen, until it has been answered.
    const bool popupStands = popupStandsOver();
    Dim::setAutoOrient(true);
    _hiding = false;
    if (ToolkitHooks::closeWindow) {
        ToolkitHooks::closeWindow(*this);
    }
    setVisible(false);
    removeFromParent();
    call(ToolkitHooks::removeSocNetworkButton);
    if (_shadow && popupStands) {
        // Right beneath the popup: a dialog that came up over it while it was being rebuilt lay above it.
        const pf::Ref<pf::Sprite>& dialogLayer = layer();
        const int above = dialogLayer->getChildIndex(popup().get());
        const int at = dialogLayer->getChildIndex(_shadow.get());
        if (at < 0) {
            dialogLayer->addChildAt(_shadow, above);
        } else {
            // Taking the shadow out from below the popup moves the popup down by one: shadow at 0
            // and popup at 2 need index 1. With the shadow above, at 3, and the popup at 1, index
            // 1 pushes the popup up to 2.
            dialogLayer->setChildIndex(_shadow, at < above ? above - 1 : above);
        }
    } else if (_shadow) {
        _shadow->removeFromParent();
    }
    // The dialog takes itself out: the head may be another by now, as when a level start emptied the queue.
    auto& waiting = queue();
    waiting.erase(std::remove(waiting.begin(), waiting.end(), me), waiting.end());
    listenToResizes(false);
    if (ToolkitHooks::dispEvent) {
        ToolkitHooks::dispEvent(std::string(GuiEvent::UI_UPDATE_DIALOG), {});
    }
    // A copy is called, so the callback may replace or clear onHideComplete while it runs. The
    // dialog has already left the queue, so one that the callback opens can become the head at
    // once.
    if (std::function<void()> completion = onHideComplete) {
        completion();
    }
    auto& created = createdDialogs();
    created.erase(std::remove(created.begin(), created.end(), me), created.end());
    if (!popupStands) {
        call(ToolkitHooks::unfreezeAll);
    }
    setDialogActive(false);
    // Comes last, because showing the next dialog freezes the screens and sets the dialog state
    // again. If the head is already on screen, its show() returns without effect.
    if (!queue().empty()) {
        queue().front()->show();
    }
}

// Subtracts the bounds' own offset: in 1000 x 700, bounds at (-50, -20) of 400 x 301 give x = 300
// + 50 = 350 and y = 199.5 + 20, cut to 219.
pf::Point Dialog::centredPosition() const
{
    pf::Rectangle b = dialogBounds();
    const pf::Rectangle& r = Dim::guiRect;
    return {(r.width - b.width) / 2 - b.x, std::trunc((r.height - b.height) / 2 - b.y)};
}

void Dialog::centre()
{
    pf::Point target = centredPosition();
    setPosition(target.x, target.y);
}

void Dialog::onResize()
{
    if (_showing) {
        // The drop-in goes on towards the old centre, so onShowTweenComplete has to centre the
        // dialog again.
        _turnedWhileShowing = true;
    }
    std::string_view layoutClass = parseUIClass();
    // When parseUIClass names another layout than the one in use, the dialog is rebuilt from it a
    // few frames later and stays invisible until then. Otherwise centring is enough.
    if (!layoutClass.empty() && _cfg && _cfg->cls != UIParser::qualifiedName(layoutClass)) {
        setVisible(false);
        TimeoutUtil::timeout(CLOSE_FRAMES, this, [](Dialog& dialog) {
            dialog.recreate();
            dialog.centre();
            dialog.setVisible(true);
        });
    } else {
        centre();
    }
    if (_shadow) {
        const pf::Rectangle& r = Dim::guiRect;
        _shadow->setScale(1);
        // A rectangle of 800 x 600 gives a shadow of 802 x 602 at (-1, -1).
        _shadow->setSize(r.width + 2 * SHADOW_SPARE, r.height + 2 * SHADOW_SPARE);
        _shadow->setPosition(-SHADOW_SPARE, -SHADOW_SPARE);
    }
}

// Builds the parts anew inside the same object, which therefore keeps its place in the queue and
// its entry in createdDialogs. The steps keep the order of construct(): bounds first, then
// initDialog.
void Dialog::recreate()
{
    destruct();
    setAlpha(1);
    parse();
    initBounds();
    initDialog();
    beforeShow();
    // Only a dialog that stands shown gets the show completion; one whose show tween runs gets it from the tween.
    if (_onScreen && !_showing) {
        onShowCompleteHandler();
    }
}

pf::Rectangle Dialog::getPlacer(const pf::VectorPart& part)
{
    return {part.x(), part.y(), part.width(), part.height()};
}

// Width and height are set separately, so the object is stretched to the rectangle and may lose
// its proportions.
void Dialog::setInPlacer(pf::DisplayObject& object, const pf::Rectangle& rectangle)
{
    object.setPosition(rectangle.x, rectangle.y);
    object.setWidth(rectangle.width);
    object.setHeight(rectangle.height);
}

void Dialog::hideAll()
{
    if (pf::Ref<Dialog> shown = current()) {
        shown->onCloseTriggeredHandler();
    }
    // The dialog that closes stays at the head until its hide has completed, so that its hide is not refused and
    // a dialog asked for meanwhile waits behind it.
    auto& waiting = queue();
    // A, B, C becomes A; the dialogs dropped here get no hide completion.
    if (waiting.size() > 1) {
        waiting.erase(waiting.begin() + 1, waiting.end());
    }
    call(ToolkitHooks::clearQueueWindows);
}

// Takes the shadow off the screen but keeps the quad for the next show; queue and dialogs are left
// as they are.
void Dialog::cleanAll()
{
    if (_shadow) {
        _shadow->removeFromParent();
    }
}

void Dialog::destroyAll()
{
    auto& created = createdDialogs();
    // A dialog's closing may open the next one (the last chance given up opens the retry): that one goes too, or
    // its show would run on into whatever comes after.
    for (int pass = 0; pass < DESTROY_PASSES; ++pass) {
        // Works on a copy, because each forceHide erases its dialog from the created list; the
        // copy also keeps the dialogs alive meanwhile.
        std::vector<pf::Ref<Dialog>> all = created;
        for (const pf::Ref<Dialog>& waiting : queue()) {
            if (std::find(all.begin(), all.end(), waiting) == all.end()) {
                all.push_back(waiting);
            }
        }
        if (all.empty()) {
            return;
        }
        // With the queue emptied first, the hide completions find no waiting dialog to show.
        queue().clear();
        created.clear();
        for (const pf::Ref<Dialog>& dialog : all) {
            pf::Juggler::main().removeTweens(dialog);
            dialog->forceHide();
        }
    }
    // What is left after the last pass is removed without its hide completion, so it cannot open
    // anything further.
    for (const pf::Ref<Dialog>& dialog : created) {
        pf::Juggler::main().removeTweens(dialog);
        dialog->removeFromParent();
    }
    queue().clear();
    created.clear();
}

// Makes a new plain dialog on each call, with an empty layout record.
pf::Ref<Dialog> Dialog::getInstance()
{
    return pf::make<Dialog>(std::make_shared<LayoutRecord>());
}

void Dialog::resetForTests()
{
    queue().clear();
    createdDialogs().clear();
    popup() = nullptr;
    _current.reset();
    if (_shadow) {
        _shadow->removeFromParent();
        _shadow = nullptr;
    }
    if (layerSlot()) {
        layerSlot()->removeFromParent();
        layerSlot() = nullptr;
    }
    if (clockSlot()) {
        // The main juggler holds the clock too, so it has to be removed there before the slot is
        // cleared.
        pf::Juggler::main().remove(clockSlot().get());
        clockSlot() = nullptr;
    }
    // HIDE_TIME can be changed at run time, so its value is put back as well.
    HIDE_TIME = 0.3;
}

std::string Dialog::toString() const
{
    return "[Dialog " + (_cfg ? _cfg->cls : std::string("-")) + "]";
}

} // namespace hd
