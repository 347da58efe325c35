#pragma once

#include "platform/core/Object.h"

namespace pf {
class DisplayObject;
class DisplayObjectContainer;
} // namespace pf

namespace hd {

/// The boss portrait on boss levels: a boss in one of four moods that follow its remaining health (100 minus the
/// level score), with a damage clip on every hit.
// TODO: the clips (moods, transitions, damage, the shot) come with the boss panel; this keeps only the mood that the
// health calls for, which the goal counter drives.
class BossPanel : public pf::Object {
public:
    static constexpr int BOSS_HP_100 = 100;
    static constexpr int BOSS_HP_75 = 75;
    static constexpr int BOSS_HP_50 = 50;
    static constexpr int BOSS_HP_25 = 25;

    explicit BossPanel(pf::Ref<pf::DisplayObjectContainer> stand = nullptr);

    /// Reads the level score and moves the mood on; it never goes back.
    void updateBossImage();
    void shoot() {}
    void derstructor();

    /// 1 to 4.
    int mood() const { return _mood; }
    pf::Ref<pf::DisplayObject> currentPicture() const { return nullptr; }

private:
    pf::WeakRef<pf::DisplayObjectContainer> _stand;
    int _mood = 1;
};

} // namespace hd
