#pragma once

#include "platform/core/Object.h"

#include <vector>

namespace pf {
class Sprite;
}

namespace hd {

class BossPanel;
class Container;

/// The goal counter of a level: the goal slots of the in-level panel with each goal's picture and count, and on boss
/// levels the boss beside them.
// TODO: the counting itself (pieces arriving, the level score, the flights' registry, the boss damage) comes with the
// level session; this is the least the panel builds on: the slots filled from the level's goals, and the boss.
class CounterPanel : public pf::Object {
public:
    /// The side of a goal's picture in a slot, in panel units.
    static constexpr double ELEMENT_SIZE = 28.4;
    /// Only the first four goals of a level count.
    static constexpr int MOST_GOALS = 4;

    static inline CounterPanel* instance = nullptr;

    ~CounterPanel() override;

    /// Fills the first slots with the level's goals and shows only those; on a boss level the boss stands on the
    /// stand.
    void createCounterPanel(const std::vector<pf::Ref<Container>>& slots, const pf::Ref<pf::Sprite>& bossStand);
    /// Every shown goal is met.
    bool checkTargets() const;
    void destructor();

    pf::Ref<BossPanel> bossPanel;

private:
    std::vector<pf::Ref<Container>> _slots;
};

} // namespace hd
