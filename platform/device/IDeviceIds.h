#pragma once

#include <optional>
#include <string>
#include <vector>

namespace pf {

/// A network interface of the device with its hardware address ("aa:bb:cc:dd:ee:ff").
struct NetworkInterface {
    std::string name;
    std::string address;
};

/// The device's identities.
class IDeviceIds {
public:
    virtual ~IDeviceIds() = default;

    /// An id made once for this installation and the same on every later call and run.
    virtual std::string stableId() = 0;
    /// An id for the app's own salt text, derived from the stable id.
    virtual std::string appSaltedId(const std::string& salt) = 0;
    /// The interfaces that have a hardware address, in the system's order.
    virtual std::vector<NetworkInterface> hardwareAddresses() = 0;
    /// The open device id, where the device has that service.
    virtual std::optional<std::string> openDeviceId() = 0;
    /// The telephone id, where the device is a telephone.
    virtual std::optional<std::string> telephoneId() = 0;
};

} // namespace pf
