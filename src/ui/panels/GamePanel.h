#pragma once

#include "platform/display/Sprite.h"

namespace hd {

/// The in-level panel: moves or time, the score gauge, the goals and the booster bar.
// TODO: the panel comes with the level screen; its score gauge "panelPoints" is the one part the screen switcher
// lays the board out by.
class GamePanel : public pf::Sprite {
public:
    GamePanel();
    /// The level has ended: the panel's buttons and the board take no more.
    static inline bool stopGame = false;
    /// The score gauge's position in the panel.
    pf::Point panelPoints() const { return {0, 0}; }
};

} // namespace hd
