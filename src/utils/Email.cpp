/*
 * Opens a support message, already filled in, through the device's URL opener. sendMail() first
 * asks for the network state and goes no further when offline; otherwise compose() gathers the
 * player's identifiers and device details from ReportLinks, sets them into the localized text and
 * opens the result as a mailto link.
 */
#include "utils/Email.h"

#include "utils/LangManager.h"
#include "utils/Log.h"
#include "utils/ReportLinks.h"

#include "platform/device/DeviceServices.h"
#include "platform/device/IUrlOpener.h"

#include <array>

namespace hd {

namespace {

constexpr std::string_view NO_NETWORK = "no";
/// Languages whose support address stands in when the player's own has none.
constexpr std::array<std::string_view, 2> FALLBACK_LANGUAGES = {"en", "ru"};

bool unreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

} // namespace

std::string Email::percentEncode(std::string_view text, std::string_view keep)
{
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        // Works byte by byte, so é in UTF-8 becomes %C3%A9. A space becomes %20, not +.
        if (unreserved(c) || keep.find(ch) != std::string_view::npos) {
            encoded += ch;
            continue;
        }
        encoded += '%';
        encoded += HEX[c >> 4];
        encoded += HEX[c & 0xf];
    }
    return encoded;
}

std::string Email::mailLink(std::string_view recipient, std::string_view subject, std::string_view body)
{
    // In the subject and body, & and ? are encoded too, so they cannot end a field early.
    return "mailto:" + percentEncode(recipient, "@") + "?subject=" + percentEncode(subject) +
           "&body=" + percentEncode(body);
}

void Email::sendMail(const std::string& urlLog)
{
    Log::add("[Email] Send mail log: " + urlLog);
    // The callback holds its own copy of the link, which stays valid even if the answer comes
    // after sendMail() has returned.
    ReportLinks::current().checkNetwork([urlLog](bool online) {
        if (online) {
            compose(urlLog);
        }
    });
}

std::string Email::recipientFor(const std::string& language)
{
    const ReportLinks& links = ReportLinks::current();
    std::string address = links.supportAddress(language);
    // The player's language goes first, then en, then ru. If none has an address, the result is
    // empty and the mail link has no recipient.
    for (std::string_view other : FALLBACK_LANGUAGES) {
        if (!address.empty()) {
            break;
        }
        address = links.supportAddress(other);
    }
    return address;
}

void Email::compose(const std::string& urlLog)
{
    const ReportLinks& links = ReportLinks::current();
    const std::string language = LangManager::language();
    Log::add("[Email] Lang: " + language);

    const std::string network = links.network();
    const std::string account = network != NO_NETWORK ? network + " " + links.userId() : std::string();
    const std::string device = "Device ID: " + links.udid();
    const std::string gsName = links.gsName();
    const bool signedIn = gsName == "GPG";
    // Only GPG adds its user id; with any other name nothing follows the colon.
    const std::string gameService = gsName + ": " + (signedIn ? links.gsUid() : std::string());

    const std::string subject = LangManager::getText("support_email_title");
    // The log link is appended outside the localized text, so it does not depend on a translation
    // having a place for it.
    const std::string body = LangManager::getText("support_email_body", "Soc UID: " + account, gameService, device,
                                                  links.model(), links.build()) +
                             "\n\n" + urlLog;
    pf::DeviceServices::urlOpener()->open(mailLink(recipientFor(language), subject, body));
}

} // namespace hd
