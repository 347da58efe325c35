#pragma once

#include "net/socialapi/Networks/ok/SocialNet.h"
#include "utils/JsonRead.h"

#include "platform/device/IOkCanvas.h"
#include "platform/display/Bitmap.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pf {
class Event;
}

namespace hd {

/// The client of a game that runs inside an Odnoklassniki canvas page: signed calls to the network's REST interface,
/// and the canvas page's own windows for permissions, payments, publish confirmations and invites, which it reaches
/// through the device's canvas library. It sends BodyEvent for the page's payment and notification answers. The
/// phone game never makes one.
class SocialNetOK final : public SocialNet {
public:
    using Params = std::vector<std::pair<std::string, std::string>>;
    using Callback = std::function<void(const Json& answer)>;
    using IdsCallback = std::function<void(const std::string& joined, const std::vector<std::string>& ids)>;

    static constexpr const char* FORMAT = "JSON";
    static constexpr const char* PERMISSION_PHOTO = "PHOTO CONTENT";
    static constexpr const char* PERMISSION_STATUS = "SET_STATUS";
    static constexpr const char* UPLOAD_BOUNDARY = "----------Th9mo6yn1BR9HA0YB8";
    static constexpr const char* CONTENT_TYPE_HEADER = "Content-type";
    static constexpr const char* DEFAULT_FIELDS =
        "first_name,last_name,name,pic_1,pic_2,pic_3,pic_4,gender,birthday,online";

    SocialNetOK(std::string appKey, std::string apiUrl, std::string sessionKey, std::string sessionSecretKey,
                std::string apiConnection, std::string viewerId);
    ~SocialNetOK() override;
    void construct() override;

    void getUsersData(const std::string& ids, Callback callback, const std::string& fields = DEFAULT_FIELDS);
    void setUsersStatus(const std::string& ids, Callback callback, const std::string& status);
    void getUserGroupsById(const std::string& groupId, const std::string& ids, Callback callback);
    void getAppFriends(IdsCallback callback);
    void getAllFriends(IdsCallback callback);
    void createAlbum(Callback callback, const std::string& title, int, int, const std::string& description);
    void getAlbums(Callback callback);
    void getPermissions(const std::string& permission, Callback callback);

    void OkStartUpload(const std::string& message, const pf::Bitmap& picture, std::function<void()> callback);
    void sendNoticeOnWall(const std::string& userId, const std::string& message, int image, int photoId,
                          std::function<void()> onOk, const std::string& img_key = {});
    void showPaymentBox(const std::string& name, int price, const std::string& code, const std::string& description);
    void balance(std::function<void(int)> callback);
    void getUserBalance(const std::function<void(int)>& callback) { callback(0); }
    void showInviteBox(const std::string& text = {});

    /// Every parameter as "key=value", sorted by character codes, joined, followed by the secret; the MD5 in
    /// lower-case hexadecimal.
    static std::string signature(const Params& params, const std::string& secret);

    /// The price of the last payment window; 0 when none.
    static inline int real = 0;
    /// The current publish: its signed request and its picture attachment (null without a picture).
    static Json postreq;
    static Json post_image_prms;
    /// The photo ids that the last upload address was given for.
    std::vector<std::string> uploadPhotoIds() const { return _uploadPhotoIds; }

private:
    void call(const std::string& method, Params params, Callback callback);
    Params signedParams(const std::string& method, Params params) const;
    /// Asks for the permission, and for the page's permission window when it is missing.
    void withPermission(const std::string& permission, const char* logName, std::function<void(bool)> then);
    /// Runs the next answer of the canvas page, once.
    void onNextAnswer(std::function<void(const pf::OkCanvasAnswer&)> then);
    void upload();
    void onCanvasAnswer(pf::Event& event);
    void onPaymentComplete();

    std::string _app_key;
    std::string _api_url;
    std::string _session_key;
    std::string _session_secret_key;
    std::string _api_connection;
    std::string _viewerId;

    std::string _uploadMessage;
    pf::Bitmap _uploadPicture;
    std::function<void()> _uploadDone;
    std::vector<std::string> _uploadPhotoIds;
    std::function<void(int)> _balanceCallback;
    std::vector<std::function<void(const pf::OkCanvasAnswer&)>> _waitingForAnswer;
};

} // namespace hd
