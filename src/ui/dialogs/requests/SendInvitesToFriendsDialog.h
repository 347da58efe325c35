#pragma once

#include "ui/dialogs/requests/SendRequestToFriendsDialog.h"

#include <functional>
#include <string>
#include <vector>

namespace hd {

/// Invites friends who do not play yet: a paged grid of them, friends on line first, with select-all and Send; each
/// invited friend earns the player a gold coin. Its static batch steps invite a block of friends without a dialog:
/// twenty at a time from a stored position, or all at once.
class SendInvitesToFriendsDialog : public SendRequestToFriendsDialog {
public:
    static constexpr std::string_view LAYOUT = "RequestAskLifeDialog";
    static constexpr std::string_view OFFSET_KEY = "ok_invite_list_offset";
    static constexpr int BATCH = 20;
    static constexpr int ROWS = 5;
    static constexpr double SECOND_DESC_RISE = 20;

    static pf::Ref<SendInvitesToFriendsDialog> getInstance();
    static bool exists() { return static_cast<bool>(_instance); }
    /// Drops the instance; for tests.
    static void resetForTests() { _instance = nullptr; }

    /// Invites the next twenty friends who do not play, from the stored position.
    static void sendInviteRequestsOK();
    /// Invites every friend who does not play when all is true; an empty list otherwise.
    static void sendInviteRequestsMM(bool all = false);
    static int getOffset();
    static void setOffset(int offset);
    /// The success step of a batch, given the ids the network reports as sent.
    static void shiftOffset(const std::vector<std::string>& sentIds = {});
    /// The failure and cancel step of a batch.
    static void onCancel();
    /// Rebuilds the viral tasks' list after a batch, when that dialog exists; it installs this.
    static inline std::function<void()> rebuildViralTasks;

    SendInvitesToFriendsDialog();

protected:
    std::string_view parseUIClass() const override { return LAYOUT; }
    std::vector<pf::Ref<SocApiUser>> getFriendsList() override;
    void initDialog() override;
    void makeList() override;
    void onHideCompleteHandler() override;

private:
    static inline pf::Ref<SendInvitesToFriendsDialog> _instance;
};

} // namespace hd
