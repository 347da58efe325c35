/*
 * Spreads mushrooms from one cell to others: dust and spores burst at the source, a spurt flies to
 * each target cell found, and the cell turns into a mushroom when its spurt lands. The target
 * pieces are reserved before anything flies. A counter shared by the landing listeners finds the
 * last spurt, after which the board looks for possible moves again. The effect's own COMPLETE
 * comes from a separate FLY_TIME timer.
 */
#include "games/bubble/animations/mushroom/MushroomInfectionAnimation.h"

#include "games/bubble/Config.h"
#include "games/bubble/IBubbleCell.h"
#include "games/bubble/animations/mushroom/MushroomBlastCloud.h"
#include "games/bubble/animations/mushroom/MushroomBlastSpores.h"
#include "games/bubble/animations/mushroom/MushroomPuffs.h"
#include "games/bubble/animations/mushroom/MushroomSpurtSpores.h"
#include "games/bubble/cells/BubbleCell.h"
#include "games/bubble/mechanics/MechanicsBoard.h"
#include "modules/Root3dAsset.h"
#include "platform/core/Bind.h"
#include "platform/core/Random.h"
#include "platform/core/Timer.h"
#include "platform/display/Image.h"
#include "platform/display/Juggler.h"
#include "platform/display/TextureAtlas.h"
#include "platform/display/Tween.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

namespace hd {

// Returns null when there is no current board, and play() then shows nothing.
pf::Ref<MushroomInfectionAnimation> MushroomInfectionAnimation::create(IBubbleCell& source,
                                                                       const std::vector<BubblePosition>& targets)
{
    MechanicsBoard* board = MechanicsBoard::current();
    if (board == nullptr) {
        return nullptr;
    }
    const EffectBoard effectBoard{board->pieceLayer().self<pf::Sprite>(), board->cells(), nullptr};
    return pf::make<MushroomInfectionAnimation>(effectBoard, source, targets);
}

void MushroomInfectionAnimation::play(IBubbleCell& source, const std::vector<BubblePosition>& targets)
{
    if (auto spread = create(source, targets)) {
        spread->start();
    }
}

void MushroomInfectionAnimation::start()
{
    MechanicsBoard* board = MechanicsBoard::current();
    pf::Ref<pf::Sprite> layer = _fieldContainer.layer;
    if (board == nullptr || !layer) {
        release();
        return;
    }
    // A separate pass, so all target pieces found are reserved before the first spurt is launched.
    for (const BubblePosition& position : _affectedCells) {
        IBubbleCell* cell = board->cellAt(static_cast<int>(position.x()), static_cast<int>(position.y()));
        if (cell != nullptr && cell->ball()) {
            cell->ball()->setReserved(true);
        }
    }
    pf::Random& decor = pf::Random::decor();
    const pf::Point source = _epicentre->getCenterPoint();
    auto cloud = pf::make<MushroomBlastCloud>();
    cloud->setPosition(source.x, source.y);
    // Index 0 puts the cloud behind the layer's other children, while the spore burst below is
    // added on top.
    layer->addChildAt(cloud, 0);
    cloud->start();
    cloud->setRotation(decor.next() * mushroom::TWO_PI);
    auto burst = pf::make<MushroomBlastSpores>();
    burst->setPosition(source.x, source.y);
    layer->addChild(burst);
    burst->start();
    burst->setRotation(decor.next() * mushroom::TWO_PI);
    int id = 1;
    // The spores land after the move that grew the mushroom has settled, and the pieces they take may have been the
    // board's last move: once the last has landed, the board checks again that a move is left.
    auto sporesFlying = std::make_shared<std::size_t>(0);
    // Counted in full before any launch, by the same cell test as the launch loop. Counting during
    // the launches could let an early landing pass for the last one.
    for (const BubblePosition& position : _affectedCells) {
        if (board->cellAt(static_cast<int>(position.x()), static_cast<int>(position.y())) != nullptr) {
            ++*sporesFlying;
        }
    }
    // The board is told of a launch only if at least one spurt will fly, since only a landing
    // leads to the recheck below.
    if (*sporesFlying > 0) {
        board->sporesLaunched();
    }
    for (const BubblePosition& position : _affectedCells) {
        IBubbleCell* cell = board->cellAt(static_cast<int>(position.x()), static_cast<int>(position.y()));
        if (cell == nullptr) {
            continue;
        }
        const pf::Point target = cell->getCenterPoint();
        const double dx = target.x - source.x;
        const double dy = target.y - source.y;
        // The spurt gets the distance as its length and is turned towards the target: dx = 0, dy =
        // 71 gives 71 and a quarter turn. atan2 also handles targets to the left and a zero dx.
        auto spurt = pf::make<MushroomSpurtSpores>(id++, std::hypot(dx, dy));
        spurt->setPosition(source.x, source.y);
        spurt->setRotation(std::atan2(dy, dx));
        layer->addChild(spurt);
        // A weak reference keeps the flying spurts from holding on to the layer of a board that
        // has gone.
        const pf::WeakRef<pf::Sprite> weakLayer = layer;
        spurt->addEventListener(
            pf::Event::COMPLETE, spurt.get(), [position, weakLayer, sporesFlying](MushroomSpurtSpores&) {
                // Counts down before any early return, so each landing is counted. With three
                // spurts the counter goes 2, 1, 0 and only the third is last; the test for more
                // than zero keeps the unsigned counter from wrapping.
                const bool last = *sporesFlying > 0 && --*sporesFlying == 0;
                MechanicsBoard* field = MechanicsBoard::current();
                pf::Ref<pf::Sprite> shown = weakLayer.lock();
                // The board that the spread began on may have gone, and a new one taken its place.
                if (field == nullptr || !shown || &field->pieceLayer() != shown.get()) {
                    return;
                }
                IBubbleCell* reached =
                    field != nullptr ? field->cellAt(static_cast<int>(position.x()), static_cast<int>(position.y()))
                                     : nullptr;
                // The cast gives null for a missing cell and for one that is not a BubbleCell;
                // neither is changed, but such a landing can still be the last and start the
                // recheck.
                if (auto* grown = dynamic_cast<BubbleCell*>(reached); grown != nullptr && shown) {
                    grown->changeType(IBubbleCell::BLOCKED_MUSHROOM_1X);
                    auto spores = pf::make<MushroomBlastSpores>();
                    const pf::Point centre = grown->getCenterPoint();
                    spores->setPosition(centre.x, centre.y);
                    shown->addChild(spores);
                    spores->start();
                    spores->setRotation(pf::Random::decor().next() * mushroom::TWO_PI);
                }
                // Comes after changeType(), so the search for moves already sees the cell as a
                // mushroom.
                if (last) {
                    field->recheckPossibleMoves();
                }
            });
        spurt->splash();
    }
    after(FLY_TIME * 1000,
          [](SuperPowerAnimation& self) { static_cast<MushroomInfectionAnimation&>(self).complete(); });
    release();
}

} // namespace hd
