/*
 * Takes one banner from queueing to the start of the bonus through a chain of callbacks. show()
 * gives up, waits in the dialog queue, or puts the banner below the screen and calls slideIn().
 * The end of that slide arms a timer, the timer calls hide(), and the end of the slide-out reaches
 * onHideCompleteHandler(), which clears the shared instance and calls startHeroMode. _slidingIn
 * and _hiding tell onResize() when a tween is moving y.
 */
#include "ui/panels/MegaHarvesterPanel.h"

#include "Display.h"
#include "games/bubble/BubbleMain.h"
#include "utils/Dim.h"
#include "utils/LangManager.h"
#include "utils/Log.h"
#include "utils/SoundManager.h"

#include "platform/core/Bind.h"
#include "platform/core/Timer.h"
#include "platform/display/Image.h"
#include "platform/display/Juggler.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/display/Transitions.h"
#include "platform/display/Tween.h"

#include <algorithm>
#include <exception>

namespace hd {

// onHideCompleteHandler() empties _instance, so the next call after a finished banner makes a new
// one.
pf::Ref<MegaHarvesterPanel> MegaHarvesterPanel::getInstance()
{
    if (!_instance) {
        _instance = pf::make<MegaHarvesterPanelMobile>();
    }
    return _instance;
}

void MegaHarvesterPanel::initDialog()
{
    Dialog::initDialog();
    if (auto text = child<pf::TextField>("tfHeroMode")) {
        text->setText(LangManager::get("hero_mode"));
    }
}

void MegaHarvesterPanel::show()
{
    pf::Ref<MegaHarvesterPanel> me = self<MegaHarvesterPanel>();
    auto& waiting = queue();
    if (Display::getInstance().screen() == Display::MAP_SCREEN || (closingRunOnScreen && closingRunOnScreen())) {
        // Too late for hero mode: a banner that waited its turn gives up its place, so the dialogs behind it show.
        giveUpPlace();
        return;
    }
    Log::add("Show " + toString());
    const bool queued = std::find(waiting.begin(), waiting.end(), me) != waiting.end();
    // A banner behind another dialog is queued once, however often show() is called, and returns
    // before its position or the shadow is touched.
    if (!waiting.empty() && waiting.front() != me) {
        if (!queued) {
            waiting.push_back(me);
        }
        return;
    }
    if (waiting.empty()) {
        waiting.push_back(me);
    }
    PanelOnScreen = true;
    if (popup()) {
        popup()->hide();
    }
    ensureShadow(1);
    coverWithShadow();
    showShadow();
    const pf::Rectangle box = dialogBounds();
    const pf::Rectangle& gui = Dim::guiRect;
    // box.x and box.y are subtracted because the drawn bounds need not start at the banner's
    // origin. With a gui height of 1280, a box height of 400 and box.y 0, y starts at 1280 + 400 +
    // 100 = 1780 and _targetY is 440.
    setX((gui.width - box.width) / 2 - box.x);
    setY(gui.height + box.height + BELOW);
    _targetY = (gui.height - box.height) / 2 - box.y;
    setVisible(true);
    layer()->addChild(self<MegaHarvesterPanel>());
    listenToResizes(true);
    slideIn();
    if (animatesRay()) {
        startRay();
    }
    setTouchable(true);
    onShow();
    _onScreen = true;
    SoundManager::playSound(SOUND);
}

void MegaHarvesterPanel::slideIn()
{
    // Cleared when the y tween ends after 0.4 s. The growth below takes 0.5 s, so the stay is
    // counted from a moment when the banner is still settling.
    _slidingIn = true;
    pf::Juggler& juggler = pf::Juggler::main();
    juggler.tween(self<MegaHarvesterPanel>(), SLIDE_IN_SECONDS, {{"y", _targetY}}, pf::Transitions::EASE_OUT, 0,
                  pf::weak(this, [](MegaHarvesterPanel& banner) {
                      banner._slidingIn = false;
                      banner.onShowCompleteHandler();
                  }));
    setScale(0.9);
    setAlpha(0);
    juggler.tween(self<MegaHarvesterPanel>(), GROW_SECONDS, {{"scaleX", 1.0}, {"scaleY", 1.0}, {"alpha", 1.0}},
                  pf::Transitions::EASE_OUT_BACK);
}

void MegaHarvesterPanel::startRay()
{
    for (const char* flame : {"fire_left", "fire_right"}) {
        if (auto part = child(flame)) {
            part->setVisible(false);
        }
    }
    pf::Ref<pf::DisplayObject> ray = child("ray1");
    if (!ray) {
        return;
    }
    container().setChildIndex(ray, bg() && bg()->parent() == &container() ? 1 : 0);
    const pf::Rectangle box = ray->getBounds(ray.get());
    // The pivot is the middle of the ray's bottom edge, so turning and stretching leave its foot
    // in place. A 400 x 600 box starting at 0, 0 gets the pivot 200, 600, and that point is put at
    // 80, 630.
    ray->setPivotX(box.x + box.width / 2);
    ray->setPivotY(box.y + box.height);
    ray->setPosition(box.width / 2 - 120, box.height + 30);
    ray->setAlpha(0.3);
    constexpr double DEGREES = 3.14159265358979323846 / 180;
    ray->setRotation(-5 * DEGREES);
    ray->setScaleX(1);
    ray->setScaleY(0.8);
    // Each swing starts from the value set above, such as -5 degrees for the rotation, and
    // reverses on its repeats. onHideCompleteHandler() takes these tweens off the juggler.
    auto swing = [&ray](std::initializer_list<std::pair<std::string_view, double>> to, double seconds) {
        auto tween = pf::make<pf::Tween>(ray, seconds, pf::Transitions::EASE_IN_OUT);
        for (const auto& [property, value] : to) {
            tween->animate(property, value);
        }
        tween->setRepeatCount(0);
        tween->setReverse(true);
        pf::Juggler::main().add(tween);
    };
    swing({{"rotation", 5 * DEGREES}}, 1);
    swing({{"alpha", 0.7}}, 0.2);
    swing({{"scaleX", 1.5}, {"scaleY", 1.7}}, 2);
}

void MegaHarvesterPanel::onShowCompleteHandler()
{
    pf::Timer::after(STAY_MS, pf::keep(this, &MegaHarvesterPanel::hide));
}

void MegaHarvesterPanel::hide()
{
    addTweedShadowHide();
    Log::add("Hide " + toString());
    auto& waiting = queue();
    if (!waiting.empty() && waiting.front().get() != this) {
        Log::add("...not top");
        return;
    }
    setTouchable(false);
    _hiding = true;
    // With H_S 1280 and a box height of 400 the target is 440 + 700 = 1140. Alpha reaches 0 in the
    // same tween, so the banner ends invisible wherever that lies.
    const double away = (Dim::H_S - dialogBounds().height) / 2 + AWAY;
    pf::Juggler::main().tween(self<MegaHarvesterPanel>(), SLIDE_OUT_SECONDS, {{"y", away}, {"alpha", 0.0}},
                              pf::Transitions::EASE_IN, 0, pf::keep(this, &MegaHarvesterPanel::onHideCompleteHandler));
}

void MegaHarvesterPanel::onHideCompleteHandler()
{
    // Holds a reference to the end of the function, because _instance gives up its own below while
    // the object is still in use.
    pf::Ref<MegaHarvesterPanel> me = self<MegaHarvesterPanel>();
    _onScreen = false;
    if (auto ray = child("ray1")) {
        pf::Juggler::main().removeTweens(ray);
    }
    Dialog::onHideCompleteHandler();
    PanelOnScreen = false;
    // Hero mode belongs to a level that is still played; a banner hidden after its level has gone starts nothing.
    const BubbleMain* session = BubbleMain::getInstance();
    const bool levelGoesOn = session == nullptr || !session->destroyed();
    if (levelGoesOn) {
        BubbleMain::megaHarvester = true;
    }
    listenToResizes(false);
    // Must come before startHeroMode(), so that a getInstance() call made from there does not
    // return this destructed banner.
    if (_instance == me) {
        _instance = nullptr;
    }
    destruct();
    Log::n("MegaHarvestPanel hide complete");
    // A standard exception from the bonus start is logged and goes no further up to the caller of
    // this handler.
    try {
        if (levelGoesOn && startHeroMode) {
            startHeroMode();
        }
    } catch (const std::exception&) {
        Log::e("error megaharvest");
    }
}

void MegaHarvesterPanel::onResize()
{
    const pf::Rectangle box = dialogBounds();
    const pf::Rectangle& gui = Dim::guiRect;
    setX((gui.width - box.width) / 2 - box.x);
    _targetY = (gui.height - box.height) / 2 - box.y;
    // During either slide the tween sets y, so just x and the target change.
    if (!_slidingIn && !_hiding) {
        setY(_targetY);
    }
    coverWithShadow();
}

} // namespace hd
