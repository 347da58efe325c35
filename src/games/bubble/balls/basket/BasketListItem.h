#pragma once

namespace hd {

/// One want of a basket: a vegetable type and how many of it are still wanted.
struct BasketListItem {
    int ballType = 0;
    int required = 0;
};

} // namespace hd
