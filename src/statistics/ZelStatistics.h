#pragma once

#include <optional>
#include <string>

namespace hd {

/// The studio statistics client. It is given the network's app id and user id at the first frame.
// TODO: its protocol comes with the analytics; for now it keeps the two ids.
class ZelStatistics {
public:
    static void init(std::optional<std::string> appId, std::optional<std::string> userId)
    {
        _appId = std::move(appId);
        _userId = std::move(userId);
    }
    static const std::optional<std::string>& appId() { return _appId; }
    static const std::optional<std::string>& userId() { return _userId; }

private:
    static inline std::optional<std::string> _appId;
    static inline std::optional<std::string> _userId;
};

} // namespace hd
