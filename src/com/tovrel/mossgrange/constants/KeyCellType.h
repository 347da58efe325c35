#pragma once

namespace hd {

/// The codes of the level's key map. A drop cell is where new pieces enter when a level has any; a collect cell is
/// where ingredients leave when a level has any.
struct KeyCellType {
    static constexpr int NONE = 0;
    static constexpr int DROP_ALL = 1;
    static constexpr int DROP_ELEMENTS = 2;
    static constexpr int COLLECT_PEPPERBOX = 3;
};

} // namespace hd
