#pragma once

#include "platform/core/Object.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace pf {
class DisplayObject;
class Event;
class Sprite;
class Tween;
} // namespace pf

namespace hd {

class IBubbleCell;

/// The blink of the cell under the booster cursor while the player aims a booster: one cell for the pick and the
/// cat, the whole row for the locust. The highlights lie in a layer over the cell backdrops and under the pieces.
class SelectionCells {
public:
    static constexpr double SELECTION_MAX_ALPHA = 0.8;
    static constexpr std::uint32_t SELECTION_COLOR = 0xFFFFFF;
    static constexpr int LOCUST = 3;

    /// Starts following the cursor on the running board.
    static void init();
    static void destructor();
    static void startSelectAnimation(IBubbleCell* cell);
    static void stopSelectAnimation(IBubbleCell* cell);
    /// Ends the blink of the locust's row.
    static void stopGroupSelection();
    /// One frame of the board: the blink follows the cell under the cursor.
    static void moveCursor(pf::Event& event);

    static IBubbleCell* currentCell() { return _currentCell; }
    static void setCurrentCell(IBubbleCell* cell) { _currentCell = cell; }
    static const std::vector<IBubbleCell*>& groupCells() { return _groupCells; }
    /// Cells blinking now.
    static std::size_t blinking() { return _launchedTweensLinkedToCells ? _launchedTweensLinkedToCells->size() : 0; }

private:
    struct Blink {
        pf::Ref<pf::Tween> tween;
        pf::Ref<pf::DisplayObject> quad;
    };
    static IBubbleCell* cellUnderCursor(bool locust);
    static void blinkHalf(IBubbleCell* cell, const pf::Ref<pf::DisplayObject>& quad, double to);

    static inline pf::Ref<pf::Sprite> _selectionLayer;
    static inline std::unique_ptr<std::map<std::uint32_t, Blink>> _launchedTweensLinkedToCells;
    static inline IBubbleCell* _currentCell = nullptr;
    static inline std::vector<IBubbleCell*> _groupCells;
    static inline bool _hasGroup = false;
    static inline std::uint32_t __findGSFY = 0;
};

} // namespace hd
