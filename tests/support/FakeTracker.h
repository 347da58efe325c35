/*
 * Keeps two in-memory logs of tracker calls: a short text for each call, which preserves the order
 * across kinds, and the full fields for events alone.
 */
#pragma once

#include "platform/device/ITracker.h"

#include <string>
#include <vector>

namespace hd::test {

/// An attribution tracker that records its calls as "open", "resume" and "event:NAME", and each event whole.
class FakeTracker : public pf::ITracker {
public:
    struct AppEvent {
        std::string name;
        std::string value;
        std::string currency;
        std::string clientId;
        // Memberwise equality lets a test compare whole event lists; all four strings must match.
        bool operator==(const AppEvent&) const = default;
    };

    bool available() const override { return true; }
    void appOpen() override { _calls.emplace_back("open"); }
    void appResume() override { _calls.emplace_back("resume"); }
    void reportAppEvent(const std::string& name, const std::string& value, const std::string& currency,
                        const std::string& clientId) override
    {
        // Both lists grow together here, so the nth "event:" entry in calls() belongs to the nth
        // element of events().
        _calls.push_back("event:" + name);
        _events.push_back({name, value, currency, clientId});
    }

    const std::vector<std::string>& calls() const { return _calls; }
    const std::vector<AppEvent>& events() const { return _events; }

private:
    std::vector<std::string> _calls;
    std::vector<AppEvent> _events;
};

} // namespace hd::test
