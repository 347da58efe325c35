#pragma once

#include "platform/core/Object.h"

namespace hd {

/// The choice of how hard the player's pieces hit the Mole King before a boss level starts again.
// TODO: the choice itself (its layout, the free, bought and stocked damage and its purchase guard) is still to be
// built. Until then it starts the boss level at once, testing the lives first: with none, the no-lives dialog opens
// instead and nothing is paid.
class SelectBossDamage : public pf::Object {
public:
    static const pf::Ref<SelectBossDamage>& instance();
    /// The boss level to start.
    int level = 0;
    void show();
};

} // namespace hd
