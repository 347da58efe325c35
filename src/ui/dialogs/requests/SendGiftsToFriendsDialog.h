#pragma once

#include "ui/dialogs/requests/SendRequestToFriendsDialog.h"

namespace hd {

class GoldBalanceView;

/// Buys the gift chosen in the shop for friends: a tap on a friend's tile buys the gift for the friends selected,
/// and once the server confirms the purchase the network tells them. Every friend, playing or not, has a tile. With
/// too little gold for all of them the gold bank opens and the selection stays.
class SendGiftsToFriendsDialog : public SendRequestToFriendsDialog {
public:
    static constexpr std::string_view LAYOUT = "RequestAskLifeDialog";
    static constexpr int ROWS = 5;
    static constexpr double DESC_RISE = 35;
    static constexpr double PRICE_SHIFT_LEFT = 110;
    static constexpr double PRICE_RISE = 35;
    static constexpr double BALANCE_X = 300;
    static constexpr double BALANCE_Y = 525;

    static pf::Ref<SendGiftsToFriendsDialog> getInstance();
    static bool exists() { return static_cast<bool>(_instance); }
    /// Drops the instance; for tests.
    static void resetForTests() { _instance = nullptr; }

    SendGiftsToFriendsDialog();

    void hide() override;

    const pf::Ref<GoldBalanceView>& userBalance() const { return _userBalance; }

protected:
    std::string_view parseUIClass() const override { return LAYOUT; }
    void initDialog() override;
    void makeList() override;
    void changeItemSelection(pf::Event* event) override;
    void sendToAllSelected(pf::Event* event = nullptr) override;
    void onHideCompleteHandler() override;

private:
    void releaseBalance();

    pf::Ref<GoldBalanceView> _userBalance;

    static inline pf::Ref<SendGiftsToFriendsDialog> _instance;
};

} // namespace hd
