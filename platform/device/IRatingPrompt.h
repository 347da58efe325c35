#pragma once

#include "platform/core/EventDispatcher.h"

#include <array>
#include <string>
#include <string_view>

namespace pf {

/// The five texts of the rate-this-app prompt.
struct RatingTexts {
    std::string title;
    std::string message;
    std::string rate;
    std::string later;
    std::string never;
};

/// The device's rate-this-app prompt, which draws itself and opens the store. The player's answers arrive as events:
/// RATE, LATER, NEVER; NO_NETWORK when it could not show, DISPLAYED when it did.
class IRatingPrompt : public EventDispatcher {
public:
    static constexpr std::string_view RATE = "ratingRate";
    static constexpr std::string_view LATER = "ratingLater";
    static constexpr std::string_view NEVER = "ratingNever";
    static constexpr std::string_view NO_NETWORK = "ratingNoNetwork";
    static constexpr std::string_view DISPLAYED = "ratingDisplayed";

    virtual bool supported() const = 0;
    /// Sets the prompt up with the store's app id, its texts and its own four numeric conditions.
    virtual void create(const std::string& appId, const RatingTexts& texts, const std::array<int, 4>& conditions) = 0;
    virtual void setAutomaticPrompting(bool automatic) = 0;
    virtual void notifyLaunch() = 0;
    virtual void show(const RatingTexts& texts) = 0;
    virtual void resetConditions() = 0;
};

} // namespace pf
