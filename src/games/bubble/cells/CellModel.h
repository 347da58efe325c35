#pragma once

#include "games/bubble/IBubbleCell.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace hd {

/// One cell of the board as the rules keep it: its place and its links to its neighbours, its type and key, its snow
/// and the piece standing on it, and the rule changes of its blocker and snow: how a hit moves a blocker on, what a
/// new type does to the piece, what snow does to a piece's extra value, what collecting and stepping a piece leave.
///
/// It knows nothing of pictures. The board's cell (`BubbleCell`) derives from it and follows each change through the
/// protected hooks below, which do nothing here: it plays the sounds, redraws the cell, flies a picked bloom and
/// shows, hides, collects or steps the piece's picture. The board owns the cells and the pieces; a cell refers to
/// its piece.
class CellModel : public IBubbleCell {
public:
    static constexpr std::uint32_t BLOCKED_MUSHROOM_2X = 62;
    static constexpr std::uint32_t BLOCKED_MUSHROOM_3X = 63;
    static constexpr std::uint32_t BLOCKED_MUSHROOM_4X = 64;
    static constexpr int SNOW_AMOUNT_IN_SNOWBALL = 3;
    static constexpr int MAX_SNOW = 3;
    /// What a piece's permanent extra value gains when the last layer of snow over it melts.
    static constexpr int PERMANENT_BONUS_OF_SNOW = 3;
    static constexpr int NEIGHBOR_DIR_BOTTOM = 0;
    static constexpr int NEIGHBOR_DIR_TOP = 1;
    static constexpr int NEIGHBOR_DIR_LEFT = 2;
    static constexpr int NEIGHBOR_DIR_RIGHT = 3;

    // The order of the neighbour slots.
    static constexpr int LEFT = 0;
    static constexpr int RIGHT = 1;
    static constexpr int TOP = 2;
    static constexpr int BOTTOM = 3;
    static constexpr int BOTTOM_LEFT = 4;
    static constexpr int BOTTOM_RIGHT = 5;
    static constexpr int TOP_LEFT = 6;
    static constexpr int TOP_RIGHT = 7;

    explicit CellModel(std::uint32_t type = OPEN) : _type(type) {}

    /// Stores the place and the neighbours' indexes (copied from source when given); links them when the cell
    /// knows the board's cells.
    void setPos(std::uint32_t x, std::uint32_t y, const CellModel* source = nullptr);
    /// Keeps the board's list and links the eight neighbours.
    void linkExchange(const CellList& cells);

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
    /// The cell takes the type: a first mushroom or a full-grown flower drops the piece standing here, a swamp hides
    /// a vegetable.
    void changeType(std::uint32_t type);
    /// The cell has been hit: its blocker moves one step on (a flower grows and at last is picked, leaves fall one
    /// layer, a mushroom grows towards its infection, a swamp dries); an open or closed cell stays as it is.
    void upgradeCellType();
    /// The type that one hit gives a cell of the type; the type itself when a hit does not change it.
    static std::uint32_t upgradedType(std::uint32_t type);
    /// Forgets the piece standing here; its picture leaves the board.
    void clearFromBall();
    /// A new random number in [0, 1) at every read.
    double randSort() const;

    bool applySuperPower(int value, std::uint32_t subtype);
    bool applyBoosterPower(std::string_view name);
    /// Clears the snow; a piece standing here is collected after delay × 10 ms and forgotten. True when there was a
    /// piece.
    bool collectElement(int delay = 0);
    /// A piece standing here takes one step: a sand worm's hole ages, another piece's picture steps.
    void upgradeElement(int delay = 0);

    /// The snow's layers. The last layer melting gives the piece its snow bonus, where the level counts the piece for
    /// extra value and the cell is not immune; a cherry bomb's fuse goes out under snow and is lit again after it.
    void setSnow(int layers);
    /// A snowball covers the cell; a covered piece keeps its extra value as permanent.
    void applySnowball(int layers = SNOW_AMOUNT_IN_SNOWBALL);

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
    /// The cell a swamp spreads to after a move: one of the cells beside a swamp without snow that a swamp may take,
    /// drawn with the rules' chance; null when there is none. The cells are the board's, by grid index.
    static IBubbleCell* swampSpreadTarget(const CellList& cells);
    static bool isVulnerableToMushroom(const IBubbleCell& cell);
    static bool isVulnerableToSuperPepper(const IBubbleCell& cell);
    static bool isVulnerableToSnowball(const IBubbleCell& cell);

protected:
    /// Takes the type, place, neighbours' indexes, piece, snow and key of the source, without its links.
    void copyStateOf(const CellModel& source);

    // What the view follows. Each is called once the model holds the change it names.
    /// The type or the snow changed.
    virtual void cellChanged() {}
    /// A hit is about to move the blocker on from the type.
    virtual void blockerStepping(std::uint32_t /*from*/) {}
    /// The piece standing here is hidden (by a swamp) or shown again (the swamp dried).
    virtual void pieceShown(bool /*shown*/) {}
    /// The piece left the cell without being collected.
    virtual void pieceDropped(const BallRef& /*piece*/) {}
    /// The piece left the cell collected; the model has let go of it. Counts it out by default.
    virtual void pieceCollected(const BallRef& piece, int delay);
    /// A piece other than a sand worm's hole takes one step.
    virtual void pieceUpgraded(const BallRef& /*piece*/, int /*delay*/) {}
    /// A cherry bomb standing here has its fuse put out by snow, or lit again once the snow is gone.
    virtual void fuseLit(const BallRef& /*piece*/, bool /*lit*/) {}
    /// The level counts the piece for extra value, so that melted snow gives it a bonus. None by default.
    virtual bool earnsExtraValue(const BallModel& /*piece*/) const { return false; }

private:
    void link();

    std::uint32_t _x = 0;
    std::uint32_t _y = 0;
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
};

} // namespace hd
