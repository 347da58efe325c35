#pragma once

#include "games/bubble/balls/BallModel.h"
#include "platform/display/Sprite.h"

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace pf {
class DisplayObjectContainer;
class Event;
class MovieClip;
class Timer;
} // namespace pf

namespace hd {

class BallImage;
class ExtraValueCounter;

/// One piece on the board as the player sees it: the picture of its model, placed at (column × 71, row × 71) in
/// the board, with its auras, stun clip and extra-value badge; its step moves, landing squash, transforms, hint
/// jumps and collection; and the touch that it turns into a tap or a swipe for the board.
///
/// The rules' piece is the model (cells and step records refer to it); each model has at most one picture, found
/// with of(). The model holds its picture until the picture is first shown; from then on the display tree holds the
/// picture and the picture its model. Every action of the animator is reported on a fixed frame: a step move and
/// a squash on the third, a transform on the fourth, a collection on the thirteenth.
class BaseBall : public pf::Sprite {
public:
    static constexpr int SIZE = 71;
    static constexpr double CENTRE = 35.5;
    static constexpr int STEP_FRAMES = 3;
    static constexpr int JUMP_REPORT_FRAMES = 2;
    static constexpr int TRANSFORM_REPORT_FRAMES = 3;
    static constexpr int COLLECT_REPORT_FRAMES = 12;
    static constexpr double HINT_INTERVAL_MS = 3000;
    static constexpr double HINT_WAIT_MS = 300;
    static constexpr double BADGE_AT = 15;
    static constexpr double PULSE_SCALE = 1.2;
    static constexpr double PULSE_TIME = 0.3;
    static constexpr double HOLE_SHRINK = 0.8;
    static constexpr double HOLE_SHRINK_TIME = 0.3;

    /// Tap: (piece, false, 0, 0); swipe: (piece, true, dx, dy), one of dx, dy ±1.
    using Receiver = std::function<void(BaseBall&, bool, int, int)>;

    explicit BaseBall(BallRef model);
    ~BaseBall() override;

    /// The picture of the model, made on first ask (an ingredient's of its own kind). Null for no model.
    static pf::Ref<BaseBall> of(const BallRef& model);
    /// The picture if the model has one.
    static pf::Ref<BaseBall> existing(const BallModel& model);

    /// The piece's model; it outlives the picture that shows it.
    BallRef model() const { return _model ? _model : _weakModel.lock(); }
    /// A piece takes touches only over its own cell: a bigger picture, such as the worm rising out of its hole, does
    /// not catch the taps meant for the pieces around it.
    pf::Ref<pf::DisplayObject> hitTest(pf::Point local) override;
    int type() const { return m().type(); }
    void setType(int type) { m().setType(type); }
    std::uint32_t getSubType() const { return m().getSubType(); }
    void setSubType(std::uint32_t subtype) { m().setSubType(subtype); }
    const BubblePosition& pos() const { return m().pos(); }
    void setPos(std::uint32_t x, std::uint32_t y) { m().setPos(x, y); }
    int extraValue() const { return m().extraValue(); }
    void setExtraValue(int value) { m().setExtraValue(value); }
    int extraValuePermanent() const { return m().extraValuePermanent(); }
    void setExtraValuePermanent(int value) { m().setExtraValuePermanent(value); }
    int extraValueTotal() const { return m().extraValueTotal(); }
    int bonusTime() const { return m().bonusTime; }
    /// Shows "+seconds" on the badge (none for 0); answers the text it took away, if any.
    pf::Ref<pf::DisplayObject> setBonusTime(int seconds);
    int score() const { return m().score; }
    const pf::Point& wheelDirection() const { return m().wheelDirection; }
    /// Milliseconds before a collect starts its animation; nothing sets another.
    double collectDelay = 0;
    std::string toString() const { return m().toString(); }

    const pf::Ref<BallImage>& currentImage() const { return _currentImage; }
    const pf::Ref<ExtraValueCounter>& extraValueCounter() const { return _extraValueCounter; }
    const pf::Ref<pf::MovieClip>& auraBack() const { return _mcAuraBack; }
    const pf::Ref<pf::MovieClip>& auraFront() const { return _mcAuraFront; }
    const pf::Ref<pf::MovieClip>& contusion() const { return _mcContusion; }
    bool isHintActive() const { return _isHintActive; }
    bool isJumping() const { return _isJumping; }
    bool isSelected() const { return _isSelected; }
    bool isMoving() const { return _moving; }
    /// The piece has left the board for good.
    bool isDestroyed() const { return _destroyed; }

    /// Keeps the board's receiver of taps and swipes and the counter of touches begun.
    void onMouseDown(Receiver receiver, std::function<void()> countTouch = {});
    /// Moves the piece to another parent without destroying or redrawing it.
    void rechild(pf::DisplayObjectContainer& newParent);

    virtual pf::Ref<BallImage> draw(std::string_view animation, int subtype = -1);
    void moveTo(std::uint32_t column, std::uint32_t row, double speedFactor = 1, std::string_view action = "move");
    virtual void jump(double speedFactor = 1);
    void startFallAnim(double duration);
    virtual void collect(int delay = 0);
    void hideIngridentOnBottom();
    virtual void upgrade(double delayMs = 0);
    void doLateTransform(std::uint32_t subtype) { m().doLateTransform(subtype); }
    virtual void doTransform(std::uint32_t newSubtype, bool report = true);
    void addContusion();
    void showHint();
    void hideHint();
    void jumpForAttention();
    void makeBoring();
    /// A cherry bomb's fuse goes out under snow and is lit again; other pieces have none.
    virtual void extinguish() {}
    virtual void ignite() {}

    /// Sends the completion report of the action on the animator's dispatcher.
    void report(std::string_view action);

    /// Nothing is shared by pieces themselves; kept with the pictures' and badges' release.
    static void destructor() {}

protected:
    void construct() override;
    /// Sends the report; an ingredient that has left the board first starts its flight.
    virtual void onActionTweenComplete(std::string_view action);
    /// Releases the piece's display objects when it leaves the displayed tree.
    virtual void destructorInstance();

    void startFlightToCounter();

private:
    /// The model, alive while the picture is: a picture not yet shown is held by its model, never the reverse.
    BallModel& m() const
    {
        if (!_model && _weakModel.expired()) {
            throw std::logic_error("a piece's picture used after its model was dropped");
        }
        return *_raw;
    }
    void onAddedToStage();
    void onRemovedFromStage();
    void onEnterFrame();
    void onTouch(pf::Event& event);
    void onExtraValueChanged(int oldTotal);
    /// A sand worm's hole shrinks on each of its life steps; once closed it fades out and leaves the board.
    void shrinkHole(bool closed);
    /// Times a sand worm's hole's delayed life step; skipped if the picture is gone by then.
    void ageHoleLater(double delayMs);
    void refreshBadge();
    void ensureBadge();
    void putOnAura(std::uint32_t kind);
    void removeAuras();
    void raiseToTop();
    void leaveBoard();
    void startExtraTimeFlight();
    void endJump();
    void queueReport(int frames, std::string_view action);

    BallModel* _raw;
    pf::WeakRef<BallModel> _weakModel;
    BallRef _model;
    pf::Ref<BallImage> _currentImage;
    pf::Ref<pf::MovieClip> _mcContusion;
    pf::Ref<ExtraValueCounter> _extraValueCounter;
    pf::Ref<pf::MovieClip> _mcAuraBack;
    pf::Ref<pf::MovieClip> _mcAuraFront;
    pf::Ref<pf::Timer> _jumpIntervalTimer;
    pf::Ref<pf::Timer> _randomJumpTimeout;
    double _idleScale = 1;
    bool _isJumping = false;
    bool _isHintActive = false;
    bool _isSelected = false;
    double _deltaX = 0;
    double _deltaY = 0;
    Receiver _onSelect;
    std::function<void()> _countTouch;
    bool _listeningTouch = false;
    // The step move.
    int _framesLen = STEP_FRAMES;
    int _framesCount = 0;
    double step_x = 0;
    double step_y = 0;
    double step_a = 0;
    pf::Point _targetPositionPoint;
    std::string _triggerAction;
    bool _moving = false;
    // The first showing and the moves between parents.
    bool _shown = false;
    bool _rechilding = false;
    bool _destroyed = false;
    bool _leaving = false;
};

/// An ingredient's picture: once it has left the board it flies to the goal counter before it reports.
///
/// It also has an arc exit, which nothing drives: `arcMove` (0 to 1, a property a tween can animate) takes the
/// piece along a quarter ellipse from where the arc began to ARC_TARGET in its parent's coordinates, leaving
/// sideways and arriving straight up or down, while it fades out.
class IngridientBallView : public BaseBall {
public:
    static constexpr std::string_view ARC_MOVE = "arcMove";
    static constexpr pf::Point ARC_TARGET = {-150, 300};

    using BaseBall::BaseBall;

    void jump(double speedFactor = 1) override;
    /// Starts the flight to the goal counter, once.
    void finishFalling();

    double arcMove() const { return _arcMove; }
    /// The first call fixes the arc's start at the piece's position; progress is kept within 0 and 1.
    void setArcMove(double progress);

    std::optional<double> numberProperty(std::string_view name) const override;
    bool setNumberProperty(std::string_view name, double value) override;

protected:
    void onActionTweenComplete(std::string_view action) override;

private:
    double _arcMove = 0;
    std::optional<pf::Point> _arcStart;
};

} // namespace hd
