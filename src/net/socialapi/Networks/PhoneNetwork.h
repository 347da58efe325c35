#pragma once

#include "net/socialapi/Networks/OrderBox.h"
#include "net/socialapi/Networks/SocApiNetwork.h"

#include <functional>
#include <string>
#include <vector>

namespace hd {

class RealTimer;

/// What the adapters of the three phone networks share: the player's id that the login gave and its profile, the
/// real-money order box, the ready event sent once the adapter is built and the signing of requests. The services that
/// no phone network offers the game keep the base's do-nothing defaults; each adapter adds the calls of its own
/// network.
class PhoneNetwork : public SocApiNetwork {
public:
    ~PhoneNetwork() override;
    void construct() override;

    std::string getUserNetworkId() const override;
    /// The profile of the player's own id, as getProfiles() finds it.
    void getAppUserInfo(const UsersCallback& callback) override;
    void showPaymentOrOrderBox(int needReals, int golds, const std::string& orderItem, const std::string& orderType,
                               OrderCallback orderCompleteCallback) override;
    void sigIt(Json& request) override;
    std::string getLanguage() const override { return "ru"; }

    /// The second half of the order box.
    void showOrderBox(const std::string& itemName, const std::string& itemType = "item", OrderCallback callback = {});
    void sendRequestAll(const std::string&, const std::vector<std::string>&) {}

protected:
    /// orderName names the adapter in the order box's lines; the ready event follows readyDelayMs after construct().
    PhoneNetwork(std::string uid, std::string orderName, OrderBox::Success onOrder = {}, double readyDelayMs = 0);

    /// Answers an empty list of ids at once with no profiles; true when it did, so that nothing is asked.
    static bool answeredEmpty(const std::vector<std::string>& uids, const UsersCallback& callback);

    std::string _uid;
    /// The wall post's success, called when the network confirms the post.
    std::function<void()> _onOK;

private:
    pf::Ref<OrderBox> _orders;
    pf::Ref<RealTimer> _readyTimer;
    double _readyDelayMs;
};

} // namespace hd
