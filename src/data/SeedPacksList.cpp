/*
 * Turns parsed pack data into the gold packs on offer and decides, from the player's purchase
 * state, which of two static lists callers see. One load fills both lists, and lookups go through
 * getList(), so they follow the same choice. A first-purchase sale changes the player's flag and
 * drops the special list; another load takes effect only after clear().
 */
#include "data/SeedPacksList.h"

#include "data/RecordLinks.h"
#include "data/User.h"

#include "platform/core/Diagnostics.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace hd {

using namespace JsonRead;

bool SeedPacksList::_loaded = false;
bool SeedPacksList::_hasActionPack = false;
std::vector<SeedPack> SeedPacksList::_packs;
std::optional<std::vector<SeedPack>> SeedPacksList::_firstPurchase;

SeedPack SeedPack::read(const Json& pack)
{
    SeedPack read;
    read.id = textAt(pack, "id");
    read.price = textAt(pack, "price");
    read.old_price = textAt(pack, "old_price");
    read.count = intAt(pack, "count");
    read.bonus = intAt(pack, "bonus");
    read.discount = intAt(pack, "discount");
    read.title = textAt(pack, "title");
    read.icon_name = textAt(pack, "icon_name");
    read.action = intAt(pack, "action") == 1;
    read.period = intAt(pack, "period") == 1;
    if (const Json* booster = find(pack, "booster"); booster && booster->is_object()) {
        read.booster = Booster(*booster);
    }
    read.end_date = int64At(pack, "end_date");
    return read;
}

void SeedPacksList::initList(const Json& packs)
{
    if (_loaded) {
        return;
    }
    _loaded = true;
    pf::logLine(pf::LogLevel::Info, "initList " + JsonRead::dump(packs));
    if (!packs.is_object() && !packs.is_array()) {
        return;
    }
    for (const Json& value : packs) {
        if (!value.is_object()) {
            continue;
        }
        SeedPack pack = SeedPack::read(value);
        if (pack.action) {
            _hasActionPack = true;
            if (!_firstPurchase) {
                _firstPurchase.emplace();
            }
            // Copied, not moved, because the same pack also joins the full list below.
            _firstPurchase->push_back(pack);
        }
        _packs.push_back(std::move(pack));
    }
    // Only the full list is reversed: packs A, B, C with B and C for first purchase give C, B, A
    // here but B, C in the special list.
    std::reverse(_packs.begin(), _packs.end());
}

const std::vector<SeedPack>& SeedPacksList::getList()
{
    return needActionFirstPurchase() ? *_firstPurchase : _packs;
}

// Searches only the list on offer, so a regular pack is not found while the first-purchase packs
// replace it. The pointer reaches into the static vector and must not be kept across
// makingPurchase() or clear().
const SeedPack* SeedPacksList::getSeedPackById(std::string_view id)
{
    const std::vector<SeedPack>& packs = getList();
    auto found = std::find_if(packs.begin(), packs.end(), [id](const SeedPack& p) { return sameId(p.id, id); });
    return found == packs.end() ? nullptr : &*found;
}

bool SeedPacksList::needActionPack()
{
    return _hasActionPack && User::player().canBuyActionCoinsPack();
}

bool SeedPacksList::needActionFirstPurchase()
{
    // The check that the optional is set also guards the dereference in getList(). A single
    // first-purchase pack does not replace the full list, which contains it anyway.
    return User::player().canBuyActionCoinsPack() && _firstPurchase && _firstPurchase->size() > 1;
}

void SeedPacksList::makingPurchase()
{
    User::player().buyActionSeedPack();
    _firstPurchase.reset();
}

void SeedPacksList::checkAction()
{
    for (const SeedPack& pack : _packs) {
        // A periodic pack without a booster object has nothing to give away, so it is passed over.
        if (!pack.period || !pack.booster) {
            continue;
        }
        pf::logLine(pf::LogLevel::Info, "startActionSeeds");
        if (pack.end_date > static_cast<std::int64_t>(RecordLinks::now()) && RecordLinks::queueSeedPackSale) {
            RecordLinks::queueSeedPackSale(pack);
        }
    }
}

void SeedPacksList::clear()
{
    _loaded = false;
    _hasActionPack = false;
    _packs.clear();
    _firstPurchase.reset();
}

} // namespace hd
