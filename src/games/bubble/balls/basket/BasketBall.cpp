/*
 * Counts down what a basket still wants and hands out, once, the records that collect its cells.
 * init fills the list, collectItem lowers it by one vegetable at a time and isFull tells when
 * nothing is left. collectBasket does not ask isFull itself, so its caller decides when.
 */
#include "games/bubble/balls/basket/BasketBall.h"

#include "games/bubble/BubbleAction.h"

#include <algorithm>
#include <array>

namespace hd {

void BasketBall::init(std::string id, const std::vector<std::pair<int, int>>& wants)
{
    _basketID = std::move(id);
    _wants.clear();
    for (const auto& [type, count] : wants) {
        // A negative count is stored as 0, because isFull looks for exactly 0.
        _wants.push_back({type, std::max(count, 0)});
    }
    if (onInit) {
        onInit();
    }
}

int BasketBall::collectItem(int type)
{
    for (std::size_t i = 0; i < _wants.size(); ++i) {
        BasketListItem& want = _wants[i];
        // Wants of the same type fill in list order: with (3, 1) and (3, 2), arrivals of type 3
        // answer 0, 1, 1, then −1.
        if (want.ballType == type && want.required > 0) {
            --want.required;
            if (onItemCollected) {
                onItemCollected(static_cast<int>(i));
            }
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool BasketBall::isFull() const
{
    return std::all_of(_wants.begin(), _wants.end(), [](const BasketListItem& want) { return want.required == 0; });
}

std::optional<BubbleActionPack> BasketBall::collectBasket()
{
    if (_collected) {
        return std::nullopt;
    }
    _collected = true;
    const std::uint32_t x = pos().x();
    const std::uint32_t y = pos().y();
    const std::array<BubblePosition, 4> cells = {BubblePosition(x, y), BubblePosition(x, y + 1),
                                                 BubblePosition(x + 1, y), BubblePosition(x + 1, y + 1)};
    BubbleActionPack pack;
    for (const BubblePosition& cell : cells) {
        auto record = std::make_shared<BubbleActionVO>();
        record->actionType = BubbleAction::COLLECT;
        record->from = cell;
        pack.push_back(record);
    }
    return pack;
}

} // namespace hd
