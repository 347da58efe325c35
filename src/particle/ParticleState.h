#pragma once

#include <memory>

namespace hd {

/// One particle of a burst: where it is, how it turns and grows, and how it moves. Records are pooled: a released one
/// waits for the next burst, which overwrites every field.
class ParticleState {
public:
    /// Points per frame per frame that gravity adds to the downward speed: CONST_GRAVITY / FPS.
    static constexpr double GRAVITY_PER_FRAME = 30.0 / 30.0;

    struct Vector {
        double x = 0;
        double y = 0;
    };

    /// The centre, in whole points of the burst's container.
    int x = 0;
    int y = 0;
    double rotation = 0;
    double scaleX = 1;
    double scaleY = 1;
    /// Added to rotation every frame, in radians.
    double rotationAngleSpeedDegree = 0;
    double sizeChangeSpeed = 0;
    bool isGravity = false;
    /// Points per frame.
    Vector speedVector;
    Vector accelerationVector;

    /// A record from the pool, or a new one when the pool is empty.
    static std::unique_ptr<ParticleState> factory();
    static void utilization(std::unique_ptr<ParticleState> state);
    static std::size_t poolSize();

    /// One frame's step. Positions stay whole points: the fraction of each step is cut toward zero.
    void doFrame();
};

} // namespace hd
