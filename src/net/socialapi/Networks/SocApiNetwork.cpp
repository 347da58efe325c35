/*
 * Gives the optional network calls their empty defaults, turns an order into a record, and signs
 * requests. An adapter overrides just the calls its network supports; the defaults here drop their
 * callbacks without running them. Signing renders each value through plainText before sorting and
 * hashing.
 */
#include "net/socialapi/Networks/SocApiNetwork.h"

#include "utils/Digest.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <vector>

namespace hd {

Json PaymentOrder::toJson() const
{
    Json record{{"itemName", itemName}, {"itemType", itemType}, {"callback", static_cast<bool>(callback)}};
    // The key is left out, not written empty, when the order has no id.
    if (!itemId.empty()) {
        record["itemId"] = itemId;
    }
    return record;
}

void SocApiNetwork::setUserStatus(const std::string&, const std::function<void(bool)>&) {}

void SocApiNetwork::showInviteWindow(const std::string&) {}

void SocApiNetwork::sendNoticeOnWall(const std::string&, const std::string&, int, int, const std::function<void()>&,
                                     const std::string&)
{
}

void SocApiNetwork::uploadToAlbum(const std::string&, const std::string&, const std::function<void()>&) {}

void SocApiNetwork::getUserGroups(const std::string&, const std::function<void()>&) {}

void SocApiNetwork::getUserSettings(const std::function<void()>&) {}

void SocApiNetwork::showPaymentBox(int, int) {}

void SocApiNetwork::showEarnPaymentBox() {}

void SocApiNetwork::sigIt(Json&) {}

std::string SocApiNetwork::plainText(const Json& value)
{
    // Taken before the JSON fallback, which would put quotes around the text.
    if (value.is_string()) {
        return value.get<std::string>();
    }
    if (value.is_number() || value.is_boolean()) {
        return JsonRead::toText(value);
    }
    if (value.is_null()) {
        return "null";
    }
    return JsonRead::dump(value);
}

std::string SocApiNetwork::signatureOf(const Json& request, std::string_view suffix)
{
    std::vector<std::string> pairs;
    // A request that is no object adds no pairs, so only the suffix is hashed.
    if (request.is_object()) {
        for (const auto& [key, value] : request.items()) {
            pairs.push_back(key + "=" + plainText(value));
        }
    }
    // Whole pairs are sorted, not keys, so "=" takes part: "a1=x" comes before "a=x" because "1"
    // sorts below "=". With suffix "k" the signed text is "a1=xa=xk".
    std::sort(pairs.begin(), pairs.end());
    std::string text;
    for (const std::string& pair : pairs) {
        text += pair;
    }
    text += suffix;
    return Digest::md5Hex(text);
}

} // namespace hd
