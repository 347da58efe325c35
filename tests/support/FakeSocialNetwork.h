#pragma once

// Header only: it builds on the game's own adapter interface, which the support library does not link.
#include "net/NetworkEvent.h"
#include "net/socialapi/Networks/SocApiNetwork.h"
#include "net/socialapi/SocApiUser.h"
#include "net/socialapi/ZelSocApi.h"
#include "utils/RealTimer.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace hd::test {

/// A social network adapter that works without a network: a profile, friends who play and all friends as the test
/// sets them, requests and orders that the test answers, and the signature of game-server requests made the way the
/// real networks make it (with the registry's signing suffix). It announces itself ready on the registry's bus after
/// its delay; its profile and friends calls answer inside the call, or only when the test releases them.
class FakeSocialNetwork : public SocApiNetwork {
public:
    struct SentRequest {
        std::string message;
        std::vector<std::string> uids;
        SentCallback onOk;
        std::function<void()> onFail;
        std::function<void()> onCancel;
    };
    struct PlacedOrder {
        int needReals = 0;
        std::string item;
        std::string type;
        OrderCallback done;
    };

    explicit FakeSocialNetwork(std::string userId = "77", double readyDelayMs = 0)
        : _userId(std::move(userId)), _readyDelayMs(readyDelayMs)
    {
    }

    /// Every adapter built from now on takes these; the registry's factories make fresh ones per login.
    std::string firstName = "Ivan";
    std::string lastName = "Petrov";
    std::string sex = SocApiUser::MALE;
    std::string bdate = "7.3.1985";
    std::vector<std::string> appFriends;
    std::vector<std::pair<std::string, std::string>> allFriends;
    /// Holds the profile and friends answers until release() runs them.
    bool answerLater = false;
    /// Answers the profile call with an empty list.
    bool emptyProfile = false;
    std::string token;

    std::vector<SentRequest> requests;
    std::vector<PlacedOrder> orders;
    /// The wall posts asked for, with the callback that confirms each.
    struct WallPost {
        std::string userId;
        std::string message;
        int image = 0;
        std::function<void()> onSuccess;
    };
    std::vector<WallPost> posts;
    /// The statuses asked for, with the callback that reports each.
    struct StatusSet {
        std::string text;
        std::function<void(bool)> done;
    };
    std::vector<StatusSet> statuses;
    int profileCalls = 0;
    int inviteWindows = 0;

    void release()
    {
        std::vector<std::function<void()>> held = std::move(_held);
        _held.clear();
        for (auto& call : held) {
            call();
        }
    }
    bool holding() const { return !_held.empty(); }

    int referrer() const override { return 0; }
    std::string getUserNetworkId() const override { return _userId; }
    void getAppUserInfo(const UsersCallback& callback) override
    {
        ++profileCalls;
        answer([this, callback] {
            if (emptyProfile) {
                callback({});
                return;
            }
            auto own = std::make_shared<SocApiUser>();
            own->network_id = _userId;
            own->first_name = firstName;
            own->last_name = lastName;
            own->sex = sex;
            own->bdate = bdate;
            callback({own});
        });
    }
    void setUserStatus(const std::string& status, const std::function<void(bool)>& done) override
    {
        statuses.push_back(StatusSet{status, done});
    }
    void getAppFriends(const IdsCallback& callback) override
    {
        answer([this, callback] { callback(appFriends); });
    }
    void getAllFriends(const UsersCallback& callback) override
    {
        answer([this, callback] {
            std::vector<pf::Ref<SocApiUser>> users;
            for (const auto& [id, name] : allFriends) {
                auto user = std::make_shared<SocApiUser>();
                user->network_id = id;
                user->first_name = name;
                users.push_back(user);
            }
            callback(users);
        });
    }
    void getProfiles(const std::vector<std::string>&, const UsersCallback& callback) override { callback({}); }
    void showInviteWindow(const std::string&) override { ++inviteWindows; }
    void sendNoticeOnWall(const std::string& userId, const std::string& message, int image, int,
                          const std::function<void()>& onSuccess, const std::string&) override
    {
        posts.push_back(WallPost{userId, message, image, onSuccess});
    }
    void uploadToAlbum(const std::string&, const std::string&, const std::function<void()>&) override {}
    void getUserGroups(const std::string&, const std::function<void()>&) override {}
    void getUserSettings(const std::function<void()>&) override {}
    void showPaymentBox(int, int) override {}
    void showPaymentOrOrderBox(int needReals, int, const std::string& orderItem, const std::string& orderType,
                               OrderCallback orderCompleteCallback) override
    {
        orders.push_back(PlacedOrder{needReals, orderItem, orderType, std::move(orderCompleteCallback)});
    }
    /// Completes the order as the network's store would.
    void completeOrder(std::size_t index)
    {
        PlacedOrder& placed = orders.at(index);
        PaymentOrder order{placed.item, placed.type, placed.done, {}};
        if (placed.done) {
            placed.done(order);
        }
    }
    void showEarnPaymentBox() override {}
    std::vector<std::string> sendRequest(const std::string& message, const std::vector<std::string>& uids,
                                         const SentCallback& onOk = {}, const std::function<void()>& onFail = {},
                                         const std::function<void()>& onCancel = {}) override
    {
        requests.push_back(SentRequest{message, uids, onOk, onFail, onCancel});
        return uids;
    }
    void sigIt(Json& request) override { request["sig"] = signatureOf(request, ZelSocApi::auth_key()); }
    std::string getLanguage() const override { return "ru"; }
    std::string loginData() const override { return token; }

protected:
    void construct() override
    {
        _ready = RealTimer::after(_readyDelayMs, [] {
            NetworkEvent ready{std::string(NetworkEvent::API_READY)};
            ZelSocApi::GLOBAL_DISPATCHER().dispatchEvent(ready);
        });
    }

private:
    void answer(std::function<void()> call)
    {
        if (answerLater) {
            _held.push_back(std::move(call));
            return;
        }
        call();
    }

    std::string _userId;
    double _readyDelayMs;
    pf::Ref<RealTimer> _ready;
    std::vector<std::function<void()>> _held;
};

} // namespace hd::test
