#pragma once

#include "utils/JsonRead.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace hd {

struct SeedPack;
struct SaleAction;

enum class TimeUnit { Minutes, Hours, Days };

/// What the player's and the shop's records ask of the rest of the game: the server's clock, commands to the game
/// server, the dialogs and panels they refresh, the friend list, the words of the current language and the local save.
///
/// The records only call these; the services that answer are set up by the application as they come to exist. Each
/// link left empty does nothing (or answers as noted), so the records also work on their own, as in tests.
struct RecordLinks {
    /// The server's time in whole seconds since 1970: the game's clock (Timestamp) once the application has started;
    /// the device clock before, which is what the game's clock reads until the first server time arrives.
    static std::function<std::uint32_t()> serverTime;

    /// The number of levels in the embedded levels file; 0 while it is not counted (no level is refused then).
    static int maxLevelAvailable;
    /// The id of the last location in the embedded locations file; 0 while it is not known (none is refused then).
    static int maxLocationAvailable;

    // The game-server commands install these.
    /// "send_user_booster": a timed item ran out; the reply replaces the inventory.
    static std::function<void()> sendAmuletUpdate;
    /// "up": refresh the player from the server.
    static std::function<void()> sendRefresh;
    /// "open_location" with no parameters, when the wait at a location's end is over.
    static std::function<void()> sendOpenLocation;
    /// "v_action" with the progress of the viral task, such as {"va_group": 1}.
    static std::function<void(const Json& progress)> sendViralProgress;
    /// "open_gift" with {"r_id": id}; done runs with the reply, failed when the exchange fails.
    static std::function<void(const std::string& giftId, std::function<void()> done, std::function<void()> failed)>
        sendOpenGift;

    // The application installs the ones that the screens' bus and the dialogs answer.
    /// The inventory's minute tick ended without an item running out (an "update_user_boosters" event).
    static std::function<void()> inventoryUpdated;
    /// A friend was newly locked for a request (the screens' "UI_UPDATE_FRIENDS").
    static std::function<void()> friendLocksChanged;
    /// The map panel's New Year amulet hint should show the time anew.
    static std::function<void()> newYearHintChanged;
    /// The map panel should check its viral bonus button.
    static std::function<void()> viralActionChanged;
    /// Every dialog on screen and in the queue hides.
    static std::function<void()> hideAllDialogs;
    /// A periodic gold pack is on sale: set the map's super-sale flag, queue its sale dialog, refresh the panel.
    static std::function<void(const SeedPack& pack)> queueSeedPackSale;
    /// A sale action runs: queue its sale dialog among the start windows.
    static std::function<void(const SaleAction& action)> queueSaleAction;
    /// The spinning wheel must stop on the sector of this prize.
    static std::function<void(int prizeIndex)> setWheelPrize;
    /// The gifts changed: the mailbox redraws.
    static std::function<void()> giftsChanged;
    /// Opens the dialog that shows what a gift held.
    static std::function<void(const Json& content)> showGiftContent;

    // The network registry installs these.
    /// Whether a network id belongs to the player's friends (all friends, not only those who play).
    static std::function<bool(std::string_view networkId)> isFriend;
    /// Asks whether the user is a member of the game's group; onMember runs only when it is.
    static std::function<void(const std::string& userId, std::function<void()> onMember)> askGroupMembership;
    /// Posts the special-bonus picture to the player's wall; onPosted runs on success.
    static std::function<void(std::function<void()> onPosted)> postSpecialBonus;

    // The application installs these from the language texts, the settings store and the local named stores.
    /// The unit word for n minutes, hours or days in the current language; "" when none is known.
    static std::function<std::string(TimeUnit unit, int n)> unitWord;

    static std::function<std::string(const std::string& key)> readSetting;
    static std::function<void(const std::string& key, const std::string& value)> writeSetting;
    /// Reads a flag of a named store (false when absent); answers false when the store cannot be read.
    static std::function<bool(const std::string& store, const std::string& key, bool& value)> readStoreFlag;
    /// Sets a flag of a named store and writes the store; false when that failed.
    static std::function<bool(const std::string& store, const std::string& key, bool value)> writeStoreFlag;

    // The local save installs these.
    /// The local save of the active network, or null when there is none.
    static std::function<Json*()> localSave;
    /// Writes the local save of the active network.
    static std::function<void()> writeLocalSave;

    /// Puts every link back to its empty form; for a fresh start and tests.
    static void reset();

    static std::uint32_t now();
    static void call(const std::function<void()>& link);
};

} // namespace hd
