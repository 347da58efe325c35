#pragma once

#include "games/bubble/balls/BallModel.h"

#include <memory>

namespace hd {

class BasketBall;

/// One of the three cells of a basket other than its top-left one. It cannot move and shows nothing of its own.
class BasketBallPart : public BallModel {
public:
    BasketBallPart() { setType(701); }

    /// The basket this part belongs to; for a basket, the basket itself.
    std::shared_ptr<BasketBall> basketBall() const { return _basket.lock(); }
    void setBasketBall(const std::shared_ptr<BasketBall>& basket) { _basket = basket; }

private:
    std::weak_ptr<BasketBall> _basket;
};

} // namespace hd
