/*
 * Builds the request around every command and posts it to the game server. The caller's parameters
 * get the player, time and version fields, then the save if it is marked as offline progress, then
 * the signature; the text is escaped, encoded if SECURE is set, and handed to ServerLoader. The
 * mark and markGeneration work together: a reply lowers the mark only if no newer progress was
 * marked after sending.
 */
#include "net/Connection.h"

#include "net/ConnectionDetail.h"
#include "net/ServerLoader.h"
#include "net/socialapi/Networks/SocApiNetwork.h"
#include "net/socialapi/ZelSocApi.h"
#include "utils/Base64.h"
#include "utils/Log.h"
#include "utils/Timestamp.h"
#include "utils/VersionGame.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>

namespace hd {

using namespace JsonRead;

namespace {

constexpr const char* OFFLINE_MARK = "lostNetOnSoc";
// Characters up to this code stay as they are, even those that take two bytes in UTF-8.
constexpr char32_t LAST_ONE_BYTE_CHARACTER = 0xFF;

/// The user id of the envelope: the network's, else the save's own, else that of its first booster entry.
std::string envelopeUserId(const Json& save)
{
    std::string id = ZelSocApi::network_user_id();
    if (!id.empty()) {
        return id;
    }
    const Json* user = find(save, "user");
    id = user ? textAt(*user, "uid") : std::string();
    if (!id.empty()) {
        return id;
    }
    const Json* boosters = find(save, "user_boosters");
    if (boosters && boosters->is_array() && !boosters->empty()) {
        return textAt(boosters->front(), "user_id");
    }
    return {};
}

bool isMarked(const Json& save)
{
    const Json* mark = find(save, OFFLINE_MARK);
    // Only a boolean true counts; a number or a text does not.
    return mark && mark->is_boolean() && mark->get<bool>();
}

void appendEscape(std::string& out, std::uint32_t unit)
{
    char escape[16];
    std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(unit));
    out += escape;
}

/// The reply to a command that carried the save: a usable answer clears the mark, unless the save was marked again
/// since it was sent.
void clearMarkAfter(const std::string& reply, int generation)
{
    Json answer = parse(reply);
    // Sent at generation 3 and marked again as 4, the save keeps its mark, so the newer progress
    // goes with the next command. An error answer keeps it too.
    if (!answer.is_object() || find(answer, "error") || generation != ConnectionDetail::markGeneration) {
        return;
    }
    Json& save = Connection::load();
    save[OFFLINE_MARK] = false;
    Connection::save(save);
}

} // namespace

int Connection::instance_key = 0;

std::string Connection::requestText(const Json& request)
{
    std::string text = dump(request);
    std::string out;
    out.reserve(text.size());
    std::size_t position = 0;
    while (position < text.size()) {
        auto lead = static_cast<unsigned char>(text[position]);
        // The first byte tells the length of the UTF-8 sequence: 0xD0 starts one of two bytes.
        std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // A sequence cut off at the end is shortened, so no byte past the text is read.
        if (position + length > text.size()) {
            length = text.size() - position;
        }
        // Keeps the payload bits of the first byte, and each further byte adds six: D0 AF gives
        // 0x10, then 0x42F.
        std::uint32_t code = length == 1 ? lead : lead & (0xFF >> (length + 1));
        for (std::size_t index = 1; index < length; ++index) {
            code = (code << 6) | (static_cast<unsigned char>(text[position + index]) & 0x3F);
        }
        if (code <= LAST_ONE_BYTE_CHARACTER) {
            out.append(text, position, length);
        } else if (code > 0xFFFF) {
            std::uint32_t offset = code - 0x10000;
            appendEscape(out, 0xD800 + (offset >> 10));
            appendEscape(out, 0xDC00 + (offset & 0x3FF));
        } else {
            appendEscape(out, code);
        }
        position += length;
    }
    return out;
}

void Connection::sendCommand(const std::string& command, ReplyCallback callback)
{
    sendCommand(command, std::move(callback), Json::object());
}

void Connection::sendCommand(const std::string& command, ReplyCallback callback, const Json& given,
                             Callback errorCallback)
{
    Log::add("[request] ::", command);
    Json params = given.is_object() ? given : Json::object();
    Json& local = load();
    // Written after the caller's parameters, so these fields replace any of the same name.
    params["act"] = command;
    params["user_id"] = envelopeUserId(local);
    params["social"] = ZelSocApi::network;
    params["ln"] = ZelSocApi::language();
    params["time"] = Timestamp::time();
    params["instance"] = instance_key;
    bool carried = isMarked(local);
    if (carried) {
        Json offline = Json::object();
        for (const char* key : {"user", "user_boosters", "levels"}) {
            // An absent part goes as null.
            offline[key] = local.contains(key) ? local[key] : Json();
        }
        params["save"] = dump(offline);
    }
    params["mob_version"] = VersionGame::getVersion();
    params["mob_platform"] = MOB_PLATFORM;
    if (ZelSocApi::api()) {
        // Called once the other fields are set; a field added below would not be seen by it.
        ZelSocApi::api()->sigIt(params);
    }
    std::string text = requestText(params);
    std::string data = VersionGame::SECURE ? Base64::Encode(text) : text;
    ReplyCallback onReply = std::move(callback);
    if (carried) {
        // Taken at sending, to be compared when the reply comes.
        int generation = ConnectionDetail::markGeneration;
        onReply = [generation, next = std::move(onReply)](const std::string& reply) {
            clearMarkAfter(reply, generation);
            if (next) {
                next(reply);
            }
        };
    }
    pf::make<ServerLoader>(gameServerUrl(), std::move(onReply), pf::HttpFields{{"data", data}}, "post",
                           std::move(errorCallback));
}

} // namespace hd
