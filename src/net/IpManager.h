#pragma once

#include <string>

namespace hd {

/// The older scheme of addresses derived from the start parameters: a game-server base address and its folders of
/// pictures and texts. The game-server commands do not use it; the language texts and wall posts do.
class IpManager {
public:
    /// The start parameter "game_domain"; without it the deployment's setting "dev_domain" (none built in).
    static std::string domain();
    static void setDomain(std::string value);
    /// Set at start from the start parameter "secure" (any integer other than 0 means true).
    static bool secure;

    /// "https://" or "http://", the domain and "/"; worked out on the first call and kept for the run.
    static const std::string& getServerIp();
    static std::string getImgIp();
    static std::string getLangIp();
    /// The sound folder and the server script under the base address; nothing in the game asks for them.
    static std::string getSoundIp();
    static std::string getScriptIp();
    /// The base address is the deployment's local development address ("local_dev_address"); requests then carry
    /// a debugger query.
    static bool isLocal();
    static std::string imgProxy(const std::string& url) { return url; }

    /// Forgets the domain and the kept address; for tests.
    static void reset();
};

} // namespace hd
