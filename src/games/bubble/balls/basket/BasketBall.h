#pragma once

#include "games/bubble/balls/basket/BasketBallPart.h"
#include "games/bubble/balls/basket/BasketListItem.h"
#include "games/bubble/vo/BubbleActionVO.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace hd {

/// A fixed 2 × 2 obstacle that wants a few vegetables. Matches and collections next to it feed it; when every want
/// is met it is collected whole, once.
class BasketBall : public BasketBallPart, public std::enable_shared_from_this<BasketBall> {
public:
    BasketBall() { setType(700); }

    /// The basket stands for itself; call once it is shared.
    void linkSelf() { setBasketBall(shared_from_this()); }

    /// Stores the id and the wants (type, count), in the level's order.
    void init(std::string id, const std::vector<std::pair<int, int>>& wants);
    const std::string& basketID() const { return _basketID; }
    const std::vector<BasketListItem>& wants() const { return _wants; }

    /// One vegetable of the type arrives. Answers the index of the want it met, or −1 when it changed nothing.
    int collectItem(int type);
    /// Every want met; also for a basket without wants.
    bool isFull() const;
    bool isCollected() const { return _collected; }
    /// The first time only: the pack that collects the basket's four cells (its own, below, right, below right).
    std::optional<BubbleActionPack> collectBasket();

    // The picture side, which no rule reads.
    /// Told after init, so that the stickers show the wants.
    std::function<void()> onInit;
    /// Told the index of the want that an arriving vegetable met.
    std::function<void(int)> onItemCollected;

private:
    std::string _basketID;
    std::vector<BasketListItem> _wants;
    bool _collected = false;
};

} // namespace hd
