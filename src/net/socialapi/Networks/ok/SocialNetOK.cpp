/*
 * Sends signed GET requests to the network's REST address and hands the parsed answers to
 * callbacks, while the canvas page's windows answer later through events. Both paths meet in
 * withPermission(), which asks over REST first and opens the page's window only when the
 * permission is missing. Handlers that wait for the page stand in _waitingForAnswer and are served
 * oldest first, one per ANSWER event, so construct() must have connected the canvas before they
 * can run. The picture upload and the wall publish are chains of such steps; the upload keeps its
 * data in members between them.
 */
#include "net/socialapi/Networks/ok/SocialNetOK.h"

#include "events/BodyEvent.h"
#include "utils/Digest.h"
#include "utils/LangManager.h"
#include "utils/Log.h"

#include "platform/core/Bind.h"
#include "platform/device/DeviceServices.h"
#include "platform/http/FormEncoding.h"
#include "platform/http/HttpClient.h"
#include "platform/vector/BitmapCodec.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace hd {

// Null until the first sendNoticeOnWall(), then overwritten by each later one. The form that goes
// out is built from a captured copy of the request, so a change here does not alter a publish
// already under way.
Json SocialNetOK::postreq;
Json SocialNetOK::post_image_prms;

namespace {

// The scheme must stand at the very start and in lower case. An empty text fails, which ends
// upload() before the picture is encoded.
bool isWebAddress(const std::string& address)
{
    return address.starts_with("https://") || address.starts_with("http://");
}

// Turns "%7B%7D" into "{}". A '%' without two hexadecimal digits behind it is copied as it stands,
// so "5%" stays "5%", and a '+' stays a plus.
std::string percentDecoded(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The bound is on i + 2, the place of the second digit, so an escape at the very end of
        // the text is still decoded. The casts are needed because isxdigit is undefined for
        // negative char values, and the digit checks keep stoi below from throwing.
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            // Steps over the two digits; the loop's own increment steps over the '%'.
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

/// Hands the ids of a list (texts or numbers, as text) to callback, with the same ids joined by ","; none when the
/// answer holds no list.
void answerIds(const SocialNetOK::IdsCallback& callback, const Json* list)
{
    std::vector<std::string> ids;
    if (list != nullptr && list->is_array()) {
        for (const Json& id : *list) {
            ids.push_back(JsonRead::toText(id));
        }
    }
    std::string joined;
    for (const std::string& id : ids) {
        // The comma goes in front of an id once something is joined: 12 and "34" give "12,34".
        joined += (joined.empty() ? "" : ",") + id;
    }
    if (callback) {
        callback(joined, ids);
    }
}

} // namespace

// Only stores the values; the canvas is first touched in construct().
SocialNetOK::SocialNetOK(std::string appKey, std::string apiUrl, std::string sessionKey, std::string sessionSecretKey,
                         std::string apiConnection, std::string viewerId)
    : _app_key(std::move(appKey)),
      _api_url(std::move(apiUrl)),
      _session_key(std::move(sessionKey)),
      _session_secret_key(std::move(sessionSecretKey)),
      _api_connection(std::move(apiConnection)),
      _viewerId(std::move(viewerId))
{
}

SocialNetOK::~SocialNetOK()
{
    // The same test as in construct(), since without a connection text no listener was added.
    if (!_api_connection.empty()) {
        const pf::Ref<pf::IOkCanvas> canvas = pf::DeviceServices::okCanvas();
        canvas->removeEventListener(pf::IOkCanvas::ANSWER, this, &SocialNetOK::onCanvasAnswer);
        canvas->removeEventListener(pf::IOkCanvas::PAYMENT_COMPLETE, this, &SocialNetOK::onPaymentComplete);
    }
}

void SocialNetOK::construct()
{
    // Without a connection text the signed REST calls still work, but answers of the page's
    // windows are not heard.
    if (_api_connection.empty()) {
        return;
    }
    const pf::Ref<pf::IOkCanvas> canvas = pf::DeviceServices::okCanvas();
    // The listeners are added before connect(), so that an event raised while connecting already
    // finds them.
    canvas->addEventListener(pf::IOkCanvas::ANSWER, this, &SocialNetOK::onCanvasAnswer);
    canvas->addEventListener(pf::IOkCanvas::PAYMENT_COMPLETE, this, &SocialNetOK::onPaymentComplete);
    canvas->addEventListener(pf::IOkCanvas::CONNECTED, this, [](SocialNetOK&) { Log::add("OK - onApiConnected"); });
    canvas->connect(_api_connection);
}

// For method=x and format=JSON the hashed text is "format=JSONmethod=x" followed by the secret. No
// separator stands between the pairs.
std::string SocialNetOK::signature(const Params& params, const std::string& secret)
{
    std::vector<std::string> pairs;
    for (const auto& [name, value] : params) {
        pairs.push_back(name + "=" + value);
    }
    // Sorting makes the result independent of the order in which callers list their parameters.
    std::sort(pairs.begin(), pairs.end());
    std::string text;
    for (const std::string& pair : pairs) {
        text += pair;
    }
    return Digest::md5Hex(text + secret);
}

SocialNetOK::Params SocialNetOK::signedParams(const std::string& method, Params params) const
{
    params.emplace_back("method", method);
    params.emplace_back("format", FORMAT);
    params.emplace_back("session_key", _session_key);
    params.emplace_back("application_key", _app_key);
    // The signature is worked out before "sig" is appended, so it is not part of its own input. A
    // new parameter has to be added above this line to be covered by it.
    params.emplace_back("sig", signature(params, _session_secret_key));
    return params;
}

// The callback runs only for an answer that arrived, parsed as JSON and carries no error_code;
// other outcomes are logged and end there. A caller that must react to a failure gets no signal
// from here.
void SocialNetOK::call(const std::string& method, Params params, Callback callback)
{
    const std::string address = pf::FormEncoding::appendQuery(_api_url, signedParams(method, std::move(params)));
    pf::HttpClient::instance().get(address, [callback = std::move(callback)](const pf::HttpResponse& response) {
        if (!response.ok()) {
            Log::w("OK: the call failed (" + std::to_string(static_cast<int>(response.error)) + ")");
            return;
        }
        std::string error;
        const Json answer = JsonRead::parse(response.body, &error);
        if (!error.empty()) {
            Log::w("OK: the answer is no JSON");
            return;
        }
        // An error comes as an object inside an otherwise successful response. The type check lets
        // arrays and plain values, such as a bare true or a list of ids, go on to the callback.
        if (answer.is_object() && answer.contains("error_code")) {
            Log::w("OK: " + JsonRead::textAt(answer, "error_code") + ":" + JsonRead::textAt(answer, "error_msg"));
            return;
        }
        if (callback) {
            callback(answer);
        }
    });
}

void SocialNetOK::getUsersData(const std::string& ids, Callback callback, const std::string& fields)
{
    call("users.getInfo", {{"uids", ids}, {"fields", fields}}, std::move(callback));
}

// The callback gets the answer of users.setStatus. If the permission is refused, nothing is sent
// and the callback does not run.
void SocialNetOK::setUsersStatus(const std::string& ids, Callback callback, const std::string& status)
{
    withPermission(PERMISSION_STATUS, "PERMISSION_STATUS is ",
                   pf::weak(this, [ids, status, callback](SocialNetOK& self, bool granted) {
                       if (granted) {
                           self.call("users.setStatus", {{"status", status}, {"uids", ids}}, callback);
                       }
                   }));
}

void SocialNetOK::getUserGroupsById(const std::string& groupId, const std::string& ids, Callback callback)
{
    call("group.getUserGroupsByIds", {{"group_id", groupId}, {"uids", ids}}, std::move(callback));
}

void SocialNetOK::getAppFriends(IdsCallback callback)
{
    // The ids are looked up under "uids" here, while friends.get below is read as a bare array.
    call("friends.getAppUsers", {},
         [callback = std::move(callback)](const Json& answer) { answerIds(callback, JsonRead::find(answer, "uids")); });
}

void SocialNetOK::getAllFriends(IdsCallback callback)
{
    call("friends.get", {}, [callback = std::move(callback)](const Json& answer) { answerIds(callback, &answer); });
}

// The two unnamed numbers are ignored, and the album is created as "public".
void SocialNetOK::createAlbum(Callback callback, const std::string& title, int, int, const std::string& description)
{
    call("photos.createAlbum", {{"title", title}, {"description", description}, {"type", "public"}},
         std::move(callback));
}

void SocialNetOK::getAlbums(Callback callback)
{
    call("photos.getAlbums", {}, std::move(callback));
}

void SocialNetOK::getPermissions(const std::string& permission, Callback callback)
{
    call("users.hasAppPermission", {{"ext_perm", permission}}, std::move(callback));
}

// Handlers are matched to answers by their place in the queue, not by method name, so one must be
// queued for each window whose result is wanted.
void SocialNetOK::onNextAnswer(std::function<void(const pf::OkCanvasAnswer&)> then)
{
    _waitingForAnswer.push_back(std::move(then));
}

// Calls then(true) as soon as the REST answer grants the permission; otherwise the result of the
// page's window decides. If the REST call itself fails, then is not called, because call() drops
// failures.
void SocialNetOK::withPermission(const std::string& permission, const char* logName, std::function<void(bool)> then)
{
    getPermissions(permission, pf::weak(this, [permission, logName, then](SocialNetOK& self, const Json& answer) {
                       // Both a JSON true and the text "true" count as granted; other answers
                       // count as missing.
                       const bool granted =
                           answer.is_boolean() ? answer.get<bool>() : JsonRead::toText(answer) == "true";
                       Log::add(std::string(logName) + (granted ? "true" : "false"));
                       if (granted) {
                           then(true);
                           return;
                       }
                       Log::add("showPermissions dialog");
                       // Queued before the window opens, so that an answer given at once finds its
                       // handler.
                       self.onNextAnswer([then](const pf::OkCanvasAnswer& reply) { then(reply.result == "ok"); });
                       pf::DeviceServices::okCanvas()->showPermissions(permission);
                   }));
}

// Message, picture and callback wait in members until the later steps read them, so a new start
// replaces those of an upload still under way.
void SocialNetOK::OkStartUpload(const std::string& message, const pf::Bitmap& picture, std::function<void()> callback)
{
    _uploadMessage = message;
    _uploadPicture = picture;
    _uploadDone = std::move(callback);
    withPermission(PERMISSION_PHOTO, "PERMISSION_PHOTO is ", pf::weak(this, [](SocialNetOK& self, bool granted) {
                       if (granted) {
                           self.upload();
                           return;
                       }
                       Log::add("No album to upload");
                       // The exchange empties the member before the call, so the callback runs
                       // once and may itself start another upload. It also runs on refusal and is
                       // therefore no sign that a picture was stored.
                       if (auto done = std::exchange(self._uploadDone, {})) {
                           done();
                       }
                   }));
}

// The steps run in this order: find or create the album, get an upload address for it, post the
// PNG there, then commit the returned photo id and token with the message. Each step starts in the
// answer of the one before.
void SocialNetOK::upload()
{
    const std::string albumName = LangManager::get("album_name");
    // Shared by the two ways to an album id below: an album found by its title, or one just
    // created.
    std::function<void(const std::string&)> withAlbum =
        pf::weak(this, [](SocialNetOK& self, const std::string& albumId) {
            self.call(
                "photosV2.getUploadUrl", {{"aid", albumId}, {"count", "1"}},
                pf::weak(&self, [](SocialNetOK& me, const Json& answer) {
                    const std::string address = JsonRead::textAt(answer, "upload_url");
                    // Emptied first, so that ids from an earlier upload do not stay when this
                    // answer has no list.
                    me._uploadPhotoIds.clear();
                    if (const Json* ids = JsonRead::find(answer, "photo_ids"); ids != nullptr && ids->is_array()) {
                        for (const Json& id : *ids) {
                            me._uploadPhotoIds.push_back(JsonRead::toText(id));
                        }
                    }
                    if (!isWebAddress(address)) {
                        Log::w("OK: the upload address is no web address");
                        return;
                    }
                    const std::vector<std::uint8_t> png = pf::BitmapCodec::encodePng(me._uploadPicture);
                    pf::MultipartPart part{"pic1", std::string(png.begin(), png.end()), "grumlet.png", "image/png"};
                    pf::HttpOptions options;
                    // The boundary named in this header must be the one passed to postMultipart()
                    // below, or the receiver cannot split the body.
                    options.headers.emplace_back(CONTENT_TYPE_HEADER,
                                                 std::string("multipart/form-data; boundary=") + UPLOAD_BOUNDARY);
                    pf::HttpClient::instance().postMultipart(
                        address, {part},
                        pf::weak(&me,
                                 [](SocialNetOK& client, const pf::HttpResponse& response) {
                                     if (!response.ok()) {
                                         Log::w("OK: the upload failed");
                                         return;
                                     }
                                     std::string error;
                                     // The body is percent-decoded before parsing, as its JSON may
                                     // arrive escaped.
                                     const Json reply = JsonRead::parse(percentDecoded(response.body), &error);
                                     const Json* photos = JsonRead::find(reply, "photos");
                                     if (!error.empty() || photos == nullptr || !photos->is_object()) {
                                         return;
                                     }
                                     std::string photoId;
                                     std::string token;
                                     // "photos" is keyed by photo id, with the token inside each
                                     // entry. One picture is sent, so one entry is expected; with
                                     // several, the last one visited would be committed.
                                     for (auto it = photos->begin(); it != photos->end(); ++it) {
                                         photoId = it.key();
                                         token = JsonRead::textAt(it.value(), "token");
                                     }
                                     client.call(
                                         "photosV2.commit",
                                         {{"comment", client._uploadMessage}, {"photo_id", photoId}, {"token", token}},
                                         pf::weak(&client, [](SocialNetOK& done, const Json&) {
                                             // Taken out of the member before it runs, so a second
                                             // commit answer finds nothing left to call.
                                             if (auto callback = std::exchange(done._uploadDone, {})) {
                                                 callback();
                                             }
                                         }));
                                 }),
                        options, UPLOAD_BOUNDARY);
                }));
        });
    // Reuses the first album whose title equals the localized name, so a change of language can
    // lead to a different album.
    getAlbums(pf::weak(this, [albumName, withAlbum](SocialNetOK& self, const Json& answer) {
        if (const Json* albums = JsonRead::find(answer, "albums"); albums != nullptr && albums->is_array()) {
            for (const Json& album : *albums) {
                if (JsonRead::textAt(album, "title") == albumName) {
                    withAlbum(JsonRead::textAt(album, "aid"));
                    return;
                }
            }
        }
        // The answer to the creation is itself the album id, so it is turned to text whole instead
        // of being searched for "aid".
        self.createAlbum([withAlbum](const Json& created) { withAlbum(JsonRead::toText(created)); }, albumName, 0, 0,
                         {});
    }));
}

// Signs the request, shows the page's confirmation window, and posts the form only after the page
// answers "ok". The unnamed user id and the two numbers are not used.
void SocialNetOK::sendNoticeOnWall(const std::string&, const std::string& message, int, int, std::function<void()> onOk,
                                   const std::string& img_key)
{
    Params request{{"method", "stream.publish"}, {"message", message}};
    post_image_prms = nullptr;
    if (!img_key.empty()) {
        // For img_key "cat" this gives an empty caption and one media entry with src
        // "images/cat.png" and type "image".
        post_image_prms =
            Json{{"caption", ""}, {"media", Json::array({{{"src", "images/" + img_key + ".png"}, {"type", "image"}}})}};
        request.emplace_back("attachment", post_image_prms.dump());
    }
    request.emplace_back("application_key", _app_key);
    request.emplace_back("format", FORMAT);
    request.emplace_back("session_key", _session_key);
    // Taken after the attachment and session fields are in, so it covers them all; the same value
    // goes into the form and to the confirmation window.
    const std::string sig = signature(request, _session_secret_key);
    request.emplace_back("sig", sig);
    postreq = Json::object();
    for (const auto& [name, value] : request) {
        postreq[name] = value;
    }
    // Captures the request by value, because the answer comes after this method may have returned.
    onNextAnswer(pf::weak(this, [request, onOk](SocialNetOK& self, const pf::OkCanvasAnswer& reply) {
        if (reply.result != "ok") {
            return;
        }
        pf::HttpFields fields(request.begin(), request.end());
        // The page's reply data is added as "resig" next to the first signature, which stays in
        // the form.
        fields.emplace_back("resig", reply.data);
        pf::HttpClient::instance().postForm(self._api_url, fields, [](const pf::HttpResponse& response) {
            Log::add("result: status " + std::to_string(response.status));
        });
        // Runs once the form has been handed to the HTTP client; the response itself is only
        // logged.
        if (onOk) {
            onOk();
        }
    }));
    pf::DeviceServices::okCanvas()->showConfirmation("stream.publish", message, sig);
}

void SocialNetOK::showPaymentBox(const std::string& name, int price, const std::string& code,
                                 const std::string& description)
{
    // Remembered for onPaymentComplete(), whose event brings no price. The value is static, so a
    // newer payment window overwrites it.
    real = price;
    // Description "Gems" with code "g10" gives "Gems|g10", which is passed in two places of the
    // payment call.
    const std::string text = description + "|" + code;
    pf::DeviceServices::okCanvas()->showPayment(name, text, text, price, {}, {}, "ok", "true");
}

// Asks nothing of the network: it keeps one callback, replacing the last, and onPaymentComplete()
// calls it with the price paid.
void SocialNetOK::balance(std::function<void(int)> callback)
{
    _balanceCallback = std::move(callback);
}

void SocialNetOK::showInviteBox(const std::string& text)
{
    pf::DeviceServices::okCanvas()->showInvite(text);
}

void SocialNetOK::onCanvasAnswer(pf::Event& event)
{
    // The pointer form of any_cast gives null for data of another type, so such an event is
    // ignored instead of throwing.
    const auto* reply = std::any_cast<pf::OkCanvasAnswer>(&event.data());
    if (reply == nullptr) {
        return;
    }
    Log::add("=== ODNODKLASSNIKI callback ===");
    Log::add("method:" + reply->method);
    Log::add("result:" + reply->result);
    // Payment and notification answers go out as events first; the waiting handler below runs
    // after their listeners.
    if (reply->method == "showPayment") {
        BodyEvent status(BodyEvent::PAYMENT_STATUS, reply->result == "ok");
        dispatchEvent(status);
    } else if (reply->method == "showNotification") {
        BodyEvent status(BodyEvent::NOTIFICATION_STATUS, *reply);
        dispatchEvent(status);
    }
    if (!_waitingForAnswer.empty()) {
        // The handler is moved out and erased before it runs, because it may queue another one and
        // so change the vector.
        auto then = std::move(_waitingForAnswer.front());
        _waitingForAnswer.erase(_waitingForAnswer.begin());
        then(*reply);
    }
}

// The callback stays set for later payments, while the price is cleared after it has been handed
// over.
void SocialNetOK::onPaymentComplete()
{
    if (_balanceCallback) {
        _balanceCallback(real);
    }
    real = 0;
}

} // namespace hd
