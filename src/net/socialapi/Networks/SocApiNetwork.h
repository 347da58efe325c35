#pragma once

#include "utils/JsonRead.h"

#include "platform/core/Object.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace hd {

class SocApiUser;

/// An order placed through a network's order box: the item's name and type, and what runs once it completes.
struct PaymentOrder {
    std::string itemName;
    std::string itemType;
    std::function<void(const PaymentOrder&)> callback;
    /// The item's id, which some stores give in place of its name.
    std::string itemId;

    /// The record as text: "itemName", "itemType" and whether a "callback" is set.
    Json toJson() const;
};

/// One social network as the game reaches it through the registry: the player's id and profile there, the friends,
/// posts, requests and orders, the language, the login token and the signature of game-server requests.
///
/// Every adapter keeps the contract written on each member; an adapter whose own request fails answers with an empty
/// list rather than not at all, so that the registry's start chain ends.
class SocApiNetwork : public pf::Object {
public:
    using UsersCallback = std::function<void(const std::vector<pf::Ref<SocApiUser>>&)>;
    using IdsCallback = std::function<void(const std::vector<std::string>&)>;
    using OrderCallback = std::function<void(const PaymentOrder&)>;
    using SentCallback = std::function<void(const std::vector<std::string>& sent)>;

    ~SocApiNetwork() override = default;

    /// The id of the user whose invitation brought the player; 0 when none.
    virtual int referrer() const { return 0; }
    virtual std::string getUserNetworkId() const = 0;
    /// The player's own profile as the first element.
    virtual void getAppUserInfo(const UsersCallback& callback) = 0;
    /// May never call back; does nothing where the network has no status.
    virtual void setUserStatus(const std::string& status, const std::function<void(bool)>& callback);
    /// The ids of the player's friends who play the game.
    virtual void getAppFriends(const IdsCallback& callback) = 0;
    /// The friends' profiles.
    virtual void getAllFriends(const UsersCallback& callback) = 0;
    /// One profile per id that the network knows.
    virtual void getProfiles(const std::vector<std::string>& uids, const UsersCallback& callback) = 0;
    /// Does nothing where the network has no invitation.
    virtual void showInviteWindow(const std::string& text = {});
    /// Posts the message with the picture of the kind image; onOK only once the post is known to have succeeded.
    /// Does nothing where the network has no wall.
    virtual void sendNoticeOnWall(const std::string& userId, const std::string& message, int image, int photo_id,
                                  const std::function<void()>& onOK, const std::string& img_key = {});
    /// Does nothing where the network has no albums.
    virtual void uploadToAlbum(const std::string& first, const std::string& second,
                               const std::function<void()>& callback);
    /// Calls back only when the user belongs to the game's community; never where the network has none.
    virtual void getUserGroups(const std::string& userId, const std::function<void()>& callback);
    /// Does nothing, and never calls back, where the network keeps no settings for the game.
    virtual void getUserSettings(const std::function<void()>& onGetSettings);
    /// Does nothing where the network sells no currency of its own.
    virtual void showPaymentBox(int needReals, int golds);
    /// Places an order; once it completes, orderCompleteCallback gets the order. Nothing runs when it does not.
    virtual void showPaymentOrOrderBox(int needReals, int golds, const std::string& orderItem,
                                       const std::string& orderType, OrderCallback orderCompleteCallback) = 0;
    /// Does nothing where the network has no offers.
    virtual void showEarnPaymentBox();
    /// Sends message to the friends; returns the ids taken. onOk gets the ids really sent.
    virtual std::vector<std::string> sendRequest(const std::string& message, const std::vector<std::string>& uids,
                                                 const SentCallback& onOk = {},
                                                 const std::function<void()>& onFail = {},
                                                 const std::function<void()>& onCancel = {}) = 0;
    /// Adds "sig" to a game-server request; by default nothing, for the networks that do not sign.
    virtual void sigIt(Json& request);
    /// "ru" or "en"; sent as "ln" with every command.
    virtual std::string getLanguage() const = 0;
    /// The login token passed on by the server login; "" when the network has none.
    virtual std::string loginData() const { return {}; }

    /// The signature that the signing networks add: every "key=value" of the request (values in their plain text
    /// form), sorted by character codes, joined without separator and followed by suffix; the MD5 of that in
    /// lower-case hexadecimal. The signed text goes nowhere else, the log included.
    static std::string signatureOf(const Json& request, std::string_view suffix);
    /// A value as the signature reads it: text as it is, numbers in decimal, anything else as compact JSON.
    static std::string plainText(const Json& value);
};

} // namespace hd
