/*
 * Keeps released particle records on one shared stack and steps a live one frame by frame. A
 * released record is handed out again with its old values, so whoever takes one must set every
 * field.
 */
#include "particle/ParticleState.h"

#include <cmath>
#include <vector>

namespace hd {

namespace {

std::vector<std::unique_ptr<ParticleState>>& pool()
{
    static std::vector<std::unique_ptr<ParticleState>> records;
    return records;
}

int cut(double value)
{
    return static_cast<int>(std::trunc(value));
}

} // namespace

std::unique_ptr<ParticleState> ParticleState::factory()
{
    auto& records = pool();
    if (records.empty()) {
        return std::make_unique<ParticleState>();
    }
    std::unique_ptr<ParticleState> state = std::move(records.back());
    records.pop_back();
    return state;
}

void ParticleState::utilization(std::unique_ptr<ParticleState> state)
{
    if (state) {
        pool().push_back(std::move(state));
    }
}

std::size_t ParticleState::poolSize()
{
    return pool().size();
}

void ParticleState::doFrame()
{
    // The move uses the speed from before this frame's acceleration. Cutting drops the fraction
    // for good: from x = 10, speed 0.9 gives 10 and speed -0.1 gives 9.
    x = cut(x + speedVector.x);
    y = cut(y + speedVector.y);
    speedVector.x += accelerationVector.x;
    speedVector.y += accelerationVector.y;
    if (isGravity) {
        speedVector.y += GRAVITY_PER_FRAME;
    }
    rotation += rotationAngleSpeedDegree;
    scaleX += sizeChangeSpeed;
    scaleY += sizeChangeSpeed;
}

} // namespace hd
