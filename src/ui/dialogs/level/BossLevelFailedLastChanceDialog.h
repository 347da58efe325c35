#pragma once

#include "ui/dialogs/Dialog.h"

#include <string_view>

namespace hd {

class Booster;
class Button;

/// The boss level is lost on moves: the Mole King laughs, and five more moves are offered, used from the player's
/// stock or bought for gold. Closing it without them lets the end chain report the loss (its onHideComplete).
/// From an order to its answer, use, buy and close do nothing, so that a second tap cannot pay twice and a late
/// answer cannot revive a level already given up.
class BossLevelFailedLastChanceDialog : public Dialog {
public:
    static constexpr std::string_view LAYOUT = "BossWinNonFinalDialogMobile";

    static pf::Ref<BossLevelFailedLastChanceDialog> getInstance();
    static bool exists() { return static_cast<bool>(_instance); }

    BossLevelFailedLastChanceDialog();
    /// Fills and arms the dialog by the player's stock, then queues it.
    void show() override;
    /// Stores the end code, which chooses the header, and shows.
    void showResults(int endCode);

    /// The board has no move left: more moves would buy nothing, so the dialog offers none, and its one button
    /// closes it as the close button does.
    bool deadBoard = false;

    /// An order for the moves went out and has not been answered.
    bool pending() const { return _pending; }
    const pf::Ref<Button>& useButton() const { return _useButton; }
    const pf::Ref<Button>& buyButton() const { return _buyButton; }

protected:
    void onCloseTriggeredHandler() override;
    void onHideCompleteHandler() override;

private:
    void fill();
    void onUse();
    void onBuy();
    void onOrderAnswered(bool done);
    void onBuyComplete();
    void disarm();

    pf::Ref<Booster> _booster;
    pf::Ref<Button> _useButton;
    pf::Ref<Button> _buyButton;
    int _endGameType = 0;
    bool _pending = false;
    static inline pf::Ref<BossLevelFailedLastChanceDialog> _instance;
};

/// The phone form: its one layout in both orientations.
class BossLevelFailedLastChanceDialogMobile : public BossLevelFailedLastChanceDialog {
protected:
    std::string_view parseUIClass() const override { return LAYOUT; }
};

} // namespace hd
