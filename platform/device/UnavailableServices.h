#pragma once

#include "platform/device/IFacebookClient.h"
#include "platform/device/IGameServices.h"
#include "platform/device/IOkCanvas.h"
#include "platform/device/IOrientationSensor.h"
#include "platform/device/IPushService.h"
#include "platform/device/IRatingPrompt.h"
#include "platform/device/IStore.h"
#include "platform/device/ITracker.h"

namespace pf {

// The desktop's honest answers for the services a phone has and a desktop lacks. Each says that it is unavailable;
// where a caller waits for an outcome, the outcome is a failure on a later frame. None of them pretends to succeed.

/// No in-app store: every order fails.
class UnavailableStore : public IStore {
public:
    bool available() const override { return false; }
    void purchase(const StoreOrder& order, std::function<void(const StoreResult&)> done) override;
    std::optional<std::string> priceText(std::string_view) const override { return std::nullopt; }
};

/// No push notifications: a subscription never brings a token.
class UnavailablePushService : public IPushService {
public:
    bool available() const override { return false; }
    void subscribe(const std::string&) override {}
    void setInForeground(bool) override {}
};

/// No game services: sign-in and scores fail, the rest does nothing.
class UnavailableGameServices : public IGameServices {
public:
    bool supported() const override { return false; }
    void signIn() override;
    void signOut() override {}
    bool signedIn() const override { return false; }
    std::string playerId() const override { return {}; }
    std::string playerName() const override { return {}; }
    void submitScore(const std::string& leaderboard, std::int64_t score) override;
    void unlockAchievement(const std::string&) override {}
    void showLeaderboard(const std::string&) override {}
    void showAchievements() override {}
};

/// No rating prompt: it never shows.
class UnavailableRatingPrompt : public IRatingPrompt {
public:
    bool supported() const override { return false; }
    void create(const std::string&, const RatingTexts&, const std::array<int, 4>&) override {}
    void setAutomaticPrompting(bool) override {}
    void notifyLaunch() override {}
    void show(const RatingTexts&) override {}
    void resetConditions() override {}
};

/// No Facebook client library: every request fails on a later frame.
class UnavailableFacebookClient : public IFacebookClient {
public:
    bool available() const override { return false; }
    void login(const std::string&, const std::vector<std::string>&, Answer answer) override;
    void graph(const std::string&, const Params&, const std::string&, Answer answer) override;
    void fql(const std::string&, Answer answer) override;
    void dialog(const std::string&, const std::string&, Answer answer) override;
};

/// No canvas page around the game: its windows never open, and so never answer.
class UnavailableOkCanvas : public IOkCanvas {
public:
    bool available() const override { return false; }
    void connect(const std::string&) override {}
    void showPermissions(const std::string&) override {}
    void showPayment(const std::string&, const std::string&, const std::string&, int, const std::string&,
                     const std::string&, const std::string&, const std::string&) override
    {
    }
    void showConfirmation(const std::string&, const std::string&, const std::string&) override {}
    void showInvite(const std::string&) override {}
};

/// No orientation sensor: a desktop's window turns by its shape, so the device is never held any way.
class UnavailableOrientationSensor : public IOrientationSensor {
public:
    bool available() const override { return false; }
    DeviceOrientation orientation() const override { return DeviceOrientation::Unknown; }
};

/// No attribution tracker: calls are ignored.
class UnavailableTracker : public ITracker {
public:
    bool available() const override { return false; }
    void appOpen() override {}
    void appResume() override {}
    void reportAppEvent(const std::string&, const std::string&, const std::string&, const std::string&) override {}
};

} // namespace pf
