#pragma once

#include "net/socialapi/Networks/PhoneNetwork.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace hd {

/// The Odnoklassniki adapter behind the network code "okm". It reaches the network only through the login's call queue
/// and the web view, and sends its ready event once it is built.
class OKMNetwork final : public PhoneNetwork {
public:
    OKMNetwork();
    ~OKMNetwork() override;

    void getAppUserInfo(const UsersCallback& callback) override;
    void getAppFriends(const IdsCallback& callback) override;
    void getAllFriends(const UsersCallback& callback) override;
    void showInviteWindow(const std::string& text = {}) override;
    void sendNoticeOnWall(const std::string& userId, const std::string& message, int image, int photoId,
                          const std::function<void()>& onOK, const std::string& img_key = {}) override;
    void getUserGroups(const std::string& userId, const std::function<void()>& callback) override;
    void getUserSettings(const std::function<void()>& onGetSettings) override;
    std::string loginData() const override;

    /// The profile of one entry of the network's answer.
    static pf::Ref<SocApiUser> profileOf(const Json& entry);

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

protected:
    /// Keeps the ids that are not playing friends.
    void friendsListed(const std::vector<std::string>& ids) override;

private:
    std::vector<std::string> _notAppFriends;
};

} // namespace hd
