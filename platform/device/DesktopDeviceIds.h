#pragma once

#include "platform/device/IDeviceIds.h"

namespace pf {

/// The desktop's identities. The stable id is 32 random hexadecimal digits made on first use and kept in the data
/// folder ("device-id"); the app-salted id is the SHA-1 of the salt followed by the stable id; hardware addresses
/// come from the system's interface list. A desktop has no open device id and no telephone id.
class DesktopDeviceIds : public IDeviceIds {
public:
    static constexpr std::string_view ID_FILE = "device-id";

    std::string stableId() override;
    std::string appSaltedId(const std::string& salt) override;
    std::vector<NetworkInterface> hardwareAddresses() override;
    std::optional<std::string> openDeviceId() override { return std::nullopt; }
    std::optional<std::string> telephoneId() override { return std::nullopt; }

private:
    std::string _stableId;
};

} // namespace pf
