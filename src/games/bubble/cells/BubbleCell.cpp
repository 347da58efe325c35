/*
 * Turns the model's hooks into sound, picture and events for a cell on screen. CellModel changes
 * the state and calls a hook; the hook looks up the piece's existing picture or the current board
 * services and does nothing, or falls back to the model, when they are absent. Redraws leave as
 * events on the board's dispatcher. The picked bloom and the snow's melt callback finish later, so
 * both look up again what they need at that time.
 */
#include "games/bubble/cells/BubbleCell.h"

#include "games/bubble/BoardServices.h"
#include "games/bubble/BoardSounds.h"
#include "games/bubble/BubbleEvent.h"
#include "games/bubble/animations/CollectItemAnimation.h"
#include "games/bubble/balls/BallImage.h"
#include "games/bubble/balls/BaseBall.h"
#include "modules/Root3dAsset.h"
#include "platform/core/EventDispatcher.h"
#include "platform/core/Timer.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Image.h"
#include "platform/display/TextureAtlas.h"

namespace hd {

void BubbleCell::pieceShown(bool shown)
{
    if (pf::Ref<BaseBall> piece = ball() ? BaseBall::existing(*ball()) : nullptr) {
        piece->setVisible(shown);
    }
}

void BubbleCell::updateView()
{
    // The event carries a reference to the cell itself, so it is sent only while isShared() holds
    // and the dispatcher lives; otherwise the request is dropped.
    if (pf::Ref<pf::EventDispatcher> dispatcher = _dispatcher.lock(); dispatcher && isShared()) {
        dispatcher->dispatchEventWith(std::string(BubbleEvent::REDRAW_CELL), false, self<BubbleCell>());
    }
}

// Runs before the model takes its new type, so the case names the stage being left, not the one
// being entered.
void BubbleCell::blockerStepping(std::uint32_t from)
{
    switch (from) {
    case BLOCKED_FLOWER_1X:
        BoardSounds::play("upgradeFlower_1");
        break;
    case BLOCKED_FLOWER_2X:
        BoardSounds::play("upgradeFlower_2");
        break;
    case BLOCKED_FLOWER_3X:
        // In boss mode a picked flower makes no sound here, does not fly and is not counted.
        // Without services the sound still plays.
        if (BoardServices* services = BoardServices::current(); !services || !services->isBossMode()) {
            pickBloom();
        }
        break;
    case BLOCKED_LEAVES_1X:
    case BLOCKED_LEAVES_2X:
    case BLOCKED_LEAVES_3X:
        BoardSounds::addPostSound("upgradeLeaves");
        break;
    case BLOCKED_MUSHROOM_1X:
        BoardSounds::play("upgradeMushroom");
        break;
    case BLOCKED_MUSHROOM_2X:
        BoardSounds::play("upgradeMushroomV2");
        break;
    case BLOCKED_MUSHROOM_3X:
        BoardSounds::play("upgradeMushroomV3");
        break;
    case BLOCKED_MUSHROOM_4X:
        BoardSounds::play("mushroomInfection");
        break;
    case BLOCKED_SWAMP:
        BoardSounds::play("swampRemove");
        break;
    default:
        break;
    }
}

void BubbleCell::pickBloom()
{
    BoardSounds::play("upgradeFlower_3");
    BoardServices* services = BoardServices::current();
    pf::Ref<pf::TextureAtlas> atlas = Root3dAsset::getAtlas(Root3dAsset::ATLAS_CRYSTALS_MAIN);
    pf::Ref<pf::Texture> frame = atlas ? atlas->getTexture("flower_3_idle") : nullptr;
    pf::Ref<pf::DisplayObjectContainer> board = boardLayer.lock();
    // A missing picture must not cost the player a flower: it is counted at once, with null in
    // place of a flown object.
    if (!services || !frame) {
        if (services) {
            services->addCollectedFlower(nullptr);
        }
        return;
    }
    auto bloom = pf::make<pf::Image>(frame);
    // The pivot is the texture's middle, so the bloom sits on the cell's centre and scales about
    // it.
    bloom->setPivotX(frame->width() / 2);
    bloom->setPivotY(frame->height() / 2);
    bloom->setScale(BLOOM_SCALE / BallImage::TEXTURE_SCALE_ATLAS_MAIN);
    const pf::Point centre = getCenterPoint();
    bloom->setPosition(centre.x, centre.y);
    if (board) {
        board->addChild(bloom);
    }
    // The object's address serves as the key: registered here, it is handed back through
    // addCollectedFlower() when the flight ends.
    services->registerFlyingToCounterElement(static_cast<const pf::DisplayObject*>(bloom.get()));
    auto flight = pf::make<CollectItemAnimation>(bloom, services->getCounterPosition(FLOWER_GOAL_TYPE));
    flight->addEventListener(pf::Event::COMPLETE, flight.get(), [](CollectItemAnimation& self) {
        // The address is taken before the item leaves its parent; afterwards it serves only for
        // identification.
        const void* flown = self.item().get();
        self.item()->removeFromParent(true);
        // The services are fetched again because the board may have gone during the flight.
        if (BoardServices* current = BoardServices::current()) {
            current->addCollectedFlower(flown);
        }
    });
    flight->start();
}

void BubbleCell::pieceDropped(const BallRef& piece)
{
    if (pf::Ref<BaseBall> view = BaseBall::existing(*piece)) {
        view->removeFromParent(true);
    }
}

void BubbleCell::pieceCollected(const BallRef& piece, int delay)
{
    if (pf::Ref<BaseBall> view = BaseBall::existing(*piece)) {
        view->collect(delay);
    } else {
        // With no picture to run the collection, the piece is counted out directly and the delay
        // is ignored.
        piece->onCollected();
    }
}

void BubbleCell::pieceUpgraded(const BallRef& piece, int delay)
{
    if (pf::Ref<BaseBall> view = BaseBall::existing(*piece)) {
        view->upgrade(delay);
    }
}

void BubbleCell::fuseLit(const BallRef& piece, bool lit)
{
    if (pf::Ref<BaseBall> view = BaseBall::existing(*piece)) {
        if (lit) {
            view->ignite();
        } else {
            view->extinguish();
        }
    }
}

bool BubbleCell::earnsExtraValue(const BallModel& piece) const
{
    BoardServices* services = BoardServices::current();
    return services && services->checkElementForExtraValue(piece);
}

pf::Ref<BubbleCell> BubbleCell::copy() const
{
    // The dispatcher and the melt callback are not copied, so the copy asks for no redraws until
    // it gets a dispatcher of its own.
    auto cell = pf::make<BubbleCell>(getType());
    cell->copyStateOf(*this);
    return cell;
}

void BubbleCell::meltSnow()
{
    // A cell without snow starts no timer, so a callback set on it stays waiting.
    if (snow() <= 0) {
        return;
    }
    setSnow(snow() - 1);
    pf::Timer::after(MELT_CALLBACK_MS, pf::weak(this, [](BubbleCell& self) {
                         // The callback is moved out and cleared before it runs, so it may set a
                         // new one. If two layers melt within 100 ms, the first timer runs the
                         // callback and the second finds none, unless another was set.
                         std::function<void()> callback = std::move(self._meltCallback);
                         self._meltCallback = nullptr;
                         if (callback) {
                             callback();
                         }
                     }));
}

} // namespace hd
