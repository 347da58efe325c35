#pragma once

#include <string>

namespace pf {

/// The install and event attribution tracker: app open, app resume and named events.
class ITracker {
public:
    virtual ~ITracker() = default;

    virtual bool available() const = 0;
    virtual void appOpen() = 0;
    virtual void appResume() = 0;
    virtual void trackEvent(const std::string& name) = 0;
};

} // namespace pf
