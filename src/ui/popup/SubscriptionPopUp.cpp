/*
 * Offers a timed subscription item for gold on the map screen and shows the time left when the
 * player already owns it. proof checks whether the popup may open, fill picks one of three looks
 * (owned, first-purchase offer or plain price), and onBuy places the order. Two timers run beside
 * it: one refreshes the offer's countdown, the other makes the sale star pulse through a ghost
 * copy. Both must stop before the popup is released, which onHideCompleteHandler sees to. A static
 * _pending flag spans popups until the order's outcome is known.
 */
#include "ui/popup/SubscriptionPopUp.h"

#include "Display.h"
#include "data/Booster.h"
#include "data/ShopListItems.h"
#include "data/UserBoosters.h"
#include "net/Connection.h"
#include "ui/ToolkitHooks.h"
#include "ui/buttons/Button.h"
#include "ui/buttons/ButtonWithPrice.h"
#include "ui/buttons/DialogHeader.h"
#include "ui/panels/LevelLoadingPanel.h"
#include "ui/popup/PurchaseProofPopUp.h"
#include "utils/LangManager.h"
#include "utils/Log.h"

#include "platform/core/Clock.h"
#include "platform/core/Timer.h"
#include "platform/display/Juggler.h"
#include "platform/display/TextField.h"
#include "platform/display/Transitions.h"
#include "platform/display/Tween.h"

#include <cmath>

namespace hd {

namespace {

constexpr std::string_view BUY_BUTTONS[] = {"btnBuySeeds", "btnBuyOK", "btnBuyVK", "btnBuyMM"};

/// The sale star's ghost, built from its own layout.
class StarGhost : public Container {
protected:
    std::string_view parseUIClass() const override { return SubscriptionPopUp::STAR_LAYOUT; }
};

// Expects the field to be in the layout: the result of getChild is used without a check.
void setText(const Container& owner, std::string_view name, const std::string& text)
{
    owner.getChild<pf::TextField>(name)->setText(text);
}

} // namespace

// Returns the static slot itself, so the reference reads null once the hide has ended. A caller
// that needs the popup for longer must copy it.
const pf::Ref<SubscriptionPopUp>& SubscriptionPopUp::instance()
{
    if (!_instance) {
        _instance = pf::make<SubscriptionPopUp>();
    }
    return _instance;
}

void SubscriptionPopUp::resetForTests()
{
    if (_instance) {
        // This path skips the hide, so the timers have to be stopped here.
        _instance->stopTimers();
    }
    _instance = nullptr;
    _pending = false;
}

void SubscriptionPopUp::initDialog()
{
    BasePopUp::initDialog();
    addMagicRays();
}

void SubscriptionPopUp::proof(const pf::Ref<Booster>& booster, std::function<void()> callback)
{
    // Works as a toggle: a call while the popup is up closes it and ignores the new item and
    // callback.
    if (_onScreen) {
        hide();
        return;
    }
    const bool tutorial = ToolkitHooks::tutorialOnScreen && ToolkitHooks::tutorialOnScreen();
    // The request is dropped, not put off: nothing is stored and the callback will not run.
    if (tutorial || LevelLoadingPanel::onScreen || Display::getInstance().screen() != Display::MAP_SCREEN) {
        return;
    }
    _item = booster;
    _callback = std::move(callback);
    fill();
    show();
}

void SubscriptionPopUp::fill()
{
    for (std::string_view name : BUY_BUTTONS) {
        getChild(name)->setVisible(false);
    }
    _buyButton = getChild<ButtonWithPrice>("btnBuySeeds");
    _buyButton->setVisible(true);
    // The sale parts start hidden, and only the first-purchase branch below brings them back.
    for (std::string_view name : {"oldPrice", "actionStar", "textHeader"}) {
        getChild(name)->setVisible(false);
    }
    setText(*this, "textHeader", LangManager::get("subscr_sale_header"));
    getChild<DialogHeader>("header")->setLabel(LangManager::get("subscr_header"));
    setText(*this, "tfTitle", LangManager::get("subscr_title"));
    setText(*this, "tfBenefits", LangManager::get("subscr_benefits"));
    _buyButton->setLabel(LangManager::get("button_buy"));
    // Runs while the star is hidden, so the ghost takes over that state; the offer branch shows
    // both.
    setupPulse();

    if (!_item) {
        return;
    }
    const std::string id = _item->id();
    auto clockButton = getChild<Button>("btnLockClock");
    auto duration = getChild<Container>("subscriptionTime");
    // An owned item leaves here before the button is armed. The clock button then carries the
    // remaining time and its unit in place of a price.
    if (UserBoosters::hasAmulet(id)) {
        _buyButton->setVisible(false);
        clockButton->setVisible(true);
        clockButton->setLabel(std::to_string(UserBoosters::getAmuletTime(id)) + " " +
                              UserBoosters::getAmuletTimeDimensions(id));
        duration->setVisible(false);
        return;
    }
    _buyButton->setVisible(true);
    if (_item->useFirst() && _item->firstBuy) {
        for (std::string_view name : {"oldPrice", "actionStar", "textHeader"}) {
            getChild(name)->setVisible(true);
        }
        if (_ghost) {
            _ghost->setVisible(true);
        }
        _buyButton->setPrice(std::to_string(_item->firstBuy->price));
        setText(*getChild<Container>("oldPrice"), "price_txt", std::to_string(_item->getPrice()));
        auto star = getChild<Container>("actionStar");
        setText(*star, "endText", LangManager::get("to_end"));
        std::int64_t left = offerSecondsLeft();
        setText(*star, "endDateText", LangManager::getDate(left));
        if (_offerTimer) {
            _offerTimer->stop();
        }
        // The timer gets at least one tick, so an offer that has already run out at this point
        // still reaches onOfferTick, which closes the popup.
        _offerTimer = pf::make<pf::Timer>(OFFER_TICK_MS, static_cast<int>(std::max<std::int64_t>(left, 1)));
        _offerTimer->addEventListener(pf::Event::TIMER, this, &SubscriptionPopUp::onOfferTick);
        _offerTimer->start();
    } else {
        _buyButton->setPrice(std::to_string(_item->getPrice()));
        auto title = getChild("tfTitle");
        title->setY(title->y() - TITLE_LIFT);
    }
    _armed = true;
    _buyButton->addEventListener(pf::Event::TRIGGERED, this, &SubscriptionPopUp::onBuy);
    clockButton->setVisible(false);
    duration->setVisible(true);
    setText(*duration, "tfTimeLabel", LangManager::get("subscr_time"));
    setText(*duration, "tfTime", LangManager::getDate(_item->expires));
}

std::int64_t SubscriptionPopUp::offerSecondsLeft() const
{
    if (!_item) {
        return 0;
    }
    // endFirstBuy is in milliseconds, like the wall clock. The division drops the fraction, so
    // 1999 ms left gives 1 and 999 ms gives 0; a moment already past is raised to 0.
    double ms = _item->endFirstBuy - static_cast<double>(pf::Clock::instance().wallMilliseconds());
    return std::max<std::int64_t>(0, static_cast<std::int64_t>(ms / 1000));
}

void SubscriptionPopUp::onOfferTick()
{
    // Read from the clock again instead of counted down, so late or missed ticks do not shift the
    // countdown.
    std::int64_t left = offerSecondsLeft();
    if (auto star = child<Container>("actionStar")) {
        setText(*star, "endDateText", LangManager::getDate(left));
    }
    if (left <= 0) {
        _offerTimer->stop();
        // Harmless if the popup is already leaving, since hide returns at once when it is not on
        // screen.
        hide();
    }
}

void SubscriptionPopUp::onBuy()
{
    // One order per showing: the button goes dead at the first tap, and the popup hides at once.
    if (!_armed || !_item || _pending || PurchaseProofPopUp::purchasePending()) {
        return;
    }
    _armed = false;
    _pending = true;
    _buyButton->removeEventListener(pf::Event::TRIGGERED, this, &SubscriptionPopUp::onBuy);
    // Copied because the end of the hide clears both members, perhaps before the server answers.
    pf::Ref<Booster> item = _item;
    std::function<void()> callback = _callback;
    hide();
    // Until the order's outcome no subscription popup orders again, also a new one.
    Connection::buyBoosterForSeeds(
        item,
        [callback] {
            // Freed before the callback, so the callback may start another order.
            _pending = false;
            if (callback) {
                callback();
            }
        },
        [](Connection::PurchaseFailure) { _pending = false; });
}

void SubscriptionPopUp::setupPulse()
{
    auto star = child<Container>("actionStar");
    if (!star) {
        return;
    }
    if (!_ghost) {
        _ghost = pf::make<StarGhost>();
        // The ghost is built from the star's layout, and its texts would otherwise show doubled
        // over the star's own.
        for (std::string_view name : {"endText", "endDateText"}) {
            if (auto part = _ghost->child(name)) {
                part->setVisible(false);
            }
        }
        _starWidth = star->width();
        _starHeight = star->height();
    }
    _ghost->setPosition(star->x(), star->y());
    _ghost->setAlpha(0);
    _ghost->setScale(1);
    _ghost->setVisible(star->visible());
    // Taking the star's index pushes the star one place up, so a newly added ghost is drawn right
    // beneath it.
    star->parent()->addChildAt(_ghost, star->parent()->getChildIndex(star.get()));
    if (_pulseTimer) {
        _pulseTimer->stop();
    }
    _pulseTimer = pf::make<pf::Timer>(PULSE_MS);
    _pulseTimer->addEventListener(pf::Event::TIMER, this, &SubscriptionPopUp::pulse);
    _pulseTimer->start();
}

void SubscriptionPopUp::pulse()
{
    auto star = child<Container>("actionStar");
    // A tick that comes during a pulse is skipped. _pulseTween holds the growing half and then the
    // shrinking half, so the check covers both.
    if (!star || !_ghost || (_pulseTween && !_pulseTween->isComplete())) {
        return;
    }
    _ghost->setVisible(star->visible());
    const double startScale = _ghost->scaleX();
    // The tween moves only the ghost; this copies its scale to the star on each update, so the two
    // swell together while only the ghost fades.
    auto follow = pf::keep(_ghost, [star](Container& ghost) { star->setScale(ghost.scaleX()); });
    _pulseTween = pf::Juggler::main().tween(
        _ghost, PULSE_TIME, {{"alpha", 1.0}, {"scale", PULSE_SCALE}}, pf::Transitions::EASE_IN_ELASTIC, 0,
        pf::weak(this, [startScale, follow](SubscriptionPopUp& popup) {
            popup._pulseTween = pf::Juggler::main().tween(
                popup._ghost, PULSE_TIME, {{"alpha", 0.0}, {"scale", startScale}}, pf::Transitions::EASE_OUT_ELASTIC);
            popup._pulseTween->setOnUpdate(follow);
        }));
    _pulseTween->setOnUpdate(follow);
}

void SubscriptionPopUp::stopTimers()
{
    if (_offerTimer) {
        _offerTimer->stop();
        _offerTimer = nullptr;
    }
    if (_pulseTimer) {
        _pulseTimer->stop();
        _pulseTimer = nullptr;
    }
    if (_ghost) {
        // The main juggler runs these tweens, so stopping the timers alone would leave a pulse
        // going.
        pf::Juggler::main().removeTweens(_ghost.get());
    }
    _pulseTween = nullptr;
}

void SubscriptionPopUp::onHideCompleteHandler()
{
    // Keeps the popup alive through the rest of this method after the slot lets go of it.
    pf::Ref<SubscriptionPopUp> me = self<SubscriptionPopUp>();
    if (_buyButton) {
        _buyButton->removeEventListener(pf::Event::TRIGGERED, this, &SubscriptionPopUp::onBuy);
    }
    _armed = false;
    _item = nullptr;
    _callback = nullptr;
    if (_instance == me) {
        _instance = nullptr;
    }
    // Must come before the base handler, which destructs the popup that the timers call into.
    stopTimers();
    BasePopUp::onHideCompleteHandler();
}

} // namespace hd
