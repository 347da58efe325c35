#pragma once

#include "platform/http/FormEncoding.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hd {

/// Switches of the analytics client's constructor; the game passes none.
struct VexiloFlags {
    bool useTestServer = false;
    bool validateParams = false;
    /// Turns a configured "http://" collector address into "https://".
    bool useHttps = false;
};

/// The optional members of an analytics message. Each operation sends those its message takes, under the
/// message's rules.
struct VexiloOptions {
    std::optional<std::int64_t> value;
    std::optional<std::int64_t> level;
    std::optional<std::string> subtype1;
    std::optional<std::string> subtype2;
    std::optional<std::string> subtype3;
    /// Sent in its Base64 form.
    std::optional<std::string> data;
    std::optional<std::string> ipAddress;
    std::optional<std::string> pageAddress;
    std::optional<double> birthYear;
    std::optional<std::string> gender;
    std::optional<std::string> country;
    std::optional<std::int64_t> friendCount;
    std::optional<std::string> uniqueTrackingTag;
    std::optional<std::string> shortUniqueTrackingTag;
    std::optional<std::string> recipientUserId;
    std::optional<std::string> type;
    std::optional<std::string> userId;
    std::optional<std::int64_t> goalCount1;
    std::optional<std::int64_t> goalCount2;
    std::optional<std::int64_t> goalCount3;
    std::optional<std::int64_t> goalCount4;
};

/// The client of the analytics collector. A message is one HTTP request to the collector's base address, the API key
/// and a three-letter type ("evt", "prf", ...), with short parameter names ("s" the user, "n" a name, "v" a value, "l"
/// a level, "st1" to "st3" subtypes). It sends and forgets: no queue, no repeat, no reply read beyond handing it to an
/// optional callback, and no failure shown to anyone.
///
/// Besides the collector's types it sends the app-start report, a GET to a statistics endpoint of its own, and the
/// error message "err", a multipart POST to the collector.
///
/// Addresses are the deployment's settings and carry their own scheme. With no collector address or no API key nothing
/// goes to the collector, and with no app-start address no app-start report goes out: in each case no request is made
/// and no socket opened. Nothing here writes the key, an address or a message's parameters to the log.
class VexiloApi {
public:
    static constexpr std::string_view COLLECTOR_URL_SETTING = "analytics.collector_url";
    static constexpr std::string_view TEST_COLLECTOR_URL_SETTING = "analytics.test_collector_url";
    static constexpr std::string_view APP_START_URL_SETTING = "analytics.app_start_url";

    static constexpr std::string_view SDK_VERSION = "as00";
    static constexpr int DEFAULT_TIMEOUT_MS = 20000;

    using Flags = VexiloFlags;
    using Options = VexiloOptions;

    /// A message's parameters, already in their text form.
    using Params = pf::HttpFields;
    /// Receives the reply's body; it runs only when a reply came.
    using SuccessCallback = std::function<void(const std::string& body)>;
    /// Receives why validation refused a message.
    using ErrorCallback = std::function<void(const std::string& message)>;

    /// One file of an error message.
    struct Attachment {
        std::string data;
        std::string name;
        /// "application/octet-stream" when empty.
        std::string mime;
    };
    /// Files by form name, in the order they are sent.
    using Attachments = std::vector<std::pair<std::string, Attachment>>;

    explicit VexiloApi(std::string apiKey, Flags flags = {});

    // Messages the game sends.
    void trackEvent(const std::string& userId, const std::string& name, const Options& options = {},
                    SuccessCallback onSuccess = {}, ErrorCallback onError = {});
    void trackPrf(Params record);
    void trackPageRequest(const std::string& userId, const Options& options = {}, SuccessCallback onSuccess = {},
                          ErrorCallback onError = {});
    void trackUserInformation(const std::string& userId, const Options& options = {}, SuccessCallback onSuccess = {},
                              ErrorCallback onError = {});
    void trackApplicationAdded(const std::string& userId, const Options& options = {}, SuccessCallback onSuccess = {},
                               ErrorCallback onError = {});
    void trackInviteSent(const std::string& sender, const std::vector<std::string>& recipients, const std::string& tag,
                         const Options& options = {}, SuccessCallback onSuccess = {}, ErrorCallback onError = {});
    void trackStreamPost(const std::string& sender, const std::string& tag, const std::string& type,
                         const Options& options = {}, SuccessCallback onSuccess = {}, ErrorCallback onError = {});
    void trackRevenue(const std::string& userId, std::int64_t amount, const Options& options = {},
                      SuccessCallback onSuccess = {}, ErrorCallback onError = {});
    void trackError(Params record, const Attachments& attachments = {});

    // Messages of the collector's protocol that the game does not send.
    void trackInviteResponse(const std::string& tag, const Options& options = {}, SuccessCallback onSuccess = {},
                             ErrorCallback onError = {});
    void trackNotificationSent(const std::string& sender, const std::vector<std::string>& recipients,
                               const std::string& tag, const Options& options = {}, SuccessCallback onSuccess = {},
                               ErrorCallback onError = {});
    void trackNotificationResponse(const std::string& tag, const Options& options = {}, SuccessCallback onSuccess = {},
                                   ErrorCallback onError = {});
    void trackNotificationEmailSent(const std::string& sender, const std::vector<std::string>& recipients,
                                    const std::string& tag, const Options& options = {}, SuccessCallback onSuccess = {},
                                    ErrorCallback onError = {});
    void trackNotificationEmailResponse(const std::string& tag, const Options& options = {},
                                        SuccessCallback onSuccess = {}, ErrorCallback onError = {});
    void trackStreamPostResponse(const std::string& tag, const std::string& type, const Options& options = {},
                                 SuccessCallback onSuccess = {}, ErrorCallback onError = {});
    void trackApplicationRemoved(const std::string& userId, const Options& options = {}, SuccessCallback onSuccess = {},
                                 ErrorCallback onError = {});
    void trackThirdPartyCommClick(const std::string& type, const Options& options = {}, SuccessCallback onSuccess = {},
                                  ErrorCallback onError = {});
    void trackGoalCount(const std::string& userId, const Options& options = {}, SuccessCallback onSuccess = {},
                        ErrorCallback onError = {});

    /// The app-start report; the API key is not needed for it.
    void trackAppStart(const std::optional<Params>& record, SuccessCallback onComplete = {});

    /// The multipart POST behind "err", open for other types. The reply and any failure are ignored.
    void postMessage(std::string_view type, Params record, const Attachments& attachments);

    /// The first 16 hexadecimal digits of the MD5 of the seconds since 1970 and a random number below 10000.
    static std::string genUniqueTrackingTag();
    /// The first 8 digits of such a tag.
    static std::string genShortUniqueTrackingTag();

    /// The session id of a run begun at that wall-clock time, in milliseconds since 1970.
    static std::string sessionIdAt(std::int64_t wallMilliseconds);

    const std::string& sdkVersion() const { return _sdkVersion; }
    const std::string& baseApiUrl() const { return _baseApiUrl; }
    const std::string& baseTestServerUrl() const { return _baseTestServerUrl; }
    const std::string& apiKey() const { return _apiKey; }
    bool useTestServer() const { return _useTestServer; }
    bool validateParams() const { return _validateParams; }
    bool useHttps() const { return _useHttps; }
    bool hasSentMessage() const { return _hasSentMessage; }
    const std::optional<std::string>& uccSU() const { return _uccSU; }
    const std::optional<std::string>& inrPsrU() const { return _inrPsrU; }
    /// Empty until the first message of the run.
    const std::optional<std::string>& sid() const { return _sid; }

    /// The time limit of each request; analytics must not hold sockets open for long.
    int timeoutMs() const { return _timeoutMs; }
    void setTimeoutMs(int timeoutMs) { _timeoutMs = timeoutMs; }

private:
    void sendMessage(std::string_view type, Params params, SuccessCallback onSuccess, ErrorCallback onError);
    /// Adds the options' subtypes and data, then sends.
    void sendWithOptions(std::string_view type, Params params, const Options& options, SuccessCallback onSuccess,
                         ErrorCallback onError);
    void sendHttpRequest(const std::string& address, Params params, SuccessCallback onSuccess);
    bool collectorReachable() const;
    std::string messageAddress(std::string_view type) const;
    const std::string& sessionId();

    std::string _sdkVersion{SDK_VERSION};
    std::string _baseApiUrl;
    std::string _baseTestServerUrl;
    std::string _appStartUrl;
    std::string _apiKey;
    bool _useTestServer = false;
    bool _validateParams = false;
    bool _useHttps = false;
    bool _hasSentMessage = false;
    std::optional<std::string> _uccSU;
    std::optional<std::string> _inrPsrU;
    std::optional<std::string> _sid;
    int _timeoutMs = DEFAULT_TIMEOUT_MS;
};

} // namespace hd
