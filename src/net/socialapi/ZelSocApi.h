#pragma once

#include "utils/JsonRead.h"

#include "platform/core/EventDispatcher.h"
#include "platform/core/Object.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hd {

class SocApiNetwork;
class SocApiUser;

/// The registry of the social network the game plays on: its code, its adapter and the player's id there, the
/// player's profile and the start chain that loads it and the friend lists. Everything else reaches the active
/// network through it. All static; one thread.
class ZelSocApi {
public:
    static constexpr std::string_view NO = "no";
    static constexpr std::string_view VKMOBILE = "vkm";
    static constexpr std::string_view OKMOBILE = "okm";
    static constexpr std::string_view MMMOBILE = "mmm";
    static constexpr std::string_view FBMOBILE = "fbm";
    // The web codes of the same networks; never the active code.
    static constexpr std::string_view VK = "vk";
    static constexpr std::string_view OK = "ok";
    static constexpr std::string_view MM = "mm";
    static constexpr std::string_view FB = "fb";
    static constexpr std::string_view MBG = "mbg";

    using Callback = std::function<void()>;
    /// Builds the adapter of one network from the parameter object of init.
    using AdapterFactory = std::function<pf::Ref<SocApiNetwork>(const Json& parameters)>;

    /// The active network code; "no" at start.
    static std::string network;
    /// The start parameters, or the login's result after a switch of network.
    static Json flashvars;

    // The active network's pages: settings of the deployment, taken when a real network is started.
    static std::string APP_GROUP_ID;
    static std::string APP_GROUP_URL;
    static std::string APP_URL;

    /// Whether a code is one of the five that can be active.
    static bool isKnownNetwork(std::string_view code);
    /// "no" for a code that cannot be active.
    static std::string knownOrNo(std::string_view code);

    static const pf::Ref<SocApiNetwork>& api();
    /// Makes the adapter the active one; the previous one is dropped without a call.
    static void setApi(pf::Ref<SocApiNetwork> adapter);
    /// How the adapter of a real network is built; "no" always has the offline adapter. An empty factory removes it.
    static void setAdapterFactory(std::string_view code, AdapterFactory factory);

    /// The adapter's user id; "" while there is no adapter.
    static std::string network_user_id();
    static std::string language();
    static std::string loginData();
    /// The signing suffix of game-server requests: the deployment's setting "signing_suffix", without a built-in
    /// value.
    static std::string auth_key();
    /// The player's own profile; null until an adapter has returned one.
    static const pf::Ref<SocApiUser>& socApiUser();

    static pf::EventDispatcher& GLOBAL_DISPATCHER();

    /// Starts the network of the parameters' "network" (else the one set before) and runs the start chain: the
    /// profile, the friends who play and all friends, then INIT_OK on the bus and the done callback. The profile
    /// callback runs once the profile has arrived.
    static void init(const Json& parameters, Callback profileCallback = {}, Callback doneCallback = {});
    static void init(const std::map<std::string, std::string>& parameters);
    /// The start chain's progress ticks to the launcher.
    static constexpr int PROGRESS_TICKS = 4;

    static std::string getVkReferrer();
    /// The start parameter "http", else "https".
    static std::string getHttp();
    /// True only in a developer's local trusted sandbox; never on a device or in this build.
    static bool isLocal() { return false; }
    /// The start parameter "secret".
    static std::string privateKey();
    /// The adapter's "adv_id" start parameter when there is one, else what follows the first "_" of "referrer".
    static std::string advId();
    /// Does nothing.
    static void fbAction() {}
    /// A whole number kept under key among the start parameters, read loosely; none when the key is absent.
    static std::optional<int> launchNumber(std::string_view key);
    /// Keeps a whole number under key among the start parameters, until the next init replaces them.
    static void setLaunchNumber(std::string_view key, int value);
    /// The setting that holds the support-ticket form's address of the web versions.
    static constexpr const char* SUPPORT_FORM_SETTING = "support_ticket_url";
    /// Posts the support-ticket form with the player's name and mail address, the network, the user id and the
    /// in-memory log as a file. Without the setting nothing is sent.
    static void submit_to_support(const std::string& fullName, const std::string& email);
    /// The analytics user id: the decimal CRC-32 of the uid's UTF-8 bytes; given none, of the network's user id or
    /// else of the "uid" of the active network's save. "" for an empty uid.
    static std::string VX_network_user_id(const std::optional<std::string>& userId = std::nullopt);

    static bool isVK() { return network == VK; }
    static bool isOK() { return network == OK; }
    static bool isMM() { return network == MM; }
    static bool isFb() { return network == FB; }
    static bool isMobage() { return network == MBG; }

    /// Installs the registry's answers into the server link's, the records', analytics' and the report's links.
    static void installLinks();

    /// Back to the start: "no", no adapter, no parameters, no profile, no pending chain; for tests.
    static void reset();

private:
    static void initNetwork();
    static void initApi();
    static void onApiReady(pf::Event& event);
    static void initComplete();
    static void onUserInfo(const std::vector<pf::Ref<SocApiUser>>& users);
    static void onAppFriendsLoaded(const std::vector<std::string>& ids);
    static void onAllFriendsLoaded(const std::vector<pf::Ref<SocApiUser>>& users);
    static void onFriendsLoaded();
    static void progressTick();
};

} // namespace hd
