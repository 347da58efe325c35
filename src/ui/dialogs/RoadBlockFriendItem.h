#pragma once

#include "ui/Container.h"

namespace hd {

/// An empty friend slot: a frame with a place for a picture ("avatar_holder"), a "+" ("plus_btn") and a VIP sticker
/// ("vip_sticker"), made without data and without handlers. The road block lines them up for the friends still to
/// come; the bottom friends bar puts one where a slot of its own has no friend to show.
class RoadBlockFriendItem : public Container {
public:
    static constexpr std::string_view LAYOUT = "RoadBlockFriendItemMobile";

    RoadBlockFriendItem() : Container(LayoutConfig{}) {}

protected:
    std::string_view parseUIClass() const override { return LAYOUT; }
};

} // namespace hd
