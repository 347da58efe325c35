#pragma once

#include "net/socialapi/Networks/SocApiNetwork.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace hd {

class RealTimer;
class SocApiUser;

/// The network "no": playing without a social network. A fixed profile "Player" with the id "1", no friends, the
/// device's language and no signature. Every profile and friends call answers inside the call. Orders go to the
/// device's store once a connection is found; only the store's success completes them.
class NoNetwork : public SocApiNetwork {
public:
    static constexpr const char* USER_ID = "1";
    static constexpr const char* PLAYER_NAME = "Player";
    static constexpr double READY_DELAY_MS = 300;
    static constexpr const char* SALE_EVENT = "Sale";
    static constexpr const char* SALE_CURRENCY = "USD";
    static constexpr const char* GOLD_PACK_PREFIX = "coins_pack_";

    /// Runs when the store reports a gold pack bought: the server link's completion of gold-pack orders installs
    /// itself here. Empty, a bought pack only runs its order's callback.
    static std::function<void(const PaymentOrder&)> onOrderSeedsComplete;

    NoNetwork();
    ~NoNetwork() override;

    int referrer() const override { return 0; }
    std::string getUserNetworkId() const override { return USER_ID; }
    void getAppUserInfo(const UsersCallback& callback) override;
    void getAppFriends(const IdsCallback& callback) override;
    void getAllFriends(const UsersCallback& callback) override;
    /// One fixed profile, whatever the ids.
    void getProfiles(const std::vector<std::string>& uids, const UsersCallback& callback) override;
    void getUserSettings(const std::function<void()>& onGetSettings) override;
    /// Probes the connection (toast allowed) and, online, orders the item from the device's store. The store's
    /// success runs the callback with the order, reports the sale and, for a gold pack, runs onOrderSeedsComplete.
    void showPaymentOrOrderBox(int needReals, int golds, const std::string& orderItem, const std::string& orderType,
                               OrderCallback orderCompleteCallback) override;
    /// Sends nothing and calls none of the callbacks; the ids come back as given.
    std::vector<std::string> sendRequest(const std::string& message, const std::vector<std::string>& uids,
                                         const SentCallback& onOk = {}, const std::function<void()>& onFail = {},
                                         const std::function<void()>& onCancel = {}) override;
    std::string getLanguage() const override;

    /// "ru" for a Russian system language ("ru", "ru_RU.UTF-8"), otherwise "en".
    static std::string languageFor(const std::string& systemLanguage);
    /// The order being completed, if any; it is set and cleared within the store's answer.
    const std::optional<PaymentOrder>& pendingOrder() const { return _pendingOrder; }

protected:
    void construct() override;

private:
    static pf::Ref<SocApiUser> fixedProfile();
    static std::string systemLanguage();
    void placeOrder(int needReals, PaymentOrder order);
    void completeOrder(int needReals, PaymentOrder order);

    pf::Ref<RealTimer> _readyTimer;
    std::optional<PaymentOrder> _pendingOrder;
    int _needReals = 0;
};

} // namespace hd
