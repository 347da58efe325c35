#pragma once

#include "tests/support/PrivateSessionBus.h"

#include <map>
#include <memory>
#include <string>

namespace hd::test {

/// A desktop keyring on a private bus: the parts of the Secret Service that storing, finding and clearing a
/// password use, over an unencrypted ("plain") session, with one unlocked collection as the default. It answers on
/// a thread of its own and lets a test see what it holds.
class FakeSecretService {
public:
    explicit FakeSecretService(const PrivateSessionBus& bus);
    ~FakeSecretService();
    FakeSecretService(const FakeSecretService&) = delete;
    FakeSecretService& operator=(const FakeSecretService&) = delete;

    bool ready() const;
    /// The secrets it holds, by the value of their "key" attribute.
    std::map<std::string, std::string> secrets() const;

    struct Impl;

private:
    std::unique_ptr<Impl> _impl;
};

} // namespace hd::test
