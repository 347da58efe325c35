/*
 * Gives the server link its outlets to the rest of the game: static function slots that screens,
 * dialogs, the network registry and analytics fill in, so that the network code does not depend on
 * them. The slots are shared by the whole program: a later installer replaces an earlier one, and
 * a slot keeps what its function captured until it is replaced or reset. The slots start empty
 * except the one that sends the save to the mobile backend.
 */
#include "net/ConnectionLinks.h"

#include "net/Connection.h"

#include <nlohmann/json.hpp>

namespace hd {

std::function<void()> ConnectionLinks::showWaitOverlay;
std::function<void()> ConnectionLinks::hideWaitOverlay;
std::function<void()> ConnectionLinks::hideLoadingCurtain;
std::function<void(const std::string&, bool)> ConnectionLinks::showToast;
std::function<void(bool)> ConnectionLinks::setRootTouchable;
std::function<void(const Json&)> ConnectionLinks::showErrorOverlay;
std::function<void()> ConnectionLinks::showForcedUpdate;
std::function<void(bool)> ConnectionLinks::prepareLevelDialog;
std::function<void(bool, const LevelAnswer&)> ConnectionLinks::showLevelDialog;
std::function<void()> ConnectionLinks::showShop;
std::function<void()> ConnectionLinks::hideShop;
std::function<void()> ConnectionLinks::showGoldBank;
std::function<void()> ConnectionLinks::buySeedsCallBack;
std::function<void(const std::string&, std::function<void()>)> ConnectionLinks::setLastOrder;
std::function<void(const Json&)> ConnectionLinks::setPackData;
std::function<void(const CompetitionNotice&)> ConnectionLinks::setCompetition;
std::function<void()> ConnectionLinks::setRoadBlockDelayShow;
std::function<void()> ConnectionLinks::setWheelDelayShow;
std::function<int()> ConnectionLinks::currentScreen;
std::function<int()> ConnectionLinks::levelOnScreen;
std::function<bool()> ConnectionLinks::mapIsInited;
std::function<void()> ConnectionLinks::unfreezeMap;
std::function<void(int)> ConnectionLinks::refreshMapLevel;
std::function<void()> ConnectionLinks::blockHelpToFriend;
std::function<void(int, int)> ConnectionLinks::setCosts;
std::function<std::string()> ConnectionLinks::friendsList;
std::function<void()> ConnectionLinks::useRegistryProfile;
std::function<void()> ConnectionLinks::useEmptyProfile;
std::function<Json()> ConnectionLinks::loginProfile;
std::function<void(const std::string&, const Json&)> ConnectionLinks::friendsData;
std::function<void(int, const Json&)> ConnectionLinks::setTopScoresForLevel;
std::function<void(const std::string&, const std::string&)> ConnectionLinks::trackError;
std::function<void(int, int)> ConnectionLinks::trackUseBooster;
// This slot has a working default, so an unreset program can send without an installer. The lambda
// is needed because the target takes several parameters with defaults, and a bare function pointer
// would not fit a slot without arguments.
std::function<void()> ConnectionLinks::sendSaveToMobServer = [] { Connection::sendSaveToMobServer(); };
std::function<bool()> ConnectionLinks::isSync;
std::function<void(const Json&, const Json&, std::function<void()>, std::function<void()>)>
    ConnectionLinks::showSyncDialog;
std::function<void()> ConnectionLinks::showRefundPopup;
std::function<void()> ConnectionLinks::refreshAfterSync;

// Returns the slots to their state at program start, dropping whatever the installed functions
// captured. A slot added to the struct must be added here too, or its old function outlives the
// reset.
void ConnectionLinks::reset()
{
    showWaitOverlay = {};
    hideWaitOverlay = {};
    hideLoadingCurtain = {};
    showToast = {};
    setRootTouchable = {};
    showErrorOverlay = {};
    showForcedUpdate = {};
    prepareLevelDialog = {};
    showLevelDialog = {};
    showShop = {};
    hideShop = {};
    showGoldBank = {};
    buySeedsCallBack = {};
    setLastOrder = {};
    setPackData = {};
    setCompetition = {};
    setRoadBlockDelayShow = {};
    setWheelDelayShow = {};
    currentScreen = {};
    levelOnScreen = {};
    mapIsInited = {};
    unfreezeMap = {};
    refreshMapLevel = {};
    blockHelpToFriend = {};
    setCosts = {};
    friendsList = {};
    useRegistryProfile = {};
    useEmptyProfile = {};
    loginProfile = {};
    friendsData = {};
    setTopScoresForLevel = {};
    trackError = {};
    trackUseBooster = {};
    // Restores the default given at the slot's definition; the two must stay the same.
    sendSaveToMobServer = [] { Connection::sendSaveToMobServer(); };
    isSync = {};
    showSyncDialog = {};
    showRefundPopup = {};
    refreshAfterSync = {};
}

// Runs a link that takes nothing and answers nothing, or does nothing when it is empty; calling an
// empty std::function throws std::bad_function_call. Links with arguments or an answer do not fit
// here, so their callers make the same test themselves.
void ConnectionLinks::call(const std::function<void()>& link)
{
    if (link) {
        link();
    }
}

} // namespace hd
