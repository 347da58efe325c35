#pragma once

#include "net/socialapi/Networks/SocApiNetwork.h"

#include <functional>
#include <string>
#include <vector>

namespace pf {
class Event;
}

namespace hd {

/// The Facebook adapter behind the network code "fbm", which no chooser offers: it runs only when the registry is
/// started on "fbm". It reaches the network through the device's Facebook client library (Graph API and FQL) and
/// its dialogs. The application id, the game's web host (whose page fb/posted.php ends the feed dialog), the two pages
/// of getUserGroups and getUserSettings are the deployment's settings "fb.app_id", "fb.redirect_host",
/// "fb.group_page_id" and "fb.settings_page_id".
class FBMNetwork final : public SocApiNetwork {
public:
    /// loginResult: what the client library's login answered.
    explicit FBMNetwork(const Json& loginResult);
    ~FBMNetwork() override;
    void construct() override;

    static std::string APP_ID();

    int referrer() const override { return _referrer; }
    std::string getUserNetworkId() const override { return viewerID; }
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
    std::string getLanguage() const override;
    std::string loginData() const override { return {}; }

    /// The language of a Facebook locale: "ru" for the locales of Russian speakers, else "en".
    static std::string languageOf(const std::string& locale);
    /// The address of a Graph picture field: the text itself, or its "data"."url".
    static std::string pictureOf(const Json& picture);
    /// The page on the game's web host that the feed dialog returns to; empty when no host is set.
    static std::string redirectPage();

    std::string viewerID;
    std::string accessToken;
    std::string language;
    std::vector<pf::Ref<SocApiUser>> arrFriends;
    std::vector<std::string> arrFriendsApp;

private:
    void likesPage(const std::string& pageId, const std::function<void()>& callback);
    void onFeedAddress(pf::Event& event);

    /// The request that brought the player, from the login result.
    std::string _requestIds;
    int _referrer = 0;
    std::function<void()> _onPostOK;
    /// The page that ends the open feed dialog.
    std::string _feedRedirect;
};

} // namespace hd
