#pragma once

#include "utils/JsonRead.h"

#include "platform/core/EventDispatcher.h"
#include "platform/core/Object.h"

#include <map>
#include <string>
#include <string_view>

namespace hd {

class SocApiNetwork;

/// The registry of the social network the game plays on: its code, its adapter and the player's id there. Everything
/// else reaches the active network through it.
// TODO: the network registry's developer adds the initialisation chain, the profile and friend lists and the
// analytics id; the server link needs only the code, the adapter, the user id, the language and the signing suffix.
class ZelSocApi {
public:
    static constexpr std::string_view NO = "no";
    static constexpr std::string_view VKMOBILE = "vkm";
    static constexpr std::string_view OKMOBILE = "okm";
    static constexpr std::string_view MMMOBILE = "mmm";
    static constexpr std::string_view FBMOBILE = "fbm";

    /// The active network code; "no" at start.
    static std::string network;
    /// The start parameters, or the login's result after a switch of network.
    static Json flashvars;

    static const pf::Ref<SocApiNetwork>& api();
    /// Makes the adapter the active one; the previous one is dropped without a call.
    static void setApi(pf::Ref<SocApiNetwork> adapter);

    /// The adapter's user id; "" while there is no adapter.
    static std::string network_user_id();
    static std::string language();
    static std::string loginData();
    /// The signing suffix of game-server requests: the deployment's setting "signing_suffix", without a built-in
    /// value.
    static std::string auth_key();

    static pf::EventDispatcher& GLOBAL_DISPATCHER();

    /// Back to the start: "no", no adapter, no parameters; for tests.
    /// Starts the active network from the start parameters. Until the network registry is in, this is always the
    /// offline adapter, which is ready at once: four progress ticks, then INIT_OK on the registry's bus.
    static void init(const std::map<std::string, std::string>& parameters);
    static constexpr int PROGRESS_TICKS = 4;

    static void reset();
};

} // namespace hd
