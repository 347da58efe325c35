#pragma once

#include "ui/popup/BasePopUp.h"

#include <functional>
#include <string_view>

namespace hd {

class Booster;
class Button;

/// The small window between a tap on a buy control and the gold being spent: the item's picture and description,
/// the units it gives and its price on the buy button. On the level screen an item with a price for one piece is
/// bought as one piece at that price (a level purchase); elsewhere, and for the items used at once, the pack is
/// bought at the shop price.
///
/// One tap on buy places one order: the popup hides at once, and until the server link reports the order's outcome
/// (bought, too little gold, refused or failed) no buy control of any purchase confirmation acts again.
class PurchaseProofPopUp : public BasePopUp {
public:
    static constexpr std::string_view LAYOUT = "PurchaseProofPopUpMobile";

    /// The one popup, made hidden on first use and dropped when its hide has ended.
    static pf::Ref<PurchaseProofPopUp> instance();
    static bool exists() { return static_cast<bool>(_instance); }

    /// Fills and shows the popup for the item. onBought runs once the purchase is confirmed, onClosed whenever the
    /// popup has finished hiding; showWait puts the wait overlay up at the tap on buy.
    void proof(const pf::Ref<Booster>& booster, std::function<void()> onBought = {},
               std::function<void()> onClosed = {}, bool showWait = false);
    /// The use mode: the player's own count and a use button that spends one owned piece; onUsed runs with the
    /// outcome. Nothing in the game opens it.
    void proofUse(const pf::Ref<Booster>& booster, std::function<void()> onUsed = {});
    bool useMode() const { return _useMode; }

    /// Runs once when the next show has ended.
    void setOnShowCall(std::function<void()> call) { _onShowCall = std::move(call); }

    pf::Ref<Button> buyBtn() const;
    const pf::Ref<Booster>& item() const { return _item; }

    /// An order has been placed and its outcome has not come yet.
    static bool purchasePending() { return _pending; }
    /// Whether the item is bought as one piece at its level price when asked for on the level screen.
    static bool sellsInLevel(const Booster& booster);

    /// Writes the player's gold into the gold counter.
    virtual void updateCoinsCounter() = 0;

    /// Services outside the popup that a purchase touches; an empty one is the game's own (the no-lives dialog, the
    /// tutorial overlay, the screen switcher), a filled one stands in for it.
    struct Links {
        /// Whether the current screen is a level.
        std::function<bool()> onLevelScreen;
        /// The no-lives dialog: on screen, and its hide.
        std::function<bool()> noLivesOnScreen;
        std::function<void()> hideNoLives;
        /// The tutorial overlay: up, and the fade of its big arrow.
        std::function<bool()> tutorialOnScreen;
        std::function<void()> hideBigArrow;
    };
    static Links& links();

    static void resetForTests();

protected:
    std::string_view parseUIClass() const override { return LAYOUT; }
    void initDialog() override;
    void onShowCompleteHandler() override;
    void onHideCompleteHandler() override;

private:
    void fill();
    void onBuy();
    void onUse();
    bool onLevelScreen() const;
    void dropIcon();

    pf::Ref<Booster> _item;
    pf::Ref<pf::DisplayObject> _icon;
    std::function<void()> _onBought;
    std::function<void()> _onClosed;
    std::function<void()> _onShowCall;
    bool _showWait = false;
    bool _buyArmed = false;
    bool _useMode = false;
    bool _useArmed = false;

    static inline pf::Ref<PurchaseProofPopUp> _instance;
    static inline bool _pending = false;
};

/// The phone's popup: one layout in both orientations, and the gold counter.
class PurchaseProofPopUpMobile : public PurchaseProofPopUp {
public:
    void updateCoinsCounter() override;
};

} // namespace hd
