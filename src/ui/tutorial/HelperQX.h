#pragma once

namespace hd {

/// The tutorial overlay that guides and gates play on the map and on the board.
// TODO: the overlay itself (its steps, the dark layer, the tutor and the board's gating) comes with the tutorial; these
// are the flags that the screens already read.
class HelperQX {
public:
    /// A step is up.
    static inline bool onScreen = false;
    /// A board tutorial runs, also between its steps.
    static inline bool onScreenSessionHelper = false;
};

} // namespace hd
