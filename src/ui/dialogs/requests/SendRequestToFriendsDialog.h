#pragma once

#include "ui/dialogs/Dialog.h"

#include <functional>
#include <string>
#include <vector>

namespace pf {
class TextField;
}

namespace hd {

class Button;
class DialogHeader;
class Pager;
class SocApiUser;

/// The base of the dialogs in which the player picks friends and sends them a request through the social network and
/// the game server: ask for lives, ask to open a location, invite friends and send a gift. It holds the shared parts
/// of their layouts, a paged grid of friend tiles whose selection lives in UserIdSelector, the select-all box and the
/// Send step. Dialogs that keep a scrolled list instead replace makeList and the selection steps.
///
/// A subclass sets _requestType and _rowsInlist in its constructor: the list is built when the dialog is made.
class SendRequestToFriendsDialog : public Dialog {
public:
    static constexpr double DISABLED_ALPHA = 0.5;

    explicit SendRequestToFriendsDialog(LayoutConfig config = {});
    ~SendRequestToFriendsDialog() override;

    int requestType() const { return _requestType; }
    int rowsInList() const { return _rowsInlist; }
    const std::vector<pf::Ref<SocApiUser>>& friends() const { return ids_list; }
    const pf::Ref<Pager>& grid() const { return pager; }

    /// Ticks the select-all box and applies it.
    void selectAll();

protected:
    virtual void initButtons();
    void initDialog() override;
    /// Places the grid that the subclass made from ids_list.
    virtual void makeList();
    /// The friends who play, then those who do not, friends on line first.
    virtual std::vector<pf::Ref<SocApiUser>> getFriendsList();
    void onHideCompleteHandler() override;
    void hidePromo();
    void showPromo();
    /// Hides Send, the select-all box and its label.
    void hideBase();
    /// The select-all box has been tapped.
    virtual void switchAllSelections(pf::Event* event);
    virtual void sendToAllSelected(pf::Event* event = nullptr);
    /// A tile has been tapped; with no event, only the recount.
    virtual void changeItemSelection(pf::Event* event);
    /// Send is live while the selection holds an id.
    void updateSendState();
    /// The success step of a send, given the ids the network reports.
    virtual void onSendSuccess(const std::vector<std::string>& sent);

    pf::Ref<DialogHeader> header() const;
    pf::Ref<pf::TextField> title() const;
    pf::Ref<pf::TextField> seedsCountText() const;
    pf::Ref<pf::TextField> second_desc_text() const;
    pf::Ref<pf::DisplayObject> seed() const;
    pf::Ref<pf::DisplayObject> rewards() const;
    pf::Ref<pf::TextField> noFriends() const;
    pf::Ref<Button> sendButton() const;
    pf::Ref<Button> checkAll() const;

    /// Shows or dims a button and lets it take touches or not.
    static void setLive(pf::DisplayObject& button, bool live);
    /// Sends the request to the friends: to several as one group request, to one alone.
    static void sendTo(const std::vector<std::string>& ids, int type, int value,
                       const std::function<void(const std::vector<std::string>&)>& onSuccess = {});
    /// The friends sorted on line first, keeping their order otherwise.
    static void onlineFirst(std::vector<pf::Ref<SocApiUser>>& friends);
    /// A grid handler that reaches this dialog while it lives.
    std::function<void(pf::Event&)> tileHandler();

    int _requestType = 0;
    int _rowsInlist = 0;
    pf::Ref<Pager> pager;
    std::vector<pf::Ref<SocApiUser>> ids_list;

private:
    void onSendTriggered(pf::Event& event);
    void onCheckAllTriggered(pf::Event& event);
    void onPageForward();
    void onPageBackward();
    void destroyGrid();
};

} // namespace hd
