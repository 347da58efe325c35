#pragma once

#include "platform/core/Object.h"

#include <functional>
#include <string>

namespace hd {

/// A game-services provider: sign-in, the signed-in player, scores for a leaderboard and achievements. The networking
/// manager makes the one provider and holds it; everyone else finds it there and tests for it first.
class IGameService : public pf::Object {
public:
    virtual bool isSupported() const = 0;
    virtual bool authenticated() const = 0;
    virtual void setAuthenticated(bool value) = 0;
    virtual const std::string& uid() const = 0;
    virtual void setUid(std::string value) = 0;
    virtual const std::string& leaderboard() const = 0;
    virtual void setLeaderboard(std::string value) = 0;
    virtual const std::string& name() const = 0;
    virtual void setName(std::string value) = 0;
    virtual bool startredConnecting() const = 0;
    virtual void setStartredConnecting(bool value) = 0;
    virtual bool signInDeclined() const = 0;
    virtual void setSignInDeclined(bool value) = 0;

    /// Starts the sign-in; callback runs once when it ends, either way.
    virtual void init(std::function<void()> callback = {}) = 0;
    virtual void showLeaderboard(const std::string& board = {}) = 0;
    /// Signs out.
    virtual void deactivate() = 0;
    virtual void submitScore(int score, const std::string& board = {}) = 0;
    virtual void unlockAchievement(int number) = 0;
};

} // namespace hd
