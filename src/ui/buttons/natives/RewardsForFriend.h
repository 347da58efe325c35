#pragma once

#include "ui/Container.h"

namespace hd {

/// The reward row of an invite: each booster given for an invited friend, its picture and its count ("x1"), joined
/// by "and".
class RewardsForFriend : public Container {
public:
    static constexpr std::string_view LAYOUT = "RewardsForFriend";

    RewardsForFriend() : Container(LayoutConfig{}) {}

    /// Fills the row from the invite's rewards.
    void setData();

protected:
    std::string_view parseUIClass() const override { return LAYOUT; }
};

} // namespace hd
