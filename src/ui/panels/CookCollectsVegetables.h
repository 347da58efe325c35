#pragma once

#include "platform/core/Geometry.h"
#include "platform/core/Object.h"

#include <functional>

namespace pf {
class MovieClip;
class Sprite;
class Tween;
} // namespace pf

namespace hd {

/// The closing run of a won level: the cook runs across the bottom of the screen in 3 s with his pot held out, and
/// every piece left on the board drops towards him column by column and fades; then the level ends with the win.
/// One instance serves the whole run of the app and draws into a container of its own, reused by every run.
class CookCollectsVegetables : public pf::Object {
public:
    static constexpr double FPS = 34;
    static constexpr double RUN_SECONDS = 3;
    static constexpr int START_FRAMES = 15;
    static constexpr double FADE_SECONDS = 0.4;
    static constexpr double BOARD_RISE_Y = -80;
    static constexpr double BOARD_RISE_SECONDS = 0.8;
    static constexpr double DROP_SECONDS = 0.5;
    static constexpr double PIECE_FADE_DELAY = 0.15;
    static constexpr double PIECE_FADE_SECONDS = 0.3;
    static constexpr double POT_INSET = 30;
    /// Where the mist layer stands behind the cook, in shares of the cook's size.
    static constexpr double MIST_X = 0.75;
    static constexpr double MIST_Y = 0.5;

    /// The run is on screen.
    static inline bool onScreen = false;
    /// Ends the level with the win code when the run is over; the level session fills it.
    static inline std::function<void()> onRunEnd;

    static CookCollectsVegetables& getInstance();

    void show();

    /// When a piece at board x px starts to drop, for the orientation and fit scale; bx is the pot's x at the start.
    static double dropDelay(double px, double bx, bool landscape, double fitScale);

    /// Sends a green mist into the layer behind the cook, at the cook's place; nothing when no run is on screen.
    /// No run calls it, so a run shows no mist.
    void emitMist();

    const pf::Ref<pf::Sprite>& container() const { return _container; }
    /// The layer behind the cook, made by the first run and kept; null before it.
    const pf::Ref<pf::Sprite>& mist() const { return _mist; }
    const pf::Ref<pf::MovieClip>& cook() const { return _cook; }

private:
    void startRun();
    void prepareBoard();
    void prepareGamePanel();
    void runEnd();

    pf::Ref<pf::Sprite> _container;
    pf::Ref<pf::Sprite> _mist;
    pf::Ref<pf::MovieClip> _cook;
    pf::Point _startPoint;
    pf::Point _endPoint;
    pf::Point _collectPoint;
    pf::Ref<pf::Tween> _run;
};

} // namespace hd
