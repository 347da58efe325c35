#pragma once

#include "tests/support/PrivateSessionBus.h"

#include <memory>
#include <string>
#include <vector>

namespace hd::test {

/// A desktop notification service on a private bus: it takes the service's name and records what it was asked to
/// show. It answers on a thread of its own.
class FakeNotificationServer {
public:
    struct Shown {
        std::string summary;
        std::string body;
    };

    explicit FakeNotificationServer(const PrivateSessionBus& bus);
    ~FakeNotificationServer();
    FakeNotificationServer(const FakeNotificationServer&) = delete;
    FakeNotificationServer& operator=(const FakeNotificationServer&) = delete;

    bool ready() const;
    std::vector<Shown> shown() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace hd::test
