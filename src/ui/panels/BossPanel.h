#pragma once

#include "platform/core/Object.h"

#include <functional>
#include <string>

namespace pf {
class Event;
class MovieClip;
class Sprite;
} // namespace pf

namespace hd {

/// The boss of a boss level beside the goal counters: the Mole King in one of four moods that follow his remaining
/// health (100 minus the level score), a damage clip on every hit, a transition clip between moods, and his shot,
/// which he throws whenever the boss's counter-moves have shots queued. It draws into the panel's "boss_stand".
class BossPanel : public pf::Object {
public:
    static constexpr int BOSS_HP_100 = 100;
    static constexpr int BOSS_HP_75 = 75;
    static constexpr int BOSS_HP_50 = 50;
    static constexpr int BOSS_HP_25 = 25;
    static constexpr double CLIP_SCALE = 1.2;
    static constexpr double ANCHOR_X = 84;
    static constexpr double ANCHOR_Y = 40;
    static constexpr double MOOD_FPS = 12;
    static constexpr double DAMAGE_FPS = 15;
    /// Frames the shot is held on its last frame before it is played back.
    static constexpr int SHOT_HOLD_FRAMES = 10;

    /// Launches the next queued shot of the boss's counter-moves; their manager fills it.
    static inline std::function<void()> startShootAnimate;
    /// The level score the boss's health follows; the goal counter fills it.
    static inline std::function<int()> score;

    explicit BossPanel(pf::Ref<pf::Sprite> stand);
    ~BossPanel() override;

    /// The goal counter counted goal pieces: the mood follows the score, and a hit shows unless a clip plays.
    void updateBossImage();
    /// The counter-moves have shots queued: a damage clip's end is run (a pending transition included), and the
    /// boss throws: the shot clip plays forward, launches the shot on its last frame, holds it and plays back.
    void shoot();
    /// Stops and releases every clip and the boss's atlas.
    void derstructor();

    /// The mood or transition clip on show.
    pf::Ref<pf::MovieClip> _currentStateBoss;
    int moodCalledFor() const { return _moodCalledFor; }
    int moodOnShow() const { return _moodOnShow; }
    bool clipPlaying() const { return _clipPlaying; }
    bool shotRunning() const { return _shotRunning; }
    const pf::Ref<pf::MovieClip>& shotClip() const { return _shot; }
    const pf::Ref<pf::MovieClip>& damageClip() const { return _damage; }
    /// The name of the clip on show, for tests and the log.
    const std::string& stateName() const { return _stateName; }

private:
    pf::Ref<pf::MovieClip> makeClip(const std::string& prefix, double fps, bool loop);
    void replaceState(const std::string& prefix, bool loop);
    void hitTheBoss();
    void onDamageComplete(pf::Event& event);
    void endOfDamage();
    void transitionState();
    void onTransitionComplete(pf::Event& event);
    void setBossMood();
    void onShotFrame(pf::Event& event);
    void hideForShot();

    pf::Ref<pf::Sprite> _stand;
    pf::Ref<pf::MovieClip> _damage;
    pf::Ref<pf::MovieClip> _shot;
    std::string _stateName;
    int _moodCalledFor = 1;
    int _moodOnShow = 1;
    int _lastScore = 0;
    bool _clipPlaying = false;
    bool _transitionPending = false;
    bool _shotRunning = false;
    bool _movingBack = false;
    int _framesHeld = 0;
};

} // namespace hd
