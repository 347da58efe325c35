#pragma once

#include "games/bubble/IBubbleCell.h"
#include "platform/core/Object.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pf {
class DisplayObjectContainer;
class EventDispatcher;
} // namespace pf

namespace hd {

/// One cell of the board: its place, type, key, snow, the piece standing on it and its links to its neighbours.
///
/// A cell owns the rules of its blocker (how a hit moves it on, what picking a bloom does) and of its snow, and
/// draws nothing: every change of type or snow asks the board to redraw the cell with "redraw_cell" on the board's
/// dispatcher. The board owns the cells and the pieces; a cell refers to its piece.
class BubbleCell : public pf::Object, public IBubbleCell {
public:
    static constexpr std::uint32_t BLOCKED_MUSHROOM_2X = 62;
    static constexpr std::uint32_t BLOCKED_MUSHROOM_3X = 63;
    static constexpr std::uint32_t BLOCKED_MUSHROOM_4X = 64;
    static constexpr int SNOW_AMOUNT_IN_SNOWBALL = 3;
    static constexpr int MAX_SNOW = 3;
    static constexpr int NEIGHBOR_DIR_BOTTOM = 0;
    static constexpr int NEIGHBOR_DIR_TOP = 1;
    static constexpr int NEIGHBOR_DIR_LEFT = 2;
    static constexpr int NEIGHBOR_DIR_RIGHT = 3;
    /// The snow's melt callback waits this long after a layer melts.
    static constexpr double MELT_CALLBACK_MS = 100;
    /// The flower goal's piece type.
    static constexpr int FLOWER_GOAL_TYPE = 20;
    static constexpr double BLOOM_SCALE = 0.75;

    explicit BubbleCell(std::uint32_t type = OPEN) : _type(type) {}

    /// Where a picked bloom starts its flight: the top layer of the board on screen, set by the board.
    static inline pf::WeakRef<pf::DisplayObjectContainer> boardLayer;

    /// Stores the place and the neighbours' indexes (copied from source when given); links them when the cell
    /// knows the board's cells.
    void setPos(std::uint32_t x, std::uint32_t y, const BubbleCell* source = nullptr);
    /// Keeps the board's list and links the eight neighbours.
    void linkExchange(const CellList& cells);
    /// Where "redraw_cell" goes: the board's dispatcher.
    void setDispatcher(const pf::Ref<pf::EventDispatcher>& dispatcher) { _dispatcher = dispatcher; }

    // IBubbleCell
    std::uint32_t x() const override { return _x; }
    std::uint32_t y() const override { return _y; }
    std::uint32_t getType() const override { return _type; }
    int keyType() const override { return _keyType; }
    int snow() const override { return _snow; }
    const BallRef& ball() const override { return _ball; }
    /// A vegetable set into a swamp is hidden.
    void setBall(BallRef ball) override;

    std::uint32_t getOldType() const { return _oldType; }
    void setKeyType(int key) { _keyType = key; }
    void changeType(std::uint32_t type);
    void updateView();
    /// The cell has been hit: its blocker moves one step on.
    void upgradeCellType();
    /// Takes the piece off the screen, if it is on it, and forgets it.
    void clearFromBall();
    /// A new random number in [0, 1) at every read.
    double randSort() const;
    /// Type, place, indexes, piece, snow and key, without links.
    pf::Ref<BubbleCell> copy() const;

    bool applySuperPower(int value, std::uint32_t subtype);
    bool applyBoosterPower(std::string_view name);
    /// Clears the snow; a piece standing here is told to collect after delay × 10 ms and forgotten. True when
    /// there was a piece.
    bool collectElement(int delay = 0);
    void upgradeElement(int delay = 0);

    void setSnow(int layers);
    void applySnowball(int layers = SNOW_AMOUNT_IN_SNOWBALL);
    void meltSnow();
    const std::function<void()>& onMeltSnowCompleteCallback() const { return _meltCallback; }
    void setOnMeltSnowCompleteCallback(std::function<void()> callback) { _meltCallback = std::move(callback); }

    std::string toString() const;

    const std::vector<IBubbleCell*>& allNighbors() const { return _allNeighbors; }
    /// 0 bottom, 1 top, 2 bottom-left, 3 bottom-right; none otherwise.
    IBubbleCell* getNeighborByDir(int dir) const;
    IBubbleCell* neighborLeft() const { return _links[LEFT]; }
    IBubbleCell* neighborRight() const { return _links[RIGHT]; }
    IBubbleCell* neighborTop() const { return _links[TOP]; }
    IBubbleCell* neighborBottom() const { return _links[BOTTOM]; }
    IBubbleCell* neighborBottomLeft() const { return _links[BOTTOM_LEFT]; }
    IBubbleCell* neighborBottomRight() const { return _links[BOTTOM_RIGHT]; }
    IBubbleCell* neighborTopLeft() const { return _links[TOP_LEFT]; }
    IBubbleCell* neighborTopRight() const { return _links[TOP_RIGHT]; }
    /// The neighbour indexes as stored (a copy keeps its source's).
    std::uint32_t storedNeighborIndex(int slot) const { return _neighborIndexes[static_cast<std::size_t>(slot)]; }

    static bool isFlowerType(std::uint32_t type) { return type >= BLOCKED_FLOWER_1X && type <= BLOCKED_FLOWER_3X; }
    static bool isLeavesType(std::uint32_t type) { return type >= BLOCKED_LEAVES_1X && type <= BLOCKED_LEAVES_3X; }
    static bool isSwampType(std::uint32_t type) { return type == BLOCKED_SWAMP; }
    static bool isMushroomType(std::uint32_t type)
    {
        return type >= BLOCKED_MUSHROOM_1X && type <= BLOCKED_MUSHROOM_5X;
    }
    static bool isVulnerableToSwamp(const IBubbleCell& cell);
    static bool isVulnerableToMushroom(const IBubbleCell& cell);
    static bool isVulnerableToSuperPepper(const IBubbleCell& cell);
    static bool isVulnerableToSnowball(const IBubbleCell& cell);

    // The order of the neighbour slots.
    static constexpr int LEFT = 0;
    static constexpr int RIGHT = 1;
    static constexpr int TOP = 2;
    static constexpr int BOTTOM = 3;
    static constexpr int BOTTOM_LEFT = 4;
    static constexpr int BOTTOM_RIGHT = 5;
    static constexpr int TOP_LEFT = 6;
    static constexpr int TOP_RIGHT = 7;

private:
    void link();
    void pickBloom();
    void showPiece(bool shown);

    std::uint32_t _x = 0;
    std::uint32_t _y = 0;
    std::function<void()> _meltCallback;
    std::uint32_t _type;
    int _keyType = 0;
    std::uint32_t _oldType = OPEN;
    BallRef _ball;
    int _snow = 0;
    CellList _cells;
    std::vector<IBubbleCell*> _allNeighbors;
    std::uint32_t _gridIdx = 0;
    std::array<std::uint32_t, 8> _neighborIndexes{};
    std::array<IBubbleCell*, 8> _links{};
    pf::WeakRef<pf::EventDispatcher> _dispatcher;
};

} // namespace hd
