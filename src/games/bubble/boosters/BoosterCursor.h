#pragma once

#include "platform/core/Geometry.h"
#include "platform/display/Sprite.h"

#include <string>

namespace pf {
class Event;
class MovieClip;
class Tween;
} // namespace pf

namespace hd {

class Booster;
class IBubbleCell;

/// The animated marker of a targeted booster (pick, locust, cat). The panel puts it on the root layer and shows it;
/// it zooms in, hands its first aim to the panel, then follows the finger from cell to cell with a piece (the
/// locust's from row to row, left of the board). Its position is its aim point in the root layer's space. On the
/// booster lessons' levels it tells the tutorial when it rests where the lesson wants it, while the lesson is up.
class BoosterCursor : public pf::Sprite {
public:
    static constexpr double DEFAULT_FPS = 15;
    static constexpr double CLIP_SCALE = 0.75;
    static constexpr double MOVE_TIME = 0.4;
    static constexpr double LOCUST_MOVE_ALPHA = 0.5;
    static constexpr double ZOOM_TIME = 0.5;
    static constexpr double ZOOM_IN_FROM = 4;
    static constexpr double ZOOM_OUT_TO = 1.5;
    /// Where the first snap starts: the left edge of column 4 in the top row, in board units.
    static constexpr pf::Point FIRST_POINT = {284, 35.5};

    BoosterCursor(const Booster& booster, double fps = DEFAULT_FPS);
    ~BoosterCursor() override;

    int boosterId() const { return _id; }
    bool isLocust() const;
    /// The cell the cursor rests on, or null before a snap found one.
    IBubbleCell* cell() const { return _cell; }
    const pf::Ref<pf::MovieClip>& clip() const { return _clip; }

    /// The zoom-in; the point (the booster button's) plays no part.
    void show(pf::Point from = {});
    /// The zoom-out, then off the stage and released.
    void hide();

    /// The root-space aim point of the cell (for the locust, of its row).
    pf::Point aimPoint(const IBubbleCell& cell) const;

protected:
    void construct() override;

private:
    void snap();
    void lessonTest(const IBubbleCell& cell);
    void onAddedToStage();
    void onRemovedFromStage();
    void onTouch(pf::Event& event);
    void onResize();
    void onZoomedIn();
    pf::Point toStage(pf::Point root) const;
    pf::Point toRootLayer(pf::Point stage) const;

    int _id = 0;
    std::string _atlas;
    double _fps;
    pf::Ref<pf::MovieClip> _clip;
    // Weak: a move tween holds the cursor until it ends.
    pf::WeakRef<pf::Tween> _move;
    IBubbleCell* _cell = nullptr;
    int _oldCellX = -1;
    int _oldCellY = -1;
    pf::Point _point;
    pf::WeakRef<pf::DisplayObject> _stage;
};

} // namespace hd
