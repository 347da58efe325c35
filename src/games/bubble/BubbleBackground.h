#pragma once

#include "platform/display/Sprite.h"

#include <array>

namespace pf {
class Event;
class Quad;
} // namespace pf

namespace hd {

/// A white square under every playable cell of the board, shown only while a light wave runs across the board: when
/// the player takes a booster up, and in the corner wave that nothing starts. It lies between the cell mask and the
/// board, in the board's coordinates.
class BubbleBackground : public pf::Sprite {
public:
    using TileMap = std::array<std::array<int, 8>, 8>;
    static constexpr double CELL = 71;
    static constexpr double FLASH_STEP_MS = 70;
    static constexpr double FLASH_DIM = 0.4;
    static constexpr double FLASH_BRIGHT = 0.8;

    static inline BubbleBackground* instance = nullptr;

    explicit BubbleBackground(const TileMap& tileMap);
    ~BubbleBackground() override;

    /// The wave from the cross of column 5 and row 5 towards the corners: cell (x, y) flashes |7 (x - 5)(y - 5)| ms
    /// after the call.
    void doLightAnim2();
    /// A square wave from the top-left corner, repeated every 10000 ms unless once.
    void doLightAnim(bool once = false);

    /// The square of a cell, or null where the cell is not playable.
    const pf::Ref<pf::Quad>& cellQuad(int column, int row) const { return _cell[column][row]; }

protected:
    void construct() override;

private:
    void flash(int column, int row, double delayMs);
    void onRemoved(pf::Event& event);

    std::array<std::array<pf::Ref<pf::Quad>, 8>, 8> _cell{};
    bool _gone = false;
};

} // namespace hd
