/*
 * Plays the game's server for tests: it answers game commands, a probe, a remote configuration and
 * mobile saves. A game command arrives as base64 JSON in the "data" field, is decoded, checked
 * against its signature and recorded, and then gets a misbehaviour, the test's handler or a
 * default as its reply. A wrong signature is only noted in the record and does not change the
 * answer. The mutex guards the records and settings that request handlers share with the test, and
 * callbacks supplied by the test run after it is released.
 */
#include "tests/support/GameServerPeer.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>

namespace hd::test {

namespace {

constexpr std::string_view ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::size_t LINE = 76;

// Three bytes become four characters, and '=' fills a short last group: the single byte 0x41 gives
// "QQ==". A line break follows every 76 characters (57 bytes), even when the text ends right
// there.
std::string base64(const std::string& bytes)
{
    std::string out;
    std::size_t line = 0;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        unsigned value = static_cast<unsigned char>(bytes[i]) << 16;
        std::size_t left = bytes.size() - i;
        if (left > 1) {
            // Where char is signed, a byte above 0x7F would widen to a negative number without the
            // cast, and the OR would overwrite the bits of the byte before it.
            value |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        }
        if (left > 2) {
            value |= static_cast<unsigned char>(bytes[i + 2]);
        }
        out += ALPHABET[(value >> 18) & 63];
        out += ALPHABET[(value >> 12) & 63];
        out += left > 1 ? ALPHABET[(value >> 6) & 63] : '=';
        out += left > 2 ? ALPHABET[value & 63] : '=';
        line += 4;
        if (line == LINE) {
            out += '\n';
            line = 0;
        }
    }
    return out;
}

// Skips whatever is outside the alphabet, so line breaks and '=' need no handling of their own.
// Fewer than 8 leftover bits are dropped: "QQ==" collects 12 bits, gives the byte 0x41 and
// discards the last 4.
std::string unbase64(const std::string& text)
{
    std::string bytes;
    unsigned value = 0;
    int bits = 0;
    for (char c : text) {
        auto at = ALPHABET.find(c);
        if (at == std::string_view::npos) {
            continue;
        }
        // Older bits may fall off the top of the unsigned value, since at most the lowest 12 are
        // still pending.
        value = (value << 6) | static_cast<unsigned>(at);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes += static_cast<char>((value >> bits) & 0xFF);
        }
    }
    return bytes;
}

/// The request arrives as one byte per character: each byte is the character of that code.
std::string latin1ToUtf8(const std::string& bytes)
{
    std::string text;
    for (char c : bytes) {
        auto code = static_cast<unsigned char>(c);
        if (code < 0x80) {
            text += c;
        } else {
            // The JSON parser accepts only valid UTF-8, so codes from 0x80 up become two bytes:
            // 0xE9 turns into 0xC3 0xA9.
            text += static_cast<char>(0xC0 | (code >> 6));
            text += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return text;
}

std::string md5(const std::string& text)
{
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned length = 0;
    EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_md5(), nullptr);
    std::string hex;
    const char* digits = "0123456789abcdef";
    for (unsigned i = 0; i < length; ++i) {
        hex += digits[digest[i] >> 4];
        hex += digits[digest[i] & 15];
    }
    return hex;
}

std::string plain(const nlohmann::json& value)
{
    if (value.is_string()) {
        return value.get<std::string>();
    }
    return value.dump();
}

// Joins the "key=value" pairs without a separator, appends the suffix and hashes the result. With
// suffix "S", {"b":2,"a":"x"} hashes "a=xb=2S". "sig" is left out because it carries the hash
// itself.
std::string expectedSignature(const nlohmann::json& request, const std::string& suffix)
{
    std::vector<std::string> pairs;
    for (const auto& [key, value] : request.items()) {
        if (key != "sig") {
            pairs.push_back(key + "=" + plain(value));
        }
    }
    // Sorts whole pairs, not keys: '=' comes after the digits, so "a1=..." precedes "a=...".
    std::sort(pairs.begin(), pairs.end());
    std::string text;
    for (const auto& pair : pairs) {
        text += pair;
    }
    return md5(text + suffix);
}

/// Connections end with each exchange, so that the peer can stop at once when a test is over.
PeerReply closing(PeerReply reply)
{
    reply.headers.emplace_back("Connection", "close");
    return reply;
}

// Needs a JSON object, because value() throws on other kinds; answer() turns those away first.
nlohmann::json defaultReply(const nlohmann::json& request)
{
    std::string act = request.value("act", "");
    if (act == "level_top") {
        return {{"new_game", {{"id", std::stoi(request.value("level", "0"))}, {"top", nlohmann::json::array()}}}};
    }
    if (act == "new_game") {
        return {{"user", {{"life", 4}, {"my_time", 1800}}}};
    }
    return nlohmann::json::object();
}

} // namespace

GameServerPeer::GameServerPeer(std::string signingSuffix)
    : _suffix(std::move(signingSuffix)), _probe(PeerReply::text("1"))
{
    _peer.on("POST", GAME_PATH, [this](const PeerRequest& request) { return answer(request); });
    _peer.on("GET", PROBE_PATH, [this](const PeerRequest&) { return answerProbe(); });
    // Set without the lock, which works because the route that reads it is registered only
    // afterwards.
    _remoteConfig = PeerReply::text(configuration());
    _peer.on("GET", CONFIG_PATH, [this](const PeerRequest&) {
        std::lock_guard lock(_mutex);
        ++_configs;
        return closing(_remoteConfig);
    });
    _peer.on("POST", MOBILE_PATH, [this](const PeerRequest& request) { return answerMobile(request); });
}

// The added paths share the handlers of the built-in ones, and so their counters, records and
// settings.
void GameServerPeer::alsoServe(const std::string& gamePath, const std::string& probePath, const std::string& mobilePath)
{
    _peer.on("POST", gamePath, [this](const PeerRequest& request) { return answer(request); });
    _peer.on("GET", probePath, [this](const PeerRequest&) { return answerProbe(); });
    _peer.on("POST", mobilePath, [this](const PeerRequest& request) { return answerMobile(request); });
}

PeerReply GameServerPeer::answerProbe()
{
    std::lock_guard lock(_mutex);
    ++_probes;
    return closing(_probe);
}

PeerReply GameServerPeer::answerMobile(const PeerRequest& request)
{
    ReceivedSave save;
    save.form = request.form;
    save.method = request.field("method");
    // Parsing without exceptions turns malformed text into a discarded value, so the request is
    // still recorded.
    save.save = nlohmann::json::parse(request.field("save"), nullptr, false);
    const std::string udid = request.field("udid");
    // The hash covers the save text as received, not the parsed value, and uses no signing suffix.
    // An empty udid counts as "null": method "m" with save "{}" hashes "m{}null".
    save.signatureValid =
        request.field("sig") == md5(save.method + request.field("save") + (udid.empty() ? "null" : udid));
    MobileHandler handler;
    {
        std::lock_guard lock(_mutex);
        _saves.push_back(save);
        // Copied under the lock and called outside it, so a handler may itself use methods that
        // take the mutex.
        handler = _mobileHandler;
    }
    if (handler) {
        return closing(handler(save));
    }
    return closing(PeerReply::text(save.method == "money_back" ? "\"none\"" : "{}"));
}

// The first of several equal names wins, and an absent field looks the same as an empty one.
std::string ReceivedSave::field(std::string_view name) const
{
    for (const auto& [key, value] : form) {
        if (key == name) {
            return value;
        }
    }
    return {};
}

void GameServerPeer::onMobile(MobileHandler handler)
{
    std::lock_guard lock(_mutex);
    _mobileHandler = std::move(handler);
}

// Returns a copy, so the caller can read it while further requests are being appended.
std::vector<ReceivedSave> GameServerPeer::mobileRequests() const
{
    std::lock_guard lock(_mutex);
    return _saves;
}

void GameServerPeer::setRemoteConfig(PeerReply reply)
{
    std::lock_guard lock(_mutex);
    _remoteConfig = std::move(reply);
}

std::size_t GameServerPeer::remoteConfigCount() const
{
    std::lock_guard lock(_mutex);
    return _configs;
}

std::string GameServerPeer::configuration() const
{
    nlohmann::json config = {
        {"soc", {{"ok", gameUrl()}, {"mm", gameUrl()}, {"vk", gameUrl()}, {"fb", gameUrl()}}},
        {"soc_connections", {{"mm", _peer.url("/mmAuth")}, {"ok", _peer.url("/okAuth")}}},
        {"log", _peer.url("/log")},
        {"mobile", _peer.url("/mobile")},
        {"token", _peer.url("/token")},
        {"internet", probeUrl()},
        {"posts", _peer.url("/posts/")},
        {"okMobileShare", _peer.url("/share.html")},
        {"support_maillist_android", {{"ru", "support@example.org"}}},
        {"store_links", {{"android_ru", "https://store.example.org/harrowdell"}}},
    };
    return config.dump();
}

void GameServerPeer::onCommand(const std::string& act, Handler handler)
{
    std::lock_guard lock(_mutex);
    _handlers[act] = std::move(handler);
}

// Holds for all game commands until called again with nullopt; probe, configuration and mobile
// replies are unaffected.
void GameServerPeer::misbehave(std::optional<PeerReply> reply)
{
    std::lock_guard lock(_mutex);
    _misbehaviour = std::move(reply);
}

// Asked for each command, but only while no fixed misbehaviour is set; an empty result lets the
// command be answered normally.
void GameServerPeer::misbehaveBy(Chooser chooser)
{
    std::lock_guard lock(_mutex);
    _chooser = std::move(chooser);
}

void GameServerPeer::setProbe(PeerReply reply)
{
    std::lock_guard lock(_mutex);
    _probe = std::move(reply);
}

std::vector<ReceivedCommand> GameServerPeer::commands() const
{
    std::lock_guard lock(_mutex);
    return _commands;
}

std::size_t GameServerPeer::probeCount() const
{
    std::lock_guard lock(_mutex);
    return _probes;
}

std::string GameServerPeer::encodeReply(const nlohmann::json& reply)
{
    return base64(reply.dump(-1, ' ', true));
}

PeerReply GameServerPeer::answer(const PeerRequest& request)
{
    ReceivedCommand command;
    command.request = nlohmann::json::parse(latin1ToUtf8(unbase64(request.field("data"))), nullptr, false);
    if (command.request.is_object()) {
        command.act = command.request.value("act", "");
        command.hasSignature = command.request.contains("sig");
        command.signatureValid =
            command.hasSignature && command.request["sig"] == expectedSignature(command.request, _suffix);
    }
    Handler handler;
    std::optional<PeerReply> misbehaviour;
    Chooser chooser;
    {
        std::lock_guard lock(_mutex);
        // Recorded before a reply is chosen, so commands() also shows unparseable requests and
        // those that met a misbehaviour.
        _commands.push_back(command);
        misbehaviour = _misbehaviour;
        chooser = _chooser;
        auto found = _handlers.find(command.act);
        if (found != _handlers.end()) {
            handler = found->second;
        }
    }
    if (!misbehaviour && chooser) {
        misbehaviour = chooser(command);
    }
    if (misbehaviour) {
        return closing(*misbehaviour);
    }
    // Checked after the misbehaviour, which therefore applies to unparseable requests too.
    if (!command.request.is_object()) {
        return closing(PeerReply::error());
    }
    return closing(PeerReply::text(encodeReply(handler ? handler(command.request) : defaultReply(command.request))));
}

} // namespace hd::test
