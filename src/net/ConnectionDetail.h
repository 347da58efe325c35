#pragma once

// Shared by the source files of Connection only.
#include "net/Connection.h"

#include <functional>
#include <string>
#include <vector>

namespace hd {

/// The server link's state that its source files share: pending completions of commands and the bookkeeping of the
/// offline mark and of emulated charges.
struct ConnectionDetail {
    static Connection::Callback levelTopCallback;
    static Connection::Callback onDoneEndGameCallback;
    static Connection::Callback paymentCompleteCallback;
    static Connection::HelpCallback onJammedCallback;
    static Connection::Callback useViralHelpCall;
    static Connection::Callback collectCoinCallback;
    static Connection::Callback openNYGiftCall;
    static Connection::Callback openGiftCall;

    /// Counts the times the save was marked in this run, so that a reply can tell whether the save it carried is
    /// still the latest offline progress.
    static int markGeneration;
    /// The level end reached the last level; its emulation opens no next one.
    static bool lastLevelReached;
    static int pendingCharges;

    /// The reply callback that applies a reply.
    static void applyReply(const std::string& reply);
    /// The store name of a suffix: "as/" and the suffix, or the active network's code.
    static std::string storeName(const std::string& storeSuffix);
    /// Applies a reply the game built from the save.
    static void applyBuilt(const Json& reply);
    static void sendUpdateUser(const Json& user);
    static void sendUpdateUserBoosters(const Json& list);
    /// Sends "v_action" with the progress, an object (anything else goes as an empty one).
    static void viralProgress(const Json& progress);

    // The emulations of the probed commands.
    static void emulateAuth();
    static void emulateStartLevel(const std::vector<std::string>& amuletIds, const Connection::Callback& callback);
    static void emulateLevelTop(const std::string& levelId, const Connection::Callback& callback);
    static void emulateEndGame(int level, int endCode);
    static void emulateAddCoins(int amount, const Connection::Callback& callback);
    static void spendBooster(int boosterId);

    static void updateBoostersTimers();
    static void saveBoostersTimers();

    /// The mobile backend's answers: to a sent save, which may offer the backend's copy, and to a refund query.
    static void onSendComplete(const std::string& body);
    static void onSendCompleteMoneyBack(const std::string& body);
    /// Ends the mobile backend's exchanges without their handling; for tests.
    static void cancelMobileExchanges();

    static void reset();
};

} // namespace hd
