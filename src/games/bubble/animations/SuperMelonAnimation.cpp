/*
 * Runs the earthquake from one repeating timer. construct() prepares the hidden crack and dust,
 * start() sorts the cells into rings, and each tick passes a growing strike number to strike(),
 * which shakes the rings up to that number. The final strike's jumps lead to onLastJump() and
 * completion, while the ground is let go one tick later and the crack and dust are dropped on a
 * timer of their own.
 */
#include "games/bubble/animations/SuperMelonAnimation.h"

#include "games/bubble/BoardSounds.h"
#include "games/bubble/Config.h"
#include "games/bubble/balls/BaseBall.h"
#include "platform/core/Timer.h"
#include "platform/display/Juggler.h"
#include "platform/display/Sprite.h"
#include "platform/display/Tween.h"
#include "utils/MSound.h"

#include <algorithm>
#include <cmath>

namespace hd {

SuperMelonAnimation::SuperMelonAnimation(EffectBoard board, const IBubbleCell& epicentre,
                                         std::vector<BubblePosition> affected)
    : SuperPowerAnimation(std::move(board), epicentre, std::move(affected))
{
}

void SuperMelonAnimation::construct()
{
    SuperPowerAnimation::construct();
    const pf::Point centre = centreOf(_epicentrePosition);
    _crack = makeCentred("crack");
    _dust = makeCentred("dust");
    // With no layer the pictures stay unplaced, yet the strikes still run and the effect can
    // complete.
    if (!_fieldContainer.layer) {
        return;
    }
    if (_crack) {
        _crack->setPosition(centre.x, centre.y);
        // Invisible until the first strike; strike() brings the alpha up each time.
        _crack->setAlpha(0);
        addBeneathPieces(_crack);
        track(_crack);
    }
    if (_dust) {
        _dust->setPosition(centre.x, centre.y);
        _dust->setAlpha(0);
        _fieldContainer.layer->addChild(_dust);
        track(_dust);
    }
}

std::array<std::vector<BubblePosition>, SuperMelonAnimation::STRIKES>
SuperMelonAnimation::rings(const BubblePosition& epicentre, const std::vector<BubblePosition>& positions)
{
    auto distance = [&epicentre](const BubblePosition& p) {
        return std::hypot(double(p.x()) - double(epicentre.x()), double(p.y()) - double(epicentre.y()));
    };
    double farthest = 0;
    for (const BubblePosition& p : positions) {
        farthest = std::max(farthest, distance(p));
    }
    std::array<std::vector<BubblePosition>, STRIKES> result;
    for (const BubblePosition& p : positions) {
        // Three equal bands cover distances below the farthest, and the last ring takes just the
        // positions at the farthest distance. With a farthest of 6, distance 1 gives ring 0, 2.5
        // gives 1, 4.5 gives 2 and 6 gives 3. If the epicentre is the only position, the farthest
        // is 0 and the division is skipped.
        const int ring = farthest > 0 ? static_cast<int>(std::floor(distance(p) / farthest * 3)) : 0;
        result[static_cast<std::size_t>(std::clamp(ring, 0, STRIKES - 1))].push_back(p);
    }
    return result;
}

void SuperMelonAnimation::start()
{
    // The rings and the ground must be ready before the first tick, since strike() uses both.
    _collectPortionsQueue = rings(_epicentrePosition, _affectedCells);
    grabGround(centreOf(_epicentrePosition));
    _earthQuakeTimer = every(Config::MELON_JUMP_TIME,
                             [](SuperPowerAnimation& self) { static_cast<SuperMelonAnimation&>(self).onTick(); });
    release();
}

void SuperMelonAnimation::onTick()
{
    ++_ticks;
    if (_earthQuakePower < STRIKES) {
        strike(_earthQuakePower);
        ++_earthQuakePower;
    }
    // Ticks 1 to 4 strike with powers 0 to 3. Tick 5 only lets the ground go and stops the timer,
    // which leaves the last jolt one interval to settle.
    if (_ticks > STRIKES) {
        releaseGround();
        stopTimer(_earthQuakeTimer);
    }
}

void SuperMelonAnimation::strike(int k)
{
    pf::Juggler& clock = juggler();
    if (_firstQakeStrike) {
        _firstQakeStrike = false;
        BoardSounds::play(MSound::USE_SUPER_MELON);
    }
    pf::Ref<pf::Tween> last;
    const bool finalStrike = k == STRIKES - 1;
    // Inner rings jump again with each strike: ring 0 jumps four times, ring 3 once.
    for (int ring = 0; ring <= k; ++ring) {
        for (const BubblePosition& position : _collectPortionsQueue[static_cast<std::size_t>(ring)]) {
            IBubbleCell* cell = cellAt(position);
            pf::Ref<BaseBall> piece = viewAt(position);
            // Checked anew at each strike, because a piece may have gone, been frozen or lost its
            // claim since the last one.
            if (!cell || cell->isFrozen() || !piece || !isClaimed(*piece->model())) {
                continue;
            }
            trackPiece(piece);
            piece->addContusion();
            // Leaves the new jump as the only tween driving this piece's position and scale.
            clock.removeTweens(piece.get());
            auto jump = pf::make<pf::Tween>(piece, Config::MELON_SHAKE_TIME, pf::Transitions::EASE_OUT);
            jump->animate("y", piece->y() - JUMP_HEIGHT);
            jump->animate("scaleX", piece->scaleX() * JUMP_SCALE);
            jump->animate("scaleY", piece->scaleY() * JUMP_SCALE);
            // The final jump is not reversed, so the piece stays raised and enlarged when the
            // effect completes.
            if (!finalStrike) {
                // Up and back down: the piece lands where it was.
                jump->setRepeatCount(2);
                jump->setReverse(true);
            }
            clock.add(jump);
            last = jump;
        }
    }
    if (finalStrike) {
        // The jumps of a strike start together and last equally long, so the last one added stands
        // for them all. The hold() is released in its callback.
        if (last) {
            hold();
            last->setOnComplete(pf::weak(this, [](SuperMelonAnimation& self) {
                self.onLastJump();
                self.release();
            }));
        } else {
            // No piece jumped, so nothing would call back; completion is started directly.
            onLastJump();
        }
        after(CLEAN_UP_MS, [](SuperPowerAnimation& self) {
            auto& melon = static_cast<SuperMelonAnimation&>(self);
            melon.dropPicture(melon._crack);
            melon.dropPicture(melon._dust);
        });
    }
    if (_fieldContainer.ground) {
        const double rest = groundRestScale();
        // Measured from the rest scale and not from the current one, so jolts do not build on each
        // other: 1.1 times rest at strike 0, 1.25 times at strike 3.
        const double jolt = rest * (JOLT + JOLT_STEP * k);
        clock.removeTweens(_fieldContainer.ground.get());
        auto back = pf::make<pf::Tween>(_fieldContainer.ground, Config::MELON_SHAKE_FADE_TIME,
                                        pf::Transitions::EASE_OUT_BOUNCE);
        back->scaleTo(rest);
        auto up =
            clock.tween(_fieldContainer.ground, Config::MELON_SHAKE_BOOM_TIME, {{"scaleX", jolt}, {"scaleY", jolt}});
        up->setNextTween(back);
    }
    if (_crack) {
        clock.removeTweens(_crack.get());
        // Shown at full strength at once, then faded, so each strike seems to open the crack
        // again.
        _crack->setAlpha(1);
        clock.tween(_crack, Config::MELON_CRACK_GROUND_TIME, {{"alpha", 0}});
    }
    if (_dust) {
        clock.removeTweens(_dust.get());
        // The strike before left the dust enlarged, so it starts again at its normal size.
        _dust->setScale(1);
        // The cloud spreads wider with each strike, from twice its size at strike 0 to five times
        // at strike 3.
        const double grown = 2 + k;
        auto settle = pf::make<pf::Tween>(_dust, Config::MELON_DUST_DOWN_TIME);
        settle->animate("alpha", 0);
        settle->animate("scaleX", grown);
        settle->animate("scaleY", grown);
        auto rise = clock.tween(_dust, Config::MELON_DUST_UP_TIME, {{"alpha", 1}}, pf::Transitions::EASE_OUT);
        rise->setNextTween(settle);
    }
}

void SuperMelonAnimation::onLastJump()
{
    // Goes through a timer, so COMPLETE is not sent from inside strike() or the tween's callback.
    after(COMPLETE_AFTER_MS, &SuperMelonAnimation::complete);
}

} // namespace hd
