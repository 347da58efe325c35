#pragma once

#include "Res.h"
#include "data/Booster.h"
#include "utils/JsonRead.h"

#include "platform/core/Object.h"
#include "platform/display/Texture.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hd {

/// The catalogue of everything sold for gold or held: one `Booster` per item, built once from the boosters file and
/// kept in the order of the level from which each item is open. The shop, the booster bar, the end of a level, the
/// local save and the offline purchases look items up here by id, which may come as a number or as its text.
class ShopListItems {
public:
    static constexpr int FIVE_MOVES = 1;
    static constexpr int BOOST_PICK = 2;
    static constexpr int BOOST_LOCUST = 3;
    static constexpr int BOOST_PLUS_1 = 4;
    static constexpr int BOOST_CAT = 5;
    /// Gold sent between friends; no item of the file.
    static constexpr int SEEDS = 11;
    static constexpr int LIFE = 100;
    static constexpr int AMULET_OF_LIFE = 101;
    static constexpr int LOCATION = 102;
    static constexpr int BOSS_DAMAGE_PLUS_1 = 103;
    static constexpr int BOSS_DAMAGE_PLUS_2 = 104;
    static constexpr int ADD_TIME = 105;
    static constexpr int AMULET_OF_TIME = 106;
    static constexpr int AMULET_OF_DESTRUCTION = 107;
    static constexpr int AMULET_OF_MOVEMENT = 108;
    static constexpr int AMULET_OF_SAINT_PUMPKIN = 109;
    static constexpr int VIP_SUBSCRIPTION = 110;
    static constexpr int AMULET_OF_NEW_YEAR = 111;
    static constexpr int AMULET_FROZEN_HEART = 112;

    /// Items used at once when bought.
    static constexpr std::array<int, 2> IMMEDIATE_USE_LIST = {FIVE_MOVES, ADD_TIME};
    static constexpr std::array<int, 7> AMULETS = {AMULET_OF_TIME,          AMULET_OF_DESTRUCTION, AMULET_OF_MOVEMENT,
                                                   AMULET_OF_SAINT_PUMPKIN, AMULET_OF_NEW_YEAR,    AMULET_OF_LIFE,
                                                   AMULET_FROZEN_HEART};
    /// The amulets whose time the local save counts.
    static constexpr std::array<int, 5> AMULETS_WITH_TIME = {AMULET_OF_TIME, AMULET_OF_DESTRUCTION, AMULET_OF_MOVEMENT,
                                                             AMULET_OF_SAINT_PUMPKIN, AMULET_OF_NEW_YEAR};
    /// The boosters given as a reward when they open.
    static constexpr std::array<int, 4> BOOSTERS_TO_ADD = {BOOST_LOCUST, BOOST_PLUS_1, BOOST_CAT, BOOST_PICK};
    /// The items the shop lists.
    static constexpr std::array<int, 8> VALID_SHOP_ITEMS = {
        AMULET_OF_TIME, AMULET_OF_DESTRUCTION, AMULET_OF_MOVEMENT, AMULET_OF_LIFE,
        BOOST_LOCUST,   BOOST_PLUS_1,          BOOST_CAT,          BOOST_PICK};

    static ShopListItems& getInstance();

    /// Builds the catalogue from item objects, replacing what it held, ordered by `need`.
    void initList(const std::vector<Json>& entries);
    /// The same from the boosters file's object of items (or an array of them).
    void initList(const Json& entries);

    const std::vector<pf::Ref<Booster>>& getListItems() const { return _items; }
    std::vector<pf::Ref<Booster>> getListGameBooster() const;
    std::vector<pf::Ref<Booster>> getListGameAmulet() const;

    pf::Ref<Booster> getBoosterById(std::string_view id) const;
    pf::Ref<Booster> getBoosterById(int id) const { return getBoosterById(std::to_string(id)); }
    pf::Ref<Booster> getBoosterByName(std::string_view name) const;
    /// The item that opens at that level.
    pf::Ref<Booster> getBoosterByLevel(int level) const;
    /// The item's duration in seconds, 0 when there is no such item.
    int getBoosterTimeById(std::string_view id) const;
    /// The item's price in gold as text, "" when there is no such item.
    std::string getBoosterCost(std::string_view id) const;
    /// Open at the player's level. An id the catalogue lacks is not.
    bool isBoosterUnlocked(std::string_view id) const;

    static bool isBoosterIsAmulet(int id);
    static bool isBoosterIsAmuletWithTime(int id);
    static bool isBoosterToAdd(int id);
    static bool isValidShopItem(int id);
    static bool isBoosterIsAmulet(std::string_view id);
    static bool isBoosterIsAmuletWithTime(std::string_view id);
    static bool isBoosterToAdd(std::string_view id);
    static bool isValidShopItem(std::string_view id);

    /// The seasonal amulet as a gift, once for each time the player holds it; null otherwise.
    pf::Ref<Booster> getGiftBooster() const;
    /// The item picture "mc_" + name of the layout library, or none when the library has no such class. Nothing in
    /// the game asks for it.
    static std::optional<AssetClass> getImageByName(std::string_view name);
    /// An 8 x 8 placeholder texture, whatever the name. Nothing in the game asks for it.
    static pf::Ref<pf::Texture> getTextureByName(std::string_view name);

private:
    std::vector<pf::Ref<Booster>> _items;
};

} // namespace hd
