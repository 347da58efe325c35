#pragma once

namespace hd {

/// The size of the board, the same for every level: 8 × 8 cells of 71 board units.
struct FieldMeasures {
    static constexpr int FIELD_SIZE = 8;
    static constexpr int CELL_SIZE = 71;
    /// The number of grid indices: the index of the last cell plus one.
    static constexpr int FIELD2D_SIZE = FIELD_SIZE * FIELD_SIZE;
};

} // namespace hd
