#pragma once

#include "utils/JsonRead.h"

#include "platform/core/Object.h"

#include <string>
#include <string_view>

namespace hd {

/// One social network as the game reaches it: the player's id there, the language, the login token and the
/// signature of game-server requests.
// TODO: the network registry's developer completes the interface (profiles, friends, posts, requests, orders) and
// builds the adapters; the server link needs only these members.
class SocApiNetwork : public pf::Object {
public:
    ~SocApiNetwork() override = default;

    virtual std::string getUserNetworkId() const = 0;
    /// "ru" or "en"; sent as "ln" with every command.
    virtual std::string getLanguage() const = 0;
    /// The login token passed on by the server login; "" when the network has none.
    virtual std::string loginData() const { return {}; }
    /// Adds "sig" to a game-server request, or nothing on networks that do not sign.
    virtual void sigIt(Json& request) = 0;

    /// The signature that the signing networks add: every "key=value" of the request (values in their plain text
    /// form), sorted by character codes, joined without separator and followed by suffix; the MD5 of that in
    /// lower-case hexadecimal. The signed text goes nowhere else, the log included.
    static std::string signatureOf(const Json& request, std::string_view suffix);
    /// A value as the signature reads it: text as it is, numbers in decimal, anything else as compact JSON.
    static std::string plainText(const Json& value);
};

} // namespace hd
