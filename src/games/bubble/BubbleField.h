#pragma once

#include "games/bubble/BubbleAnimator.h"
#include "games/bubble/IBubbleBoard.h"
#include "platform/display/Sprite.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace pf {
class Event;
class EventDispatcher;
} // namespace pf

namespace hd {

class BaseBall;
class BubbleCell;
class BubbleSuggest;
class Game;

/// The board controller of one level: it owns the 64 cells, the pieces on them, the board's layers and dispatcher,
/// the hint finder and the step queue of a move. It builds a starting position that offers a move, turns taps and
/// swipes into swaps and resolves a move as a queue of steps driven by the animator's "next_step".
///
/// The level session builds it with make<BubbleField>(game) and calls destroy() when the level goes; from then on
/// getInstance() gives nothing and no static of the board refers to it.
class BubbleField : public pf::Sprite, public IBubbleBoard, public IAnimatorBoard {
public:
    static constexpr int FIELD_SIZE = 8;
    static constexpr int FIELD2D_SIZE = 64;
    static constexpr int START_TRIES = 50;
    /// Draws for one cell of the fill before it takes a type that stands in a line.
    static constexpr int FILL_DRAWS = 50;
    static constexpr int BASKET = 700;
    static constexpr int BASKET_PART = 701;
    static constexpr int INGREDIENT = 8;

    explicit BubbleField(std::shared_ptr<Game> game);
    ~BubbleField() override;

    static BubbleField* getInstance() { return _instance; }
    /// A move is being resolved.
    static inline bool somethingGoingOnFlag = false;

    /// Unsubscribes, stops the animator and drops everything on the board.
    void destroy();

    Game& getGameData() const { return *_gameData; }
    const pf::Ref<pf::EventDispatcher>& dispatcher() const { return _dispatcher; }
    BubbleSuggest& suggest() const { return *_suggest; }

    // Construction and pieces.
    BallRef createBall(int code, int subtype = -1) override;
    BallRef addBall(std::uint32_t column, std::uint32_t row, int code, int subtype = -1, bool show = true);
    void setBallToField(const BallRef& piece, std::uint32_t column, std::uint32_t row) override;
    void setBallToField(const BallRef& piece, std::uint32_t column, std::uint32_t row, bool show);
    void bindBallToCell(std::uint32_t gridIdx, const BallRef& piece) override;
    BubbleCell* getCellByPosition(const BubblePosition& position) override;
    BubbleCell& cellAt(std::uint32_t column, std::uint32_t row) const;
    int getRandBallType(const IBubbleCell& cell) override;
    void stopGame();
    /// Hears the level session's "ADD_MOVES" and "ADD_TIME", which let a finished level go on.
    void listenToSession(const pf::Ref<pf::EventDispatcher>& session);
    bool isGameFinished() const { return _finished; }
    /// The start found no position with a move in all its tries; the last try is shown all the same.
    bool startFailed() const { return _startFailed; }
    int startTries() const { return _startTries; }
    pf::Sprite& layerMain() const { return *_layerMain; }
    pf::Sprite& keyCellLayer() const { return *_keyLayer; }
    /// The backdrops and back snow, at the bottom of the main layer, made on first ask.
    pf::Sprite& cellsLayer();
    /// Leaves, swamp and front snow, over the pieces; made on first ask on top of the main layer.
    pf::Sprite& getForegroundCellsLayer(bool toTop = false);
    void addChildOnTop(const pf::Ref<pf::DisplayObject>& node) { _keyLayer->addChild(node); }
    void cleanupKeyCells();
    void drawCellView(BubbleCell& cell, bool atBottom = false);

    // Move input.
    void click(BaseBall& target, bool isMove = false, int xOffset = 0, int yOffset = 0);
    bool weCanMove() const { return _weCanMove; }
    /// Ignored while an animator action is in process.
    void setWeCanMove(bool value);
    bool isEnableMove() const { return _weCanMove; }
    void disableMove(bool value) { setWeCanMove(!value); }
    void lockField();
    void unlockField();
    void searchForMatches();
    void fullDown();
    void cleanLastCombination() {}
    void checkAmuletTimer(bool value);
    /// Clears the selection; a booster or a reshuffle calls it so that no old selection survives.
    void resetSelection();
    BaseBall* selectedBall() const { return _selectedBall.get(); }
    int downCounter = 0;
    bool lastSwapSuccessful = false;
    int currentBoosterId = 0;
    int ingridientsToAdd = 0;
    int nMoveBeforeNewIngridient = 0;
    std::size_t stepQueueSize() const { return _stepQueue.size(); }
    /// Nothing of a move is playing or waiting: no action in process, no pack queued, no step left. A level's end
    /// test, a time-out's included, waits for it, so that a level never ends between a swap and its swing back.
    bool isAtRest() const;

    // What the level session asks of the board when a move has come to rest.
    /// After a valid swap the after-move chain, then the search for a possible move; without one only the search.
    void executeAftermoveMechanics();
    /// A possible move unlocks the board; none starts the reshuffle.
    void checkForPossibleMoves();
    /// Adds n to every cherry bomb's countdown and clears the session's cherry alarm.
    void addTimeToCherryBombs(int n);
    /// Fires the first bombsCount (all when negative) L and T bombs and super pieces, 2 frames from now; false when
    /// the board holds none.
    bool explodeBombsOnField(int bombsCount = -1);
    /// Fires the pieces as a booster does and lets the board fall; with none only the fall.
    void useBoosterOnBalls(const std::vector<BallRef>& pieces);
    /// The cherry bombs at 0 explode; the level-failed dialog follows the last one.
    void explodeExpiredCherryBombs();
    /// One random plain vegetable, neither frozen nor a cherry bomb, becomes a super piece.
    void upgradeRandomVegetableToSuper();
    void setSwampExpansionAllowed(bool allowed) { _swampExpansionAllowed = allowed; }
    bool swampExpansionAllowed() const { return _swampExpansionAllowed; }
    /// The pieces on herbal cells that may carry extra value get 1 to 3.
    void addExtraValueHerbalField();
    /// Fewer ingredient pieces were made than the level's ingredient goal.
    bool isIngredientAdditionNeeded() const;

    // IBubbleBoard and IAnimatorBoard
    const CellList& getFieldCells() const override { return _list; }
    bool hasKeyCollectPepperbox() const override { return _hasKeyCollectPepperbox; }
    bool hasAnyDropKey() const override { return _hasKeyDropAll || _hasKeyDropElements; }
    bool hasKeyDropAll() const { return _hasKeyDropAll; }
    bool hasKeyDropElements() const { return _hasKeyDropElements; }
    bool hasIngridients() const override { return _hasIngridients; }
    bool isRefillOn() const override;
    void addActionsPack(BubbleActionPack pack) override { BubbleAnimator::addActionsPack(std::move(pack)); }
    void pauseAnimator(bool paused) override { BubbleAnimator::pause(paused, true); }
    void startSuperPowerAnimation(const IBubbleCell& cell, std::uint32_t subtype,
                                  const std::vector<BubblePosition>& area, std::function<void()> onComplete) override;
    bool checkElementForExtraValue(const BallModel& ball) const override;
    // TODO: the boss damage, the combination's score, the butterflies, the extra values next to a combination, the
    // combo sounds, the delivered ingredients and the baskets below do nothing yet; they come with the after-move
    // chain, the cherry bombs and baskets, and the extra values of goal pieces.
    int extraDamagePerPiece() const override { return 0; }
    void showComboScore(int, const BallModel&) override {}
    void addButterfly(const BubbleCombination&) override {}
    void affectElementsAdjacentToCombination(const BubbleCombination&) override {}
    void resetExtraValues(const BubbleCombination&) override {}
    bool somethingGoingOn() const override { return somethingGoingOnFlag; }
    void setSomethingGoingOn(bool going) override { somethingGoingOnFlag = going; }
    void playComboSounds(int) override {}
    void onIngredientDelivered(BallModel&) override {}
    void showHint(BallModel& ball) override;
    void hideHint(BallModel& ball) override;
    void collectFullBaskets() override {}
    void affectElementsAdjacentToCell(BubbleCell&) override {}

protected:
    void construct() override;

private:
    void startGame();
    bool tryStart();
    void finaliseStart();
    void createCells();
    void placePredefined();
    void fillEmptyCells();
    void readKeyCells();
    void placeStartIngredients();
    bool holdsType(int x, int y, int type) const;
    bool makesRun(int x, int y, int type) const;
    void setUpBasket(const BallRef& basket, std::uint32_t column, std::uint32_t row, bool show);
    void addKeyIcon(std::uint32_t column, std::uint32_t row, double dx, double dy, double factor);
    void routeTouch(BaseBall& view);
    void onRedrawCell(pf::Event& event);
    void onMoreMovesOrTime();
    void redrawAll();
    void drawSnow(BubbleCell& cell, pf::Sprite& layer, std::string_view side);

    bool refusedByState();
    /// The tutorial overlay's refusals: a cell its step does not open, or a tap while it holds the board.
    bool refusedByTutorial(const BaseBall& target, bool isMove, int xOffset, int yOffset) const;
    bool acceptsPiece(const BaseBall& piece) const;
    void trySwap(BaseBall& piece);
    void playSwap(BubbleCell& a, BubbleCell& b, bool accepted);
    void onNextStep();
    void playFallStep();
    void selectPiece(BaseBall* piece);
    void dropSelection();

    static inline BubbleField* _instance = nullptr;

    std::shared_ptr<Game> _gameData;
    pf::Ref<pf::EventDispatcher> _dispatcher;
    pf::WeakRef<pf::EventDispatcher> _session;
    pf::Ref<BubbleSuggest> _suggest;
    pf::Ref<pf::Sprite> _layerMain;
    pf::Ref<pf::Sprite> _keyLayer;
    pf::Ref<pf::Sprite> _foreground;
    pf::Ref<pf::Sprite> _backdrop;
    std::vector<pf::Ref<BubbleCell>> _cells;
    CellList _list;
    bool _weCanMove = true;
    bool _swampExpansionAllowed = true;
    bool _finished = false;
    bool _startFailed = false;
    bool _destroyed = false;
    int _startTries = 0;
    bool _hasKeyDropAll = false;
    bool _hasKeyDropElements = false;
    bool _hasKeyCollectPepperbox = false;
    bool _hasIngridients = false;
    int _lastDrawnType = 0;
    int _ingredientsOnBoardAtStart = 0;
    pf::Ref<BaseBall> _selectedBall;
    std::vector<BallRef> _triggers;
    std::deque<std::function<void()>> _stepQueue;
    std::deque<BubbleActionPack> _fallSteps;
};

} // namespace hd
