#pragma once

#include "platform/device/ITracker.h"

#include <vector>

namespace hd::test {

/// An attribution tracker that records its calls as "open", "resume" and "event:NAME".
class FakeTracker : public pf::ITracker {
public:
    bool available() const override { return true; }
    void appOpen() override { _calls.emplace_back("open"); }
    void appResume() override { _calls.emplace_back("resume"); }
    void trackEvent(const std::string& name) override { _calls.push_back("event:" + name); }

    const std::vector<std::string>& calls() const { return _calls; }

private:
    std::vector<std::string> _calls;
};

} // namespace hd::test
