#pragma once

#include "ui/dialogs/requests/FriendTileList.h"
#include "ui/dialogs/requests/SendRequestToFriendsDialog.h"

#include <vector>

namespace hd {

class HScroll;
class RequestDialogFriendItem;

/// Asks friends who play for a life: the friends not yet asked stand in a scrolled list of tiles; the player ticks
/// some or all of them and sends. Each asked friend's tile leaves the list at once, and the dialog closes once none
/// is left. The ticks live on the tiles.
class SendAskLifeRequestDialog : public SendRequestToFriendsDialog {
public:
    static constexpr std::string_view LAYOUT = "RequestAskLifeDialogMobile";
    static constexpr std::string_view LAYOUT_PORT = "RequestAskLifeDialogMobilePort";
    static constexpr int ROWS = 5;

    /// The phone dialog, built on first use.
    static pf::Ref<SendAskLifeRequestDialog> getInstance();
    static bool exists() { return static_cast<bool>(_instance); }
    /// Drops the instance; for tests.
    static void resetForTests() { _instance = nullptr; }

    SendAskLifeRequestDialog();

    const std::vector<pf::Ref<RequestDialogFriendItem>>& tiles() const { return _list.tiles(); }
    const pf::Ref<HScroll>& scroller() const { return _list.scroller(); }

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
    void deselectAll();
    /// Makes the tiles of the list.
    virtual TileFactory itemClass() const;

private:
    void recount();
    void updateTicksSendState();

    FriendTileList _list;

    static inline pf::Ref<SendAskLifeRequestDialog> _instance;
};

/// The phone's form: its layout follows the screen's orientation.
class SendAskLifeRequestDialogMobile : public SendAskLifeRequestDialog {
protected:
    std::string_view parseUIClass() const override;
    TileFactory itemClass() const override;
};

} // namespace hd
