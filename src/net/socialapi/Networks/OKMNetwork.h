#pragma once

#include "net/socialapi/Networks/SocApiNetwork.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace hd {

class OrderBox;
class RealTimer;

/// The Odnoklassniki adapter behind the network code "okm". It reaches the network only through the login's call queue
/// and the web view, and sends its ready event once it is built.
class OKMNetwork final : public SocApiNetwork {
public:
    OKMNetwork();
    ~OKMNetwork() override;
    void construct() override;

    std::string getUserNetworkId() const override;
    void getAppUserInfo(const UsersCallback& callback) override;
    void setUserStatus(const std::string& status, const std::function<void(bool)>& callback) override;
    void getAppFriends(const IdsCallback& callback) override;
    void getAllFriends(const UsersCallback& callback) override;
    void getProfiles(const std::vector<std::string>& uids, const UsersCallback& callback) override;
    void showInviteWindow(const std::string& text = {}) override;
    void sendNoticeOnWall(const std::string& userId, const std::string& message, int image, int photoId,
                          const std::function<void()>& onOK, const std::string& img_key = {}) override;
    void uploadToAlbum(const std::string& first, const std::string& second,
                       const std::function<void()>& callback) override;
    void getUserGroups(const std::string& userId, const std::function<void()>& callback) override;
    void getUserSettings(const std::function<void()>& onGetSettings) override;
    void showPaymentBox(int needReals, int golds) override;
    void showPaymentOrOrderBox(int needReals, int golds, const std::string& orderItem, const std::string& orderType,
                               OrderCallback orderCompleteCallback) override;
    void showEarnPaymentBox() override;
    std::vector<std::string> sendRequest(const std::string& message, const std::vector<std::string>& uids,
                                         const SentCallback& onOk = {}, const std::function<void()>& onFail = {},
                                         const std::function<void()>& onCancel = {}) override;
    void sigIt(Json& request) override;
    std::string getLanguage() const override { return "ru"; }
    std::string loginData() const override;

    /// The second half of the order box.
    void showOrderBox(const std::string& itemName, const std::string& itemType = "item", OrderCallback callback = {});
    void sendRequestAll(const std::string&, const std::vector<std::string>&) {}

    /// Opens the game's community page in the device's browser.
    void gotoGroup();
    /// The inviting user; none on the phone.
    std::string inviterId() const { return {}; }
    /// The ids of the last "friends.get" list that are not playing friends; empty before it.
    const std::vector<std::string>& getNotAppFriendsIds() const { return _notAppFriends; }
    /// Splits a query text at "&" and each piece at "=", without decoding.
    static std::map<std::string, std::string> make_params_hash_from_query(const std::string& query);
    /// Sends the support ticket through the registry's form.
    static void submit_to_support(const std::string& fullName = {}, const std::string& email = {});

    /// The profile of one entry of the network's answer.
    static pf::Ref<SocApiUser> profileOf(const Json& entry);

private:
    std::string _uid;
    pf::Ref<OrderBox> _orders;
    pf::Ref<RealTimer> _readyTimer;
    std::function<void()> _onOK;
    std::vector<std::string> _notAppFriends;
};

} // namespace hd
