/*
 * Stateless helpers shared by the phone adapters: they build profiles from answer entries, turn id
 * lists into text, make addresses and report posts and invites to analytics. The id helpers return
 * new lists, so a caller can read one with idsOf, cut or extend it, and join it last. Both
 * tracking calls go through the one analytics wrapper instance.
 */
#include "net/socialapi/Networks/PhoneNetworkParts.h"

#include "net/Connection.h"
#include "net/socialapi/FriendsAllList.h"
#include "net/socialapi/FriendsAppList.h"
#include "net/socialapi/Networks/WallPostImageType.h"
#include "net/socialapi/SocApiUser.h"
#include "net/socialapi/ZelSocApi.h"
#include "statistics/VexiloApiWrapperMobile.h"
#include "statistics/vexilo/VexiloApi.h"
#include "utils/Digest.h"

#include "platform/core/Clock.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>

namespace hd::PhoneNetworkParts {

pf::Ref<SocApiUser> profileOf(const Json& entry, std::string_view photoKey, std::string_view bdateKey)
{
    auto user = std::make_shared<SocApiUser>();
    user->network_id = JsonRead::textAt(entry, "uid");
    user->first_name = JsonRead::textAt(entry, "first_name");
    user->last_name = JsonRead::textAt(entry, "last_name");
    user->setPhoto(JsonRead::textAt(entry, photoKey));
    user->bdate = JsonRead::textAt(entry, bdateKey);
    return user;
}

std::vector<std::string> idsOf(const Json& list)
{
    std::vector<std::string> ids;
    if (!list.is_array()) {
        return ids;
    }
    for (const Json& entry : list) {
        std::string id = JsonRead::toText(entry);
        // Entries whose text is empty are dropped, so the result can be shorter than the list.
        if (!id.empty()) {
            ids.push_back(std::move(id));
        }
    }
    return ids;
}

std::string joined(const std::vector<std::string>& ids)
{
    std::string text;
    for (const std::string& id : ids) {
        // The comma goes in only once text holds something: "1" and "2" give "1,2", without a
        // leading comma.
        text += (text.empty() ? "" : ",") + id;
    }
    return text;
}

std::vector<std::string> first(std::vector<std::string> ids, std::size_t count)
{
    // Checked first because resize would pad a shorter list with empty ids.
    if (ids.size() > count) {
        ids.resize(count);
    }
    return ids;
}

std::vector<std::string> withAppFriends(std::vector<std::string> ids)
{
    for (const std::string& friendId : FriendsAppList::appFriends()) {
        // The search covers ids already appended, so a friend listed twice is added once.
        if (std::find(ids.begin(), ids.end(), friendId) == ids.end()) {
            ids.push_back(friendId);
        }
    }
    return ids;
}

std::string pictureAddress(int kind)
{
    return Connection::POSTS_IMAGES_URL + "/" + std::string(WallPostImageType::nameOf(kind)) + ".jpg";
}

std::string timeValue()
{
    char text[64];
    // The floating divisor keeps the fraction: 1800 milliseconds give "0.5000".
    std::snprintf(text, sizeof text, "%.4f", pf::Clock::instance().wallMilliseconds() / 3600.0);
    return text;
}

void trackPost(const std::string& message, const std::string& wallOwner, const std::string& uid)
{
    // Only the message is hashed; the owner follows the 32 digits as plain text.
    VexiloApiWrapperMobile::instance().api().trackStreamPost(ZelSocApi::VX_network_user_id(uid),
                                                             Digest::md5Hex(message) + wallOwner, "stream");
}

void trackInvite(const std::string& uid)
{
    // The tag is the first half of the 32-digit hash.
    VexiloApiWrapperMobile::instance().api().trackInviteSent(
        ZelSocApi::VX_network_user_id(uid), FriendsAllList::getNotAppFriendsIds(), Digest::md5Hex(uid).substr(0, 16));
}

} // namespace hd::PhoneNetworkParts
