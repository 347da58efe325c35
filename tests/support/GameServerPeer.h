#pragma once

#include "tests/support/LoopbackPeer.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace hd::test {

/// A command as the game server received it: the request object decoded from the form field "data", and whether its
/// "sig" matches the one this peer computes itself.
struct ReceivedCommand {
    std::string act;
    nlohmann::json request;
    bool hasSignature = false;
    bool signatureValid = false;
};

/// A post to the mobile backend as it arrived: its form, the save it carried, and whether its "sig" is the MD5 of
/// the method, the save text and the device id (or "null") as this peer computes it.
struct ReceivedSave {
    std::string method;
    PeerFields form;
    nlohmann::json save;
    bool signatureValid = false;

    std::string field(std::string_view name) const;
};

/// Plays the connectivity probe and the game server on a loopback peer, over real HTTP. The game server reads the
/// envelope the way a server must (Base64 of one byte per character, then JSON), checks every signature by its own
/// computation with the signing suffix it was given, and answers each command with the reply of its handler, encoded
/// as the game expects. Either side can be told to misbehave with one of the peer's canned replies.
///
/// The default replies: "level_top" answers {"new_game": {"id": level, "top": []}}; "new_game" answers the player's
/// figures and no key "new_game"; every other command answers {}.
class GameServerPeer {
public:
    using Handler = std::function<nlohmann::json(const nlohmann::json& request)>;

    explicit GameServerPeer(std::string signingSuffix = {});

    /// Serves the game server, the probe and the mobile backend also at these paths, as a deployment's host serves
    /// the paths of the game's own address file.
    void alsoServe(const std::string& gamePath, const std::string& probePath, const std::string& mobilePath);

    /// The game server's address and the probe's.
    std::string gameUrl() const { return _peer.url(GAME_PATH); }
    std::string probeUrl() const { return _peer.url(PROBE_PATH); }
    /// A server-address configuration with every address on this peer.
    std::string configuration() const;

    void onCommand(const std::string& act, Handler handler);
    /// Every game-server exchange gets this reply as it stands, instead of the handler's; none to go back.
    void misbehave(std::optional<PeerReply> reply);
    /// Chooses for each game-server exchange, on the peer's thread, a reply that stands instead of the handler's, or
    /// none. A reply set by misbehave comes first.
    using Chooser = std::function<std::optional<PeerReply>(const ReceivedCommand& command)>;
    void misbehaveBy(Chooser chooser);
    /// The probe's answer; "1" at first.
    void setProbe(PeerReply reply);

    std::vector<ReceivedCommand> commands() const;
    std::size_t probeCount() const;

    /// The mobile backend, at the configuration's "mobile": the handler gives the reply's body for each post. By
    /// default a "money_back" gets the JSON text "none" and every other method {}.
    using MobileHandler = std::function<PeerReply(const ReceivedSave& request)>;
    std::string mobileUrl() const { return _peer.url(MOBILE_PATH); }
    void onMobile(MobileHandler handler);
    std::vector<ReceivedSave> mobileRequests() const;

    /// The remote configuration on the static content host; its address without query.
    std::string remoteConfigUrl() const { return _peer.url(CONFIG_PATH); }
    void setRemoteConfig(PeerReply reply);
    std::size_t remoteConfigCount() const;

    /// Base64 of the JSON text with every character outside ASCII escaped, as the game server writes replies.
    static std::string encodeReply(const nlohmann::json& reply);

    LoopbackPeer& http() { return _peer; }

    static constexpr const char* GAME_PATH = "/game/index.php";
    static constexpr const char* PROBE_PATH = "/probe";
    static constexpr const char* MOBILE_PATH = "/mobile";
    static constexpr const char* CONFIG_PATH = "/config_prod.json";

private:
    PeerReply answer(const PeerRequest& request);
    PeerReply answerProbe();
    PeerReply answerMobile(const PeerRequest& request);

    std::string _suffix;
    mutable std::mutex _mutex;
    std::map<std::string, Handler> _handlers;
    std::optional<PeerReply> _misbehaviour;
    Chooser _chooser;
    PeerReply _probe;
    MobileHandler _mobileHandler;
    std::vector<ReceivedSave> _saves;
    PeerReply _remoteConfig;
    std::size_t _configs = 0;
    std::vector<ReceivedCommand> _commands;
    std::size_t _probes = 0;
    LoopbackPeer _peer;
};

} // namespace hd::test
