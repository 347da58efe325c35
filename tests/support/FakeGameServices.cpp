/*
 * Records what the game asks for at once and leaves the outcome to a DeviceServices::later()
 * callback, which dispatches the matching event.
 */
#include "tests/support/FakeGameServices.h"

#include "platform/device/DeviceServices.h"

namespace hd::test {

void FakeGameServices::signIn()
{
    ++_signInAttempts;
    pf::DeviceServices::later(pf::keep(this, [](FakeGameServices& self) {
        // The failure text is read on delivery, so setSignInFailure() still counts after signIn()
        // was called.
        if (!self._failure.empty()) {
            self._signedIn = false;
            self.dispatchEventWith(std::string(SIGN_IN_FAILED), false, self._failure);
            return;
        }
        self._signedIn = true;
        self.dispatchEventWith(std::string(SIGN_IN_SUCCEEDED));
    }));
}

void FakeGameServices::submitScore(const std::string& leaderboard, std::int64_t score)
{
    // The score is kept even when the submission then fails for want of a sign-in, so scores()
    // lists attempts, not successes.
    _scores.emplace_back(leaderboard, score);
    pf::DeviceServices::later(pf::keep(this, [](FakeGameServices& self) {
        if (self._signedIn) {
            self.dispatchEventWith(std::string(SCORE_SUBMITTED));
        } else {
            self.dispatchEventWith(std::string(SCORE_FAILED), false, std::string("not signed in"));
        }
    }));
}

void FakeGameServices::unlockAchievement(const std::string& achievement)
{
    _achievements.push_back(achievement);
    pf::DeviceServices::later(pf::keep(this, [achievement](FakeGameServices& self) {
        self.dispatchEventWith(std::string(ACHIEVEMENT_UNLOCKED), false, achievement);
    }));
}

} // namespace hd::test
