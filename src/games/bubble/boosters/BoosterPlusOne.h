#pragma once

#include "games/bubble/balls/BallModel.h"
#include "platform/core/Object.h"

#include <deque>
#include <vector>

namespace pf {
class Image;
class Sprite;
class Texture;
class Timer;
} // namespace pf

namespace hd {

/// The rain booster: a storm gathers over the darkened board and a drop falls on each listed piece, giving it one
/// permanent extra value. It starts at once on a tap, holds moves, the level's clock and the pause controls while
/// it plays, ends by itself and sends no completion: the board resolves nothing because of it.
class BoosterPlusOne : public pf::Object {
public:
    static constexpr double BLUR = 10;
    static constexpr double ALPHA_DARK_BG = 0.5;
    static constexpr double TIMER_RAIN_TICK = 60;
    static constexpr int NUM_DROP_TO_STEP = 2;
    static constexpr double TIME_SHOW = 2000;
    static constexpr double TIME_FADE = 0.3;
    static constexpr double TIME_ALTERNATIVE_FADE = 1;
    static constexpr double PIVOT_Y = 50;
    static constexpr bool WINTER = true;
    static constexpr double LIGHTNING_AT = 700;
    static constexpr double RAIN_AT = 1000;
    static constexpr std::string_view ATLAS = "AtlasBoosterPlusOne";

    BoosterPlusOne();
    ~BoosterPlusOne() override;

    /// Starts the storm over the pieces, in order; an empty list only shows the storm.
    void applyBooster(std::vector<BallRef> list);

    /// Stops every rain that still plays, at once: the level is going.
    static void teardownAll();

    bool running() const { return _running; }
    int landed() const { return _landed; }
    int needed() const { return _needed; }

private:
    void makeOverlay();
    void makeClouds();
    void lightning();
    void startRain();
    void startDrops();
    void onRainTick();
    void onDropTick();
    void onDropLanded(const BallRef& piece, const pf::Ref<pf::Image>& drop);
    void fadeOut();
    void teardown();

    std::deque<BallRef> _list;
    int _landed = 0;
    int _needed = 0;
    bool _running = false;
    pf::Ref<pf::Sprite> _clouds;
    pf::Ref<pf::Sprite> _rain;
    pf::Ref<pf::Image> _overlay;
    std::vector<pf::Ref<pf::Image>> _leftClouds;
    std::vector<pf::Ref<pf::Image>> _rightClouds;
    pf::Ref<pf::Timer> _rainTimer;
    pf::Ref<pf::Timer> _dropTimer;
    std::vector<pf::Ref<pf::Timer>> _startTimers;
    pf::Ref<BoosterPlusOne> _hold;
};

} // namespace hd
