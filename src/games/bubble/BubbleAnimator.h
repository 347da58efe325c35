#pragma once

#include "games/bubble/BubbleEvent.h"
#include "games/bubble/IBubbleCell.h"
#include "games/bubble/vo/BubbleActionVO.h"

#include <any>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace pf {
class Event;
class EventDispatcher;
} // namespace pf

namespace hd {

class BubbleCell;

/// What the animator needs of the board that plays its packs.
class IAnimatorBoard {
public:
    virtual ~IAnimatorBoard() = default;
    virtual const CellList& getFieldCells() const = 0;
    virtual BubbleCell* getCellByPosition(const BubblePosition& position) = 0;
    /// The cell at the index holds the piece from now on.
    virtual void bindBallToCell(std::uint32_t gridIdx, const BallRef& piece) = 0;
    /// Puts the piece's picture on the board at the cell, with its touch; the cell's holder does not change, and a
    /// piece that another cell still holds is never disposed.
    virtual void setBallToField(const BallRef& piece, std::uint32_t column, std::uint32_t row) = 0;
    virtual void collectFullBaskets() = 0;
    /// The baskets beside the cell take the piece collected there.
    virtual void affectElementsAdjacentToCell(BubbleCell& cell) = 0;
};

/// Plays every change of the board that must be seen. Producers hand it packs of step records; it starts every
/// record of a pack at once, waits until each registered one has reported "BA_complete", then starts the next pack,
/// and when none is left sends "next_step", which drives the board's step queue.
///
/// All of it is static: one animator serves the whole run, and each level clears it. An action in process is kept
/// under its kind followed by its position's text; a leaving ingredient's move is kept apart from the piece that
/// falls into its cell, and is never bound to a cell again. A pack whose records register nothing still lets the
/// step queue go on, on the next frame; a pack without records sends nothing.
class BubbleAnimator {
public:
    static constexpr int BLOCKED_CELL_SCORE = 20;
    static constexpr std::string_view EXIT_KEY_SUFFIX = "/exit";

    BubbleAnimator() = delete;

    static pf::EventDispatcher& dispatcher();

    static void start(IAnimatorBoard& board);
    static void stop();
    static void clear();
    static void pause(bool paused, bool flag);
    static void addActionsPack(BubbleActionPack pack);
    static bool hasActionQueue() { return actionsInProcessTotal() > 0; }
    static int actionsInProcessTotal() { return static_cast<int>(inProcess().size()); }
    static bool isActive() { return _active; }
    /// The board that plays the packs, between start() and stop().
    static IAnimatorBoard* board() { return _board; }
    static std::size_t queuedPacks() { return queue().size(); }
    static void checkAndProcessNextAction();
    static void dispatchBubbleEvent(std::string_view type, std::any data = {});
    static void logActionInProcess();
    static std::string registryText();
    static std::string getDump();
    /// The registered keys in order, for tests.
    static std::vector<std::string> keysInProcess();

private:
    struct Entry {
        ActionRef action;
        BallRef piece;
    };

    static std::deque<BubbleActionPack>& queue();
    static std::map<std::string, Entry>& inProcess();
    static void startNextPack();
    static void processAction(const ActionRef& action);
    static void collect(const ActionRef& action, const BallRef& piece);
    static void addBlockedNeighbours(const IBubbleCell& cell);
    static void addBlocked(const BubblePosition& position);
    static void upgradeBlockedCells();
    static bool registerAction(const std::string& key, const ActionRef& action, const BallRef& piece);
    static void onActionComplete(pf::Event& event);
    static void deferNextStep();

    static inline IAnimatorBoard* _board = nullptr;
    static inline bool _active = false;
    static inline bool _subscribed = false;
    static inline bool _hasAnyMatchCollected = false;
    static inline bool _hasAnyBallMoved = false;
    static inline std::map<std::uint32_t, BubblePosition> _blockedItemsStack;
    static inline std::uint64_t _packGeneration = 0;
};

} // namespace hd
