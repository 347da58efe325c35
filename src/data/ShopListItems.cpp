/*
 * Holds the item catalogue in one vector sorted by opening level and answers lookups on it by
 * linear search, the first match winning. Loading replaces the whole vector, so lookups made
 * before it find nothing. The static id checks work on fixed tables instead and need no loaded
 * catalogue. The gift check joins the catalogue with the player's boosters and a stored setting,
 * and it writes that setting as it answers.
 */
#include "data/ShopListItems.h"

#include "data/RecordLinks.h"
#include "data/User.h"
#include "data/UserBoosters.h"
#include "platform/display/Bitmap.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace hd {

using namespace JsonRead;

namespace {

// Followed by the item id, so the seasonal amulet's mark is kept under "giftBooster_109".
constexpr std::string_view GIFT_SETTING_PREFIX = "giftBooster_";

template <std::size_t N>
bool holds(const std::array<int, N>& ids, int id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Text that is no number belongs to no table. The range is checked before the cast because
// narrowing could otherwise turn a large id into a listed one: 4294967397 would wrap to 101.
template <std::size_t N>
bool holds(const std::array<int, N>& ids, std::string_view id)
{
    long long number = 0;
    return idNumber(id, number) && number >= INT32_MIN && number <= INT32_MAX && holds(ids, static_cast<int>(number));
}

} // namespace

ShopListItems& ShopListItems::getInstance()
{
    static ShopListItems instance;
    return instance;
}

// Entries that are not objects are dropped. Items handed out earlier stay alive through their own
// references, but they are no longer part of the catalogue.
void ShopListItems::initList(const std::vector<Json>& entries)
{
    _items.clear();
    for (const Json& entry : entries) {
        if (entry.is_object()) {
            _items.push_back(std::make_shared<Booster>(entry));
        }
    }
    // Stable, so items with the same `need` keep their input order; this decides which of them
    // getBoosterByLevel() returns.
    std::stable_sort(_items.begin(), _items.end(),
                     [](const pf::Ref<Booster>& a, const pf::Ref<Booster>& b) { return a->need < b->need; });
}

void ShopListItems::initList(const Json& entries)
{
    std::vector<Json> items;
    // The check matters because nlohmann iterates a plain value as one element. Any other kind of
    // input gives an empty list, which still clears the catalogue below.
    if (entries.is_object() || entries.is_array()) {
        for (const Json& entry : entries) {
            items.push_back(entry);
        }
    }
    initList(items);
}

std::vector<pf::Ref<Booster>> ShopListItems::getListGameBooster() const
{
    std::vector<pf::Ref<Booster>> list;
    std::copy_if(_items.begin(), _items.end(), std::back_inserter(list),
                 [](const pf::Ref<Booster>& item) { return item->type == Booster::TYPE_BOOSTER; });
    return list;
}

std::vector<pf::Ref<Booster>> ShopListItems::getListGameAmulet() const
{
    std::vector<pf::Ref<Booster>> list;
    std::copy_if(_items.begin(), _items.end(), std::back_inserter(list),
                 [](const pf::Ref<Booster>& item) { return item->type == Booster::TYPE_AMULET; });
    return list;
}

// Ids are compared with sameId() rather than as plain strings. The result shares the catalogue's
// own object, so a change made through it is seen by later lookups.
pf::Ref<Booster> ShopListItems::getBoosterById(std::string_view id) const
{
    auto found = std::find_if(_items.begin(), _items.end(),
                              [id](const pf::Ref<Booster>& item) { return sameId(item->id(), id); });
    return found == _items.end() ? nullptr : *found;
}

pf::Ref<Booster> ShopListItems::getBoosterByName(std::string_view name) const
{
    auto found =
        std::find_if(_items.begin(), _items.end(), [name](const pf::Ref<Booster>& item) { return item->name == name; });
    return found == _items.end() ? nullptr : *found;
}

// Needs an exact match: with items opening at 3 and 7, level 5 gives null, not the item of level
// 3.
pf::Ref<Booster> ShopListItems::getBoosterByLevel(int level) const
{
    auto found = std::find_if(_items.begin(), _items.end(),
                              [level](const pf::Ref<Booster>& item) { return item->need == level; });
    return found == _items.end() ? nullptr : *found;
}

int ShopListItems::getBoosterTimeById(std::string_view id) const
{
    pf::Ref<Booster> item = getBoosterById(id);
    return item ? item->expires : 0;
}

std::optional<AssetClass> ShopListItems::getImageByName(std::string_view name)
{
    // Res::get() reports a missing class by throwing ResError, which becomes an empty result here;
    // other exceptions pass through.
    try {
        return Res::get("mc_" + std::string(name));
    } catch (const ResError&) {
        return std::nullopt;
    }
}

pf::Ref<pf::Texture> ShopListItems::getTextureByName(std::string_view)
{
    constexpr int PLACEHOLDER_SIZE = 8;
    return pf::Texture::fromBitmap(pf::Bitmap(PLACEHOLDER_SIZE, PLACEHOLDER_SIZE));
}

std::string ShopListItems::getBoosterCost(std::string_view id) const
{
    pf::Ref<Booster> item = getBoosterById(id);
    return item ? std::to_string(item->getPrice()) : std::string();
}

// The opening level itself counts: an item with `need` 5 is open at level 5 and closed at level 4.
bool ShopListItems::isBoosterUnlocked(std::string_view id) const
{
    pf::Ref<Booster> item = getBoosterById(id);
    return item && item->need <= User::player().level();
}

bool ShopListItems::isBoosterIsAmulet(int id)
{
    return holds(AMULETS, id);
}

bool ShopListItems::isBoosterIsAmuletWithTime(int id)
{
    return holds(AMULETS_WITH_TIME, id);
}

bool ShopListItems::isBoosterToAdd(int id)
{
    return holds(BOOSTERS_TO_ADD, id);
}

bool ShopListItems::isValidShopItem(int id)
{
    return holds(VALID_SHOP_ITEMS, id);
}

bool ShopListItems::isBoosterIsAmulet(std::string_view id)
{
    return holds(AMULETS, id);
}

bool ShopListItems::isBoosterIsAmuletWithTime(std::string_view id)
{
    return holds(AMULETS_WITH_TIME, id);
}

bool ShopListItems::isBoosterToAdd(std::string_view id)
{
    return holds(BOOSTERS_TO_ADD, id);
}

bool ShopListItems::isValidShopItem(std::string_view id)
{
    return holds(VALID_SHOP_ITEMS, id);
}

// The stored mark makes the gift single-use. The first call while the amulet is held writes "1"
// and returns the item, and further calls return null. A call made while it is not held empties
// the mark, so that the next holding counts anew. Despite being const, the method therefore
// changes stored state and should not be called just to look.
pf::Ref<Booster> ShopListItems::getGiftBooster() const
{
    std::string id = std::to_string(AMULET_OF_SAINT_PUMPKIN);
    std::string key = std::string(GIFT_SETTING_PREFIX) + id;
    // Both hooks are needed: without reading, a repeat can't be detected, and without writing, it
    // can't be recorded.
    if (!RecordLinks::readSetting || !RecordLinks::writeSetting) {
        return nullptr;
    }
    if (!UserBoosters::hasAmulet(id)) {
        // The next time the player holds it, it is a gift again.
        RecordLinks::writeSetting(key, "");
        return nullptr;
    }
    if (!RecordLinks::readSetting(key).empty()) {
        return nullptr;
    }
    RecordLinks::writeSetting(key, "1");
    return getBoosterById(id);
}

} // namespace hd
