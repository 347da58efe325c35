/*
 * Draws a board piece and plays what happens to it: moving, jumping, being collected,
 * transforming, hinting and answering touches. The picture and its model hold each other in turn:
 * the model owns the picture until it is first shown, then the picture owns the model, so no
 * ownership cycle forms. Board moves come in through methods such as moveTo, jump and collect, and
 * their end is sent back as a BUBBLE_ACTION_COMPLETE event, by a frame count or by the last step
 * of the move. Leaving the stage clears the piece out of the shared juggler, and leaveBoard
 * credits the collected item once.
 */
#include "games/bubble/balls/BaseBall.h"

#include "games/bubble/balls/basket/BasketBallView.h"
#include "games/bubble/balls/cherryBomb/CherryBombBallView.h"

#include "games/bubble/BoardServices.h"
#include "games/bubble/BoardSounds.h"
#include "games/bubble/BubbleAction.h"
#include "games/bubble/BubbleAnimator.h"
#include "games/bubble/Config.h"
#include "games/bubble/animations/CollectItemAnimation.h"
#include "games/bubble/balls/BallImage.h"
#include "games/bubble/balls/ExtraValueCounter.h"
#include "games/bubble/balls/IngridientBall.h"
#include "games/bubble/balls/SandWormHoleBall.h"
#include "platform/core/Random.h"
#include "platform/core/Timer.h"
#include "platform/display/BlendMode.h"
#include "platform/display/Juggler.h"
#include "platform/display/MovieClip.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchEvent.h"
#include "platform/display/Tween.h"
#include "utils/PivotPoint.h"
#include "utils/TimeoutUtil.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace hd {

namespace {

// Length in seconds of one frame at 30 frames a second; the jump steps are counted in these.
constexpr double FRAME = 1.0 / 30;
constexpr double SQUASH_DELAY_MAX = 0.05;
constexpr double SQUASH_DOWN = 7;
constexpr std::string_view BONUS_TIME_NAME = "bonusTimeSprite";

// Describes one aura animation: the frame prefix, its playing speed and the scale it starts with.
struct AuraClip {
    std::string_view prefix;
    double fps;
    double scale;
};

constexpr AuraClip SUPER_BACK = {"back/SuperVeg_back", 15, 1};
constexpr AuraClip SUPER_FRONT = {"front/SuperVeg_front", 15, 1};
constexpr AuraClip T_BACK = {"T-Bomb/back/", 20, 0.6};
constexpr AuraClip T_FRONT = {"T-Bomb/front/", 20, 0.4};
constexpr AuraClip L_FRONT = {"L-Bomb/front/", 1, 0.3};
// The L aura starts at scale 0.3 and grows to this before it begins to squeeze.
constexpr double L_AURA_GROWN = 0.5;
constexpr double L_AURA_GROW_TIME = 0.5;
constexpr double L_AURA_SQUEEZE_TIME = 0.5;
constexpr double CONTUSION_FPS = 20;

// Builds a clip centred on the cell by its first texture. Returns null when the atlas has no
// frames for the prefix, so callers must test the result before using it. It is not touchable,
// which keeps touches on the piece itself.
pf::Ref<pf::MovieClip> auraClip(const AuraClip& spec)
{
    auto frames = BallImage::frames(spec.prefix);
    if (frames.empty()) {
        return nullptr;
    }
    auto clip = pf::make<pf::MovieClip>(std::move(frames), spec.fps);
    clip->setPivotX(clip->texture()->width() / 2);
    clip->setPivotY(clip->texture()->height() / 2);
    clip->setScale(spec.scale);
    clip->setPosition(BaseBall::CENTRE, BaseBall::CENTRE);
    clip->setTouchable(false);
    return clip;
}

/// One step of the attention jump: frames, curve, horizontal and vertical scale factors (of the idle scale; 0 leaves
/// the scale alone) and the y offset in units of the picture's height / 142.
struct JumpStep {
    int frames;
    std::string_view curve;
    double scaleX;
    double scaleY;
    double dy;
};

constexpr JumpStep JUMP_STEPS[] = {
    {2, pf::Transitions::LINEAR, 1.2, 0.8, 12.5}, {3, pf::Transitions::EASE_OUT, 0.9, 1.1, -7.65},
    {3, pf::Transitions::LINEAR, 1, 1, -37.05},   {4, pf::Transitions::EASE_IN, 0, 0, -4.7},
    {3, pf::Transitions::LINEAR, 1.1, 0.9, 7},    {2, pf::Transitions::LINEAR, 1, 1, 0},
};

} // namespace

// Keeps no owning reference to the model here, because of() lets the model own the picture at this
// stage and the two would keep each other alive for good.
BaseBall::BaseBall(BallRef model) : _raw(model.get()), _weakModel(model) {}

BaseBall::~BaseBall() = default;

// The cast is unchecked, so a model's view must hold nothing but a BaseBall. A view that has
// expired gives null, and of() then builds a new picture.
pf::Ref<BaseBall> BaseBall::existing(const BallModel& model)
{
    return std::static_pointer_cast<BaseBall>(model.view.lock());
}

// Returns the one picture that belongs to a model, making it on first use. Null in gives null out.
pf::Ref<BaseBall> BaseBall::of(const BallRef& model)
{
    if (!model) {
        return nullptr;
    }
    if (auto found = existing(*model)) {
        return found;
    }
    // A cherry bomb has to be recognised by its own test, since its type is that of its vegetable
    // and would otherwise lead to a plain piece. 700 is BallType::BASKET.
    pf::Ref<BaseBall> piece = model->isIngridient()   ? pf::make<IngridientBallView>(model)
                              : model->isCherryBomb() ? pf::make<CherryBombBallView>(model)
                              : model->type() == 700  ? pf::make<BasketBallView>(model)
                                                      : pf::make<BaseBall>(model);
    // Until its first showing the model holds its picture; from then on the picture holds the model.
    model->heldView = piece;
    model->view = piece;
    return piece;
}

// Places the picture on its cell and hooks it to the model. The callbacks are weak, so a model
// that outlives its picture does not keep it alive through them.
void BaseBall::construct()
{
    setPosition(pos().x() * double(SIZE), pos().y() * double(SIZE));
    addEventListener(pf::Event::ADDED_TO_STAGE, this, &BaseBall::onAddedToStage);
    m().onExtraValueChanged = pf::weak(this, &BaseBall::onExtraValueChanged);
    if (auto* hole = dynamic_cast<SandWormHoleBall*>(&m())) {
        hole->onLifeStep = pf::weak(this, &BaseBall::shrinkHole);
        hole->onLifeStepLater = pf::weak(this, &BaseBall::ageHoleLater);
    }
}

// Runs once for each showing: _shown stops repeats until destructorInstance clears it. The picture
// is drawn here unless one was already made.
void BaseBall::onAddedToStage()
{
    if (_shown) {
        return;
    }
    _shown = true;
    _destroyed = false;
    // From its first showing on the picture holds its model.
    _model = _weakModel.lock();
    if (_model) {
        _model->heldView.reset();
    }
    if (!_currentImage) {
        draw(BallImage::ANIMATION_IDLE);
    }
    // A transform asked for earlier is waiting in the model. It is cleared before it is applied,
    // so that a later showing does not repeat it, and it runs with no TRANSFORM report.
    const std::uint32_t late = m().lateSubType();
    if (late != BallModel::DEFAULT && late != getSubType()) {
        m().doLateTransform(BallModel::DEFAULT);
        doTransform(late, false);
    }
    addEventListener(pf::Event::REMOVED_FROM_STAGE, this, &BaseBall::onRemovedFromStage);
}

void BaseBall::onRemovedFromStage()
{
    // While rechild moves the piece between parents the removal is not a real one, and tearing
    // down here would stop its tweens and its hint.
    if (_rechilding) {
        return;
    }
    removeEventListener(pf::Event::REMOVED_FROM_STAGE, this, &BaseBall::onRemovedFromStage);
    destructorInstance();
}

// Moves the piece to another parent without losing its state. The flag must cover the whole
// addChild call, because the removal from the old parent happens inside it.
void BaseBall::rechild(pf::DisplayObjectContainer& newParent)
{
    _rechilding = true;
    newParent.addChild(self<BaseBall>());
    _rechilding = false;
}

// Stops what the piece has running without destroying the object. The juggler is shared and would
// go on advancing clips and tweens of a piece that is no longer seen. Clearing _shown lets the
// same piece be shown again.
void BaseBall::destructorInstance()
{
    _destroyed = true;
    _shown = false;
    pf::Juggler& juggler = pf::Juggler::main();
    for (const pf::Ref<pf::MovieClip>& clip : {_mcContusion, _mcAuraBack, _mcAuraFront}) {
        if (clip) {
            juggler.removeTweens(clip.get());
            juggler.remove(clip.get());
        }
    }
    if (_extraValueCounter) {
        _extraValueCounter->removeFromParent(true);
        _extraValueCounter.reset();
    }
    if (_currentImage) {
        juggler.removeTweens(_currentImage.get());
    }
    juggler.removeTweens(this);
    hideHint();
    removeEventListener(pf::Event::ENTER_FRAME, this, &BaseBall::onEnterFrame);
    _moving = false;
}

// Replaces the current picture. A subtype of -1 means the model's own; doTransform passes another
// one to play the death of a different kind. Any animation except idle starts playing at once.
pf::Ref<BallImage> BaseBall::draw(std::string_view animation, int subtype)
{
    const bool animate = animation != BallImage::ANIMATION_IDLE;
    const int shown = subtype == -1 ? static_cast<int>(getSubType()) : subtype;
    auto image = pf::make<BallImage>(type(), shown, animation, animate, this);
    if (_currentImage) {
        _currentImage->destroy();
    }
    _currentImage = image;
    PivotPoint::center(*image);
    // The index is looked up after the old picture is destroyed, so it is up to date. Inserting at
    // that index puts the new picture right under the front aura instead of covering it.
    const int front = _mcAuraFront ? getChildIndex(_mcAuraFront.get()) : -1;
    if (front >= 0) {
        addChildAt(image, front);
    } else {
        addChild(image);
    }
    return image;
}

// Starts a straight move of _framesLen frames, whatever the speed factor. The action is remembered
// and reported when the last frame is done.
void BaseBall::moveTo(std::uint32_t column, std::uint32_t row, double /*speedFactor*/, std::string_view action)
{
    _triggerAction = action;
    _targetPositionPoint = {column * double(SIZE), row * double(SIZE)};
    step_a = 0;
    // A new piece drops in from one cell above; a leaving ingredient's move to its own cell stays where it is.
    if (pos().x() == column && pos().y() == row && action == BubbleAction::ADD) {
        setAlpha(0);
        setY(y() - SIZE);
        step_a = 1.0 / _framesLen;
    }
    // Worked out after the drop-in offset above, so the extra cell is part of the way. With 10
    // frames and a target two cells off, each frame covers a fifth of a cell.
    step_x = (_targetPositionPoint.x - x()) / _framesLen;
    step_y = (_targetPositionPoint.y - y()) / _framesLen;
    _framesCount = 0;
    _moving = true;
    addEventListener(pf::Event::ENTER_FRAME, this, &BaseBall::onEnterFrame);
    // The model gets its new cell at the start of the move, not at the end. Until the picture
    // arrives, pos() and hitTest therefore already speak of the target cell.
    setPos(column, row);
}

// Advances the move by one frame.
void BaseBall::onEnterFrame()
{
    setPosition(x() + step_x, y() + step_y);
    setAlpha(std::min(1.0, alpha() + step_a));
    if (++_framesCount < _framesLen) {
        return;
    }
    // The listener and _moving are cleared before the report, so that whoever receives it can
    // start the next move straight away. Setting the exact target removes the rounding error
    // gathered by the steps.
    removeEventListener(pf::Event::ENTER_FRAME, this, &BaseBall::onEnterFrame);
    _moving = false;
    setPosition(_targetPositionPoint.x, _targetPositionPoint.y);
    if (step_a > 0) {
        setAlpha(1);
    }
    onActionTweenComplete(_triggerAction);
}

// Plays the landing squash and reports JUMP after a fixed number of frames, independent of the
// animation's length. A speed factor of zero or less counts as 1, which avoids dividing by zero.
void BaseBall::jump(double speedFactor)
{
    startFallAnim(Config::BALL_BASIC_STEP_DURATION / (speedFactor > 0 ? speedFactor : 1));
    queueReport(JUMP_REPORT_FRAMES, BubbleAction::JUMP);
}

void BaseBall::startFallAnim(double duration)
{
    if (!_currentImage) {
        return;
    }
    const double delay = pf::Random::decor().next() * SQUASH_DELAY_MAX;
    const double length = std::max(duration - delay, 0.0);
    // Scale and height are read before any tween runs, as these are the values the second tween
    // has to restore.
    const double s = _currentImage->scaleX();
    const double y0 = _currentImage->y();
    pf::Juggler& juggler = pf::Juggler::main();
    auto back = pf::make<pf::Tween>(_currentImage, 0.4 * length);
    back->animate("scaleX", s);
    back->animate("scaleY", s);
    back->animate("y", y0);
    auto down =
        juggler.tween(_currentImage, 0.6 * length, {{"scaleX", 1.1 * s}, {"scaleY", 0.9 * s}, {"y", y0 + SQUASH_DOWN}},
                      pf::Transitions::LINEAR, delay);
    down->setNextTween(back);
}

// Sends the action report after the given number of frames. The action is copied into a string
// because the view may no longer be valid by then.
void BaseBall::queueReport(int frames, std::string_view action)
{
    // Kept: a report queued before the piece is released is still sent.
    TimeoutUtil::timeout(
        frames, pf::keep(this, [kind = std::string(action)](BaseBall& self) { self.onActionTweenComplete(kind); }));
}

void BaseBall::onActionTweenComplete(std::string_view action)
{
    report(action);
}

// Tells the board that an action is finished. The position is read at this moment, so after a move
// it is the cell the piece has reached.
void BaseBall::report(std::string_view action)
{
    BubbleActionComplete data;
    data.x = pos().x();
    data.y = pos().y();
    data.gridIdx = pos().gridIdx();
    data.obj = model();
    data.actionType = action;
    data.debug = "finalizeBubbleAction : " + toString();
    BubbleAnimator::dispatchBubbleEvent(BubbleEvent::BUBBLE_ACTION_COMPLETE, data);
}

// Takes the piece off the board, flying it to its counter if a quest needs its type and fading it
// out otherwise. The delay counts in units of 10 milliseconds, so 5 waits 50, and the call then
// repeats itself with 0.
void BaseBall::collect(int delay)
{
    if (delay > 0) {
        pf::Timer::after(delay * 10.0, pf::keep(this, [](BaseBall& self) { self.collect(0); }));
        return;
    }
    m().onCollected();
    // The board hears of the collection after a fixed number of frames and does not wait for the
    // flight or the fade to end.
    queueReport(COLLECT_REPORT_FRAMES, BubbleAction::COLLECT);
    // Every kind leaves the same way: the special kinds have no collect picture that would tell when it ends.
    BoardServices* services = BoardServices::current();
    if (services && parent() && services->checkTypeRequiredForQuest(type())) {
        services->registerFlyingToCounterElement(_raw);
        auto flight = pf::make<CollectItemAnimation>(self<BaseBall>(), services->getCounterPosition(type()));
        flight->addEventListener(pf::Event::COMPLETE, this, &BaseBall::leaveBoard);
        flight->start(collectDelay);
        if (extraValueTotal() > 0 && services->isAvailableForExtraTime()) {
            startExtraTimeFlight();
        }
        return;
    }
    auto fade = pf::make<DestroyItemAnimation>(self<BaseBall>());
    fade->addEventListener(pf::Event::COMPLETE, this, &BaseBall::leaveBoard);
    fade->start(collectDelay);
}

// Ends the piece's life on the board, whichever animation led here. The _leaving flag makes a
// second call harmless, so the item is not counted twice.
void BaseBall::leaveBoard()
{
    if (_leaving) {
        return;
    }
    _leaving = true;
    // Removal from the parent may drop the last other reference, and the lines below still use the
    // members.
    pf::Ref<BaseBall> keepAlive = self<BaseBall>();
    if (parent()) {
        removeFromParent(true);
    } else if (!_destroyed) {
        // With a parent, the removal event brings about the teardown; a piece without one gets no
        // such event and has to be torn down directly.
        destructorInstance();
    }
    if (_currentImage) {
        _currentImage->destroy();
        _currentImage.reset();
    }
    pf::Juggler::main().removeTweens(this);
    BoardServices* services = BoardServices::current();
    if (!services) {
        return;
    }
    if (services->isBossMode() && services->checkTypeRequiredForQuest(type())) {
        BoardSounds::play("veg_hit_v2");
    }
    services->addCollectedItem(m());
}

// Sends a copy of the time badge to the clock, apart from the piece that flies to its counter. It
// is put in the parent's layer, at the place where the piece's own badge sits, so it does not move
// along with the piece.
void BaseBall::startExtraTimeFlight()
{
    BoardServices* services = BoardServices::current();
    pf::DisplayObjectContainer* layer = parent();
    if (!services || !layer) {
        return;
    }
    auto badge = pf::make<ExtraValueCounter>();
    badge->setValue(extraValueTotal());
    const pf::Point at = layer->globalToLocal(localToGlobal({BADGE_AT, BADGE_AT}));
    badge->setPosition(at.x, at.y);
    badge->setBlendMode(pf::BlendMode::Screen);
    layer->addChild(badge);
    pf::Juggler::main().tween(badge, Config::FLY_BONUS_GROW_TIME, {{"scaleX", 1.5}, {"scaleY", 1.5}},
                              pf::Transitions::EASE_OUT);
    auto flight = pf::make<CollectItemAnimation>(badge, services->getClockPosition());
    // The amount is fixed now, so the credit at the end of the flight does not depend on the
    // piece. The services are fetched again at that point, since the board may have closed in the
    // meantime.
    const int seconds = extraValueTotal();
    flight->addEventListener(pf::Event::COMPLETE, this, [seconds](BaseBall&) {
        if (BoardServices* current = BoardServices::current()) {
            current->addExtraTime(seconds);
        }
    });
    // The start delay is in milliseconds and the grow time in seconds, hence the factor. The
    // flight begins once the badge has finished growing.
    flight->start(collectDelay + Config::FLY_BONUS_GROW_TIME * 1000);
}

void BaseBall::hideIngridentOnBottom()
{
    queueReport(COLLECT_REPORT_FRAMES, BubbleAction::COLLECT);
}

void BaseBall::upgrade(double delayMs)
{
    if (delayMs > 0) {
        pf::Timer::after(delayMs, pf::keep(this, [](BaseBall& self) { self.upgrade(0); }));
    }
}

// Shrinks the hole by one step of its life. The factor applies to the present scale, so steps
// multiply: with a factor of 0.8, two completed steps would leave 0.64. The idle clip is scaled if
// there is one, otherwise the whole piece.
void BaseBall::shrinkHole(bool closed)
{
    pf::Ref<pf::DisplayObject> clip = currentImage() ? currentImage()->mcIdle() : nullptr;
    pf::Ref<pf::DisplayObject> target = clip ? clip : pf::Ref<pf::DisplayObject>(self<BaseBall>());
    auto shrink = pf::make<pf::Tween>(target, HOLE_SHRINK_TIME, pf::Transitions::EASE_IN_BACK);
    shrink->animate("scaleX", target->scaleX() * HOLE_SHRINK);
    shrink->animate("scaleY", target->scaleY() * HOLE_SHRINK);
    if (closed) {
        shrink->fadeTo(0);
        // The closing hole is kept alive until its tween ends, because it still has to remove
        // itself from its parent.
        shrink->setOnComplete(pf::keep(this, [target](BaseBall& gone) {
            pf::Juggler::main().removeTweens(target.get());
            pf::Juggler::main().removeTweens(&gone);
            gone.removeFromParent(true);
        }));
    }
    pf::Juggler::main().add(shrink);
}

// Lets the hole age after a delay, unless its picture has gone by then. The unchecked cast holds
// because construct sets this callback on hole models alone.
void BaseBall::ageHoleLater(double delayMs)
{
    pf::Timer::after(delayMs, pf::weak(this, [](BaseBall& picture) {
                         if (BallRef model = picture.model()) {
                             static_cast<SandWormHoleBall&>(*model).upgrade(0);
                         }
                     }));
}

// Children are drawn in order, so the last index puts the piece, with any aura that reaches beyond
// its cell, above its neighbours.
void BaseBall::raiseToTop()
{
    if (pf::DisplayObjectContainer* holder = parent()) {
        holder->setChildIndex(self<BaseBall>(), holder->numChildren() - 1);
    }
}

// Changes the piece to a new subtype. The model is changed first, since draw reads type and
// subtype from it. The requested subtype decides sound and aura, while the value returned by
// applyTransform decides which picture is shown.
void BaseBall::doTransform(std::uint32_t newSubtype, bool report)
{
    hideHint();
    const std::uint32_t taken = m().applyTransform(newSubtype);
    if (newSubtype == BallModel::SUPERBOMB) {
        BoardSounds::play("transformToSuperBomb");
        putOnAura(BallModel::SUPERBOMB);
        raiseToTop();
    } else if (newSubtype == BallModel::L_BOMB || newSubtype == BallModel::T_BOMB) {
        BoardSounds::play("transformToTLBomb");
        putOnAura(newSubtype);
        raiseToTop();
    } else if (newSubtype == BallModel::WORM_TRANFORM_2) {
        endJump();
        if (_jumpIntervalTimer) {
            _jumpIntervalTimer->stop();
        }
        // Must come before the drawing below, which picks the picture by type.
        setType(BallModel::WORM_TRANFORM_2);
        BoardSounds::play("upgradeWorm");
    }
    // The three timer subtypes play the death animation of their counterpart without a timer; a
    // TIMER_BOMB, for example, is drawn as a dying BOMB. Everything else gets its idle picture.
    switch (taken) {
    case BallModel::TIMER_BOMB:
        draw(BallImage::ANIMATION_DIE, BallModel::BOMB);
        raiseToTop();
        break;
    case BallModel::TIMER_BOMB_WATERMELON:
        draw(BallImage::ANIMATION_DIE, BallModel::SUPERBOMB_WATERMELON);
        raiseToTop();
        break;
    case BallModel::TIMER_SUPERBOMB:
        draw(BallImage::ANIMATION_DIE, BallModel::SUPERBOMB);
        raiseToTop();
        break;
    default:
        draw(BallImage::ANIMATION_IDLE);
        break;
    }
    if (report) {
        queueReport(TRANSFORM_REPORT_FRAMES, BubbleAction::TRANSFORM);
    }
}

// Takes both clips out of the juggler before letting go of them, as they may be there as clips or
// through tweens. The cleared references tell draw that there is no front aura to stay under.
void BaseBall::removeAuras()
{
    for (pf::Ref<pf::MovieClip>* clip : {&_mcAuraBack, &_mcAuraFront}) {
        if (*clip) {
            pf::Juggler::main().removeTweens(clip->get());
            pf::Juggler::main().remove(clip->get());
            (*clip)->removeFromParent(true);
            clip->reset();
        }
    }
}

// Replaces the present aura. The L bomb has a single still picture moved by tweens, while the
// super bomb and T bomb have playing clips behind and in front of the picture.
void BaseBall::putOnAura(std::uint32_t kind)
{
    removeAuras();
    pf::Juggler& juggler = pf::Juggler::main();
    if (kind == BallModel::L_BOMB) {
        _mcAuraFront = auraClip(L_FRONT);
        if (!_mcAuraFront) {
            return;
        }
        _mcAuraFront->stop();
        addChild(_mcAuraFront);
        pf::Ref<pf::MovieClip> front = _mcAuraFront;
        juggler.tween(front, L_AURA_GROW_TIME, {{"scaleX", L_AURA_GROWN}, {"scaleY", L_AURA_GROWN}},
                      pf::Transitions::EASE_OUT_ELASTIC, 0, pf::keep(front, [](pf::MovieClip& aura) {
                          pf::Juggler::main().removeTweens(&aura);
                          // The pivot moves from the centre to the bottom edge, and that edge to
                          // the bottom of the cell, so the squeeze looks like a body standing on
                          // the ground. From scale 0.5 it goes to 0.55 wide and 0.45 high.
                          aura.setPivotY(aura.texture()->height());
                          aura.setY(SIZE);
                          auto squeeze = pf::Juggler::main().tween(
                              aura.self<pf::MovieClip>(), L_AURA_SQUEEZE_TIME,
                              {{"scaleX", aura.scaleX() * 1.1}, {"scaleY", aura.scaleY() * 0.9}});
                          squeeze->setReverse(true);
                          squeeze->setRepeatCount(0);
                      }));
        return;
    }
    const bool super = kind == BallModel::SUPERBOMB;
    _mcAuraBack = auraClip(super ? SUPER_BACK : T_BACK);
    _mcAuraFront = auraClip(super ? SUPER_FRONT : T_FRONT);
    if (_mcAuraBack) {
        const int picture = _currentImage ? getChildIndex(_currentImage.get()) : 0;
        // Puts the back aura beneath the picture: a picture at index 0 is pushed up to 1. The
        // lower limit of 0 also covers a picture that is not among the children.
        addChildAt(_mcAuraBack, std::max(picture - 1, 0));
        juggler.add(_mcAuraBack);
    }
    if (_mcAuraFront) {
        addChild(_mcAuraFront);
        juggler.add(_mcAuraFront);
    }
}

// Adds the contusion clip over the upper half of the piece, once. With no frames in the atlas the
// member stays null and the piece simply goes without.
void BaseBall::addContusion()
{
    if (_mcContusion) {
        return;
    }
    auto frames = BallImage::frames("contusion");
    if (frames.empty()) {
        return;
    }
    _mcContusion = pf::make<pf::MovieClip>(std::move(frames), CONTUSION_FPS);
    _mcContusion->setPivotX(_mcContusion->texture()->width() / 2);
    _mcContusion->setPivotY(_mcContusion->texture()->height() / 2);
    _mcContusion->setPosition(CENTRE, CENTRE / 2);
    addChild(_mcContusion);
    pf::Juggler::main().add(_mcContusion);
}

// Starts the hint: one jump at once, then further ones at intervals. A picture that is dying,
// being collected or still in a hint jump is left alone.
void BaseBall::showHint()
{
    if (_isHintActive || !_currentImage) {
        return;
    }
    const std::string& kind = _currentImage->animationType();
    if (kind == BallImage::ANIMATION_DIE || kind == BallImage::ANIMATION_COLLECT || kind == BallImage::ANIMATION_HINT) {
        return;
    }
    // Taken while the picture is at rest. Reading it in the middle of a jump would make a squashed
    // scale the new normal size.
    _idleScale = _currentImage->scaleX();
    _isHintActive = true;
    jumpForAttention();
    if (!_jumpIntervalTimer) {
        _jumpIntervalTimer = pf::make<pf::Timer>(HINT_INTERVAL_MS);
        _jumpIntervalTimer->addEventListener(pf::Event::TIMER, this, [](BaseBall& self) {
            // A random wait is added to the interval so that hinted pieces do not jump in unison.
            // The timeout is stored because hideHint has to cancel a jump that is still waiting.
            self._randomJumpTimeout = pf::Timer::after(pf::Random::decor().next() * HINT_WAIT_MS,
                                                       pf::weak(&self, &BaseBall::jumpForAttention));
        });
    }
    _jumpIntervalTimer->reset();
    _jumpIntervalTimer->start();
}

// Stops further jumps but lets one already under way play to its end. The timer object is kept for
// the next hint, along with its listener.
void BaseBall::hideHint()
{
    if (!_isHintActive) {
        return;
    }
    if (_randomJumpTimeout) {
        _randomJumpTimeout->stop();
        _randomJumpTimeout.reset();
    }
    if (_jumpIntervalTimer) {
        _jumpIntervalTimer->stop();
    }
    _isHintActive = false;
}

// Chains the jump steps into a row of tweens. The first alone goes to the juggler; each of the
// others is started by the one before it. A call during a jump does nothing.
void BaseBall::jumpForAttention()
{
    if (_isJumping || !_currentImage) {
        return;
    }
    _isJumping = true;
    _currentImage->setAnimationType(BallImage::ANIMATION_HINT);
    const pf::Ref<BallImage> picture = _currentImage;
    const double k = picture->height() / 142;
    const double y0 = picture->y();
    const double s = _idleScale;
    pf::Ref<pf::Tween> first;
    pf::Ref<pf::Tween> last;
    for (const JumpStep& step : JUMP_STEPS) {
        auto tween = pf::make<pf::Tween>(picture, step.frames * FRAME, step.curve);
        if (step.scaleX > 0) {
            tween->animate("scaleX", step.scaleX * s);
            tween->animate("scaleY", step.scaleY * s);
        }
        tween->animate("y", y0 + step.dy * k);
        if (last) {
            last->setNextTween(tween);
        } else {
            first = tween;
        }
        last = tween;
    }
    last->setOnComplete(pf::weak(this, &BaseBall::endJump));
    pf::Juggler::main().add(first);
}

// Closes a jump, either from the last tween or early when the piece changes. The tweens are
// removed first, so none of them goes on bending the picture afterwards.
void BaseBall::endJump()
{
    if (!_isJumping) {
        return;
    }
    _isJumping = false;
    if (_currentImage) {
        pf::Juggler::main().removeTweens(_currentImage.get());
        _currentImage->stopAnimation();
    }
}

void BaseBall::makeBoring()
{
    if (_currentImage) {
        _currentImage->startAnimation(BallImage::ANIMATION_BORING);
    }
}

// Limits touches to the piece's own cell, so a picture or aura that sticks out does not take those
// meant for a neighbour. Left and top edges belong to the cell, right and bottom to the next one.
// A piece without a model or a grid index is not limited.
pf::Ref<pf::DisplayObject> BaseBall::hitTest(pf::Point local)
{
    pf::Ref<pf::DisplayObject> hit = pf::Sprite::hitTest(local);
    const BallRef piece = model();
    if (!hit || !piece || piece->pos().gridIdx() == BubblePosition::NONE_INDEX) {
        return hit;
    }
    const pf::Point inParent = transformationMatrix().transformPoint(local);
    const double left = piece->pos().x() * static_cast<double>(SIZE);
    const double top = piece->pos().y() * static_cast<double>(SIZE);
    if (inParent.x < left || inParent.x >= left + SIZE || inParent.y < top || inParent.y >= top + SIZE) {
        return nullptr;
    }
    return hit;
}

// A later call replaces both callbacks, but the touch listener is added just once, so a touch is
// not handled twice.
void BaseBall::onMouseDown(Receiver receiver, std::function<void()> countTouch)
{
    _onSelect = std::move(receiver);
    _countTouch = std::move(countTouch);
    if (!_listeningTouch) {
        _listeningTouch = true;
        addEventListener(pf::TouchEvent::TOUCH, this, &BaseBall::onTouch);
    }
}

// Turns touches into a selection or a swipe. Touching down selects at once; later movement adds up
// until it is long enough to count as a swipe in one of four directions.
void BaseBall::onTouch(pf::Event& event)
{
    auto* touches = dynamic_cast<pf::TouchEvent*>(&event);
    if (!touches) {
        return;
    }
    if (BoardServices* services = BoardServices::current(); services && services->megaHarvestActive()) {
        return;
    }
    pf::DisplayObject& space = parent() ? static_cast<pf::DisplayObject&>(*parent()) : *this;
    const double width = bounds().width;
    const double height = bounds().height;
    // The longer axis gives the direction, and a tie goes to the vertical one. A drag of 12 right
    // and 5 down gives dx 1, dy 0. The selection is cleared before the receiver is called, so one
    // drag gives one swipe.
    auto swipe = [&] {
        int dx = 0;
        int dy = 0;
        if (std::abs(_deltaX) > std::abs(_deltaY)) {
            dx = _deltaX < 0 ? -1 : 1;
        } else {
            dy = _deltaY < 0 ? -1 : 1;
        }
        _isSelected = false;
        if (_onSelect) {
            _onSelect(*this, true, dx, dy);
        }
    };
    if (_isSelected) {
        if (const pf::Touch* moved = touches->getTouch(this, pf::TouchPhase::Moved)) {
            const pf::Point movement = moved->getMovement(space);
            _deltaX += movement.x;
            _deltaY += movement.y;
            // During the drag a third of the size is needed, on release a quarter is enough. For a
            // piece 60 wide, 21 sideways swipes at once, 18 swipes on release, and 10 leaves it a
            // plain selection.
            if (std::abs(_deltaX) > width / 3 || std::abs(_deltaY) > height / 3) {
                swipe();
            }
            return;
        }
        if (touches->getTouch(this, pf::TouchPhase::Ended)) {
            if (std::abs(_deltaX) > width / 4 || std::abs(_deltaY) > height / 4) {
                swipe();
            }
            _isSelected = false;
        }
        return;
    }
    if (touches->getTouch(this, pf::TouchPhase::Began) && _onSelect) {
        if (_countTouch) {
            _countTouch();
        }
        _onSelect(*this, false, 0, 0);
        _deltaX = 0;
        _deltaY = 0;
        _isSelected = true;
    }
}

void BaseBall::ensureBadge()
{
    if (_extraValueCounter) {
        return;
    }
    _extraValueCounter = pf::make<ExtraValueCounter>();
    _extraValueCounter->setPosition(BADGE_AT, BADGE_AT);
}

// Shows a new extra value. A rise makes the picture pulse before the badge changes; a fall or an
// equal value updates the badge at once.
void BaseBall::onExtraValueChanged(int oldTotal)
{
    ensureBadge();
    if (extraValueTotal() <= oldTotal || !_currentImage) {
        // Without a picture there is nothing to pulse, but the badge still waits for the same
        // time. PULSE_TIME is in seconds and the timer takes milliseconds.
        if (!_currentImage && extraValueTotal() > oldTotal) {
            pf::Timer::after(PULSE_TIME * 1000, pf::weak(this, &BaseBall::refreshBadge));
            return;
        }
        refreshBadge();
        return;
    }
    const pf::Ref<BallImage> picture = _currentImage;
    auto back = pf::make<pf::Tween>(picture, PULSE_TIME);
    back->scaleTo(1);
    auto grow = pf::Juggler::main().tween(picture, PULSE_TIME, {{"scaleX", PULSE_SCALE}, {"scaleY", PULSE_SCALE}},
                                          pf::Transitions::LINEAR, 0, pf::weak(this, &BaseBall::refreshBadge));
    grow->setNextTween(back);
    pf::Timer::after(PULSE_TIME * 1000, pf::weak(this, &BaseBall::refreshBadge));
}

// Brings the badge in line with the total. It may be called late by a timer, hence the test for a
// piece already torn down. At zero the badge is taken off but kept for later use.
void BaseBall::refreshBadge()
{
    if (!_extraValueCounter || _destroyed) {
        return;
    }
    if (extraValueTotal() > 0) {
        _extraValueCounter->setValue(extraValueTotal());
        addChild(_extraValueCounter);
    } else {
        _extraValueCounter->removeFromParent(false);
    }
}

// Sets the bonus seconds and swaps the "+N" label in the badge. Returns the label that was there
// before, or null; it is removed without being disposed, so the caller can still use it. Zero or
// less leaves no label.
pf::Ref<pf::DisplayObject> BaseBall::setBonusTime(int seconds)
{
    m().bonusTime = seconds;
    ensureBadge();
    pf::Ref<pf::DisplayObject> taken = _extraValueCounter->getChildByName(BONUS_TIME_NAME);
    if (taken) {
        taken->removeFromParent(false);
    }
    if (seconds > 0) {
        auto text = pf::make<pf::TextField>(SIZE, SIZE, "+" + std::to_string(seconds), "karlson", 18, 0xFFFFFF, true);
        text->setHAlign(pf::HAlign::Right);
        text->setVAlign(pf::VAlign::Bottom);
        text->setTouchable(false);
        text->setGlow(pf::TextStyle::Glow{0x000000, 1, 2, 4});
        text->setName(std::string(BONUS_TIME_NAME));
        _extraValueCounter->addChild(text);
    }
    return taken;
}

// An ingredient that has fallen skips the squash: it reports the jump immediately and goes on to
// its counter. One still on its way behaves like any other piece.
void IngridientBallView::jump(double speedFactor)
{
    auto* ingredient = dynamic_cast<IngridientBall*>(model().get());
    if (ingredient && ingredient->isFallen) {
        report(BubbleAction::JUMP);
        finishFalling();
        return;
    }
    BaseBall::jump(speedFactor);
}

void IngridientBallView::onActionTweenComplete(std::string_view action)
{
    auto* ingredient = dynamic_cast<IngridientBall*>(model().get());
    if (ingredient && ingredient->isFallen) {
        finishFalling();
    }
    BaseBall::onActionTweenComplete(action);
}

// The flight starts only if the model confirms the end of the fall, as both jump and
// onActionTweenComplete can lead here.
void IngridientBallView::finishFalling()
{
    auto* ingredient = dynamic_cast<IngridientBall*>(model().get());
    if (!ingredient || !ingredient->finishFalling()) {
        return;
    }
    startFlightToCounter();
}

// Places the piece on a quarter ellipse between its start and ARC_TARGET, fading it on the way.
// The start is fixed at the first call, since x and y change from then on. At progress 0.5 it has
// covered about 71 percent of the way across but 29 percent of the way up or down, at half
// opacity.
void IngridientBallView::setArcMove(double progress)
{
    if (!_arcStart) {
        _arcStart = pf::Point{x(), y()};
    }
    _arcMove = std::clamp(progress, 0.0, 1.0);
    // The ellipse's centre lies in line with the start and level with the target: the piece sets off sideways and
    // arrives moving straight up or down.
    const double angle = _arcMove * std::numbers::pi / 2;
    setPosition(_arcStart->x + (ARC_TARGET.x - _arcStart->x) * std::sin(angle),
                ARC_TARGET.y + (_arcStart->y - ARC_TARGET.y) * std::cos(angle));
    setAlpha(1 - _arcMove);
}

// Together with the setter below this makes the arc progress a property that can be read and set
// by name, as a tween does with scaleX; other names go to the base class.
std::optional<double> IngridientBallView::numberProperty(std::string_view name) const
{
    if (name == ARC_MOVE) {
        return _arcMove;
    }
    return BaseBall::numberProperty(name);
}

bool IngridientBallView::setNumberProperty(std::string_view name, double value)
{
    if (name == ARC_MOVE) {
        setArcMove(value);
        return true;
    }
    return BaseBall::setNumberProperty(name, value);
}

// Sends the piece to its counter without asking whether a quest needs it and without queuing a
// COLLECT report. With no board services or no parent there is nowhere to fly, so it fades out;
// both ways end in leaveBoard.
void BaseBall::startFlightToCounter()
{
    BoardServices* services = BoardServices::current();
    if (!services || !parent()) {
        auto fade = pf::make<DestroyItemAnimation>(self<BaseBall>());
        fade->addEventListener(pf::Event::COMPLETE, this, &BaseBall::leaveBoard);
        fade->start();
        return;
    }
    services->registerFlyingToCounterElement(_raw);
    auto flight = pf::make<CollectItemAnimation>(self<BaseBall>(), services->getCounterPosition(type()));
    flight->addEventListener(pf::Event::COMPLETE, this, &BaseBall::leaveBoard);
    flight->start();
}

} // namespace hd
