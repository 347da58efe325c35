#pragma once

#include "utils/JsonRead.h"

#include <string>
#include <string_view>

namespace hd {

/// The rules of the pack offers on failed levels: counts the player's failures on pack levels in the level's record
/// ("pack_data" of the player's level list, sent to the game server at each change) and, from the third failure
/// on, names the discount of the pack offered. Keeps the packs already bought, as the server and purchases tell.
class PackManager {
public:
    static constexpr std::string_view FAILS_COUNT = "FailsCount";
    static constexpr std::string_view ADD_MOVES = "add_moves";
    static constexpr std::string_view PACK_40 = "pack_40";
    static constexpr std::string_view PACK_50 = "pack_50";
    static constexpr int PACK_40_PERCENTS = 40;
    static constexpr int PACK_50_PERCENTS = 50;
    static constexpr int PACK_70_PERCENTS = 70;

    static inline bool isBuyAdditionalMoves = false;
    static inline bool isBuyPack40 = false;
    static inline bool isBuyPack50 = false;

    static PackManager& instance();

    /// Records a purchase of a pack and tells the server, once per pack.
    static void saveUserActions(std::string_view action);
    /// The server's flags of the packs bought.
    void setData(const Json& record);
    bool checkIsPackLevel(int level) const;
    /// 0, 40, 50 or 70; a failure below the third on a pack level is counted.
    int getPackDiscount(int level, int score);
    /// Adds one to the field of the level's record, or sets it to value when value is 0 or more; stores and sends.
    void update_pack_status(std::string_view key, int level, int value = -1);
    /// The level's pack record; null when the level has none.
    static Json packRecord(int level);

    /// Clears the flags; for a fresh run and tests.
    static void resetForTests();

private:
    PackManager() = default;
};

} // namespace hd
