/*
 * Keeps the wheel's description and updates it piece by piece from server replies, so a part that
 * a reply lacks keeps its earlier value. Between replies afterRoll counts the free spins down
 * locally, and the next reply that has a count replaces it.
 */
#include "data/WheelOfFortuneManager.h"

#include "data/GameConstants.h"
#include "data/RecordLinks.h"
#include "data/User.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace hd {

using namespace JsonRead;

std::vector<WheelOfFortuneManager::Prize> WheelOfFortuneManager::_prizes;

namespace {

/// Values by sector index, from an array or an object keyed by the index as text.
template <class T, class Read>
std::vector<T> bySector(const Json& values, Read read)
{
    std::vector<T> sectors;
    if (values.is_array()) {
        for (const Json& value : values) {
            sectors.push_back(read(value));
        }
        return sectors;
    }
    for (const auto& [key, value] : values.items()) {
        long long index = 0;
        // Skips keys that are not numbers or lie outside 0 to 63, which also bounds the resize
        // below.
        if (!idNumber(key, index) || index < 0 || index >= 64) {
            continue;
        }
        if (sectors.size() <= static_cast<std::size_t>(index)) {
            // Keys may come in any order or with gaps: {"2": 7, "0": 5} gives 5, 0, 7, the gap
            // holding a default value.
            sectors.resize(static_cast<std::size_t>(index) + 1);
        }
        sectors[static_cast<std::size_t>(index)] = read(value);
    }
    return sectors;
}

} // namespace

WheelOfFortuneManager& WheelOfFortuneManager::instance()
{
    static WheelOfFortuneManager manager;
    return manager;
}

bool WheelOfFortuneManager::canShow()
{
    // Strictly above: if the constant were 10, the wheel would show from level 11.
    return User::player().level() > GameConstants::UNLOCK_WHEEL_OF_FORTUNE_LEVEL;
}

void WheelOfFortuneManager::setData(const Json& data)
{
    if (!data.is_object()) {
        return;
    }
    if (const Json* prizes = find(data, "prizes"); prizes && truthy(*prizes) && !prizes->is_primitive()) {
        _prizes = bySector<Prize>(*prizes, [](const Json& prize) {
            return Prize{textAt(prize, "image"), textAt(prize, "hint"), textAt(prize, "text"), textAt(prize, "name"),
                         textAt(prize, "type")};
        });
    }
    if (truthyAt(data, "game_type")) {
        _gameType = textAt(data, "game_type");
    }
    if (truthyAt(data, "price")) {
        _price = intAt(data, "price", _price);
    }
    // The counts lie under a key named by the game type, so the type must be taken first. A reply
    // without a type uses the one already held.
    if (const Json* game = find(data, _gameType); game && truthy(*game) && !game->is_primitive()) {
        _gameData = bySector<int>(*game, [](const Json& count) { return toInt(count); });
    }
    if (const Json* prize = find(data, "prize"); prize && RecordLinks::setWheelPrize) {
        RecordLinks::setWheelPrize(toInt(*prize));
    }
    // Tested for presence only, since 0 is a real count here.
    if (const Json* tries = find(data, "free_tries")) {
        _freeTries = toInt(*tries, _freeTries);
    }
}

void WheelOfFortuneManager::afterRoll()
{
    _freeTries = std::max(0, _freeTries - 1);
}

bool WheelOfFortuneManager::needPromo()
{
    if (!RecordLinks::readStoreFlag || !RecordLinks::writeStoreFlag) {
        return false;
    }
    bool shown = false;
    // A flag that cannot be read counts as no promo. The promo is granted only once the flag is
    // written, so a failed write does not make it appear on every visit.
    if (!RecordLinks::readStoreFlag(PROMO_STORE, PROMO_FLAG, shown) || shown) {
        return false;
    }
    return RecordLinks::writeStoreFlag(PROMO_STORE, PROMO_FLAG, true);
}

void WheelOfFortuneManager::clear()
{
    _prizes.clear();
    _gameType.clear();
    _gameData.clear();
    _price = 0;
    _freeTries = 0;
}

} // namespace hd
