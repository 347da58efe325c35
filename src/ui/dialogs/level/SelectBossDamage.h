#pragma once

#include "ui/dialogs/Dialog.h"

#include <string>
#include <string_view>

namespace pf {
class Event;
}

namespace hd {

class Booster;

/// The choice of how hard the player's pieces hit the Mole King in the boss level about to start: no extra damage,
/// +1 or +2 for every goal piece collected. +1 and +2 are bought for gold through the purchase confirmation unless
/// they are free: both on the player's first two starts of level 10, +1 while the golden subscription is held. A
/// choice slides the curtain in, sends "new_game" and opens the level; it is also the retry step after a lost boss
/// level, where closing it gives the level up.
///
/// No life left: the no-lives dialog opens instead and nothing is paid. While an order waits for its outcome the
/// options, the close button and the back key do nothing; whatever way out is taken first wins.
class SelectBossDamage : public Dialog {
public:
    static constexpr std::string_view NO_DAMAGE = "damag0";
    static constexpr std::string_view PLUS_ONE = "damag1";
    static constexpr std::string_view PLUS_TWO = "damag2";
    /// Shown when the catalogue lacks the item.
    static constexpr std::string_view FALLBACK_PRICE_1 = "750";
    static constexpr std::string_view FALLBACK_PRICE_2 = "1500";
    static constexpr int FREE_LEVEL = 10;
    static constexpr int START_FRAMES = 60;
    static constexpr double VIP_DIM_ALPHA = 0.5;

    /// The one choice, made on first use as its phone form and dropped when its hide has ended.
    static pf::Ref<SelectBossDamage> instance();
    static bool exists() { return static_cast<bool>(_instance); }

    /// The boss level to start when the server link holds no level answer.
    int level = 0;

    /// Whether +1 (damage 1) or +2 (damage 2) costs nothing now.
    static bool isFree(int damage);
    /// The price text of +1 or +2.
    static std::string priceText(int damage);

    /// The player picks no extra damage, +1 or +2, as the option's button does.
    void choose(int damage);
    /// The level is started behind the curtain: the finished board goes and "new_game" is sent, or with no life
    /// left the no-lives dialog opens.
    static void startLevelNow();

protected:
    void initDialog() override;
    void onShowCompleteHandler() override;
    void onCloseTriggeredHandler() override;
    void onHideCompleteHandler() override;
    void destruct() override;

private:
    void onNoDamage() { choose(0); }
    void onPlusOne() { choose(1); }
    void onPlusTwo() { choose(2); }
    void arm(bool on);
    /// Whether the options may act: on screen, no way out taken, no purchase open or pending.
    bool mayAct() const;
    void start(int damage);
    void onBought(int damage);
    void onPurchaseClosed();
    static void onCurtainComplete(pf::Event& event);

    bool _leaving = false;
    /// A purchase confirmation was opened for +1 or +2 and has not reported back.
    bool _buying = false;
    static inline pf::Ref<SelectBossDamage> _instance;
};

/// The phone's choice: an upright sheet in portrait, a wide one in landscape; a turn rebuilds it in the other.
class SelectBossDamageMobile : public SelectBossDamage {
public:
    static constexpr std::string_view LAYOUT = "assets.GUI_mob::BossDifficultSelectionDialogMobile";
    static constexpr std::string_view LAYOUT_PORT = "assets.GUI_mob::BossDifficultSelectionDialogMobilePort";

protected:
    std::string_view parseUIClass() const override;
};

} // namespace hd
