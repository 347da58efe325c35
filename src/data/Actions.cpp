/*
 * Keeps the server's current sales and decides, each time it is asked, which of their items can be
 * offered. The item filter and the clock test run afresh on every query, so an offer can disappear
 * between two calls while the stored list stays the same. The shop's goods and the queued dialogs
 * both go through isRunning, so they agree on which sales are on.
 */
#include "data/Actions.h"

#include "data/RecordLinks.h"
#include "data/ShopListItems.h"
#include "data/UserBoosters.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace hd {

using namespace JsonRead;

std::vector<SaleAction> Actions::_actions;

void Actions::setActions(const Json& actions)
{
    // The old sales go before the type test, so a null or a plain value ends them too.
    _actions.clear();
    if (!actions.is_array() && !actions.is_object()) {
        return;
    }
    for (const Json& action : actions) {
        if (!action.is_object()) {
            continue;
        }
        SaleAction sale;
        sale.end_date = int64At(action, "end_date");
        if (const Json* items = find(action, "boosters"); items && (items->is_array() || items->is_object())) {
            for (const Json& item : *items) {
                if (item.is_object()) {
                    sale.boosters.emplace_back(item);
                }
            }
        }
        // A sale without items is stored as well, but any_of over an empty list is false, so it
        // never counts as running.
        _actions.push_back(std::move(sale));
    }
}

bool Actions::showInAction(const Booster& item)
{
    if (item.type == Booster::TYPE_AMULET && UserBoosters::getCountById(item.id()) > 0) {
        return false;
    }
    return ShopListItems::getInstance().isBoosterUnlocked(item.id());
}

bool Actions::isRunning(const SaleAction& action)
{
    bool offers = std::any_of(action.boosters.begin(), action.boosters.end(), showInAction);
    // With an end_date of 1000 the sale still runs at second 999 and is over at 1000.
    return offers && action.end_date - static_cast<std::int64_t>(RecordLinks::now()) > 0;
}

std::vector<Booster> Actions::getActionsGoods()
{
    std::vector<Booster> goods;
    for (const SaleAction& action : _actions) {
        if (!isRunning(action)) {
            continue;
        }
        std::copy_if(action.boosters.begin(), action.boosters.end(), std::back_inserter(goods), showInAction);
    }
    return goods;
}

void Actions::checkActions()
{
    for (const SaleAction& action : _actions) {
        if (isRunning(action) && RecordLinks::queueSaleAction) {
            RecordLinks::queueSaleAction(action);
        }
    }
}

} // namespace hd
