/*
 * Connects the game to the device's game services: signing in, sending scores, unlocking
 * achievements and opening their screens. init() fetches the service, registers the listeners and
 * starts the sign-in, whose outcome arrives as an event that updates the flags and runs the
 * waiting callback. Achievements and the built-in screens need a completed sign-in, while a score
 * needs just the service. deactivate() signs out and lets the service go.
 */
#include "net/mobile/gameServices/GP.h"

#include "utils/Log.h"

#include "platform/desktop/DeploymentSettings.h"
#include "platform/device/DeviceServices.h"
#include "platform/device/IGameServices.h"

#include <utility>

namespace hd {

GP::GP()
{
    const pf::DeploymentSettings& settings = pf::DeploymentSettings::current();
    _leaderboard = settings.get(std::string(LEADERBOARD_SETTING));
    // Numbers run from 1 to 14. One without an id gets no entry, so unlockAchievement() treats it
    // like an unknown number.
    for (int number = 1; number <= ACHIEVEMENTS; ++number) {
        std::string id = settings.get(std::string(ACHIEVEMENT_SETTING_PREFIX) + std::to_string(number));
        if (!id.empty()) {
            _achievementsList[number] = std::move(id);
        }
    }
}

GP::~GP()
{
    // The listeners are registered with this object, so they must go before it does.
    forget();
}

bool GP::isSupported() const
{
    // Works before init() too: until a service is held, the device is asked for one.
    pf::Ref<pf::IGameServices> service = _service ? _service : pf::DeviceServices::gameServices();
    return service && service->supported();
}

void GP::init(std::function<void()> callback)
{
    // Cleared even when the call then returns early. The callback is kept when a sign-in really
    // starts; with one under way, already done or not supported, it is not called.
    _signInDeclined = false;
    if (_startredConnecting || _authenticated) {
        return;
    }
    if (!isSupported()) {
        return;
    }
    _onDone = std::move(callback);
    _startredConnecting = true;
    _service = pf::DeviceServices::gameServices();
    // The flag, the callback and the listeners are in place before signIn(), so even an immediate
    // outcome is handled.
    listen();
    _service->signIn();
}

void GP::listen()
{
    _service->addEventListener(pf::IGameServices::SIGN_IN_SUCCEEDED, this, &GP::onSignedIn);
    _service->addEventListener(pf::IGameServices::SIGN_IN_FAILED, this, &GP::onSignInFailed);
    _service->addEventListener(pf::IGameServices::SCORE_SUBMITTED, this, &GP::onScoreSubmitted);
    _service->addEventListener(pf::IGameServices::SCORE_FAILED, this, &GP::onScoreFailed);
    _service->addEventListener(pf::IGameServices::ACHIEVEMENT_UNLOCKED, this, &GP::onAchievementUnlocked);
}

// Mirrors listen() and must name the same events and handlers. Before init() there is no service,
// and nothing to remove.
void GP::forget()
{
    if (!_service) {
        return;
    }
    _service->removeEventListener(pf::IGameServices::SIGN_IN_SUCCEEDED, this, &GP::onSignedIn);
    _service->removeEventListener(pf::IGameServices::SIGN_IN_FAILED, this, &GP::onSignInFailed);
    _service->removeEventListener(pf::IGameServices::SCORE_SUBMITTED, this, &GP::onScoreSubmitted);
    _service->removeEventListener(pf::IGameServices::SCORE_FAILED, this, &GP::onScoreFailed);
    _service->removeEventListener(pf::IGameServices::ACHIEVEMENT_UNLOCKED, this, &GP::onAchievementUnlocked);
}

void GP::onSignedIn()
{
    _startredConnecting = false;
    _authenticated = true;
    _uid = _service->playerId();
    _name = _service->playerName();
    Log::add("[GPG] signed in");
    // The flags, id and name are set by now, so the callback sees the signed-in player. The stored
    // callback is emptied before it runs and is therefore called once.
    if (auto done = std::exchange(_onDone, {})) {
        done();
    }
}

void GP::onSignInFailed(pf::Event& event)
{
    _signInDeclined = true;
    _startredConnecting = false;
    _authenticated = false;
    Log::add("[GPG] sign-in failed: " + event.dataAs<std::string>());
    // Taken out before the call, so a callback that tries init() again can store a new one without
    // it being wiped afterwards.
    if (auto done = std::exchange(_onDone, {})) {
        done();
    }
}

void GP::submitScore(int score, const std::string& board)
{
    if (!_service) {
        return;
    }
    // Kept for onScoreSubmitted(), which gets no event data and takes the score and board for its
    // log line from here.
    _lastScore = score;
    _lastBoard = board.empty() ? _leaderboard : board;
    _service->submitScore(_lastBoard, score);
}

void GP::onScoreSubmitted()
{
    Log::add("[GPG] the score " + std::to_string(_lastScore) + " submitted to leaderboard " + _lastBoard);
}

void GP::onScoreFailed(pf::Event& event)
{
    Log::add("[GPG] something went wrong: " + event.dataAs<std::string>());
}

void GP::unlockAchievement(int number)
{
    auto found = _achievementsList.find(number);
    // Does nothing before sign-in; the request is not queued for later.
    if (!_authenticated || !_service || found == _achievementsList.end()) {
        return;
    }
    Log::add("[GPG] Unlocking achievement id " + found->second);
    _service->unlockAchievement(found->second);
}

void GP::onAchievementUnlocked(pf::Event& event)
{
    Log::add("[GPG] achievement unlocked: " + event.dataAs<std::string>());
}

void GP::showLeaderboard(const std::string& board)
{
    if (isSupported() && _authenticated && _service) {
        _service->showLeaderboard(board.empty() ? _leaderboard : board);
    }
}

void GP::showAchievements()
{
    if (_authenticated && _service) {
        _service->showAchievements();
    }
}

void GP::deactivate()
{
    if (!_authenticated || !_service) {
        return;
    }
    // The order matters: signing out and removing the listeners both need the service, so it is
    // released after them. A later init() fetches it again.
    _service->signOut();
    forget();
    _service.reset();
    _authenticated = false;
}

} // namespace hd
