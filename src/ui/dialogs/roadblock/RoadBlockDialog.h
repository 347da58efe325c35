#pragma once

#include "data/LocationList.h"
#include "ui/dialogs/Dialog.h"

#include <functional>
#include <string_view>
#include <vector>

namespace pf {
class Timer;
}

namespace hd {

class Button;
class RoadBlockFriendItem;

/// The gate at the end of a location: the ways to go on side by side. An invite slot, the friends who have helped
/// so far against those needed with a button that asks more of them, a button that buys the opening for gold, and
/// the time left on the location's lock. The lock's end is handled by the locations' timer, which closes every
/// dialog and asks the server to open the way.
class RoadBlockDialog : public Dialog {
public:
    static constexpr std::string_view LAYOUT = "RoadBlockDialogMobile";
    static constexpr double DISABLED_ALPHA = 0.5;
    static constexpr double TICK_MS = 1000;
    /// The catalogue item that opens the next location.
    static constexpr std::string_view LOCATION_ITEM = "102";

    /// The road block, made when none exists.
    static const pf::Ref<RoadBlockDialog>& getInstance();
    static bool exists() { return static_cast<bool>(_instance); }
    /// Drops the instance; for tests.
    static void resetForTests();

    /// Covers the ask button with the connect-a-network button while the player plays without a network; the
    /// network chooser installs it. Empty, the ask button stays as it is.
    static inline std::function<void(Dialog& parent, const pf::Ref<pf::DisplayObject>& target)> coverWithConnectButton;

    /// Fills the dialog with the friends' unlock records and shows it.
    void initAndShow(const std::vector<FriendUnlock>& records);
    /// Fills every text, the friend slot, the three ways on and the countdown.
    void init(const std::vector<FriendUnlock>& records);
    /// Stops and drops the dialog's countdown.
    void stopLockTimer();

    const std::vector<FriendUnlock>& friendsUnLockers() const { return _friendsUnLockers; }
    const pf::Ref<RoadBlockFriendItem>& roadBlockFriendItem() const { return _roadBlockFriendItem; }
    const pf::Ref<pf::Timer>& openLockTimer() const { return _openLockTimer; }

protected:
    std::string_view parseUIClass() const override { return LAYOUT; }
    /// A new friend slot of the dialog's slot class.
    virtual pf::Ref<RoadBlockFriendItem> iconClass() const;
    pf::Ref<Button> askButton() const;

    void onHideCompleteHandler() override;
    /// Also lets go of the buttons and the slot, as when a turn rebuilds the layout.
    void destruct() override;

    static inline pf::Ref<RoadBlockDialog> _instance;

private:
    void fillInvite();
    void fillAsk();
    void fillBuy();
    void startCountdown();
    void showTimeLeft();
    void onAsk();
    void onBuy();
    void onBought();
    void unwire();

    std::vector<FriendUnlock> _friendsUnLockers;
    pf::Ref<RoadBlockFriendItem> _roadBlockFriendItem;
    pf::Ref<pf::Timer> _openLockTimer;
    bool _askArmed = false;
    bool _buyArmed = false;
};

/// The phone's road block: a layout per orientation, the phone's friend slot, a fresh filling after a turn, and the
/// connect-a-network button over the ask button before it shows.
class RoadBlockDialogMobile : public RoadBlockDialog {
public:
    static constexpr std::string_view LAYOUT_PORT = "RoadBlockDialogMobilePort";

protected:
    std::string_view parseUIClass() const override;
    pf::Ref<RoadBlockFriendItem> iconClass() const override;
    void recreate() override;
    void beforeShow() override;
};

} // namespace hd
