#pragma once

#include "data/Game.h"
#include "games/bubble/IBubbleCell.h"
#include "platform/core/Geometry.h"
#include "platform/core/Object.h"

#include <array>
#include <cstdint>
#include <vector>

namespace pf {
class Quad;
class Sprite;
class Timer;
} // namespace pf

namespace hd {

class MechanicsBoard;

/// The sand worm of a level: it lives under the board, picks a cell holding a vegetable that the goals still need
/// and closes in on it over two moves (dust circling a square of 6, then 4, then 2 cells), bursts up on the third
/// and eats the piece, and dives back on the fourth, leaving a hole that closes on its fourth turn after. It acts
/// once per move inside the after-move chain and ends each turn with exactly one "sandwormComplete".
class SandWorm : public pf::Object, public Game::SandWorm {
public:
    /// A square of whole cells.
    struct Area {
        int left = 0;
        int top = 0;
        int side = 0;
        bool contains(int x, int y) const { return x >= left && x < left + side && y >= top && y < top + side; }
        bool operator==(const Area&) const = default;
    };

    static constexpr std::array<int, 3> CREEP_AREA_SIZES = {6, 4, 2};
    static constexpr int WORM_PHASE_ATTACK = 3;
    static constexpr int WORM_PHASE_HOLE = 4;
    static constexpr Area FIELD_AREA = {0, 0, 8};
    static constexpr double CREEP_ANGLE = 3.14159265358979323846 / 3;
    static constexpr double CREEP_INTERVAL = 700;
    static constexpr int CREEP_LINKS = 10;
    static constexpr double DUST_INTERVAL = CREEP_INTERVAL / CREEP_LINKS;
    static constexpr double SHOW_AREA_TIME = 1;
    static constexpr double DEAD_HOLE_DELAY = 300;

    SandWorm();
    ~SandWorm() override;

    /// Makes the level's worms from now on.
    static void installFactory();

    /// Takes the board's cells, builds the creeper (its timer starts) and chooses the first victim.
    void init();
    /// One turn.
    void act() override;
    void kill() override;
    void destroy() override;

    /// The piece may be eaten: a vegetable the goals want, whose goal is still open or when no vegetable goal is.
    static bool canEat(int type, std::uint32_t subtype);

    bool anyHoleClosed() const override { return _anyHoleClosed; }
    int wormPhase() const { return _wormPhase; }
    IBubbleCell* victimCell() const { return _victimCell; }
    const std::vector<Area>& creepAreas() const { return _creepAreas; }
    bool isAlive() const { return _isAlive; }
    bool creeping() const;
    /// "sandwormComplete" events sent; for the board's own checks and tests.
    int completesSent() const { return _completesSent; }

private:
    void sendComplete();
    void chooseVictim();
    void defineCreepAreas(bool keepOuter);
    void showCurrentArea();
    std::vector<IBubbleCell*> findEatableItems(const Area& area) const;
    IBubbleCell* pickFrom(const std::vector<IBubbleCell*>& cells) const;
    void creepCloser();
    void eatVictim();
    void chooseAnotherVictim();
    void retreatUnderground();
    void ageHoles();
    void onCreepTick();
    void onDustTick();
    void stopTimers();
    void whenPlayedThrough(const BallRef& piece);
    MechanicsBoard* board() const;

    int _wormPhase = 0;
    IBubbleCell* _victimCell = nullptr;
    std::vector<Area> _creepAreas;
    pf::Ref<pf::Sprite> _creeper;
    pf::Ref<pf::Quad> _creeperHead;
    pf::Ref<pf::Timer> _creepTimer;
    pf::Ref<pf::Timer> _showDustTimer;
    pf::Ref<pf::Sprite> _creepingParticles;
    bool _isAlive = true;
    bool _anyHoleClosed = false;
    bool _inited = false;
    bool _destroyed = false;
    CellList _field;
    int _completesSent = 0;
};

} // namespace hd
