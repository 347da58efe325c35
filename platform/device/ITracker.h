#pragma once

#include <string>

namespace pf {

/// The install and event attribution tracker: app open, app resume and named app events.
class ITracker {
public:
    virtual ~ITracker() = default;

    virtual bool available() const = 0;
    virtual void appOpen() = 0;
    virtual void appResume() = 0;
    /// One named event with its value as text (a level, a price; empty when the event has none), the currency of a
    /// price (empty otherwise) and the client id that the tracker's account gives the game.
    virtual void reportAppEvent(const std::string& name, const std::string& value, const std::string& currency,
                                const std::string& clientId) = 0;
};

} // namespace pf
