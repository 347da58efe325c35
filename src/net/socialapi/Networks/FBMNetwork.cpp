/*
 * Turns Facebook's Graph and FQL answers into the game's profiles, friend lists and wall posts.
 * Requests go out through the device's client library; the answers come back as text, pass through
 * answerOf, and end in the caller's callback. A library failure and unreadable JSON both become
 * null there, so the handlers test the shape of the answer rather than an error code. The login
 * result given to the constructor supplies the player's id and the request id that construct needs
 * before it announces API_READY. The locale kept by getAppUserInfo later decides what getLanguage
 * returns.
 */
#include "net/socialapi/Networks/FBMNetwork.h"

#include "Main.h"
#include "net/IpManager.h"
#include "net/NetworkEvent.h"
#include "net/socialapi/FriendsAllList.h"
#include "net/socialapi/Networks/PhoneNetworkParts.h"
#include "net/socialapi/Networks/WallPostImageType.h"
#include "net/socialapi/SocApiUser.h"
#include "net/socialapi/ZelSocApi.h"
#include "net/socialapi/connect/SocialAddress.h"
#include "utils/Email.h"
#include "utils/LangManager.h"
#include "utils/Log.h"

#include "platform/core/Bind.h"
#include "platform/core/Event.h"
#include "platform/desktop/DeploymentSettings.h"
#include "platform/device/DeviceServices.h"
#include "platform/device/IFacebookClient.h"
#include "platform/device/IHostPage.h"
#include "platform/device/IWebView.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>

namespace hd {

namespace {

constexpr const char* FEED_DIALOG = "dialog/feed";
constexpr const char* REDIRECT_PATH = "fb/posted.php";
constexpr const char* PROFILE_FIELDS = "first_name,last_name,picture,locale,email";
constexpr const char* FRIEND_FIELDS = "first_name,last_name,picture,gender";
// The inner select lists the player's friends and the outer one keeps those who use the
// application. A row carries nothing but "uid", which is the field getAppFriends reads.
constexpr const char* APP_FRIENDS_QUERY =
    "select uid from user where uid in (select uid2 from friend where uid1=me()) and is_app_user=1";

std::string setting(const char* name)
{
    return pf::DeploymentSettings::current().get(name);
}

/// The answer as JSON, or null when the library failed or answered no JSON.
Json answerOf(bool ok, const std::string& text)
{
    // The text of a failed call is not parsed, so even a well-formed error body reaches the
    // handlers as null.
    if (!ok) {
        return nullptr;
    }
    std::string error;
    Json answer = JsonRead::parse(text, &error);
    // A parse error yields null instead of whatever the parser returned, which lets callers rely
    // on is_object, is_array or find alone.
    return error.empty() ? answer : Json(nullptr);
}

// Guards the ids that getProfiles writes straight into its query text: "1002" passes, "10a" and
// "-5" do not. The empty id needs its own test because all_of is true for an empty range. The
// unsigned char parameter matters too, since isdigit is undefined for negative char values.
bool digitsOnly(const std::string& id)
{
    return !id.empty() && std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

} // namespace

std::string FBMNetwork::APP_ID()
{
    return setting("fb.app_id");
}

// Reads everything it needs from the login result here, as the result itself is not kept. Without
// a "user" entry viewerID stays empty.
FBMNetwork::FBMNetwork(const Json& loginResult) : _requestIds(JsonRead::textAt(loginResult, "request_ids"))
{
    Log::add("FBMNetwork");
    if (const Json* user = JsonRead::find(loginResult, "user")) {
        viewerID = JsonRead::textAt(*user, "id");
    }
    accessToken = JsonRead::textAt(loginResult, "accessToken");
}

FBMNetwork::~FBMNetwork() = default;

// Looks up who sent the request that brought the player, then reports the adapter ready. With
// _requestIds "12", the entry whose "id" is "12" is found and the "id" of its "from" becomes the
// referrer.
void FBMNetwork::construct()
{
    pf::DeviceServices::facebook()->graph("/me/apprequests", {}, "GET",
                                          pf::keep(this, [](FBMNetwork& self, bool ok, const std::string& text) {
                                              const Json answer = answerOf(ok, text);
                                              const Json* requests = JsonRead::find(answer, "data");
                                              const std::string& wanted = self._requestIds;
                                              // An empty wanted id must not enter the loop, where
                                              // it could equal the id read from an entry that has
                                              // none.
                                              if (requests != nullptr && requests->is_array() && !wanted.empty()) {
                                                  for (const Json& request : *requests) {
                                                      if (JsonRead::textAt(request, "id") != wanted) {
                                                          continue;
                                                      }
                                                      const Json* from = JsonRead::find(request, "from");
                                                      // Without a sender id _referrer keeps its initial 0.
                                                      if (from != nullptr && JsonRead::find(*from, "id") != nullptr) {
                                                          self._referrer = JsonRead::intAt(*from, "id");
                                                          Log::add("REFRERAL ID = " + std::to_string(self._referrer));
                                                      }
                                                      // The first entry with the wanted id ends the
                                                      // search, whether or not it names a sender.
                                                      break;
                                                  }
                                              }
                                              // Sent after the search and outside its conditions:
                                              // a failed call, an empty list or a player who came
                                              // without a request still makes the adapter ready.
                                              // Listeners can already read referrer() when the
                                              // event arrives.
                                              NetworkEvent ready{std::string(NetworkEvent::API_READY)};
                                              ZelSocApi::GLOBAL_DISPATCHER().dispatchEvent(ready);
                                          }));
}

// Accepts both shapes of the field: "p.png" is returned as it is, and {"data": {"url": "p.png"}}
// gives "p.png" as well. Any other shape gives an empty address.
std::string FBMNetwork::pictureOf(const Json& picture)
{
    if (picture.is_string()) {
        return picture.get<std::string>();
    }
    if (const Json* data = JsonRead::find(picture, "data")) {
        return JsonRead::textAt(*data, "url");
    }
    return {};
}

namespace {

/// A profile with the id, the names and the photo of a Graph user entry.
pf::Ref<SocApiUser> userOf(const Json& entry)
{
    auto user = std::make_shared<SocApiUser>();
    user->network_id = JsonRead::textAt(entry, "id");
    user->first_name = JsonRead::textAt(entry, "first_name");
    user->last_name = JsonRead::textAt(entry, "last_name");
    if (const Json* picture = JsonRead::find(entry, "picture")) {
        user->setPhoto(FBMNetwork::pictureOf(*picture));
    }
    return user;
}

} // namespace

// Hands over a list with one profile, or an empty list when the answer is no JSON object, so the
// callback runs in both cases.
void FBMNetwork::getAppUserInfo(const UsersCallback& callback)
{
    pf::DeviceServices::facebook()->graph(
        "/me", {{"fields", PROFILE_FIELDS}}, "GET",
        pf::keep(this, [callback](FBMNetwork& self, bool ok, const std::string& text) {
            const Json answer = answerOf(ok, text);
            std::vector<pf::Ref<SocApiUser>> users;
            if (answer.is_object()) {
                pf::Ref<SocApiUser> user = userOf(answer);
                user->email = JsonRead::textAt(answer, "email");
                // Stored before the callback runs, so a getLanguage call made inside it already
                // follows the player's locale.
                self.language = JsonRead::textAt(answer, "locale");
                users.push_back(user);
            }
            if (callback) {
                callback(users);
            }
        }));
}

void FBMNetwork::setUserStatus(const std::string&, const std::function<void(bool)>&) {}

void FBMNetwork::getAppFriends(const IdsCallback& callback)
{
    // Emptied before the query is sent: if it fails, the callback gets an empty list and not the
    // ids of an earlier call.
    arrFriendsApp.clear();
    pf::DeviceServices::facebook()->fql(APP_FRIENDS_QUERY,
                                        pf::keep(this, [callback](FBMNetwork& self, bool ok, const std::string& text) {
                                            const Json rows = answerOf(ok, text);
                                            if (rows.is_array()) {
                                                for (const Json& row : rows) {
                                                    self.arrFriendsApp.push_back(JsonRead::textAt(row, "uid"));
                                                }
                                            }
                                            if (callback) {
                                                callback(self.arrFriendsApp);
                                            }
                                        }));
}

// Replaces arrFriends only when a proper list arrives. After a failure the callback receives the
// friends of the last successful call, or none if there was no such call.
void FBMNetwork::getAllFriends(const UsersCallback& callback)
{
    pf::DeviceServices::facebook()->graph(
        "/me/friends", {{"fields", FRIEND_FIELDS}}, "GET",
        pf::keep(this, [callback](FBMNetwork& self, bool ok, const std::string& text) {
            const Json answer = answerOf(ok, text);
            const Json* friends = JsonRead::find(answer, "data");
            if (friends == nullptr || !friends->is_array()) {
                Log::add("Error IN FB-loadFriendsList.");
            } else {
                self.arrFriends.clear();
                for (const Json& entry : *friends) {
                    self.arrFriends.push_back(userOf(entry));
                }
                // The playing friends' ids are dropped along with the old profiles, so call
                // getAppFriends after this answer if arrFriendsApp is needed.
                self.arrFriendsApp.clear();
            }
            if (callback) {
                callback(self.arrFriends);
            }
        }));
}

// Ids that are not plain digits are left out without notice: from "12", "x7" and "30" only 12 and
// 30 reach the query. Callers should therefore match the profiles by network_id and not by their
// position in uids.
void FBMNetwork::getProfiles(const std::vector<std::string>& uids, const UsersCallback& callback)
{
    std::vector<std::string> numeric;
    std::copy_if(uids.begin(), uids.end(), std::back_inserter(numeric), digitsOnly);
    const std::string query = "select uid, first_name, last_name, pic, sex from user where uid in (" +
                              PhoneNetworkParts::joined(numeric) + ")";
    Log::add(query);
    // The handler touches no member, so it captures just the callback and does not bind the
    // adapter as the other queries do.
    pf::DeviceServices::facebook()->fql(query, [callback](bool ok, const std::string& text) {
        const Json rows = answerOf(ok, text);
        std::vector<pf::Ref<SocApiUser>> users;
        if (rows.is_array()) {
            for (const Json& row : rows) {
                auto user = std::make_shared<SocApiUser>();
                user->network_id = JsonRead::textAt(row, "uid");
                user->first_name = JsonRead::textAt(row, "first_name");
                user->last_name = JsonRead::textAt(row, "last_name");
                // FQL gives the picture as a plain address in "pic", so pictureOf is not needed
                // here.
                user->setPhoto(JsonRead::textAt(row, "pic"));
                users.push_back(user);
            }
        }
        if (callback) {
            callback(users);
        }
    });
}

void FBMNetwork::showInviteWindow(const std::string&)
{
    PhoneNetworkParts::trackInvite(viewerID);
    sendRequest(LangManager::get("trythisapp"), {});
}

// Posts in one of two ways. For the player's own wall, meant by an empty userId or "me", a Graph
// call publishes directly and its answer decides whether onOK runs. For a friend's wall the feed
// dialog opens in the web view, and onFeedAddress closes it.
void FBMNetwork::sendNoticeOnWall(const std::string& userId, const std::string& message, int image, int,
                                  const std::function<void()>& onOK, const std::string&)
{
    // One slot serves all posts, so a second post started before the first is answered replaces
    // the first one's callback.
    _onPostOK = onOK;
    const std::string owner = userId.empty() ? "me" : userId;
    const std::string picture = IpManager::getImgIp() + std::string(WallPostImageType::nameOf(image)) + ".png";
    if (owner == "me") {
        pf::DeviceServices::facebook()->graph(
            "/" + owner + "/feed",
            {{"message", ""},
             {"link", ZelSocApi::APP_URL},
             {"name", LangManager::get("game_name")},
             {"caption", LangManager::get("game_caption")},
             {"description", message},
             {"picture", picture}},
            "POST", pf::keep(this, [](FBMNetwork& self, bool ok, const std::string& text) {
                const Json answer = answerOf(ok, text);
                // A call the library reports as successful can still carry an "error" member, so
                // both that and a null answer count as not posted.
                const bool posted = !answer.is_null() && !(answer.is_object() && answer.contains("error"));
                Log::add(std::string("POSTED: ") + (posted ? "ok" : "failed"));
                // A post that failed is no post: nobody is told of one.
                if (auto done = self._onPostOK; done && posted) {
                    done();
                }
            }));
    } else {
        const std::string redirect = redirectPage();
        // These characters go into the query unescaped; the rest is left to percentEncode.
        const char* keep = "@*_+-./";
        std::string query;
        for (const auto& [name, value] :
             std::vector<std::pair<std::string, std::string>>{{"app_id", APP_ID()},
                                                              {"link", ZelSocApi::APP_URL},
                                                              {"picture", picture},
                                                              {"name", LangManager::get("game_name")},
                                                              {"caption", LangManager::get("game_caption")},
                                                              {"description", message},
                                                              {"redirect_uri", redirect},
                                                              {"to", owner}}) {
            // The separator is written before each pair but the first, giving "app_id=1&link=..."
            // with no stray "&" at either end. Names are fixed words and need no encoding.
            query += (query.empty() ? "" : "&") + name + "=" + Email::percentEncode(value, keep);
        }
        const std::string webHost = SocialAddress::base("fb.web_host");
        // Both addresses are needed before the light box is shown: without the host there is no
        // dialog to load, and without the redirect page onFeedAddress could not tell when to close
        // it.
        if (webHost.empty() || redirect.empty()) {
            Log::w("FBMNetwork: the network is not configured");
        } else {
            Main::lightBox();
            if (const pf::Ref<pf::IWebView>& view = Main::_swv) {
                // Set before the load, because onFeedAddress ignores address changes while this is
                // empty.
                _feedRedirect = redirect;
                view->addEventListener(pf::IWebView::LOCATION_CHANGE, this, &FBMNetwork::onFeedAddress);
                view->load(webHost + "/" + FEED_DIALOG + "?" + query);
            }
        }
    }
    // Reached on both paths, whatever becomes of the post, so this counts attempts and not
    // successes.
    PhoneNetworkParts::trackPost(message, owner, viewerID);
}

std::string FBMNetwork::redirectPage()
{
    const std::string host = SocialAddress::base("fb.redirect_host");
    return host.empty() ? std::string() : host + "/" + REDIRECT_PATH;
}

void FBMNetwork::onFeedAddress(pf::Event& event)
{
    // The dialog is done once it comes back to the game's own page; the page closes inside its own event.
    if (!_feedRedirect.empty() && SocialAddress::isPage(event.dataAs<std::string>(), _feedRedirect)) {
        // Cleared before closing, so further address changes are ignored until another dialog is
        // opened.
        _feedRedirect.clear();
        Main::lightBox(false);
    }
}

void FBMNetwork::uploadToAlbum(const std::string&, const std::string&, const std::function<void()>&) {}

// Runs the callback at most once, and only if the page is among the player's likes. A missing
// like, a failed call and an unset page id all end in silence, so callers must not wait for the
// callback.
void FBMNetwork::likesPage(const std::string& pageId, const std::function<void()>& callback)
{
    pf::DeviceServices::facebook()->graph("/me/likes", {}, "GET", [pageId, callback](bool ok, const std::string& text) {
        const Json answer = answerOf(ok, text);
        const Json* pages = JsonRead::find(answer, "data");
        if (pageId.empty() || pages == nullptr || !pages->is_array()) {
            return;
        }
        for (const Json& page : *pages) {
            if (JsonRead::textAt(page, "id") == pageId) {
                if (callback) {
                    callback();
                }
                return;
            }
        }
    });
}

void FBMNetwork::getUserGroups(const std::string&, const std::function<void()>& callback)
{
    likesPage(setting("fb.group_page_id"), callback);
}

void FBMNetwork::getUserSettings(const std::function<void()>& onGetSettings)
{
    likesPage(setting("fb.settings_page_id"), onGetSettings);
}

// The library takes the parameters as JSON text. The doubled braces around "oscif" make its value
// an object; a single pair of braces would build a two-element array.
void FBMNetwork::showPaymentBox(int needReals, int golds)
{
    const Json params{{"method", "pay"},
                      {"action", "buy_item"},
                      {"order_info", {{"coins", needReals}, {"gold", golds}, {"lang", getLanguage()}}},
                      {"dev_purchase_params", {{"oscif", true}}}};
    pf::DeviceServices::facebook()->dialog("pay", params.dump(), {});
}

void FBMNetwork::showPaymentOrOrderBox(int needReals, int golds, const std::string&, const std::string&, OrderCallback)
{
    // The payment dialog's answer is not used: no order placed here reaches the game.
    showPaymentBox(needReals, golds);
}

void FBMNetwork::showEarnPaymentBox()
{
    const Json params{{"method", "pay"}, {"action", "earn_credits"}};
    pf::DeviceServices::facebook()->dialog("pay", params.dump(), [](bool ok, const std::string& text) {
        const Json answer = answerOf(ok, text);
        if (answer.is_object() && answer.contains("order_id")) {
            Log::add("earn credits order " + JsonRead::textAt(answer, "order_id"));
        }
    });
}

std::vector<std::string> FBMNetwork::sendRequest(const std::string&, const std::vector<std::string>& uids,
                                                 const SentCallback&, const std::function<void()>&,
                                                 const std::function<void()>&)
{
    Log::add(std::string("FBMNetwork:: sendRequest: host page ") +
             (pf::DeviceServices::hostPage() ? "reachable" : "absent"));
    return uids;
}

// The whole locale has to match: "uk_UA" gives "ru", while "de_DE", a bare "ru" and an empty text
// fall through to "en".
std::string FBMNetwork::languageOf(const std::string& locale)
{
    struct LocaleLanguage {
        std::string_view locale;
        std::string_view language;
    };
    static constexpr LocaleLanguage LANGUAGES[] = {
        {"en_GB", "en"}, {"en_PI", "en"}, {"en_UD", "en"}, {"en_US", "en"}, {"ru_RU", "ru"},
        {"be_BY", "ru"}, {"az_AZ", "ru"}, {"hy_AM", "ru"}, {"uk_UA", "ru"},
    };
    for (const LocaleLanguage& entry : LANGUAGES) {
        if (locale == entry.locale) {
            return std::string(entry.language);
        }
    }
    return "en";
}

// Before getAppUserInfo has been answered the stored locale is empty, which makes this "en".
std::string FBMNetwork::getLanguage() const
{
    return languageOf(language);
}

} // namespace hd
