#pragma once

#include "data/Booster.h"
#include "utils/JsonRead.h"

#include <cstdint>
#include <vector>

namespace hd {

/// One timed sale the server runs: catalogue items at a discount until a server second.
struct SaleAction {
    std::vector<Booster> boosters;
    std::int64_t end_date = 0;
};

/// The sales the server sent last ("stock"). Their items are built when the sale arrives, so that an offer that
/// lasts a number of seconds counts them from its arrival, however often the shop is opened.
class Actions {
public:
    Actions() = delete;

    /// Replaces the sales with the server's list; an empty list ends them.
    static void setActions(const Json& actions);
    static const std::vector<SaleAction>& actions() { return _actions; }
    /// Whether an item belongs on offer: not an amulet the player holds, and open at the player's level.
    static bool showInAction(const Booster& item);
    /// Some item is on offer and the sale has not ended by the server's clock.
    static bool isRunning(const SaleAction& action);
    /// The items on offer in every running sale, in order.
    static std::vector<Booster> getActionsGoods();
    /// Queues the dialog of every running sale among the start windows.
    static void checkActions();

private:
    static std::vector<SaleAction> _actions;
};

} // namespace hd
