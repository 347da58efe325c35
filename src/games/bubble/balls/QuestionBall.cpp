#include "games/bubble/balls/QuestionBall.h"

#include "platform/core/Random.h"

#include <array>

namespace hd {

namespace {

struct Outcome {
    std::uint32_t subtype;
    double threshold;
};

// Each threshold is the weight of its subtype plus the weights of every subtype after it; the first is the total.
constexpr std::array<Outcome, 5> OUTCOMES = {{
    {BallModel::DEFAULT, 0.8},
    {BallModel::STRIPE_HORIZONTAL, 0.6},
    {BallModel::STRIPE_VERTICAL, 0.5},
    {BallModel::BOMB, 0.4},
    {BallModel::SUPERBOMB, 0.2},
}};

constexpr double TOTAL_WEIGHT = 0.8;

} // namespace

std::uint32_t QuestionBall::subtypeForDraw(double r)
{
    std::uint32_t result = BallModel::DEFAULT;
    double bound = TOTAL_WEIGHT;
    for (const Outcome& outcome : OUTCOMES) {
        if (r < outcome.threshold && outcome.threshold < bound) {
            result = outcome.subtype;
            bound = outcome.threshold;
        }
    }
    return result;
}

std::uint32_t QuestionBall::generateBallType()
{
    return subtypeForDraw(pf::Random::rules().next() * TOTAL_WEIGHT);
}

void QuestionBall::activate()
{
    if (_ball) {
        _ball->applyTransform(generateBallType());
    }
}

} // namespace hd
