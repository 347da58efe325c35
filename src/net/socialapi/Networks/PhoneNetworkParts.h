#pragma once

#include "utils/JsonRead.h"

#include "platform/core/Object.h"

#include <string>
#include <vector>

namespace hd {
class SocApiUser;
}

namespace hd::PhoneNetworkParts {

/// A profile with the fields that every phone network names alike ("uid", "first_name", "last_name") and the photo
/// and birth date under the network's own keys; the sex is the adapter's to fill.
pf::Ref<SocApiUser> profileOf(const Json& entry, std::string_view photoKey, std::string_view bdateKey);

/// The ids of a list of ids (texts or numbers), as text; empty when it is no list.
std::vector<std::string> idsOf(const Json& list);
std::string joined(const std::vector<std::string>& ids);
/// The first count ids.
std::vector<std::string> first(std::vector<std::string> ids, std::size_t count);
/// The ids with every playing friend that they lack appended, in the order of the playing friends.
std::vector<std::string> withAppFriends(std::vector<std::string> ids);

/// The address of a wall-post picture kind: POSTS_IMAGES_URL/name.jpg.
std::string pictureAddress(int kind);
/// The time value of posted addresses: the clock's milliseconds divided by 3600, as a decimal fraction.
std::string timeValue();
/// The post analytics of a post from the player's wall, when the post starts.
void trackPost(const std::string& message, const std::string& wallOwner, const std::string& uid);
/// The invite analytics: the friends who do not play, tagged by the player's id.
void trackInvite(const std::string& uid);

} // namespace hd::PhoneNetworkParts
