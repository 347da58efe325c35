#pragma once

#include "ui/Container.h"

#include <optional>
#include <string>
#include <string_view>

namespace pf {
class TouchEvent;
}

namespace hd {

class Button;
class SocApiUser;

/// One friend in a friend picker: the friend's picture, first name and a check box. A tap toggles the friend in the
/// shared selection (UserIdSelector) and sends TRIGGERED from the tile, which the dialog that built it listens for.
/// A tile whose friend may not be sent its request (locked for the tile's request type) is dimmed, takes no taps and
/// leaves the selection; the tile checks that again on every friend-list update.
///
/// The check box shows the selection: tiles of the paged pickers follow the shared selection, while the dialogs that
/// keep the selection on their tiles set it through setSelected.
class RequestDialogFriendItem : public Container {
public:
    static constexpr std::string_view LAYOUT = "RequestDialogItemMobile";
    static constexpr double DIMMED_ALPHA = 0.5;
    static constexpr double PRESSED_SCALE = 0.95;
    static constexpr double PRESS_TIME = 0.5;

    RequestDialogFriendItem();
    ~RequestDialogFriendItem() override;

    /// A plain tile (request type 0) for the friend.
    static pf::Ref<RequestDialogFriendItem> factory(const pf::Ref<SocApiUser>& data);

    /// Whether a request of the type may go to the friend now.
    static bool isFriendAllowedForRequest(std::string_view networkId, int requestType);

    /// Keeps the friend and builds the tile.
    void setData(const pf::Ref<SocApiUser>& data);
    /// The tap: toggles the friend in the selection, sends TRIGGERED and plays the click.
    void click();
    void destruct() override;

    const pf::Ref<SocApiUser>& friendData() const { return _friendData; }
    bool selected() const { return _selected; }
    void setSelected(bool value);
    int requestType() const { return _requestType; }
    bool allowed() const { return _allowed; }

protected:
    std::string_view parseUIClass() const override { return LAYOUT; }

    void init();
    void setInteractive(bool allowed);
    void onTouch(pf::Event& event);
    void aniDown();
    void aniUp(bool click = false);

    int _requestType = 0;

private:
    pf::Ref<Container> inner() const;
    pf::Ref<Button> checkBox() const;
    void applyAllowance();
    /// Copies the shared selection's state for the friend into the check box.
    void followSelector();
    void showTick(bool ticked);
    bool isInside(double globalX, double globalY) const;
    void listen(bool on);

    pf::Ref<SocApiUser> _friendData;
    bool _selected = false;
    bool _allowed = true;
    bool _listening = false;
    bool isDown = false;
    bool isOver = false;
    std::optional<pf::Point> _pressPoint;
    /// Where the inner container rests.
    pf::Point _pressBase;
    pf::Rectangle _restArea;
};

/// The tile of the ask-for-lives and open-location pickers.
class RequestDialogFriendItemMobile : public RequestDialogFriendItem {};

/// The tile of the invite picker: refused once the friend is invited.
class SendInvitesDialogFriendItem : public RequestDialogFriendItem {
public:
    SendInvitesDialogFriendItem();
    /// The grid's factory; the index is not used.
    static pf::Ref<Container> factory(const pf::Ref<SocApiUser>& data, int index = -1);
};

/// The tile of the gift picker: every friend may be sent a gift.
class SendGiftsDialogFriendItem : public RequestDialogFriendItem {
public:
    SendGiftsDialogFriendItem();
    /// The grid's factory; the index is not used.
    static pf::Ref<Container> factory(const pf::Ref<SocApiUser>& data, int index = -1);
};

} // namespace hd
