#pragma once

#include "games/bubble/BubblePosition.h"
#include "games/bubble/IBubbleCell.h"
#include "platform/core/EventDispatcher.h"
#include "platform/core/Geometry.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace pf {
class DisplayObject;
class Juggler;
class MovieClip;
class Sprite;
class Texture;
class Timer;
} // namespace pf

namespace hd {

class BaseBall;

/// What an effect draws on and reads: the board's piece layer (index 0 lies beneath every piece, a plain add goes on
/// top), the board's 64 cells and the layer that a quake or a blast jolts (the display root's game container).
struct EffectBoard {
    pf::Ref<pf::Sprite> layer;
    CellList cells;
    pf::Ref<pf::Sprite> ground;
};

/// The base of every timed effect of a fired special piece. The board builds one per fired special, calls start()
/// and holds its actions pack until the effect sends COMPLETE; the effect never sends it from inside start().
///
/// Construction claims the plain vegetables of the area that no effect claimed before (`affectedBySuperPower`, which
/// nothing clears), so the effect built first owns a piece that two effects of one search share.
///
/// The level owns every effect from its construction to the end of its last timer, tween or clip, also after the
/// board stopped listening at its first COMPLETE; destroyAll() ends what is left when the level goes, so no timer of
/// a finished level fires into the next one and the shaken layer is back at rest.
class SuperPowerAnimation : public pf::EventDispatcher {
public:
    SuperPowerAnimation(EffectBoard board, const IBubbleCell& epicentre, std::vector<BubblePosition> affected);
    ~SuperPowerAnimation() override;

    /// Called once, at once after construction.
    virtual void start() {}

    const std::vector<BallRef>& vulnerableItems() const { return _vulnerableItems; }
    const std::vector<BubblePosition>& affectedCells() const { return _affectedCells; }
    /// Everything of the effect has ended: it no longer belongs to the level.
    bool finished() const { return _finished; }

    /// The effects that still play something.
    static const std::vector<pf::Ref<SuperPowerAnimation>>& active();
    /// Ends every effect at once: timers stopped, pictures removed, the pieces' tweens of the effects stopped, the
    /// shaken layer put back at rest. The level calls it when it goes.
    static void destroyAll();

    /// Builds the effect of a fired special of that subtype (26: the timer watermelon's explosion) and starts it;
    /// onComplete runs once, at its first COMPLETE. Answers false, building nothing, for a subtype without an effect.
    static bool startFor(const EffectBoard& board, const IBubbleCell& cell, std::uint32_t subtype,
                         const std::vector<BubblePosition>& area, std::function<void()> onComplete);

    /// Empties the effects' class-wide picture caches (the vines', the watermelon's blast), so that the next level
    /// takes its pictures afresh.
    static void destructors();

    /// A picture of the main pieces atlas, or null when the atlas or the picture is missing.
    static pf::Ref<pf::Texture> texture(std::string_view name);
    /// The centre of the position's cell on the board.
    static pf::Point centreOf(const BubblePosition& position);

protected:
    void construct() override;
    virtual void defineVulnerableCells();
    virtual void defineVulnerableItems();

    /// Sends COMPLETE (the board hears the first only).
    void complete();

    /// A one-shot timer of the effect: skipped once the effect is gone, stopped by destroyAll().
    void after(double ms, std::function<void(SuperPowerAnimation&)> call);
    template <class Self>
    void after(double ms, void (Self::*method)())
    {
        after(ms, [method](SuperPowerAnimation& self) { (static_cast<Self&>(self).*method)(); });
    }
    /// A repeating timer of the effect; it counts as running until it is stopped by stopTimer().
    pf::Ref<pf::Timer> every(double ms, std::function<void(SuperPowerAnimation&)> call);
    void stopTimer(const pf::Ref<pf::Timer>& timer);

    /// Runs call at every advance of the animation clock for as long as it answers true.
    void eachFrame(std::function<bool(SuperPowerAnimation&)> call);

    /// Something of the effect plays on (a tween, a clip): the effect belongs to the level until as many release()
    /// calls came. The base holds the effect once from construction and lets go at the end of start.
    void hold() { ++_holds; }
    void release();

    /// A picture the effect added: destroyAll() takes it off its tweens and its parent.
    void track(const pf::Ref<pf::DisplayObject>& picture);
    /// Stops the picture's tweens (and its clip), removes and disposes it.
    void dropPicture(const pf::Ref<pf::DisplayObject>& picture);
    /// A piece whose tweens the effect started: destroyAll() stops them.
    void trackPiece(const pf::Ref<BaseBall>& piece);

    /// A clip of the main atlas's frames by prefix at the rate, its pivot at its centre; an empty clip when the
    /// frames are missing.
    pf::Ref<pf::MovieClip> makeClip(std::string_view prefix, double fps) const;
    /// A picture of the main atlas with its pivot at its centre, or null.
    pf::Ref<pf::DisplayObject> makeCentred(std::string_view name) const;

    /// Adds the picture to the piece layer beneath every piece (above the cells' backdrops there).
    void addBeneathPieces(const pf::Ref<pf::DisplayObject>& picture) const;
    pf::Juggler& juggler() const;
    IBubbleCell* cellAt(const BubblePosition& position) const;
    BallRef ballAt(const BubblePosition& position) const;
    /// The picture of the piece at the position, if it has one on the board.
    pf::Ref<BaseBall> viewAt(const BubblePosition& position) const;
    bool isClaimed(const BallModel& piece) const;

    /// The ground's pivot to a board point, its place on screen kept; the first shaker notes its scale at rest.
    void grabGround(pf::Point boardPoint);
    /// The last shaker gives the ground its pivot (0, 0) back, place kept, at its scale at rest.
    void releaseGround();
    /// The ground's scale at rest.
    static double groundRestScale();

    /// The board the effect draws on: its piece layer, its cells and the ground that a quake jolts.
    EffectBoard _fieldContainer;
    const IBubbleCell* _epicentre;
    BubblePosition _epicentrePosition;
    std::vector<BubblePosition> _affectedCells;
    std::vector<BubblePosition> _vulnerableCells;
    std::vector<BallRef> _vulnerableItems;

private:
    class FrameCall;

    void finish();
    void cancel();

    std::vector<pf::Ref<pf::Timer>> _timers;
    std::vector<pf::Ref<pf::DisplayObject>> _pictures;
    std::vector<pf::WeakRef<BaseBall>> _pieces;
    std::vector<pf::Ref<FrameCall>> _frameCalls;
    int _holds = 1;
    bool _finished = false;
    bool _grabbedGround = false;
};

} // namespace hd
