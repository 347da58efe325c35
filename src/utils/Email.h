#pragma once

#include <string>
#include <string_view>

namespace hd {

/// The support mail: a mail to the support address of the player's language with the player's account, device and
/// game-service details, opened in the device's mail program. Its texts travel percent-encoded in the mail link.
class Email {
public:
    /// Opens the mail when the device is online; urlLog ends its body.
    static void sendMail(const std::string& urlLog = {});

    /// The "mailto:" link of a mail; every part is percent-encoded, so that no text can add fields to it.
    static std::string mailLink(std::string_view recipient, std::string_view subject, std::string_view body);
    /// Every byte outside the unreserved set as %XX; keep lists further bytes to leave as they are.
    static std::string percentEncode(std::string_view text, std::string_view keep = {});

private:
    static void compose(const std::string& urlLog);
    static std::string recipientFor(const std::string& language);
};

} // namespace hd
