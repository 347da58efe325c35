#pragma once

#include "platform/device/IGameServices.h"

#include <utility>
#include <vector>

namespace hd::test {

/// Game services that sign in: signIn() answers on the next DeviceServices::update() with SIGN_IN_SUCCEEDED for the
/// configured player, or SIGN_IN_FAILED once told to fail. Scores and achievements are recorded and confirmed.
class FakeGameServices : public pf::IGameServices {
public:
    bool supported() const override { return _supported; }
    void signIn() override;
    void signOut() override { _signedIn = false; }
    bool signedIn() const override { return _signedIn; }
    std::string playerId() const override { return _signedIn ? _playerId : std::string(); }
    std::string playerName() const override { return _signedIn ? _playerName : std::string(); }
    void submitScore(const std::string& leaderboard, std::int64_t score) override;
    void unlockAchievement(const std::string& achievement) override;
    void showLeaderboard(const std::string& leaderboard) override { _shownLeaderboards.push_back(leaderboard); }
    void showAchievements() override { ++_achievementsShown; }

    void setSupported(bool supported) { _supported = supported; }
    void setPlayer(std::string id, std::string name)
    {
        _playerId = std::move(id);
        _playerName = std::move(name);
    }
    /// Makes sign-ins fail with that reason; empty makes them succeed.
    void setSignInFailure(std::string reason) { _failure = std::move(reason); }

    int signInAttempts() const { return _signInAttempts; }
    const std::vector<std::pair<std::string, std::int64_t>>& scores() const { return _scores; }
    const std::vector<std::string>& achievements() const { return _achievements; }
    const std::vector<std::string>& shownLeaderboards() const { return _shownLeaderboards; }
    int achievementsShown() const { return _achievementsShown; }

private:
    bool _supported = true;
    bool _signedIn = false;
    std::string _playerId = "g-1001";
    std::string _playerName = "Tester";
    std::string _failure;
    int _signInAttempts = 0;
    int _achievementsShown = 0;
    std::vector<std::pair<std::string, std::int64_t>> _scores;
    std::vector<std::string> _achievements;
    std::vector<std::string> _shownLeaderboards;
};

} // namespace hd::test
