#pragma once

#include <functional>
#include <string>
#include <vector>

namespace pf {
class EventDispatcher;
}

namespace hd {

/// The dialogs that the map panel and the bottom friends bar open, reached through one function each. A link is
/// empty until its dialog installs itself, and the button then does nothing beyond its own steps.
struct MapPanelLinks {
    /// ShopDialog.getInstance().show().
    static inline std::function<void()> showShop;
    /// MailDialog.getInstance().show().
    static inline std::function<void()> showMail;
    /// The mailbox dialog, for its change notice (Event CHANGE); null when there is none.
    static inline std::function<pf::EventDispatcher*()> mailDialog;
    /// NoMoreLivesDialog.getInstance().show().
    static inline std::function<void()> showNoLives;
    /// BuySeedsPopup.instance.show().
    static inline std::function<void()> showBank;
    /// WheelDialog.showWheel().
    static inline std::function<void()> showWheel;
    /// ViralityDialog.getInstance().show().
    static inline std::function<void()> showVirality;
    /// InviteFriendsDialog.getInstance().show().
    static inline std::function<void()> showInviteFriends;
    /// SendInvitesToFriendsDialog.getInstance().show().
    static inline std::function<void()> showSendInvites;
    /// SeedsSaleDialog.getInstance().show().
    static inline std::function<void()> showSeedsSale;
    /// Connection.sendRequestsToFriends: the network's request window for the ids with the text of the message key;
    /// on its success "request_friends" with the request id and the value, then onSuccess; else onFailure.
    static inline std::function<void(std::vector<std::string> ids, std::string messageKey, int requestId, int value,
                                     std::function<void()> onSuccess, std::function<void()> onFailure)>
        sendRequestsToFriends;
    /// ViralAction.instance.showActionButton(): a viral task exists and its reward is not paid out.
    static inline std::function<bool()> viralActionButton;

    static void call(const std::function<void()>& link)
    {
        if (link) {
            link();
        }
    }

    /// Empties every link; for tests.
    static void reset()
    {
        showShop = {};
        showMail = {};
        mailDialog = {};
        showNoLives = {};
        showBank = {};
        showWheel = {};
        showVirality = {};
        showInviteFriends = {};
        showSendInvites = {};
        showSeedsSale = {};
        sendRequestsToFriends = {};
        viralActionButton = {};
    }
};

} // namespace hd
