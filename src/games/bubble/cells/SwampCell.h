#pragma once

#include "platform/display/Sprite.h"

#include <functional>

namespace hd {

/// The picture of a swamp cell: three bush layers standing on the cell's bottom edge, each swaying for ever from a
/// random start.
class SwampCell : public pf::Sprite {
public:
    static constexpr double BUSH_SCALE = 0.75;
    static constexpr double REMOVE_SCALE = 1.5;
    static constexpr double REMOVE_TIME = 0.5;

    SwampCell() = default;

    /// Grows and fades out, then removes and disposes itself and calls done once.
    void playRemove(std::function<void()> done);

protected:
    void construct() override;
};

} // namespace hd
