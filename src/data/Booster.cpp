/*
 * Turns one JSON item into a Booster and answers what depends on the clock or the language. The
 * end of the first-purchase offer is fixed at construction and useFirst only compares against it,
 * so building the item again from the same JSON starts a new period.
 */
#include "data/Booster.h"

#include "data/RecordLinks.h"
#include "data/UserBoosters.h"

#include "platform/core/Clock.h"

#include <nlohmann/json.hpp>

namespace hd {

using namespace JsonRead;

Booster::Booster(const Json& item)
{
    _id = textAt(item, "id");
    name = textAt(item, "name");
    _price = intAt(item, "price");
    _levelPrice = intAt(item, "price_level");
    _oldPrice = intAt(item, "old_price");
    need = intAt(item, "need");
    type = textAt(item, "type");
    image = textAt(item, "image");
    _count = intAt(item, "count");
    expires = intAt(item, "expires");
    _outOfDate = intAt(item, "outOfDate");
    is_new = truthyAt(item, "is_new");
    shopDepartment = textAt(item, "shop_department");
    // The offer's price and its deadline are read independently, so useFirst can be true while
    // firstBuy is empty; test firstBuy before reading it.
    if (const Json* offer = find(item, "first_buy"); offer && offer->is_object()) {
        firstBuy = FirstBuy{intAt(*offer, "price"), intAt(*offer, "expires")};
    }
    if (const Json* duration = find(item, "duration")) {
        // The duration is in seconds and the clock in milliseconds, so 60 ends the offer 60000 ms
        // from now.
        endFirstBuy = static_cast<double>(pf::Clock::instance().wallMilliseconds()) + toNumber(*duration) * 1000;
    }
    atlasName = textAt(item, "texture_atlas");
    time = uintAt(item, "time");
    discount_count = intAt(item, "discount_count", -1);
    discount = intAt(item, "discount", -1);
    // A default of -1 fails the > 0 test in isAction, so an item without a discount price sells at
    // its ordinary price.
    discount_price = intAt(item, "discount_price", -1);
    stock_id = intAt(item, "stock_id", -1);
    if (const Json* pack = find(item, "pack_data"); pack && pack->is_object()) {
        pack_data = PackData{intAt(*pack, "time"), intAt(*pack, "move"), intAt(*pack, "cherry")};
    }
}

bool Booster::useFirst() const
{
    return endFirstBuy > static_cast<double>(pf::Clock::instance().wallMilliseconds());
}

std::string Booster::expires_dimensions() const
{
    return UserBoosters::timeUnitWord(expires);
}

} // namespace hd
