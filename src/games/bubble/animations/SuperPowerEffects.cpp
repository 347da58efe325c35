/*
 * Turns the subtype of a fired piece into its running effect. build() picks the class, startFor()
 * attaches the caller's callback and then starts the effect, in that order, so that no COMPLETE
 * can be missed. The local reference ends with startFor(); from then on the registry filled by
 * construct() keeps the effect alive.
 */
#include "games/bubble/animations/LBombAnimation.h"
#include "games/bubble/animations/SuperAubergineAnimation.h"
#include "games/bubble/animations/SuperMelonAnimation.h"
#include "games/bubble/animations/SuperPepperAnimation.h"
#include "games/bubble/animations/SuperPowerAnimation.h"
#include "games/bubble/animations/SuperPumpkinAnimation.h"
#include "games/bubble/animations/SuperWaterwelonAnimation.h"
#include "games/bubble/animations/TBombAnimation.h"

namespace hd {

namespace {

// Both watermelon subtypes share one class; startFor() tells them apart by how it starts them. Any
// subtype not listed gives null, which startFor() answers with false.
pf::Ref<SuperPowerAnimation> build(const EffectBoard& board, const IBubbleCell& cell, std::uint32_t subtype,
                                   const std::vector<BubblePosition>& area)
{
    switch (subtype) {
    case BallModel::SUPERBOMB_WATERMELON:
    case BallModel::TIMER_BOMB_WATERMELON:
        return pf::make<SuperWaterwelonAnimation>(board, cell, area);
    case BallModel::SUPERBOMB_AUBERGINE:
        return pf::make<SuperAubergineAnimation>(board, cell, area);
    case BallModel::SUPERBOMB_MELON:
        return pf::make<SuperMelonAnimation>(board, cell, area);
    case BallModel::SUPERBOMB_PUMPKIN:
        return pf::make<SuperPumpkinAnimation>(board, cell, area);
    case BallModel::SUPERBOMB_PEPPER:
        return pf::make<SuperPepperAnimation>(board, cell, area);
    case BallModel::SUPERBOMB_TOMATO:
        return pf::make<SuperTomatoAnimation>(board, cell, area);
    case BallModel::L_BOMB:
        return pf::make<LBombAnimation>(board, cell, area);
    case BallModel::T_BOMB:
        return pf::make<TBombAnimation>(board, cell, area);
    default:
        return nullptr;
    }
}

} // namespace

bool SuperPowerAnimation::startFor(const EffectBoard& board, const IBubbleCell& cell, std::uint32_t subtype,
                                   const std::vector<BubblePosition>& area, std::function<void()> onComplete)
{
    pf::Ref<SuperPowerAnimation> effect = build(board, cell, subtype, area);
    if (!effect) {
        return false;
    }
    // Shared rather than captured by value, so that copies of the listener see the same flag.
    auto heard = std::make_shared<bool>(false);
    // The board hears the first COMPLETE only.
    effect->addEventListener(pf::Event::COMPLETE, effect.get(),
                             [heard, onComplete = std::move(onComplete)](SuperPowerAnimation&) {
                                 if (*heard) {
                                     return;
                                 }
                                 *heard = true;
                                 // The flag is already set here, so a COMPLETE sent during the
                                 // callback is ignored. onComplete must hold a function, as
                                 // calling an empty one throws.
                                 onComplete();
                             });
    if (subtype == BallModel::TIMER_BOMB_WATERMELON) {
        // The cast holds because build() makes this class for the timer subtype. This overload
        // enters at the explosion phase instead of the plain start().
        static_cast<SuperWaterwelonAnimation&>(*effect).start(SuperWaterwelonAnimation::PHASE_EXPLODE);
    } else {
        effect->start();
    }
    return true;
}

// Clears class-wide data only; running effects are ended by destroyAll().
void SuperPowerAnimation::destructors()
{
    Vine::destructor();
    TBombAnimation::destructor();
    SuperWaterwelonAnimation::destructor();
}

} // namespace hd
