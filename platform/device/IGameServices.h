#pragma once

#include "platform/core/EventDispatcher.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace pf {

/// The device's game services: sign-in, leaderboards and achievements. Outcomes arrive as events on a later frame:
/// SIGN_IN_SUCCEEDED, SIGN_IN_FAILED (data: the reason as std::string), SCORE_SUBMITTED, SCORE_FAILED (data: the
/// reason) and ACHIEVEMENT_UNLOCKED (data: the id).
class IGameServices : public EventDispatcher {
public:
    static constexpr std::string_view SIGN_IN_SUCCEEDED = "gameServicesSignedIn";
    static constexpr std::string_view SIGN_IN_FAILED = "gameServicesSignInFailed";
    static constexpr std::string_view SCORE_SUBMITTED = "gameServicesScoreSubmitted";
    static constexpr std::string_view SCORE_FAILED = "gameServicesScoreFailed";
    static constexpr std::string_view ACHIEVEMENT_UNLOCKED = "gameServicesAchievementUnlocked";

    virtual bool supported() const = 0;
    virtual void signIn() = 0;
    virtual void signOut() = 0;
    virtual bool signedIn() const = 0;
    /// The signed-in player's id and display name; empty when nobody is signed in.
    virtual std::string playerId() const = 0;
    virtual std::string playerName() const = 0;
    virtual void submitScore(const std::string& leaderboard, std::int64_t score) = 0;
    virtual void unlockAchievement(const std::string& achievement) = 0;
    virtual void showLeaderboard(const std::string& leaderboard) = 0;
    virtual void showAchievements() = 0;
};

} // namespace pf
