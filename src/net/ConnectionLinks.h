#pragma once

#include "utils/JsonRead.h"

#include <functional>
#include <string>

namespace hd {

struct LevelAnswer;

/// The server's announcement of a competition or an interview (reply key "interview"), read loosely: its kind
/// ("flag"), the lowest level that sees it ("level"), its page ("group_link") and its time stamp ("time").
struct CompetitionNotice {
    int kind = 0;
    int minLevel = 0;
    std::string page;
    int time = 0;
    bool operator==(const CompetitionNotice&) const = default;
};

/// What the server link asks of the screens, dialogs, friend lists, analytics and the mobile backend, which come to
/// exist apart from it. Each link is empty until its owner installs it, and an empty link does nothing (or answers as
/// noted), so the server link runs and is tested on its own.
struct ConnectionLinks {
    // The toolkit: the wait overlay, the loading curtain, the toast, the display root's touch.
    static std::function<void()> showWaitOverlay;
    static std::function<void()> hideWaitOverlay;
    static std::function<void()> hideLoadingCurtain;
    /// A toast with the text and the cross mark (cross) or the check mark.
    static std::function<void(const std::string& text, bool cross)> showToast;
    static std::function<void(bool touchable)> setRootTouchable;

    // The dialogs install these.
    /// The server-error overlay for the reply's "error" value; it freezes the game.
    static std::function<void(const Json& errorData)> showErrorOverlay;
    /// The forced-update dialog, without a close button.
    static std::function<void()> showForcedUpdate;
    /// Creates the start dialog of a level (the boss start dialog when boss) at once, before it is shown.
    static std::function<void(bool boss)> prepareLevelDialog;
    /// Shows the start dialog for the level record {"id", "top"}.
    static std::function<void(bool boss, const LevelAnswer& levelData)> showLevelDialog;
    static std::function<void()> showShop;
    static std::function<void()> hideShop;
    static std::function<void()> showGoldBank;
    /// The gold bank's (BuySeedsPopup) completion of a gold order.
    static std::function<void()> buySeedsCallBack;
    /// Remembers an item the player could not pay, with its completion, for the retry once gold has come.
    static std::function<void(const std::string& itemId, std::function<void()> callback)> setLastOrder;
    /// The offer packs already bought (reply key "pack_data").
    static std::function<void(const Json& packs)> setPackData;
    /// The competition notice's announcement.
    static std::function<void(const CompetitionNotice& notice)> setCompetition;
    /// The road-block dialog's and the wheel dialog's delayed-show flags; nothing acts on them.
    static std::function<void()> setRoadBlockDelayShow;
    static std::function<void()> setWheelDelayShow;

    // The shell and the map.
    /// The current screen: 0 the title, 1 the map, 2 a level; 1 while unknown.
    static std::function<int()> currentScreen;
    /// The number of the level being played, 0 when none is on screen.
    static std::function<int()> levelOnScreen;
    static std::function<bool()> mapIsInited;
    /// Unfreezes the map and clears its flag that a level's info is loading or shown.
    static std::function<void()> unfreezeMap;
    static std::function<void(int level)> refreshMapLevel;
    /// Hides the friends bar's offer to help a stuck friend; empty while the bar does not exist.
    static std::function<void()> blockHelpToFriend;
    /// The level record's class-wide costs from the server (reply keys "var1" and "var2"); nothing reads them.
    static std::function<void(int lifeCost, int locationCost)> setCosts;

    // The network registry installs these (friend lists and profiles).
    /// The ids of the friends who play, joined by ","; "" without a registry.
    static std::function<std::string()> friendsList;
    /// The player record's profile becomes the registry's (login) or an empty one (offline login).
    static std::function<void()> useRegistryProfile;
    static std::function<void()> useEmptyProfile;
    /// The registry profile's {"sex", "bdate"}; an empty object when there is none.
    static std::function<Json()> loginProfile;
    /// The reply keys of the friend lists, by name ("friends_jammed", "friends_level", "three_days_lost",
    /// "vip_friends", "collected_friends"), with their value.
    static std::function<void(const std::string& key, const Json& value)> friendsData;
    /// A level's friends' top list; null for none.
    static std::function<void(int level, const Json& top)> setTopScoresForLevel;

    // The analytics clients install these.
    /// An error of a kind ("server_response") with its detail.
    static std::function<void(const std::string& kind, const std::string& detail)> trackError;
    static std::function<void(int boosterId, int level)> trackUseBooster;

    /// A plain "save" of the active network's save to the mobile backend.
    static std::function<void()> sendSaveToMobServer;

    // The save-conflict dialog and the refund popup install these.
    /// Whether the save-conflict dialog is on screen (SyncDialog.isSync).
    static std::function<bool()> isSync;
    /// Offers the save-conflict dialog with one card per device ({"level", "boosters", "gold", "tablet"}) and the
    /// action of each; it shows only when no other dialog is queued.
    static std::function<void(const Json& device1, const Json& device2, std::function<void()> onDevice1,
                              std::function<void()> onDevice2)>
        showSyncDialog;
    /// The refund popup (ReturnGoldPopup), showing Connection::refundMoneyAmount; its button calls
    /// Connection::onUseBtnCallback.
    static std::function<void()> showRefundPopup;
    /// The map and the player's panels redraw after a save was taken from the backend ("updateMap" and the user).
    static std::function<void()> refreshAfterSync;

    static void reset();
    static void call(const std::function<void()>& link);
};

} // namespace hd
