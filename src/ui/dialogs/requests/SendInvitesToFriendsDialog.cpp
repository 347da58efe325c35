/*
 * Invites friends who do not play, by two separate routes. The dialog shows them in a paged grid
 * and adapts its texts and extra parts to the social network in use. The static functions need no
 * dialog: sendInviteRequestsOK walks the friend list in blocks from a stored position, while
 * sendInviteRequestsMM ignores that position. Both hand their outcome to shiftOffset or onCancel,
 * which call the rebuildViralTasks hook if one is set.
 */
#include "ui/dialogs/requests/SendInvitesToFriendsDialog.h"

#include "data/ViralAction.h"
#include "net/Connection.h"
#include "net/socialapi/FriendsAllList.h"
#include "net/socialapi/SocApiUser.h"
#include "net/socialapi/ZelSocApi.h"
#include "platform/display/TextField.h"
#include "ui/buttons/DialogHeader.h"
#include "ui/dialogs/lists/Pager.h"
#include "ui/dialogs/requests/GameConstants.h"
#include "ui/dialogs/requests/RequestDialogFriendItem.h"
#include "utils/LangManager.h"

#include <algorithm>
#include <any>
#include <optional>

namespace hd {

pf::Ref<SendInvitesToFriendsDialog> SendInvitesToFriendsDialog::getInstance()
{
    if (!_instance) {
        _instance = pf::make<SendInvitesToFriendsDialog>();
    }
    return _instance;
}

SendInvitesToFriendsDialog::SendInvitesToFriendsDialog()
{
    setName("SendInvitesToFriendsDialog");
    _requestType = Connection::FRIEND_REQUEST_INVITE;
    _rowsInlist = ROWS;
}

std::vector<pf::Ref<SocApiUser>> SendInvitesToFriendsDialog::getFriendsList()
{
    std::vector<pf::Ref<SocApiUser>> list = FriendsAllList::getNotAppFriends();
    // Reorders the dialog's own list; the static batches read FriendsAllList directly and do not
    // use this order.
    onlineFirst(list);
    return list;
}

void SendInvitesToFriendsDialog::makeList()
{
    ids_list = getFriendsList();
    // The records carry pf::Ref<SocApiUser> inside std::any, and the factory below has to cast
    // back to that very type.
    std::vector<std::any> records(ids_list.begin(), ids_list.end());
    pager = Pager::factory(std::move(records),
                           [](const std::any& record, int index) -> pf::Ref<Container> {
                               return SendInvitesDialogFriendItem::factory(std::any_cast<pf::Ref<SocApiUser>>(record),
                                                                           index);
                           },
                           Pager::PATTER_3X5, {{std::string(pf::Event::TRIGGERED), tileHandler()}});
    SendRequestToFriendsDialog::makeList();
}

void SendInvitesToFriendsDialog::initDialog()
{
    SendRequestToFriendsDialog::initDialog();
    const bool vk = ZelSocApi::isVK();
    if (auto head = header()) {
        head->setLabel(LangManager::get(vk ? "invite_friends" : "invite_friends_header"));
    }
    if (auto text = title()) {
        text->setText(LangManager::get(vk ? "invite_friends_first_desc" : "invite_friends_title"));
    }
    if (auto text = second_desc_text()) {
        text->setText(LangManager::get("invite_friends_second_desc") + " " +
                      LangManager::get("invite_friends_second_desc_2"));
        // Relative to the current position: a text at y 200 ends at 180.
        text->setY(text->y() - SECOND_DESC_RISE);
    }
    if (auto count = seedsCountText()) {
        count->setText("x" + std::to_string(GameConstants::COUNT_COINS_FOR_FRIEND));
    }
    if (vk) {
        hideBase();
        showPromo();
    }
    if (auto row = rewards()) {
        row->setVisible(false);
    }
}

void SendInvitesToFriendsDialog::onHideCompleteHandler()
{
    // Keeps the dialog alive once _instance is cleared, as the base handler and destruct still
    // have to run on it.
    pf::Ref<SendInvitesToFriendsDialog> me = self<SendInvitesToFriendsDialog>();
    if (_instance == me) {
        _instance = nullptr;
    }
    SendRequestToFriendsDialog::onHideCompleteHandler();
    destruct();
}

// A missing position is stored as 0 on first reading. A negative one is read as 0, because the
// result serves as an index into the friend list.
int SendInvitesToFriendsDialog::getOffset()
{
    const std::optional<int> kept = ZelSocApi::launchNumber(OFFSET_KEY);
    if (!kept) {
        setOffset(0);
        return 0;
    }
    return std::max(0, *kept);
}

void SendInvitesToFriendsDialog::setOffset(int offset)
{
    ZelSocApi::setLaunchNumber(OFFSET_KEY, offset);
}

void SendInvitesToFriendsDialog::sendInviteRequestsOK()
{
    const std::vector<pf::Ref<SocApiUser>> others = FriendsAllList::getNotAppFriends();
    const int count = static_cast<int>(others.size());
    // The position counts in the order FriendsAllList returns, so it keeps its meaning only while
    // that order holds between batches.
    const int start = getOffset();
    const int end = start + BATCH;
    // The next batch starts where this one ends, or from the beginning once the list is through.
    setOffset(end > count - 1 ? 0 : end);
    std::vector<std::string> ids;
    for (int index = start; index < std::min(end, count); ++index) {
        ids.push_back(others[static_cast<std::size_t>(index)]->network_id);
    }
    Connection::sendRequestsToFriends(
        ids, Connection::FRIEND_REQUEST_INVITE, 1, [](const std::vector<std::string>& sent) { shiftOffset(sent); },
        [] { onCancel(); }, [] { onCancel(); });
}

// Neither reads nor moves the stored position, so it can be mixed with the block-wise batches
// without disturbing them.
void SendInvitesToFriendsDialog::sendInviteRequestsMM(bool all)
{
    std::vector<std::string> ids;
    if (all) {
        ids = FriendsAllList::getNotAppFriendsIds();
    }
    Connection::sendRequestsToFriends(
        ids, Connection::FRIEND_REQUEST_INVITE, 1, [](const std::vector<std::string>& sent) { shiftOffset(sent); },
        [] { onCancel(); }, [] { onCancel(); });
}

void SendInvitesToFriendsDialog::shiftOffset(const std::vector<std::string>& sentIds)
{
    ViralAction& viral = ViralAction::instance();
    // The ids are passed on only while a viral action is set and still incomplete.
    if (viral.getAction() && !viral.isComplete()) {
        viral.invited(sentIds);
    }
    // The batch stored the next start already: moving it on again here would pass over twenty friends.
    if (rebuildViralTasks) {
        rebuildViralTasks();
    }
}

void SendInvitesToFriendsDialog::onCancel()
{
    // The hook is empty until someone installs it, and calling an empty std::function throws.
    if (rebuildViralTasks) {
        rebuildViralTasks();
    }
}

} // namespace hd
