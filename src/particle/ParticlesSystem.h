#pragma once

#include <string_view>

namespace pf {
class DisplayObjectContainer;
}

namespace hd {

/// The front door of the particle engine: a caller names an effect by its preset and gives the point, and the burst
/// runs and ends by itself. The caller gets no handle; the burst moves only with its container.
class ParticlesSystem {
public:
    static constexpr int FPS = 30;
    /// Points per second squared.
    static constexpr double CONST_GRAVITY = 30;

    /// While set, no burst starts.
    static inline bool pause = false;

    static ParticlesSystem& getInstance();

    /// One burst of the preset centred at (x, y) in the container's coordinates; fractions are cut toward zero.
    void createParticles(pf::DisplayObjectContainer& container, std::string_view presetName, double x = 0,
                         double y = 0);
};

} // namespace hd
