/*
 * Lets the player tick friends in a paged grid and sends one request to those ticked. Ticks live
 * in the UserIdSelector singleton, not in the dialog, so the tiles, the select-all box and Send
 * work from one shared selection. initDialog wires the buttons and places the grid; after a
 * change, changeItemSelection or switchAllSelections brings the controls back in line with the
 * selection. Sending goes through a network check, reads the selected ids, sends them and empties
 * the selection. Closing the dialog empties the selection again and destroys the grid.
 */
#include "ui/dialogs/requests/SendRequestToFriendsDialog.h"

#include "data/User.h"
#include "data/ViralAction.h"
#include "net/Connection.h"
#include "net/mobile/NetworkChecker.h"
#include "net/socialapi/FriendsAllList.h"
#include "net/socialapi/FriendsAppList.h"
#include "net/socialapi/SocApiUser.h"
#include "net/socialapi/ZelSocApi.h"
#include "platform/display/TextField.h"
#include "ui/buttons/Button.h"
#include "ui/buttons/DialogHeader.h"
#include "ui/dialogs/lists/Pager.h"
#include "ui/dialogs/lists/UserIdSelector.h"
#include "ui/dialogs/requests/RequestDialogFriendItem.h"
#include "utils/LangManager.h"

#include <algorithm>

namespace hd {

namespace {

constexpr std::string_view ITEMS_HOLDER = "items_holder";
constexpr std::string_view PAGE_RIGHT = "right_page_button";
constexpr std::string_view PAGE_LEFT = "left_page_button";
constexpr std::string_view SEND = "accept_all_button";
constexpr std::string_view CHECK_ALL = "check_all";
constexpr std::string_view CHECK_LABEL = "txt_check";
constexpr std::string_view H_SCROLL = "h_scroll";

} // namespace

SendRequestToFriendsDialog::SendRequestToFriendsDialog(LayoutConfig config) : Dialog(std::move(config)) {}

SendRequestToFriendsDialog::~SendRequestToFriendsDialog() = default;

pf::Ref<DialogHeader> SendRequestToFriendsDialog::header() const
{
    return child<DialogHeader>("header");
}

pf::Ref<pf::TextField> SendRequestToFriendsDialog::title() const
{
    return child<pf::TextField>("title");
}

pf::Ref<pf::TextField> SendRequestToFriendsDialog::seedsCountText() const
{
    return child<pf::TextField>("seedsCountText");
}

pf::Ref<pf::TextField> SendRequestToFriendsDialog::second_desc_text() const
{
    return child<pf::TextField>("second_desc_text");
}

pf::Ref<pf::DisplayObject> SendRequestToFriendsDialog::seed() const
{
    return child("seed");
}

pf::Ref<pf::DisplayObject> SendRequestToFriendsDialog::rewards() const
{
    return child("rewards");
}

pf::Ref<pf::TextField> SendRequestToFriendsDialog::noFriends() const
{
    return child<pf::TextField>("no_friends");
}

pf::Ref<Button> SendRequestToFriendsDialog::sendButton() const
{
    return child<Button>(SEND);
}

pf::Ref<Button> SendRequestToFriendsDialog::checkAll() const
{
    return child<Button>(CHECK_ALL);
}

void SendRequestToFriendsDialog::setLive(pf::DisplayObject& button, bool live)
{
    // Touch and alpha change together, so a dimmed button is one that cannot be tapped.
    button.setTouchable(live);
    button.setAlpha(live ? 1 : DISABLED_ALPHA);
}

void SendRequestToFriendsDialog::sendTo(const std::vector<std::string>& ids, int type, int value,
                                        const std::function<void(const std::vector<std::string>&)>& onSuccess)
{
    // An empty list sends nothing, and onSuccess is then not called.
    if (ids.size() > 1) {
        Connection::sendRequestsToFriends(ids, type, value, onSuccess);
    } else if (ids.size() == 1) {
        Connection::friendRequest(ids.front(), type, value, onSuccess);
    }
}

void SendRequestToFriendsDialog::onlineFirst(std::vector<pf::Ref<SocApiUser>>& friends)
{
    // The sort has to be stable: the comparison sees just the online flag, so friends with the
    // same flag compare equal and must keep the order they came in.
    std::stable_sort(friends.begin(), friends.end(), [](const pf::Ref<SocApiUser>& a, const pf::Ref<SocApiUser>& b) {
        return a->online && !b->online;
    });
}

std::function<void(pf::Event&)> SendRequestToFriendsDialog::tileHandler()
{
    // The handler holds the dialog weakly, so whoever stores it does not keep the dialog alive. A
    // tap that arrives after the dialog is gone fails to lock and is ignored.
    pf::WeakRef<SendRequestToFriendsDialog> weak = self<SendRequestToFriendsDialog>();
    return [weak](pf::Event& event) {
        if (auto dialog = weak.lock()) {
            dialog->changeItemSelection(&event);
        }
    };
}

void SendRequestToFriendsDialog::initButtons()
{
    // Layouts may lack either arrow, so each is looked up and wired on its own.
    if (auto right = child(PAGE_RIGHT)) {
        right->addEventListener(pf::Event::TRIGGERED, this, &SendRequestToFriendsDialog::onPageForward);
    }
    if (auto left = child(PAGE_LEFT)) {
        left->addEventListener(pf::Event::TRIGGERED, this, &SendRequestToFriendsDialog::onPageBackward);
    }
}

void SendRequestToFriendsDialog::onPageForward()
{
    // The pager is null until a subclass makes it and again after destroyGrid, while the arrow's
    // listener may still be in place.
    if (pager) {
        pager->forward();
    }
}

void SendRequestToFriendsDialog::onPageBackward()
{
    if (pager) {
        pager->backward();
    }
}

void SendRequestToFriendsDialog::initDialog()
{
    Dialog::initDialog();
    if (auto label = child<pf::TextField>(CHECK_LABEL)) {
        label->setText(LangManager::get("send_to_all"));
    }
    if (pf::Ref<Button> send = sendButton()) {
        send->setLabel(LangManager::get("button_send_lives"));
        send->addEventListener(pf::Event::TRIGGERED, this, &SendRequestToFriendsDialog::onSendTriggered);
    }
    if (pf::Ref<Button> box = checkAll()) {
        box->addEventListener(pf::Event::TRIGGERED, this, &SendRequestToFriendsDialog::onCheckAllTriggered);
    }
    makeList();
    updateSendState();
    // On VK a tap on a tile sends at once, see changeItemSelection, so there is nothing to collect
    // and no use for Send or select-all.
    if (ZelSocApi::isVK()) {
        hideBase();
    }
    if (auto scroll = child(H_SCROLL)) {
        scroll->setVisible(false);
    }
}

void SendRequestToFriendsDialog::onSendTriggered(pf::Event& event)
{
    sendToAllSelected(&event);
}

void SendRequestToFriendsDialog::onCheckAllTriggered(pf::Event& event)
{
    switchAllSelections(&event);
}

void SendRequestToFriendsDialog::makeList()
{
    auto holder = child<pf::DisplayObjectContainer>(ITEMS_HOLDER);
    if (pager && holder) {
        // The holder is measured in its own coordinates and before the grid is added to it.
        // Measured afterwards, the bounds would take in the grid as well.
        pager->setRect(holder->getBounds(holder.get()));
        pager->setButtons(child(PAGE_RIGHT), child(PAGE_LEFT));
        holder->addChild(pager->container());
    }
    setTouchable(true);
    initButtons();
}

std::vector<pf::Ref<SocApiUser>> SendRequestToFriendsDialog::getFriendsList()
{
    std::vector<pf::Ref<SocApiUser>> list = FriendsAppList::getFullFriendsInfo();
    for (const pf::Ref<SocApiUser>& other : FriendsAllList::getNotAppFriends()) {
        list.push_back(other);
    }
    // With app friends A (offline) and B (online), then other friends C (online) and D (offline),
    // the joined list A, B, C, D becomes B, C, A, D: within the online and the offline group, app
    // friends still come first.
    onlineFirst(list);
    return list;
}

void SendRequestToFriendsDialog::destroyGrid()
{
    // Makes a second call harmless, since the pager is reset at the end of the first.
    if (!pager) {
        return;
    }
    if (const pf::Ref<pf::Sprite>& sprite = pager->container()) {
        sprite->removeFromParent();
    }
    pager->destruct();
    pager.reset();
}

void SendRequestToFriendsDialog::onHideCompleteHandler()
{
    // The selector outlives this dialog. Ids left in it would show up as already selected in the
    // next dialog that uses it.
    UserIdSelector::instance().clear();
    destroyGrid();
    Dialog::onHideCompleteHandler();
}

void SendRequestToFriendsDialog::hidePromo()
{
    if (auto text = second_desc_text()) {
        text->setVisible(false);
    }
    if (auto row = rewards()) {
        row->setVisible(false);
    }
}

void SendRequestToFriendsDialog::showPromo()
{
    if (auto text = second_desc_text()) {
        text->setVisible(true);
    }
    if (auto row = rewards()) {
        row->setVisible(true);
    }
}

void SendRequestToFriendsDialog::hideBase()
{
    for (std::string_view name : {SEND, CHECK_ALL, CHECK_LABEL}) {
        if (auto part = child(name)) {
            part->setVisible(false);
        }
    }
}

void SendRequestToFriendsDialog::selectAll()
{
    // The box is ticked first because switchAllSelections takes its direction from the box and not
    // from an argument.
    if (pf::Ref<Button> box = checkAll()) {
        box->setSelected(true);
    }
    switchAllSelections(nullptr);
}

void SendRequestToFriendsDialog::switchAllSelections(pf::Event* /*event*/)
{
    pf::Ref<Button> box = checkAll();
    // The box has already changed state when its tap arrives here, so its present state is the
    // wanted one. A layout without the box counts as not ticked.
    const bool ticked = box && box->isSelected();
    UserIdSelector& selector = UserIdSelector::instance();
    for (const pf::Ref<SocApiUser>& user : ids_list) {
        // A friend who may not get this request type is unselected even when the box is ticked.
        // With three friends of whom one is not allowed, ticking selects two ids, the same number
        // that changeItemSelection expects for a full selection.
        if (ticked && RequestDialogFriendItem::isFriendAllowedForRequest(user->network_id, _requestType)) {
            selector.selectOnly(user->network_id);
        } else {
            selector.unSelectOnly(user->network_id);
        }
    }
    updateSendState();
}

void SendRequestToFriendsDialog::changeItemSelection(pf::Event* event)
{
    // On VK a real tap sends straight away. The recounts pass no event and must skip this branch:
    // sendToAllSelected itself ends in a recount, which would otherwise start another send.
    if (event != nullptr && ZelSocApi::isVK()) {
        sendToAllSelected();
        return;
    }
    const auto allowed = std::count_if(ids_list.begin(), ids_list.end(), [this](const pf::Ref<SocApiUser>& user) {
        return RequestDialogFriendItem::isFriendAllowedForRequest(user->network_id, _requestType);
    });
    const auto selected = static_cast<long>(UserIdSelector::instance().getSelected().size());
    if (pf::Ref<Button> box = checkAll()) {
        // Sizes are compared, not ids, so this relies on the selection holding just allowed
        // friends from ids_list. With five friends of whom three are allowed, three selected ids
        // tick the box and two clear it. With none allowed it stays clear, although 0 equals 0.
        box->setSelected(allowed > 0 && allowed == selected);
    }
    updateSendState();
}

void SendRequestToFriendsDialog::updateSendState()
{
    if (pf::Ref<Button> send = sendButton()) {
        setLive(*send, !UserIdSelector::instance().getSelected().empty());
    }
}

void SendRequestToFriendsDialog::sendToAllSelected(pf::Event* /*event*/)
{
    pf::WeakRef<SendRequestToFriendsDialog> weak = self<SendRequestToFriendsDialog>();
    // The type is copied because the network check may answer after the dialog is gone; the
    // callback must not touch members except through the weak reference.
    const int type = _requestType;
    NetworkChecker::getInstance().checkNetwork(
        [weak, type](bool online) {
            // Offline, the selection stays as it is, so the player can press Send again without
            // ticking the friends anew.
            if (!online) {
                return;
            }
            // A copy: the selection is emptied below while the request goes on with these ids.
            const std::vector<std::string> ids = UserIdSelector::instance().getSelected();
            // An unlock request carries the player's level as its value; the other types carry 1.
            const int value = type == Connection::FRIEND_REQUEST_UNLOCK ? User::player().level() : 1;
            auto onSuccess = [weak, type](const std::vector<std::string>& sent) {
                // An invitation is credited to the viral action before the dialog is looked for,
                // so it counts even if the dialog has closed by the time the answer comes.
                if (type == Connection::FRIEND_REQUEST_INVITE && ViralAction::instance().getAction() &&
                    !ViralAction::instance().isComplete()) {
                    ViralAction::instance().invited(sent);
                }
                if (auto dialog = weak.lock()) {
                    dialog->onSendSuccess(sent);
                }
            };
            sendTo(ids, type, value, onSuccess);
            UserIdSelector::instance().clear();
            // A network may have answered inside the call, while the ids were still selected: count again.
            if (auto dialog = weak.lock()) {
                // The selection is empty now, so this recount unticks select-all and dims Send.
                dialog->changeItemSelection(nullptr);
            }
        },
        true);
}

void SendRequestToFriendsDialog::onSendSuccess(const std::vector<std::string>& /*sent*/)
{
    changeItemSelection(nullptr);
    // changeItemSelection is virtual and an override need not touch Send, so its state is
    // refreshed here as well.
    updateSendState();
}

} // namespace hd
