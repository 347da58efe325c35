/*
 * Manages the life of an effect from construction to its last running part, and offers the
 * picture, cell and ground helpers that effects share. A static registry holds a strong reference
 * to each effect until finish(). Timers and frame calls take a hold when they start and give it
 * back when they end; the release() that brings the count to zero calls finish(). complete() only
 * sends the event and ends nothing. destroyAll() is the other way out: it cancels what is left,
 * without COMPLETE. The ground's rest state is shared by all effects that shake it.
 */
#include "games/bubble/animations/SuperPowerAnimation.h"

#include "games/bubble/BoardSounds.h"
#include "games/bubble/balls/BaseBall.h"
#include "modules/Root3dAsset.h"
#include "platform/core/Timer.h"
#include "platform/display/Image.h"
#include "platform/display/Juggler.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"
#include "platform/display/Texture.h"
#include "platform/display/TextureAtlas.h"

#include <algorithm>

namespace hd {

namespace {

std::vector<pf::Ref<SuperPowerAnimation>>& registry()
{
    static std::vector<pf::Ref<SuperPowerAnimation>> list;
    return list;
}

/// The layer shaken by the effects now, how many shake it and its scale before the first began.
struct GroundState {
    // Weak, so that this static state does not keep the layer of an ended level alive.
    pf::WeakRef<pf::Sprite> ground;
    int shakers = 0;
    double restScale = 1;
    // The position that the ground has with its pivot at (0, 0), not the position it had with the
    // pivot found at the first grab.
    pf::Point restPosition;
};

GroundState& groundState()
{
    static GroundState state;
    return state;
}

/// Moves the pivot and shifts the position by the change at the object's scale, so that it stays in place.
void movePivotKeepingPlace(pf::DisplayObject& object, pf::Point pivot)
{
    // At scale 1.5, a pivot moved from 0 to 100 shifts the position by 150. This keeps the place
    // of an object that is not rotated.
    const double dx = (pivot.x - object.pivotX()) * object.scaleX();
    const double dy = (pivot.y - object.pivotY()) * object.scaleY();
    object.setPivotX(pivot.x);
    object.setPivotY(pivot.y);
    object.setPosition(object.x() + dx, object.y() + dy);
}

void restGround(pf::Sprite& ground, const GroundState& state)
{
    // Tweens go first: a shake still running would overwrite the values set below.
    pf::Juggler::main().removeTweens(&ground);
    ground.setScaleX(state.restScale);
    ground.setScaleY(state.restScale);
    ground.setPivotX(0);
    ground.setPivotY(0);
    ground.setPosition(state.restPosition.x, state.restPosition.y);
}

} // namespace

/// A call on every advance of the main clock, bound weakly to its effect.
class SuperPowerAnimation::FrameCall : public pf::Object, public pf::IAnimatable {
public:
    FrameCall(pf::WeakRef<SuperPowerAnimation> owner, std::function<bool(SuperPowerAnimation&)> call)
        : _owner(std::move(owner)), _call(std::move(call))
    {
    }

    void advanceTime(double) override
    {
        if (_done) {
            return;
        }
        auto owner = _owner.lock();
        // A finished effect has no holds left to give back, so the call just ends without
        // release().
        if (!owner || owner->_finished) {
            _done = true;
            return;
        }
        // An answer of false ends the call and gives back the hold that eachFrame() took. _done is
        // set first, because release() may finish the effect.
        if (!_call(*owner)) {
            _done = true;
            owner->release();
        }
    }
    bool isComplete() const override { return _done; }
    void stop() { _done = true; }

private:
    pf::WeakRef<SuperPowerAnimation> _owner;
    std::function<bool(SuperPowerAnimation&)> _call;
    bool _done = false;
};

SuperPowerAnimation::SuperPowerAnimation(EffectBoard board, const IBubbleCell& epicentre,
                                         std::vector<BubblePosition> affected)
    : _fieldContainer(std::move(board)),
      _epicentre(&epicentre),
      _epicentrePosition(epicentre.x(), epicentre.y()),
      _affectedCells(std::move(affected))
{
}

SuperPowerAnimation::~SuperPowerAnimation() = default;

// The two define methods are virtual, and called from the constructor they would not reach a
// derived class's overrides; hence this separate step. Registering makes the registry an owner of
// the effect.
void SuperPowerAnimation::construct()
{
    defineVulnerableCells();
    defineVulnerableItems();
    registry().push_back(self<SuperPowerAnimation>());
}

void SuperPowerAnimation::defineVulnerableCells()
{
    _vulnerableCells.clear();
}

void SuperPowerAnimation::defineVulnerableItems()
{
    _vulnerableItems.clear();
    for (const BubblePosition& position : _affectedCells) {
        BallRef piece = ballAt(position);
        if (piece && piece->isOfPrimeType() && !piece->affectedBySuperPower()) {
            // The flag is the claim: an effect built later skips this piece, and a position listed
            // twice in the area adds its piece only once.
            piece->setAffectedBySuperPower(true);
            _vulnerableItems.push_back(std::move(piece));
        }
    }
}

// Compares by identity, not by kind: another piece of the same type does not count as claimed.
bool SuperPowerAnimation::isClaimed(const BallModel& piece) const
{
    return std::any_of(_vulnerableItems.begin(), _vulnerableItems.end(),
                       [&piece](const BallRef& claimed) { return claimed.get() == &piece; });
}

const std::vector<pf::Ref<SuperPowerAnimation>>& SuperPowerAnimation::active()
{
    return registry();
}

// Does not end the effect and may be called more than once. It must come before the last
// release(), since a finished effect sends nothing.
void SuperPowerAnimation::complete()
{
    if (_finished) {
        return;
    }
    dispatchEventWith(std::string(pf::Event::COMPLETE));
}

void SuperPowerAnimation::after(double ms, std::function<void(SuperPowerAnimation&)> call)
{
    // The hold lasts until the call has returned, so the call can start further timers or tweens,
    // with holds of their own, before this one is given back.
    hold();
    auto timer = pf::make<pf::Timer>(ms, 1);
    timer->addEventListener(pf::Event::TIMER, this, [call](SuperPowerAnimation& self) {
        call(self);
        self.release();
    });
    _timers.push_back(timer);
    timer->start();
}

pf::Ref<pf::Timer> SuperPowerAnimation::every(double ms, std::function<void(SuperPowerAnimation&)> call)
{
    hold();
    // A repeat count of 0 means without end. The listener never releases, so the effect stays
    // registered until stopTimer() or destroyAll().
    auto timer = pf::make<pf::Timer>(ms, 0);
    timer->addEventListener(pf::Event::TIMER, this, [call](SuperPowerAnimation& self) { call(self); });
    _timers.push_back(timer);
    timer->start();
    return timer;
}

void SuperPowerAnimation::eachFrame(std::function<bool(SuperPowerAnimation&)> call)
{
    hold();
    auto frameCall = pf::make<FrameCall>(self<SuperPowerAnimation>(), std::move(call));
    _frameCalls.push_back(frameCall);
    pf::Juggler::main().add(frameCall);
}

void SuperPowerAnimation::stopTimer(const pf::Ref<pf::Timer>& timer)
{
    auto found = std::find(_timers.begin(), _timers.end(), timer);
    // A timer no longer in the list has already been stopped here or by finish(); returning keeps
    // its hold from being given back twice.
    if (found == _timers.end()) {
        return;
    }
    timer->stop();
    timer->removeListenersOf(this);
    _timers.erase(found);
    release();
}

void SuperPowerAnimation::release()
{
    // The test for more than zero makes late releases harmless after cancel() has set the count to
    // 0.
    if (_holds > 0 && --_holds == 0) {
        finish();
    }
}

void SuperPowerAnimation::finish()
{
    if (_finished) {
        return;
    }
    // Set before the clean-up, so that a nested call returns at once and complete() sends nothing
    // more.
    _finished = true;
    for (const auto& timer : _timers) {
        timer->stop();
        timer->removeListenersOf(this);
    }
    _timers.clear();
    for (const auto& frameCall : _frameCalls) {
        frameCall->stop();
    }
    _frameCalls.clear();
    if (_grabbedGround) {
        releaseGround();
    }
    auto& list = registry();
    // The registry may hold the last reference; this one keeps the object alive until the method
    // returns.
    const pf::Ref<SuperPowerAnimation> keepAlive = self<SuperPowerAnimation>();
    list.erase(std::remove(list.begin(), list.end(), keepAlive), list.end());
}

void SuperPowerAnimation::cancel()
{
    for (const auto& picture : _pictures) {
        dropPicture(picture);
    }
    _pictures.clear();
    for (const auto& weakPiece : _pieces) {
        if (auto piece = weakPiece.lock()) {
            pf::Juggler::main().removeTweens(piece.get());
        }
    }
    _pieces.clear();
    // Whatever still held the effect is ignored: finish() runs now, and releases that come later
    // find a count of 0.
    _holds = 0;
    finish();
}

void SuperPowerAnimation::destroyAll()
{
    std::vector<pf::Ref<SuperPowerAnimation>> list;
    // The effects are moved out first, because finish() erases from the registry, which would
    // otherwise change the list under the loop. The local list also keeps them alive until all are
    // cancelled.
    list.swap(registry());
    for (const auto& effect : list) {
        effect->cancel();
    }
    GroundState& state = groundState();
    if (auto ground = state.ground.lock(); ground && state.shakers > 0) {
        restGround(*ground, state);
    }
    // Back to no ground, no shakers and a rest scale of 1, so the next grab notes its own ground
    // afresh.
    state = GroundState{};
    // What an ended level queued must not sound in the next one.
    BoardSounds::clearPostSounds();
}

pf::Ref<pf::Texture> SuperPowerAnimation::texture(std::string_view name)
{
    pf::Ref<pf::TextureAtlas> atlas = Root3dAsset::getAtlas(Root3dAsset::ATLAS_CRYSTALS_MAIN);
    return atlas ? atlas->getTexture(name) : nullptr;
}

void SuperPowerAnimation::track(const pf::Ref<pf::DisplayObject>& picture)
{
    if (picture) {
        _pictures.push_back(picture);
    }
}

void SuperPowerAnimation::dropPicture(const pf::Ref<pf::DisplayObject>& picture)
{
    if (!picture) {
        return;
    }
    pf::Juggler::main().removeTweens(picture.get());
    // A clip is on the clock itself, besides any tweens that act on it, so it is taken off
    // separately.
    if (auto* clip = dynamic_cast<pf::MovieClip*>(picture.get())) {
        pf::Juggler::main().remove(clip);
    }
    picture->removeFromParent(true);
    std::erase(_pictures, picture);
}

// Only a weak reference is kept, so tracking does not prolong the piece's life.
void SuperPowerAnimation::trackPiece(const pf::Ref<BaseBall>& piece)
{
    if (piece) {
        _pieces.push_back(piece);
    }
}

// Never answers null: with a missing atlas the clip has no frames, and callers test numFrames().
// Looping is off so that the clip comes to an end. The caller must add it both to a layer and to
// the clock.
pf::Ref<pf::MovieClip> SuperPowerAnimation::makeClip(std::string_view prefix, double fps) const
{
    pf::Ref<pf::TextureAtlas> atlas = Root3dAsset::getAtlas(Root3dAsset::ATLAS_CRYSTALS_MAIN);
    std::vector<pf::Ref<pf::Texture>> frames = atlas ? atlas->getTextures(prefix) : std::vector<pf::Ref<pf::Texture>>{};
    auto clip = pf::make<pf::MovieClip>(std::move(frames), fps);
    clip->setLoop(false);
    if (clip->numFrames() > 0) {
        clip->setPivotX(clip->width() / 2);
        clip->setPivotY(clip->height() / 2);
    }
    return clip;
}

pf::Ref<pf::DisplayObject> SuperPowerAnimation::makeCentred(std::string_view name) const
{
    pf::Ref<pf::Texture> picture = texture(name);
    if (!picture) {
        return nullptr;
    }
    auto image = pf::make<pf::Image>(picture);
    image->setPivotX(image->width() / 2);
    image->setPivotY(image->height() / 2);
    return image;
}

// Inserts at the index of the first piece: with two backdrops before it that is 2, above them and
// below the pieces. Without any piece the picture goes to index 0. The layer must not be null.
void SuperPowerAnimation::addBeneathPieces(const pf::Ref<pf::DisplayObject>& picture) const
{
    pf::Sprite& layer = *_fieldContainer.layer;
    int index = 0;
    while (index < layer.numChildren() && !dynamic_cast<BaseBall*>(layer.getChildAt(index).get())) {
        ++index;
    }
    layer.addChildAt(picture, index == layer.numChildren() ? 0 : index);
}

pf::Juggler& SuperPowerAnimation::juggler() const
{
    return pf::Juggler::main();
}

// Answers null for a position outside the cell list; ballAt() and viewAt() pass that on as null.
IBubbleCell* SuperPowerAnimation::cellAt(const BubblePosition& position) const
{
    const std::uint32_t index = position.gridIdx();
    return index < _fieldContainer.cells.size() ? _fieldContainer.cells[index] : nullptr;
}

BallRef SuperPowerAnimation::ballAt(const BubblePosition& position) const
{
    IBubbleCell* cell = cellAt(position);
    return cell ? cell->ball() : nullptr;
}

pf::Ref<BaseBall> SuperPowerAnimation::viewAt(const BubblePosition& position) const
{
    BallRef piece = ballAt(position);
    return piece ? BaseBall::existing(*piece) : nullptr;
}

pf::Point SuperPowerAnimation::centreOf(const BubblePosition& position)
{
    // Adding half a cell moves from the corner to the centre: position (2, 0) gives 2.5 and 0.5
    // cell sizes.
    return {(position.x() + 0.5) * IBubbleCell::CELL_SIZE, (position.y() + 0.5) * IBubbleCell::CELL_SIZE};
}

// An effect counts as one shaker however often it calls this. Only the first shaker, or one with a
// different ground, notes the rest state; a later one would read a scale already changed by a
// running shake.
void SuperPowerAnimation::grabGround(pf::Point boardPoint)
{
    const pf::Ref<pf::Sprite>& ground = _fieldContainer.ground;
    if (!ground || _grabbedGround) {
        return;
    }
    _grabbedGround = true;
    GroundState& state = groundState();
    if (state.shakers == 0 || state.ground.lock() != ground) {
        // Works out where the ground would stand with pivot 0: x 100, pivot 40 and scale 1.5 give
        // 100 - 60 = 40.
        const pf::Point rest{ground->x() - ground->pivotX() * ground->scaleX(),
                             ground->y() - ground->pivotY() * ground->scaleY()};
        state = GroundState{ground, 0, ground->scaleX(), rest};
    }
    ++state.shakers;
    // The board point goes through global coordinates into the ground's own, because the pivot is
    // set in those. Without a layer the point is taken as global already.
    const pf::Point global = _fieldContainer.layer ? _fieldContainer.layer->localToGlobal(boardPoint) : boardPoint;
    movePivotKeepingPlace(*ground, ground->globalToLocal(global));
}

// With two shakers the first call only lowers the count to 1 and the second puts the ground at
// rest. Nothing happens when the ground is gone or the shared state now belongs to another one.
void SuperPowerAnimation::releaseGround()
{
    _grabbedGround = false;
    GroundState& state = groundState();
    auto ground = state.ground.lock();
    if (!ground || ground != _fieldContainer.ground || state.shakers == 0) {
        return;
    }
    if (--state.shakers == 0) {
        restGround(*ground, state);
    }
}

double SuperPowerAnimation::groundRestScale()
{
    return groundState().restScale;
}

} // namespace hd
