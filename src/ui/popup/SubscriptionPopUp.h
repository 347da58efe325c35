#pragma once

#include "ui/popup/BasePopUp.h"

#include <functional>

namespace pf {
class Timer;
class Tween;
} // namespace pf

namespace hd {

class Booster;
class ButtonWithPrice;
class Container;

/// Offers the VIP amulet for gold; while the player holds it, shows how long it still runs instead. While the item's
/// first-purchase offer runs, it shows the offer price beside the shop price, with a pulsing sale star counting down
/// to the offer's end.
class SubscriptionPopUp : public BasePopUp {
public:
    static constexpr std::string_view LAYOUT = "assets.GUI_mob::SubscriptionDialog";
    static constexpr std::string_view STAR_LAYOUT = "assets.GUI_mob::SaleActionStarElement";
    static constexpr double OFFER_TICK_MS = 1000;
    static constexpr double PULSE_MS = 5500;
    static constexpr double PULSE_TIME = 2;
    static constexpr double PULSE_SCALE = 0.8;
    static constexpr double TITLE_LIFT = 20;

    /// The one popup, created on first use and dropped when it finishes hiding.
    static const pf::Ref<SubscriptionPopUp>& instance();
    static bool exists() { return static_cast<bool>(_instance); }

    /// Opens the popup for the item, or closes it when it is up.
    void proof(const pf::Ref<Booster>& booster, std::function<void()> callback = {});

    /// Whether a tap on buy would order now; false once an order went out.
    bool buyArmed() const { return _armed; }
    static bool purchasePending() { return _pending; }

    static void resetForTests();

protected:
    std::string_view parseUIClass() const override { return LAYOUT; }
    void initDialog() override;
    void onHideCompleteHandler() override;

private:
    void fill();
    void onBuy();
    void onOfferTick();
    void setupPulse();
    void pulse();
    void stopTimers();
    std::int64_t offerSecondsLeft() const;

    pf::Ref<Booster> _item;
    std::function<void()> _callback;
    pf::Ref<ButtonWithPrice> _buyButton;
    bool _armed = false;
    pf::Ref<pf::Timer> _offerTimer;
    pf::Ref<pf::Timer> _pulseTimer;
    pf::Ref<pf::Tween> _pulseTween;
    pf::Ref<Container> _ghost;
    double _starWidth = 0;
    double _starHeight = 0;
    static inline pf::Ref<SubscriptionPopUp> _instance;
    /// An order went out and its outcome has not come.
    static inline bool _pending = false;
};

} // namespace hd
