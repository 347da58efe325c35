#pragma once

#include "net/socialapi/Networks/PhoneNetwork.h"

#include <functional>
#include <string>
#include <vector>

namespace hd {

/// The VKontakte adapter behind the network code "vkm". It reaches the network only through the login's call queue and
/// the web view, and sends its ready event once it is built.
class VKMNetwork final : public PhoneNetwork {
public:
    VKMNetwork();
    ~VKMNetwork() override;

    void showInviteWindow(const std::string& text = {}) override;
    void sendNoticeOnWall(const std::string& userId, const std::string& message, int image, int photoId,
                          const std::function<void()>& onOK, const std::string& img_key = {}) override;

    /// The profile of one entry of the network's answer.
    static pf::Ref<SocApiUser> profileOf(const Json& entry);
    /// The game's application id on the network: the deployment's "vk.app_id", as the login reads it.
    static std::string APP_ID();
};

} // namespace hd
