#pragma once

#include "net/socialapi/Networks/OrderBox.h"
#include "net/socialapi/Networks/SocApiNetwork.h"
#include "net/socialapi/connect/ApiCallQueue.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace hd {

class RealTimer;

/// What the adapters of the three phone networks share: the player's id that the login gave and its profile, the
/// real-money order box, the ready event sent once the adapter is built, the signing of requests, and the friends,
/// profiles and messages asked through the login's call queue, in the forms that the adapter's `Dialect` gives. The
/// services that no phone network offers the game keep the base's do-nothing defaults; each adapter adds the calls of
/// its own network.
class PhoneNetwork : public SocApiNetwork {
public:
    /// How one network is asked and how it answers.
    struct Dialect {
        /// The login's call queue that carries the network's calls.
        void (*call)(const std::string& method, ApiCallQueue::Params params, ApiCallQueue::Callback callback) = nullptr;
        /// The member of an answer that holds its list; empty when the answer is the list itself.
        std::string listKey;
        /// The parameters of "friends.get" and how many of its ids are kept.
        ApiCallQueue::Params friendsParams;
        std::size_t friendsKept = SIZE_MAX;
        /// The call that looks profiles up and its "fields" (none sent when empty).
        std::string profilesMethod;
        std::string profileFields;
        pf::Ref<SocApiUser> (*profileOf)(const Json& entry) = nullptr;
        /// Logged before the error code of an answer that holds no profiles; nothing is logged when empty.
        std::string profilesErrorTag;
        /// The call that sends a message to one friend and its parameters; a network without one reaches nobody.
        std::string messageMethod;
        ApiCallQueue::Params (*messageParams)(const std::string& to, const std::string& message) = nullptr;
        /// Whether a message's answer is the network's error.
        bool (*isError)(const Json& answer) = nullptr;
    };

    ~PhoneNetwork() override;
    void construct() override;

    std::string getUserNetworkId() const override;
    /// The profile of the player's own id, as getProfiles() finds it.
    void getAppUserInfo(const UsersCallback& callback) override;
    /// The ids of the answer's list of "friends.getAppUsers".
    void getAppFriends(const IdsCallback& callback) override;
    /// The ids of "friends.get", cut to the kept count, with the playing friends added, looked up as profiles.
    void getAllFriends(const UsersCallback& callback) override;
    /// One call for all ids joined with ","; no call, and no profiles, for none.
    void getProfiles(const std::vector<std::string>& uids, const UsersCallback& callback) override;
    /// A message to the first id; onOk gets that id, or nobody on an error answer. Returns the ids given.
    std::vector<std::string> sendRequest(const std::string& message, const std::vector<std::string>& uids,
                                         const SentCallback& onOk = {}, const std::function<void()>& onFail = {},
                                         const std::function<void()>& onCancel = {}) override;
    void showPaymentOrOrderBox(int needReals, int golds, const std::string& orderItem, const std::string& orderType,
                               OrderCallback orderCompleteCallback) override;
    void sigIt(Json& request) override;
    std::string getLanguage() const override { return "ru"; }

    /// The second half of the order box.
    void showOrderBox(const std::string& itemName, const std::string& itemType = "item", OrderCallback callback = {});
    void sendRequestAll(const std::string&, const std::vector<std::string>&) {}

protected:
    /// orderName names the adapter in the order box's lines; the ready event follows readyDelayMs after construct().
    PhoneNetwork(std::string uid, std::string orderName, Dialect dialect, OrderBox::Success onOrder = {},
                 double readyDelayMs = 0);

    /// Answers an empty list of ids at once with no profiles; true when it did, so that nothing is asked.
    static bool answeredEmpty(const std::vector<std::string>& uids, const UsersCallback& callback);
    /// Where an answer holds its list (the member key, or the answer itself for no key); null when it has none.
    static const Json* listIn(const Json& answer, const std::string& key);
    /// The ids of "friends.get", with the playing friends, before they are looked up.
    virtual void friendsListed(const std::vector<std::string>& ids);

    std::string _uid;
    /// The wall post's success, called when the network confirms the post.
    std::function<void()> _onOK;

private:
    Dialect _dialect;
    pf::Ref<OrderBox> _orders;
    pf::Ref<RealTimer> _readyTimer;
    double _readyDelayMs;
};

} // namespace hd
