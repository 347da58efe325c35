/*
 * Turns analytics calls into lists of named text parameters and sends them over HTTP, without
 * queueing or repeating anything. Most track methods fill a list and hand it to sendMessage(),
 * directly or through sendWithOptions(), which adds subtypes and data first. sendMessage() checks
 * key and address, adds the SDK version once, validates if asked and passes on to
 * sendHttpRequest(), which issues a GET. Error records go through postMessage() as a multipart
 * POST, and the app-start report goes straight to sendHttpRequest(). State shared between calls is
 * the session id, the first-message mark and the tags remembered for a later install message.
 */
#include "statistics/vexilo/VexiloApi.h"

#include "utils/Base64.h"
#include "utils/Digest.h"
#include "utils/TextOf.h"

#include "platform/core/Clock.h"
#include "platform/core/Random.h"
#include "platform/desktop/DeploymentSettings.h"
#include "platform/http/HttpClient.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

namespace hd {

namespace {

constexpr std::string_view HTTP = "http://";
constexpr std::string_view HTTPS = "https://";
constexpr std::uint64_t SID_FACTOR = 20000;
// The remainder by this range keeps a session id between 0 and 9999999.
constexpr std::uint32_t SID_RANGE = 10000000;
constexpr int TAG_RANDOM_BOUND = 10000;
constexpr std::size_t UNIQUE_TAG_LENGTH = 16;
constexpr std::size_t SHORT_TAG_LENGTH = 8;
// Both length limits count bytes, not characters, so UTF-8 text with multi-byte letters reaches
// them sooner.
constexpr std::size_t MAX_NAME_LENGTH = 32;
constexpr std::size_t MAX_TEXT_LENGTH = 1024;
constexpr std::string_view UPLOAD_PART = "Upload";
constexpr std::string_view UPLOAD_VALUE = "Submit Query";
constexpr std::string_view FILENAME_PART = "Filename";
constexpr std::string_view OCTET_STREAM = "application/octet-stream";

/// The address as the deployment gave it, with its own scheme; empty when it has none that may be used.
std::string withScheme(const std::string& address, bool upgradeToHttps)
{
    // The comparison is case-sensitive and must match at the very start. An address without either
    // prefix falls through to the empty result, which later stops the requests that would use it.
    if (address.starts_with(HTTPS)) {
        return address;
    }
    if (address.starts_with(HTTP)) {
        // Only the prefix is exchanged; host, port and path stay as configured, so an explicit
        // port must also serve HTTPS when the upgrade is on.
        return upgradeToHttps ? std::string(HTTPS) + address.substr(HTTP.size()) : address;
    }
    return {};
}

// messageAddress() appends the API key directly to the base, so the closing slash has to be there.
// An empty address stays empty, because collectorReachable() takes emptiness as the sign that no
// collector is configured; a lone "/" would defeat that test.
std::string asDirectory(std::string address)
{
    if (!address.empty() && !address.ends_with('/')) {
        address += '/';
    }
    return address;
}

std::string setting(std::string_view name)
{
    return pf::DeploymentSettings::current().get(std::string(name));
}

// Appends without looking for an existing entry of the same key, so the order of calls is the
// order of the parameters and a second call with one key yields two entries.
void add(VexiloApi::Params& params, std::string_view key, const std::string& value)
{
    params.emplace_back(std::string(key), value);
}

// Presence alone decides: a given 0 or empty text is still sent. Use addNonZero() or addNonEmpty()
// where such a value should count as absent.
template <class T>
void addGiven(VexiloApi::Params& params, std::string_view key, const std::optional<T>& value)
{
    if (value) {
        add(params, key, textOf(*value));
    }
}

void addNonEmpty(VexiloApi::Params& params, std::string_view key, const std::optional<std::string>& value)
{
    if (value && !value->empty()) {
        add(params, key, *value);
    }
}

template <class T>
void addNonZero(VexiloApi::Params& params, std::string_view key, const std::optional<T>& value)
{
    if (value && *value != 0) {
        add(params, key, textOf(*value));
    }
}

// Empty subtypes are kept here, unlike in trackEvent(). With validation on, an empty one makes
// isName() refuse the whole message.
void addSubtypes(VexiloApi::Params& params, const VexiloApi::Options& options)
{
    addGiven(params, "st1", options.subtype1);
    addGiven(params, "st2", options.subtype2);
    addGiven(params, "st3", options.subtype3);
}

void addData(VexiloApi::Params& params, const VexiloApi::Options& options)
{
    if (options.data) {
        add(params, "data", Base64::Encode(*options.data));
    }
}

// No separator is put at either end: "a" and "b" with a comma give "a,b", a single piece comes
// back unchanged, and an empty list gives empty text.
std::string joined(const std::vector<std::string>& pieces, char separator)
{
    std::string text;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) {
            text += separator;
        }
        text += pieces[i];
    }
    return text;
}

// Keeps empty pieces, so "a__b" split at '_' gives "a", "" and "b". The result has at least one
// piece, even for empty text.
std::vector<std::string> split(std::string_view text, char separator)
{
    std::vector<std::string> pieces;
    while (true) {
        std::size_t at = text.find(separator);
        // When no separator is left, at is npos and substr() takes the whole remainder, which
        // becomes the last piece.
        pieces.emplace_back(text.substr(0, at));
        if (at == std::string_view::npos) {
            return pieces;
        }
        // Skips the separator too. If it was the last character, the text is now empty and the
        // next round adds one empty piece before returning.
        text.remove_prefix(at + 1);
    }
}

bool hasParam(const VexiloApi::Params& params, std::string_view key)
{
    return std::any_of(params.begin(), params.end(), [key](const auto& pair) { return pair.first == key; });
}

// The checks of a validated message. The collector's own rules are stricter in places; these catch what would make
// a message meaningless: a missing name, a number that is none, a subtype out of its shape.

bool isWholeNumber(std::string_view value)
{
    std::int64_t number = 0;
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    // Both conditions are needed: the error code catches empty text and values beyond 64 bits,
    // while the end position catches trailing characters. "12a" parses as 12 without an error but
    // stops before the "a", and "3.0" stops at the point.
    return error == std::errc() && end == value.data() + value.size();
}

// Works like isWholeNumber() but takes fractions and exponents, so "1.5" and "1e3" pass while
// "1.5x" does not.
bool isNumber(std::string_view value)
{
    double number = 0;
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    return error == std::errc() && end == value.data() + value.size();
}

bool isName(std::string_view value)
{
    return !value.empty() && value.size() <= MAX_NAME_LENGTH && std::all_of(value.begin(), value.end(), [](char c) {
        // The cast matters because isalnum() is undefined for negative values, which a plain char
        // can hold for bytes above 127.
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '-';
    });
}

bool isText(std::string_view value)
{
    return !value.empty() && value.size() <= MAX_TEXT_LENGTH;
}

// Lower-case codes fail here; trackUserInformation() converts the country to upper case before it
// adds "lc".
bool isCountryCode(std::string_view value)
{
    return value.size() == 2 && std::all_of(value.begin(), value.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// The rule depends on the key and, for "v" and "b", on the message type as well. Those two must be
// tested before the tables, since "b" is also listed among the whole numbers and would otherwise
// lose its exception for "cpu". A key without a rule of its own needs only to be non-empty text
// within the length limit.
bool isValid(std::string_view type, std::string_view key, std::string_view value)
{
    static constexpr std::array NAMES = {"n", "st1", "st2", "st3", "tu"};
    static constexpr std::array WHOLE_NUMBERS = {"l", "ts", "f", "i", "b", "sw", "sh", "gc1", "gc2", "gc3", "gc4"};
    // The tables hold C strings, but comparing them with a string_view key compares the
    // characters, not the pointers.
    auto among = [key](const auto& keys) { return std::find(keys.begin(), keys.end(), key) != keys.end(); };
    if (key == "v") {
        return type == "prf" ? isNumber(value) : isWholeNumber(value);
    }
    // The birth year is a double in the options, so its text may carry a fraction.
    if (key == "b" && type == "cpu") {
        return isNumber(value);
    }
    if (among(NAMES)) {
        return isName(value);
    }
    if (among(WHOLE_NUMBERS)) {
        return isWholeNumber(value);
    }
    if (key == "g") {
        return value == "m" || value == "f" || value == "u";
    }
    if (key == "lc") {
        return isCountryCode(value);
    }
    return isText(value);
}

// Returns nothing for a valid message, otherwise the first problem found in parameter order. The
// text names the key but leaves out the refused value.
std::optional<std::string> validationProblem(std::string_view type, const VexiloApi::Params& params)
{
    for (const auto& [key, value] : params) {
        if (!isValid(type, key, value)) {
            return "Invalid value for parameter '" + key + "'";
        }
    }
    // Subtypes must be filled from the first on: "st1" alone or "st1" with "st2" passes, while
    // "st1" with "st3" is refused. Presence is what counts here, as the values were checked in the
    // loop above.
    bool thirdWithoutSecond = hasParam(params, "st3") && !hasParam(params, "st2");
    bool secondWithoutFirst = hasParam(params, "st2") && !hasParam(params, "st1");
    if (thirdWithoutSecond || secondWithoutFirst) {
        return "Invalid subtypes used";
    }
    return std::nullopt;
}

// Integer division drops the milliseconds, so 1999 gives 1. The unsigned 32-bit result holds
// seconds since 1970 until the year 2106.
std::uint32_t wallSeconds()
{
    return static_cast<std::uint32_t>(pf::Clock::instance().wallMilliseconds() / 1000);
}

/// A response's end as the client sees it: only a reply, never a failure, reaches the caller.
pf::HttpCallback replyOnly(VexiloApi::SuccessCallback onSuccess)
{
    return [onSuccess = std::move(onSuccess)](const pf::HttpResponse& response) {
        if (response.ok() && onSuccess) {
            onSuccess(response.body);
        }
    };
}

} // namespace

// The settings are read once, here, so the deployment settings must be in place before a client is
// made; the client keeps its addresses from then on. The flags are stored before the body runs,
// which is why the body can already use _useHttps.
VexiloApi::VexiloApi(std::string apiKey, Flags flags)
    : _apiKey(std::move(apiKey)),
      _useTestServer(flags.useTestServer),
      _validateParams(flags.validateParams),
      _useHttps(flags.useHttps)
{
    _baseApiUrl = asDirectory(withScheme(setting(COLLECTOR_URL_SETTING), _useHttps));
    _baseTestServerUrl = asDirectory(withScheme(setting(TEST_COLLECTOR_URL_SETTING), _useHttps));
    // The report's address is used as it is given, whatever useHttps says.
    _appStartUrl = withScheme(setting(APP_START_URL_SETTING), false);
}

// Messages the game sends.

void VexiloApi::trackEvent(const std::string& userId, const std::string& name, const Options& options,
                           SuccessCallback onSuccess, ErrorCallback onError)
{
    Params params;
    // The user id is sent even when empty; with validation on, an empty one refuses the message.
    add(params, "s", userId);
    add(params, "n", name);
    // A value of 0 is left out, whereas a given level of 0 in the next line is sent.
    addNonZero(params, "v", options.value);
    addGiven(params, "l", options.level);
    addNonEmpty(params, "st1", options.subtype1);
    addNonEmpty(params, "st2", options.subtype2);
    addNonEmpty(params, "st3", options.subtype3);
    addData(params, options);
    sendMessage("evt", std::move(params), std::move(onSuccess), std::move(onError));
}

// The record goes out with the caller's own keys and values. No callbacks are passed, so a refusal
// by validation passes silently.
void VexiloApi::trackPrf(Params record)
{
    sendMessage("prf", std::move(record), {}, {});
}

void VexiloApi::trackPageRequest(const std::string& userId, const Options& options, SuccessCallback onSuccess,
                                 ErrorCallback onError)
{
    Params params;
    add(params, "s", userId);
    // The time is taken when the message is built, in whole seconds.
    add(params, "ts", textOf(wallSeconds()));
    addGiven(params, "ip", options.ipAddress);
    addGiven(params, "u", options.pageAddress);
    addData(params, options);
    sendMessage("pgr", std::move(params), std::move(onSuccess), std::move(onError));
}

void VexiloApi::trackUserInformation(const std::string& userId, const Options& options, SuccessCallback onSuccess,
                                     ErrorCallback onError)
{
    Params params;
    add(params, "s", userId);
    // For the birth year and the friend count, 0 is treated as not given.
    addNonZero(params, "b", options.birthYear);
    addNonEmpty(params, "g", options.gender);
    if (options.country && !options.country->empty()) {
        std::string country = *options.country;
        // Works on a copy, as the options belong to the caller. "de" becomes "DE", the form
        // isCountryCode() accepts. The lambda takes an unsigned char because toupper() is
        // undefined for negative values.
        std::transform(country.begin(), country.end(), country.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        add(params, "lc", country);
    }
    addNonZero(params, "f", options.friendCount);
    // Empty data is dropped here, while addData() by itself would send the parameter whenever data
    // is given.
    if (options.data && !options.data->empty()) {
        addData(params, options);
    }
    sendMessage("cpu", std::move(params), std::move(onSuccess), std::move(onError));
}

void VexiloApi::trackApplicationAdded(const std::string& userId, const Options& options, SuccessCallback onSuccess,
                                      ErrorCallback onError)
{
    Params params;
    add(params, "s", userId);
    addGiven(params, "u", options.uniqueTrackingTag);
    addGiven(params, "su", options.shortUniqueTrackingTag);
    addData(params, options);
    // A tag remembered from a click or a response ties the install to it.
    auto replace = [&params](std::string_view key, const std::string& value) {
        // Erasing first keeps the key single, because add() would leave the caller's tag beside
        // the remembered one. With "u" given as "a" and "b" remembered, only "b" is sent, now at
        // the end of the list.
        std::erase_if(params, [key](const auto& pair) { return pair.first == key; });
        add(params, key, value);
    };
    // Only one remembered tag is applied, and the one from a click wins over the one from a
    // response. The tag is not cleared afterwards, so a later install message uses it again.
    if (_uccSU) {
        replace("su", *_uccSU);
    } else if (_inrPsrU) {
        replace("u", *_inrPsrU);
    }
    sendMessage("apa", std::move(params), std::move(onSuccess), std::move(onError));
}

void VexiloApi::trackInviteSent(const std::string& sender, const std::vector<std::string>& recipients,
                                const std::string& tag, const Options& options, SuccessCallback onSuccess,
                                ErrorCallback onError)
{
    Params params;
    add(params, "s", sender);
    // The recipients travel as one comma-separated parameter. An empty list gives an empty "r",
    // which validation refuses.
    add(params, "r", joined(recipients, ','));
    add(params, "u", tag);
    sendWithOptions("ins", std::move(params), options, std::move(onSuccess), std::move(onError));
}

void VexiloApi::trackStreamPost(const std::string& sender, const std::string& tag, const std::string& type,
                                const Options& options, SuccessCallback onSuccess, ErrorCallback onError)
{
    Params params;
    add(params, "s", sender);
    add(params, "u", tag);
    add(params, "tu", type);
    sendWithOptions("pst", std::move(params), options, std::move(onSuccess), std::move(onError));
}

void VexiloApi::trackRevenue(const std::string& userId, std::int64_t amount, const Options& options,
                             SuccessCallback onSuccess, ErrorCallback onError)
{
    Params params;
    add(params, "s", userId);
    // The amount is sent even when it is 0, unlike the value of trackEvent(), and negative amounts
    // pass as whole numbers too.
    add(params, "v", textOf(amount));
    addGiven(params, "tu", options.type);
    sendWithOptions("mtu", std::move(params), options, std::move(onSuccess), std::move(onError));
}

void VexiloApi::trackError(Params record, const Attachments& attachments)
{
    postMessage("err", std::move(record), attachments);
}

// Messages of the protocol that the game does not send.

void VexiloApi::trackInviteResponse(const std::string& tag, const Options& options, SuccessCallback onSuccess,
                                    ErrorCallback onError)
{
    Params params;
    add(params, "i", "0");
    add(params, "u", tag);
    addGiven(params, "r", options.recipientUserId);
    // Remembered for trackApplicationAdded() before sending, so the tag is kept even if no request
    // goes out. trackStreamPostResponse() writes to the same member, and the latest of the two
    // calls wins.
    _inrPsrU = tag;
    sendWithOptions("inr", std::move(params), options, std::move(onSuccess), std::move(onError));
}

void VexiloApi::trackNotificationSent(const std::string& sender, const std::vector<std::string>& recipients,
                                      const std::string& tag, const Options& options, SuccessCallback onSuccess,
                                      ErrorCallback onError)
{
    Params params;
    add(params, "s", sender);
    add(params, "r", joined(recipients, ','));
    add(params, "u", tag);
    sendWithOptions("nts", std::move(params), options, std::move(onSuccess), std::move(onError));
}

// Builds the same parameters as trackInviteResponse() but remembers no tag, so it has no effect on
// a later install message.
void VexiloApi::trackNotificationResponse(const std::string& tag, const Options& options, SuccessCallback onSuccess,
                                          ErrorCallback onError)
{
    Params params;
    add(params, "i", "0");
    add(params, "u", tag);
    addGiven(params, "r", options.recipientUserId);
    sendWithOptions("ntr", std::move(params), options, std::move(onSuccess), std::move(onError));
}

void VexiloApi::trackNotificationEmailSent(const std::string& sender, const std::vector<std::string>& recipients,
                                           const std::string& tag, const Options& options, SuccessCallback onSuccess,
                                           ErrorCallback onError)
{
    Params params;
    add(params, "s", sender);
    add(params, "r", joined(recipients, ','));
    add(params, "u", tag);
    sendWithOptions("nes", std::move(params), options, std::move(onSuccess), std::move(onError));
}

void VexiloApi::trackNotificationEmailResponse(const std::string& tag, const Options& options,
                                               SuccessCallback onSuccess, ErrorCallback onError)
{
    Params params;
    add(params, "i", "0");
    add(params, "u", tag);
    addGiven(params, "r", options.recipientUserId);
    sendWithOptions("nei", std::move(params), options, std::move(onSuccess), std::move(onError));
}

void VexiloApi::trackStreamPostResponse(const std::string& tag, const std::string& type, const Options& options,
                                        SuccessCallback onSuccess, ErrorCallback onError)
{
    Params params;
    add(params, "i", "0");
    add(params, "u", tag);
    add(params, "tu", type);
    addGiven(params, "r", options.recipientUserId);
    _inrPsrU = tag;
    sendWithOptions("psr", std::move(params), options, std::move(onSuccess), std::move(onError));
}

// Of the options only the data is used; subtypes are ignored.
void VexiloApi::trackApplicationRemoved(const std::string& userId, const Options& options, SuccessCallback onSuccess,
                                        ErrorCallback onError)
{
    Params params;
    add(params, "s", userId);
    addData(params, options);
    sendMessage("apr", std::move(params), std::move(onSuccess), std::move(onError));
}

void VexiloApi::trackThirdPartyCommClick(const std::string& type, const Options& options, SuccessCallback onSuccess,
                                         ErrorCallback onError)
{
    Params params;
    add(params, "i", "0");
    add(params, "tu", type);
    if (options.shortUniqueTrackingTag) {
        add(params, "su", *options.shortUniqueTrackingTag);
        // A click without a short tag leaves an earlier remembered one in place.
        _uccSU = options.shortUniqueTrackingTag;
    }
    addGiven(params, "s", options.userId);
    // Changed on a copy, since the options are constant and their data is still needed below.
    Options subtypes = options;
    // An advertising click names its campaign in the first subtype: "kad_campaign_group_rest" (or "ad_kad_...")
    // spreads over the three subtypes without its markers.
    if (subtypes.subtype1 && subtypes.subtype1->find("kad") != std::string::npos) {
        std::vector<std::string> pieces = split(*subtypes.subtype1, '_');
        // "kad_spring_g1_a_b" drops one piece and gives "spring", "g1" and "a_b";
        // "ad_kad_spring_g1" drops two and gives "spring" and "g1" with no third subtype. A bare
        // "kad" leaves no pieces, so no subtype is sent.
        std::size_t dropped = subtypes.subtype1->find("ad_kad") != std::string::npos ? 2 : 1;
        pieces.erase(pieces.begin(), pieces.begin() + static_cast<std::ptrdiff_t>(std::min(dropped, pieces.size())));
        subtypes.subtype1 = pieces.empty() ? std::nullopt : std::optional(pieces[0]);
        // The second and third subtypes given by the caller are replaced here, or cleared when the
        // name has too few pieces.
        subtypes.subtype2 = pieces.size() > 1 ? std::optional(pieces[1]) : std::nullopt;
        subtypes.subtype3 = pieces.size() > 2
                                ? std::optional(joined(std::vector<std::string>(pieces.begin() + 2, pieces.end()), '_'))
                                : std::nullopt;
    }
    addSubtypes(params, subtypes);
    addData(params, options);
    sendMessage("ucc", std::move(params), std::move(onSuccess), std::move(onError));
}

void VexiloApi::trackGoalCount(const std::string& userId, const Options& options, SuccessCallback onSuccess,
                               ErrorCallback onError)
{
    Params params;
    add(params, "s", userId);
    // Goal counts of 0 are sent when given; only absent ones are left out.
    addGiven(params, "gc1", options.goalCount1);
    addGiven(params, "gc2", options.goalCount2);
    addGiven(params, "gc3", options.goalCount3);
    addGiven(params, "gc4", options.goalCount4);
    addData(params, options);
    sendMessage("gci", std::move(params), std::move(onSuccess), std::move(onError));
}

// The two message forms of the client's own.

void VexiloApi::trackAppStart(const std::optional<Params>& record, SuccessCallback onComplete)
{
    if (!record || _appStartUrl.empty()) {
        return;
    }
    // Going past sendMessage() means no key check, no SDK version and no validation, and the
    // first-message mark stays untouched. The session id is still added, so the report shares it
    // with the collector's messages.
    sendHttpRequest(_appStartUrl, *record, std::move(onComplete));
}

// Repeats the key and address check of sendMessage() because it does not pass through it. Messages
// sent this way are not validated, carry no SDK version and do not count as the first message.
void VexiloApi::postMessage(std::string_view type, Params record, const Attachments& attachments)
{
    if (_apiKey.empty() || !collectorReachable()) {
        return;
    }
    std::string address = messageAddress(type);
    add(record, "sid", sessionId());
    std::vector<pf::MultipartPart> parts;
    for (auto& [key, value] : record) {
        parts.push_back({key, value, {}, {}});
    }
    for (const auto& [key, file] : attachments) {
        // Each file takes two parts, its name as a plain field and then its content. One
        // attachment thus adds three parts after the record's fields: name, file and the closing
        // upload field, which appears once however many files there are.
        parts.push_back({std::string(FILENAME_PART), file.name, {}, {}});
        parts.push_back({key, file.data, file.name, file.mime.empty() ? std::string(OCTET_STREAM) : file.mime});
    }
    if (!attachments.empty()) {
        parts.push_back({std::string(UPLOAD_PART), std::string(UPLOAD_VALUE), {}, {}});
    }
    pf::HttpOptions options;
    options.timeoutMs = _timeoutMs;
    // The empty handler discards the reply, whether it succeeded or failed.
    pf::HttpClient::instance().postMultipart(
        address, parts, [](const pf::HttpResponse&) {}, options);
}

std::string VexiloApi::genUniqueTrackingTag()
{
    // Two calls within the same second that draw the same random number produce the same tag, so
    // uniqueness is likely but not guaranteed.
    std::string seed = textOf(wallSeconds()) + textOf(pf::Random::decor().nextInt(TAG_RANDOM_BOUND));
    return Digest::md5Hex(seed).substr(0, UNIQUE_TAG_LENGTH);
}

std::string VexiloApi::genShortUniqueTrackingTag()
{
    return genUniqueTrackingTag().substr(0, SHORT_TAG_LENGTH);
}

std::string VexiloApi::sessionIdAt(std::int64_t wallMilliseconds)
{
    // The product is cut to its low 32 bits before the remainder is taken, and both steps shape
    // the id. For 300000 ms the product is 6000000000, the cut leaves 1705032704, and the
    // remainder is 5032704.
    auto wrapped = static_cast<std::uint32_t>(static_cast<std::uint64_t>(wallMilliseconds) * SID_FACTOR);
    return textOf(wrapped % SID_RANGE);
}

// The common send path.

void VexiloApi::sendWithOptions(std::string_view type, Params params, const Options& options, SuccessCallback onSuccess,
                                ErrorCallback onError)
{
    // Subtypes and data are added before sendMessage() so that validation sees them.
    addSubtypes(params, options);
    addData(params, options);
    sendMessage(type, std::move(params), std::move(onSuccess), std::move(onError));
}

void VexiloApi::sendMessage(std::string_view type, Params params, SuccessCallback onSuccess, ErrorCallback onError)
{
    // Returning before the first-message mark is set saves the SDK version for a message that gets
    // past this check. Neither callback runs in this case.
    if (_apiKey.empty() || !collectorReachable()) {
        return;
    }
    if (!_hasSentMessage) {
        // Added ahead of validation, so it is checked like the other parameters; having no rule of
        // its own, it counts as plain text.
        add(params, "sdk", _sdkVersion);
        _hasSentMessage = true;
    }
    if (_validateParams) {
        if (auto problem = validationProblem(type, params)) {
            if (onError) {
                // Runs during the track call itself, before it returns. This is the only place
                // that calls onError, so network failures do not reach it.
                onError(*problem);
            }
            return;
        }
    }
    sendHttpRequest(messageAddress(type), std::move(params), std::move(onSuccess));
}

void VexiloApi::sendHttpRequest(const std::string& address, Params params, SuccessCallback onSuccess)
{
    // Added after validation, so the session id is not checked. The parameters were taken by
    // value, which leaves the caller's record unchanged.
    add(params, "sid", sessionId());
    std::string url = pf::FormEncoding::appendQuery(address, params);
    if (url.empty()) {
        return;
    }
    pf::HttpOptions options;
    options.timeoutMs = _timeoutMs;
    pf::HttpClient::instance().get(url, replyOnly(std::move(onSuccess)), options);
}

// Tells only whether the selected collector has a usable address; no connection is tried. The test
// address does not stand in for the normal one, or the reverse.
bool VexiloApi::collectorReachable() const
{
    return !(_useTestServer ? _baseTestServerUrl : _baseApiUrl).empty();
}

// With key "K" and type "evt" the result is the base followed by "K/evt/". Callers check
// collectorReachable() first, because an empty base would leave just that relative path.
std::string VexiloApi::messageAddress(std::string_view type) const
{
    const std::string& base = _useTestServer ? _baseTestServerUrl : _baseApiUrl;
    return base + _apiKey + "/" + std::string(type) + "/";
}

// The id is made on first use and then kept for the life of the client, so its GET and POST
// requests all carry the same one. It reflects the time of the first request, not of construction.
const std::string& VexiloApi::sessionId()
{
    if (!_sid) {
        _sid = sessionIdAt(pf::Clock::instance().wallMilliseconds());
    }
    return *_sid;
}

} // namespace hd
