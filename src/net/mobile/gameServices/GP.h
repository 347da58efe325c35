#pragma once

#include "net/mobile/gameServices/IGameService.h"

#include "platform/core/Object.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace pf {
class Event;
class IGameServices;
} // namespace pf

namespace hd {

/// The device's game services as the game's provider. The leaderboard and the fourteen achievements (one for each
/// finished location, and room for more) are the deployment's ids, read from the settings when the provider is made:
/// "game_services.leaderboard" and "game_services.achievement_1" to "game_services.achievement_14". An achievement
/// without an id unlocks nothing.
class GP final : public IGameService {
public:
    static constexpr std::string_view LEADERBOARD_SETTING = "game_services.leaderboard";
    static constexpr std::string_view ACHIEVEMENT_SETTING_PREFIX = "game_services.achievement_";
    static constexpr int ACHIEVEMENTS = 14;

    GP();
    ~GP() override;

    bool isSupported() const override;
    bool authenticated() const override { return _authenticated; }
    void setAuthenticated(bool value) override { _authenticated = value; }
    const std::string& uid() const override { return _uid; }
    void setUid(std::string value) override { _uid = std::move(value); }
    const std::string& leaderboard() const override { return _leaderboard; }
    void setLeaderboard(std::string value) override { _leaderboard = std::move(value); }
    const std::string& name() const override { return _name; }
    void setName(std::string value) override { _name = std::move(value); }
    bool startredConnecting() const override { return _startredConnecting; }
    void setStartredConnecting(bool value) override { _startredConnecting = value; }
    bool signInDeclined() const override { return _signInDeclined; }
    void setSignInDeclined(bool value) override { _signInDeclined = value; }

    void init(std::function<void()> callback = {}) override;
    void showLeaderboard(const std::string& board = {}) override;
    void deactivate() override;
    void submitScore(int score, const std::string& board = {}) override;
    void unlockAchievement(int number) override;
    /// Shows the achievements when signed in.
    void showAchievements();

private:
    void listen();
    void forget();
    void onSignedIn();
    void onSignInFailed(pf::Event& event);
    void onScoreSubmitted();
    void onScoreFailed(pf::Event& event);
    void onAchievementUnlocked(pf::Event& event);

    pf::Ref<pf::IGameServices> _service;
    std::string _uid;
    bool _authenticated = false;
    bool _startredConnecting = false;
    bool _signInDeclined = false;
    std::string _name;
    std::string _leaderboard;
    std::function<void()> _onDone;
    std::map<int, std::string> _achievementsList;
    /// The last score sent, for the line that tells it arrived.
    int _lastScore = 0;
    std::string _lastBoard;
};

} // namespace hd
