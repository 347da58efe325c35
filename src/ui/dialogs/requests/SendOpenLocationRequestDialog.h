#pragma once

#include "ui/dialogs/requests/FriendTileList.h"
#include "ui/dialogs/requests/SendRequestToFriendsDialog.h"

#include <vector>

namespace hd {

class RequestDialogFriendItem;

/// Asks one friend who plays to help open the next location: the player picks a friend in a scrolled list and sends;
/// the friend's tile leaves the list at once and the dialog closes once none is left. Beside the list, the invite
/// button opens the network's own invite window. At most one tile is selected, and the selection lives on the tiles.
class SendOpenLocationRequestDialog : public SendRequestToFriendsDialog {
public:
    static constexpr std::string_view LAYOUT = "RequestOpenLocationtDialogMobile";
    static constexpr std::string_view LAYOUT_PORT = "RequestOpenLocationtDialogMobilePort";
    static constexpr int ROWS = 4;

    /// The phone dialog, built on first use.
    static pf::Ref<SendOpenLocationRequestDialog> getInstance();
    static bool exists() { return static_cast<bool>(_instance); }
    /// Drops the instance; for tests.
    static void resetForTests() { _instance = nullptr; }
    /// Brings the dialog up behind the dialogs in the queue; the road block and its friend slot call it.
    static void showRequest() { getInstance()->show(); }

    SendOpenLocationRequestDialog();

    const std::vector<pf::Ref<RequestDialogFriendItem>>& tiles() const { return itemsList.tiles(); }

    void destruct() override;

protected:
    using TileFactory = FriendTileList::TileFactory;

    std::string_view parseUIClass() const override { return LAYOUT; }
    void initDialog() override;
    void makeList() override;
    void switchAllSelections(pf::Event* event) override;
    void changeItemSelection(pf::Event* event) override;
    void sendToAllSelected(pf::Event* event = nullptr) override;
    void onHideCompleteHandler() override;

    int countSelected() const;
    virtual void updateButtons();
    pf::Ref<Button> accept_all_button() const { return sendButton(); }
    pf::Ref<Button> check_all() const { return checkAll(); }
    pf::Ref<pf::DisplayObject> txt_check() const;
    /// The part that stands for Send while the list is empty.
    virtual pf::Ref<pf::DisplayObject> accept_all_button_disabled() const;
    virtual TileFactory itemClass() const;

    FriendTileList itemsList;

private:
    void onInvite();

    static inline pf::Ref<SendOpenLocationRequestDialog> _instance;
};

/// The phone's form: its layout follows the orientation, and Send itself is the disabled Send.
class SendOpenLocationRequestDialogMobile : public SendOpenLocationRequestDialog {
protected:
    std::string_view parseUIClass() const override;
    TileFactory itemClass() const override;
    void sendToAllSelected(pf::Event* event = nullptr) override;
    void updateButtons() override;
    pf::Ref<pf::DisplayObject> accept_all_button_disabled() const override;
};

} // namespace hd
