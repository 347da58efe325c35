/*
 * Runs one shared panel that covers the game in two ways, a curtain that slides across at a change
 * of screen and a dim with a spinner for waits. show() raises the curtain, runs the caller's work
 * once the slide ends, and hide(), hideNow() or hideFade() lead to realHide(), which starts the
 * slide-out that onCurtainOut() finishes. showWithoutCook() and hideWithoutCook() bracket the
 * wait, with a watchdog to end a forgotten one. The modes share the turning lock, the resize
 * listener and the place on the root, so the code that ends one looks at the other's flags before
 * it lets go of these.
 */
#include "ui/panels/LevelLoadingPanel.h"

#include "HarrowdellLauncherMobile.h"
#include "modules/Root3d.h"
#include "modules/Root3dAsset.h"
#include "ui/ToolkitHooks.h"
#include "ui/UIParser.h"
#include "ui/WebBrowser.h"
#include "ui/panels/NotificationToaster.h"
#include "utils/Dim.h"
#include "utils/DimensionManager.h"
#include "utils/LangManager.h"
#include "utils/Log.h"
#include "utils/TimeoutUtil.h"

#include "platform/core/Timer.h"
#include "platform/display/Image.h"
#include "platform/display/Juggler.h"
#include "platform/display/Quad.h"
#include "platform/display/TextField.h"
#include "platform/display/TextureAtlas.h"
#include "platform/display/Transitions.h"
#include "platform/display/Tween.h"

#include <algorithm>
#include <numbers>

namespace hd {

namespace {

// About 2 hours 46 minutes. The spinner is one long tween instead of a repeating one: at 1.8 turns
// a second it makes 18,000 turns before it would stop.
constexpr double SPINNER_SECONDS = 10000;
constexpr std::string_view LOADING_KEY = "loading";
constexpr std::string_view NO_CONNECTION_KEY = "no_conn_label";

// Where the titles stand on the layouts' design sizes.
constexpr double LANDSCAPE_FIRST_Y = 30;
constexpr double LANDSCAPE_SECOND_Y = 280;
constexpr double PORTRAIT_FIRST_Y = 100;
constexpr double PORTRAIT_SECOND_Y = 350;
constexpr double PORTRAIT_TITLE_SCALE = 0.9;
// Divides the free height under the text, so the word stands a little above the bottom edge. With
// a height of 1000 and a text box of 160, y is 840 / 1.05 = 800, which is 40 above the lowest
// place that fits.
constexpr double TEXT_LIFT = 1.05;

// The reference sits in a function so that it is made on first use and can be emptied by
// resetForTests(); the next getInstance() then builds a fresh panel.
pf::Ref<LevelLoadingPanel>& instanceRef()
{
    static pf::Ref<LevelLoadingPanel> instance;
    return instance;
}

// A missing atlas gives a picture without a texture instead of an error. The pictures ignore
// touches, as they are scenery.
pf::Ref<pf::Image> pictureOf(std::string_view atlasName, std::string_view texture)
{
    pf::Ref<pf::TextureAtlas> atlas = Root3dAsset::getAtlas(atlasName);
    pf::Ref<pf::Texture> region = atlas ? atlas->getTexture(texture) : nullptr;
    auto image = pf::make<pf::Image>(region);
    image->setTouchable(false);
    return image;
}

// The hook may be empty, in which case nothing is frozen. show() calls this and realHide() calls
// unfreeze(), so the screens are released as the slide-out is started, not when it has ended.
void freeze()
{
    if (ToolkitHooks::freezeAll) {
        ToolkitHooks::freezeAll();
    }
}

void unfreeze()
{
    if (ToolkitHooks::unfreezeAll) {
        ToolkitHooks::unfreezeAll();
    }
}

} // namespace

LevelLoadingPanel& LevelLoadingPanel::getInstance()
{
    if (!instanceRef()) {
        instanceRef() = pf::make<LevelLoadingPanel>();
    }
    // Filled only when empty, so a hook that someone else has set stays. The check runs on every
    // call, not just the first, and so refills a hook that was emptied while the panel lived on.
    if (!ToolkitHooks::curtainOnScreen) {
        ToolkitHooks::curtainOnScreen = [] { return onScreen; };
    }
    return *instanceRef();
}

LevelLoadingPanel::LevelLoadingPanel()
{
    setName("LevelLoadingPanel");
}

LevelLoadingPanel::~LevelLoadingPanel() = default;

// Only the empty curtain is made here. Its pictures wait for createContent(), so that using the
// wait overlay alone loads no title art.
void LevelLoadingPanel::construct()
{
    pf::Sprite::construct();
    textForLoader = LangManager::get(LOADING_KEY);
    _curtain = pf::make<pf::Sprite>();
    _curtain->setName("curtain");
    _curtain->setVisible(false);
    addChild(_curtain);
}

// Runs again after releaseContent(), which clears isContentCreated. Children are added from back
// to front: the backgrounds, the two titles, then the text.
void LevelLoadingPanel::createContent()
{
    if (isContentCreated) {
        return;
    }
    isContentCreated = true;
    _bgLandscape = pictureOf(Root3dAsset::MENU_LANDSCAPE, Root3dAsset::MENU_LANDSCAPE);
    _bgPortrait = pictureOf(Root3dAsset::MENU_PORTRAIT, Root3dAsset::MENU_PORTRAIT);
    _titleFirst = pictureOf(TITLE_ATLAS, TITLE_FIRST);
    _titleSecond = pictureOf(TITLE_ATLAS, TITLE_SECOND);
    for (const pf::Ref<pf::Image>& picture : {_bgLandscape, _bgPortrait, _titleFirst, _titleSecond}) {
        _curtain->addChild(picture);
    }
    const pf::Ref<pf::TextField>& launcherText = HarrowdellLauncherMobile::_preloaderPersentBig;
    // A text field that was handed in is kept. Otherwise the launcher's field is copied, box, font
    // and alignment, and with neither the curtain goes without a word.
    if (!loadingTextField && launcherText) {
        loadingTextField = pf::make<pf::TextField>(
            launcherText->boxWidth(), launcherText->boxHeight(), launcherText->text(), launcherText->fontName(),
            launcherText->fontSize(), launcherText->color(), launcherText->bold());
        loadingTextField->setHAlign(launcherText->hAlign());
    }
    if (loadingTextField) {
        _curtain->addChild(loadingTextField);
        loadingTextField->setText(textForLoader);
        loadingTextField->setFontSize(TEXT_SIZE);
    }
}

void LevelLoadingPanel::show(pf::BoundCall<void()> callback, int timeout, bool immediately)
{
    if (onScreen) {
        return;
    }
    onScreen = true;
    _curtainUp = true;
    Dim::setAutoOrient(false);
    Log::i("LevelLoadingPanel");
    // A panel made before the texts were read reads its word again.
    if (textForLoader.empty() || textForLoader.front() == '{') {
        textForLoader = LangManager::get(LOADING_KEY);
    }
    // Must come before layout() and the title calls below, since the pictures may have been
    // released after the last curtain.
    createContent();
    // Repeats what createContent() does, because that returns early when the pictures exist, and a
    // field handed in since then would still be off the curtain. onCurtainOut() also hid the
    // field, so it is shown again.
    if (loadingTextField) {
        _curtain->addChild(loadingTextField);
        loadingTextField->setText(textForLoader);
        loadingTextField->setFontSize(TEXT_SIZE);
        loadingTextField->setVisible(true);
    }
    listenToResizes();
    layout();
    _titleFirst->setVisible(true);
    _titleSecond->setVisible(true);
    // A slide-out or fade still pending from the last curtain must not carry this one off.
    pf::Juggler::main().removeTweens(_curtain.get());
    // Cleared by hand: the removed tween will not reach onCurtainOut(), and a flag left true would
    // stop leaveIfIdle() and titleLeft() from doing their work.
    _slidingOut = false;
    // A curtain that left through hideFade() is still at alpha 0.
    _curtain->setAlpha(1);
    // Under the wait overlay the curtain slides in unseen; hideWithoutCook() makes it visible.
    _curtain->setVisible(!shownWithoutCook);
    // With immediately the curtain stands at its goal from the start, but the tween still runs its
    // 0.3 seconds, so the callback comes no sooner than after a real slide.
    _curtain->setX(immediately ? 0 : Dim::W_S);
    pf::Juggler::main().tween(
        _curtain, SLIDE_TIME, {{"x", 0}}, pf::Transitions::EASE_OUT, 0,
        pf::weak(this, [callback = std::move(callback), timeout](LevelLoadingPanel& panel) mutable {
            if (callback) {
                if (timeout == 0) {
                    callback.release()();
                } else {
                    TimeoutUtil::timeout(timeout, std::move(callback));
                }
            }
            // The frame is counted from the end of the slide, not from the callback. With a
            // timeout of 5 COMPLETE goes out first and the callback runs about four frames later.
            TimeoutUtil::timeout(
                1, &panel, [](LevelLoadingPanel& self) { self.dispatchEventWith(std::string(pf::Event::COMPLETE)); });
        }));
    putOnTop();
    freeze();
}

void LevelLoadingPanel::hide()
{
    if (!canBeHidden) {
        return;
    }
    Log::add(name() + "\t\tHIDE");
    hideNow();
}

void LevelLoadingPanel::hideNow()
{
    if (!canBeHidden) {
        return;
    }
    // Nothing changes until the frames have passed: the curtain still counts as up and the screens
    // stay frozen. Several calls may queue several hides, and the check at the top of realHide()
    // drops those that find the curtain already down.
    TimeoutUtil::timeout(HIDE_FRAMES, this, &LevelLoadingPanel::realHide);
}

void LevelLoadingPanel::realHide()
{
    if (!onScreen || !_curtainUp) {
        return;
    }
    // Cleared before listenToResizes(), which reads it to decide whether the listener is still
    // wanted.
    _curtainUp = false;
    // While the overlay is up the screen must not turn, so hideWithoutCook() gives turning back
    // instead.
    if (!shownWithoutCook) {
        Dim::setAutoOrient(true);
    }
    // These frames normally pass before the slide's half second of delay is over, so a new show()
    // can be accepted while the old curtain still stands there. That is why show() removes the
    // tweens and resets position and alpha.
    TimeoutUtil::timeout(OFF_SCREEN_FRAMES, [] { onScreen = false; });
    listenToResizes();
    pf::Juggler::main().removeTweens(_curtain.get());
    _slidingOut = true;
    pf::Juggler::main().tween(_curtain, SLIDE_TIME, {{"x", -Dim::W_S}}, pf::Transitions::EASE_OUT, SLIDE_OUT_DELAY,
                              pf::weak(this, &LevelLoadingPanel::onCurtainOut));
    unfreeze();
    if (_callB) {
        // The exchange empties the member, so a later hide does not run the same callback again.
        pf::Timer::after(FADE_CALLBACK_MS, std::exchange(_callB, nullptr));
    }
}

void LevelLoadingPanel::onCurtainOut()
{
    _slidingOut = false;
    if (loadingTextField) {
        loadingTextField->setVisible(false);
    }
    if (isContentCreated) {
        _bgLandscape->setVisible(false);
        _bgPortrait->setVisible(false);
    }
    _curtain->setVisible(false);
    // With no titleShown function the pictures and their art are kept.
    if (titleShown && !titleShown()) {
        releaseContent();
        Root3dAsset::unloadTitleArt();
    }
    // Comes after _slidingOut was cleared, or the panel would count as busy and stay on the root.
    leaveIfIdle();
    dispatchEventWith(std::string(WAS_HIDEN));
}

void LevelLoadingPanel::titleLeft()
{
    // A curtain on its way out lets go of them when it is out.
    if (!onScreen && !_slidingOut) {
        releaseContent();
        Root3dAsset::unloadTitleArt();
    }
}

// Callers do this before unloadTitleArt(), so that no picture of the curtain still holds the art
// that is being unloaded. The text field is not touched and serves the next curtain.
void LevelLoadingPanel::releaseContent()
{
    if (!isContentCreated) {
        return;
    }
    isContentCreated = false;
    for (pf::Ref<pf::Image>* picture : {&_bgLandscape, &_bgPortrait, &_titleFirst, &_titleSecond}) {
        (*picture)->removeFromParent(true);
        picture->reset();
    }
}

// The callback is held until realHide() starts the slide-out. The fade replaces whatever tween the
// curtain had, a slide-in and its callback included.
void LevelLoadingPanel::hideFade(pf::BoundCall<void()> callback)
{
    _callB = std::move(callback);
    pf::Juggler::main().removeTweens(_curtain.get());
    pf::Juggler::main().tween(_curtain, SLIDE_TIME, {{"alpha", 0}}, pf::Transitions::EASE_IN, 0,
                              pf::weak(this, &LevelLoadingPanel::hideNow));
}

// A second request while the overlay is up returns at once and does not extend the running
// watchdog; restartWatchdog() is the way to do that.
void LevelLoadingPanel::showWithoutCook()
{
    if (shownWithoutCook) {
        return;
    }
    Log::i("LevelLoadingPanel::showWithoutCook");
    shownWithoutCook = true;
    Dim::setAutoOrient(false);
    // A curtain that is up is only made invisible. Its slide and its callback go on.
    _curtain->setVisible(false);
    setX(0);
    if (!_panelBg) {
        _panelBg = pf::make<pf::Quad>(Dim::W_S + 2, Dim::H_S + 2, 0x000000);
    }
    _panelBg->setSize(Dim::W_S + 2, Dim::H_S + 2);
    _panelBg->setAlpha(0);
    addChild(_panelBg);
    pf::Juggler::main().removeTweens(_panelBg.get());
    pf::Juggler::main().tween(_panelBg, DIM_FADE_TIME, {{"alpha", DIM_ALPHA}}, pf::Transitions::EASE_OUT);

    _waitTurner = UIParser::parse(SPINNER_LAYOUT)->texture;
    _wait = pf::make<pf::Image>(_waitTurner);
    _wait->setTouchable(false);
    _wait->setPivotX(_wait->width() / 2);
    _wait->setPivotY(_wait->width() / 2);
    _wait->setPosition(_panelBg->quadWidth() / 2, _panelBg->quadHeight() / 2);
    addChild(_wait);
    pf::Juggler::main().tween(_wait, SPINNER_SECONDS,
                              {{"rotation", SPINNER_TURNS_PER_SECOND * 2 * std::numbers::pi * SPINNER_SECONDS}});

    putOnTop();
    listenToResizes();
    restartWatchdog();
}

void LevelLoadingPanel::restartWatchdog()
{
    if (!shownWithoutCook) {
        return;
    }
    stopWatchdog();
    // The old timer is stopped first, so an earlier deadline cannot end the renewed wait.
    _hideTimer = pf::Timer::after(WATCHDOG_MS, pf::weak(this, &LevelLoadingPanel::onWatchdog));
}

void LevelLoadingPanel::stopWatchdog()
{
    if (_hideTimer) {
        _hideTimer->stop();
        _hideTimer.reset();
    }
}

void LevelLoadingPanel::keepOnTop()
{
    if (_onTopTimer) {
        return;
    }
    // The timer has no outside stop in normal play: it ends itself on the first tick after
    // realHide() has begun.
    _onTopTimer = pf::Timer::every(KEEP_ON_TOP_MS, pf::weak(this, [](LevelLoadingPanel& panel) {
                                       if (!panel._curtainUp) {
                                           panel._onTopTimer->stop();
                                           panel._onTopTimer.reset();
                                           return;
                                       }
                                       panel.putOnTop();
                                   }));
}

bool LevelLoadingPanel::watchdogRunning() const
{
    return _hideTimer && _hideTimer->running();
}

void LevelLoadingPanel::onWatchdog()
{
    // The one-shot timer has fired, so its reference is dropped before anything else looks at it.
    _hideTimer.reset();
    // Under the web view the wait is left up with no timer running; the overlay then lasts until
    // hideWithoutCook() or a fresh restartWatchdog().
    if (!shownWithoutCook || WebBrowser::onScreen) {
        return;
    }
    if (Root3d::exists()) {
        Root3d::instance().setTouchable(true);
    }
    NotificationToaster::getInstance().show(LangManager::get(NO_CONNECTION_KEY), NotificationToaster::CROSS_MARK);
    hideWithoutCook();
    if (ToolkitHooks::updateBtnsFrames) {
        ToolkitHooks::updateBtnsFrames();
    }
}

void LevelLoadingPanel::hideWithoutCook()
{
    if (!shownWithoutCook) {
        return;
    }
    Log::i("LevelLoadingPanel::hideWithoutCook");
    // Cleared first, because leaveIfIdle() and listenToResizes() below decide by it.
    shownWithoutCook = false;
    // The reverse of the test in realHide(): whichever mode ends last lets the screen turn again.
    if (!_curtainUp) {
        Dim::setAutoOrient(true);
    }
    if (_panelBg) {
        pf::Juggler::main().removeTweens(_panelBg.get());
        _panelBg->removeFromParent(true);
        _panelBg.reset();
    }
    if (_wait) {
        pf::Juggler::main().removeTweens(_wait.get());
        _wait->removeFromParent(true);
        _wait.reset();
        _waitTurner.reset();
        // The layout was parsed by showWithoutCook() for this one overlay, so its parsed copy goes
        // with the spinner and the next overlay parses it anew.
        UIParser::del(UIParser::qualifiedName(SPINNER_LAYOUT));
    }
    if (Root3d::exists() && !WebBrowser::onScreen) {
        Root3d::instance().setTouchable(true);
    }
    // showWithoutCook() hid the curtain. One that has begun to leave stays hidden.
    if (_curtainUp) {
        _curtain->setVisible(true);
    }
    leaveIfIdle();
    listenToResizes();
    stopWatchdog();
}

void LevelLoadingPanel::leaveIfIdle()
{
    // The panel is shared, so it leaves the root only when the overlay is down, the curtain is
    // down and its slide-out has ended.
    if (!shownWithoutCook && !_curtainUp && !_slidingOut) {
        removeFromParent();
    }
}

void LevelLoadingPanel::putOnTop()
{
    if (Root3d::exists()) {
        Root3d::instance().addChild(self<LevelLoadingPanel>());
    }
}

// Brings the listener in line with the two modes. Comparing with _listening keeps it to one
// registration when both modes are up, and lets callers run this after any change of either flag.
void LevelLoadingPanel::listenToResizes()
{
    const bool wanted = _curtainUp || shownWithoutCook;
    if (wanted == _listening) {
        return;
    }
    _listening = wanted;
    pf::EventDispatcher& source = ToolkitHooks::resizeSource();
    if (wanted) {
        source.addEventListener(ToolkitHooks::RESIZE_RECALCULATION_COMPLETE, this, &LevelLoadingPanel::onResize);
    } else {
        source.removeEventListener(ToolkitHooks::RESIZE_RECALCULATION_COMPLETE, this, &LevelLoadingPanel::onResize);
    }
}

void LevelLoadingPanel::onResize()
{
    layout();
}

void LevelLoadingPanel::layout()
{
    const double w = Dim::W_S;
    const double h = Dim::H_S;
    if (_panelBg) {
        _panelBg->setSize(2 * w + 2, 2 * h + 2);
        if (_wait) {
            // Worked out from the screen, not from the dim, which was just made about twice the
            // screen's size and whose middle would lie near the corner.
            _wait->setPosition((w + 2) / 2, (h + 2) / 2);
        }
    }
    if (!isContentCreated) {
        return;
    }
    _bgLandscape->setVisible(false);
    _bgPortrait->setVisible(false);
    const double longSide = std::max(w, h);
    const double shortSide = std::min(w, h);
    const bool landscape = Dim::orientation == DimensionManager::LANDSCAPE;
    const pf::Rectangle design =
        landscape ? DimensionManager::sizeHDlayoutLandscape : DimensionManager::sizeHDlayoutPortrait;
    pf::Image& background = landscape ? *_bgLandscape : *_bgPortrait;
    background.setVisible(true);
    background.setScale(1);
    if (background.width() > 0 && background.height() > 0) {
        // The larger factor fills the screen and lets the rest run over. For a design of 1000 by
        // 500 on a screen of 1200 by 500 the factors are 1.2 and 1, so 1.2 is taken; a picture of
        // the design's size becomes 600 high.
        background.setScale(landscape ? std::max(longSide / design.width, shortSide / design.height)
                                      : std::max(w / design.width, h / design.height));
    }
    const double across = landscape ? longSide : shortSide;
    const double down = landscape ? shortSide : longSide;
    // Centred across and set on the bottom edge, so what runs over is cut at the top: in the
    // example above y is 500 - 600 = -100.
    background.setPosition((across - background.width()) / 2, down - background.height());
    // The titles take the smaller factor, so that they fit whole. Their heights follow t alone;
    // the extra 0.9 in portrait shrinks the pictures but does not move them up.
    const double t = std::min(w / design.width, h / design.height);
    const double titleScale = landscape ? t : PORTRAIT_TITLE_SCALE * t;
    const double firstY = (landscape ? LANDSCAPE_FIRST_Y : PORTRAIT_FIRST_Y) * t;
    const double secondY = (landscape ? LANDSCAPE_SECOND_Y : PORTRAIT_SECOND_Y) * t;
    for (auto [title, y] : {std::pair{_titleFirst, firstY}, std::pair{_titleSecond, secondY}}) {
        title->setScale(titleScale);
        title->setPosition((w - title->width()) / 2, y);
    }
    if (loadingTextField) {
        loadingTextField->setPosition((w - loadingTextField->width()) / 2,
                                      (h - loadingTextField->height()) / TEXT_LIFT);
    }
}

// Listeners, tweens and timers are taken off before the reference is dropped, so that nothing left
// over from one test calls into the next.
void LevelLoadingPanel::resetForTests()
{
    if (instanceRef()) {
        ToolkitHooks::resizeSource().removeListenersOf(instanceRef().get());
        pf::Juggler::main().removeTweens(instanceRef()->_curtain.get());
        instanceRef()->stopWatchdog();
        if (instanceRef()->_onTopTimer) {
            instanceRef()->_onTopTimer->stop();
        }
        instanceRef()->removeFromParent();
    }
    instanceRef().reset();
    onScreen = false;
    shownWithoutCook = false;
}

} // namespace hd
