#pragma once

#include "platform/display/Sprite.h"

#include <functional>
#include <numbers>

namespace hd {

/// The picture of a swamp cell: three bush layers standing on the cell's bottom edge, each swaying for ever from a
/// random start.
class SwampCell : public pf::Sprite {
public:
    static constexpr double BUSH_SCALE = 0.75;
    static constexpr double REMOVE_SCALE = 1.5;
    static constexpr double REMOVE_TIME = 0.5;
    /// How far each layer leans to either side, in radians, and how long one swing from side to side takes.
    static constexpr double WAVE_ANGLE_BACK = 0.02 * std::numbers::pi;
    static constexpr double WAVE_ANGLE_MIDDLE = 0.015 * std::numbers::pi;
    static constexpr double WAVE_ANGLE_FRONT = 0.01 * std::numbers::pi;
    static constexpr double WAVE_TIME_BACK = 3;
    static constexpr double WAVE_TIME_MIDDLE = 2.5;
    static constexpr double WAVE_TIME_FRONT = 2;

    SwampCell() = default;

    /// Grows and fades out, then removes and disposes itself and calls done once.
    void playRemove(std::function<void()> done);
    /// Stops the layers' sway and disposes their pictures.
    void dispose() override;

protected:
    void construct() override;

private:
    void onRemoveComplete();

    std::function<void()> _removeCompleteCallback;
};

} // namespace hd
