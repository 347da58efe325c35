#pragma once

#include "games/bubble/BubbleAnimator.h"
#include "games/bubble/BubbleCombination.h"
#include "games/bubble/IBubbleBoard.h"
#include "games/bubble/animations/SuperPowerAnimation.h"
#include "platform/display/Sprite.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pf {
class Event;
class EventDispatcher;
class Tween;
} // namespace pf

namespace hd {

class BaseBall;
class BoardMove;
class BoringMode;
class BubbleCell;
class BubbleSuggest;
class Game;
class IBoardBooster;
class IBoardSession;
class SoloSession;

/// The board controller of one level: it owns the 64 cells, the pieces on them, the board's layers and dispatcher,
/// the hint finder and the step queue of a move. It builds a starting position that offers a move, turns taps and
/// swipes into swaps and resolves a move as a queue of steps driven by the animator's "next_step". When a move has
/// settled it hands over to the level session's end test, runs the after-move chain of the level's mechanics, and
/// ends in the check for a possible move, which unlocks the board or reshuffles it. Boosters act on a chosen cell
/// through the same step queue without counting a move.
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
    /// Puts the piece's picture at the cell, in place of the picture of the piece the cell holds now.
    void setBallToField(const BallRef& piece, std::uint32_t column, std::uint32_t row, bool show);
    void bindBallToCell(std::uint32_t gridIdx, const BallRef& piece) override;
    BubbleCell* getCellByPosition(const BubblePosition& position) override;
    BubbleCell& cellAt(std::uint32_t column, std::uint32_t row) const;
    int getRandBallType(const IBubbleCell& cell) override;
    void stopGame();
    /// The idle mode: while it is on, now and then a resting plain piece plays its idle moment. Nothing turns it on.
    void startBoringMode();
    void finishBoringMode();
    bool boringModeOn() const;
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
    /// A touch on a piece's picture: the first chooses the piece, a second on a neighbour (or a swipe towards
    /// one) makes the move and plays it.
    void click(BaseBall& target, bool isMove = false, int xOffset = 0, int yOffset = 0);
    /// Plays the player's move, the two pieces being its triggers: taken (BoardMove::check), it counts as a move
    /// and is resolved; refused, the pieces swap and swing back. The caller has found the board open to moves.
    void play(const BoardMove& move);
    bool weCanMove() const { return _weCanMove; }
    /// Ignored while an animator action is in process.
    void setWeCanMove(bool value);
    bool isEnableMove() const { return _weCanMove; }
    void disableMove(bool value) { setWeCanMove(!value); }
    void lockField();
    void unlockField();
    void searchForMatches();
    void fullDown();
    /// Forgets the line handled last; after every search.
    void cleanLastCombination()
    {
        _lastCombination.reset();
        _lastCombinationPieces.clear();
    }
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

    /// Fewer ingredient pieces were made than the level's ingredient goal.
    bool isIngredientAdditionNeeded() const;
    /// What the effects of specials draw on and read.
    EffectBoard effectBoard() const;
    /// The cell that holds the piece, or null.
    IBubbleCell* cellOf(const BallModel& piece) const;

    // The level session.
    /// The session that plays the board; without one the board plays against its own SoloSession.
    void setSession(const std::shared_ptr<IBoardSession>& session);
    IBoardSession& session();
    SoloSession& soloSession() { return *_solo; }
    /// The session's dispatcher: the after-move chain's events, and the sand worm's "sandwormComplete", go there.
    pf::Ref<pf::EventDispatcher> sessionDispatcher();

    // Boosters on the board. The in-level panel chooses the booster ("booster_choose") and the cell and calls
    // tryUseBooster(); the effect (BoardMechanics::makeBooster) animates and reports its completion, and the board
    // then acts on the cell and settles as after a move, without counting one and without the after-move chain.
    static constexpr int BOOST_PICK = 2;
    static constexpr int BOOST_LOCUST = 3;
    static constexpr int BOOST_CAT = 5;
    void onBoosterChoose(pf::Event& event);
    /// Starts the chosen booster on the cell; false, with nothing changed, when the target is refused.
    bool tryUseBooster(BubbleCell& cell);
    /// The first open cell at or to the right of the point (screen coordinates) in its row, looking in steps of
    /// half a cell up to the width of the board's backdrop; the point is moved by the search.
    BubbleCell* getCellByCoordsForLocust(pf::Point& point);
    /// Collects the pieces as one combination (specials among them fire, lines standing join in) and settles.
    void useBoosterOnBalls(const std::vector<BallRef>& pieces);
    /// Fires the bombs that still stand, after the delay and once the board rests.
    void fireBombs(std::vector<BallRef> bombs, int delayFrames);

    // The after-move chain.
    /// Called by the session's end test when the board rests and the level goes on: the chain after a valid
    /// swap, else only the check for a possible move.
    void executeAftermoveMechanics();
    void setSwampExpansionAllowed(bool allowed) { _swampExpansionAllowed = allowed; }
    bool swampExpansionAllowed() const { return _swampExpansionAllowed; }
    void startSwampExpansion();
    void startSandWormPhase();
    bool isChainRunning() const { return _chainRunning; }
    std::vector<BubbleCell*> getMushroomCandidates() const;
    std::vector<BubbleCell*> getSuperPepperTargetCandidates() const;
    std::vector<BubbleCell*> getSnowballTargetCandidates() const;

    // Cherry bombs, baskets and bombs on the field.
    void initCherryBombsOnField();
    void updateCherryBombs();
    void addTimeToCherryBombs(int turns);
    void explodeExpiredCherryBombs();
    bool hasCherryBomb() const;
    /// Fires the L and T bombs and super vegetables standing on the board, the first bombsCount of them in grid
    /// order (all for a negative count), two frames later; false when there is none.
    bool explodeBombsOnField(int bombsCount = -1);

    // Extra values of goal pieces.
    void addExtraValueHerbalField();
    std::vector<BallRef> getBallsThoseWhoNeedExtraValue() const;
    /// Turns a random vegetable on an unfrozen cell (of one of the types, when given) into its super vegetable.
    void upgradeRandomVegetableToSuper(const std::vector<int>& types = {});
    static bool checkInCombination(const BubbleCombination& combination, const BallModel& piece);

    // Hints and reshuffle.
    /// The gathering in the middle takes longer than the board timing for it, which stays unused.
    static constexpr double REMIX_TO_CENTER = 0.75;
    static constexpr double FORCED_HINT_MS = 10;
    void checkForPossibleMoves();
    /// The cells changed outside any move (a mushroom's spores landed): a board open to moves checks once more that
    /// a move is left, and reshuffles or ends the level when none is. A board that is busy checks when it rests.
    void recheckPossibleMoves();
    /// The cells at the grid indexes become the hint, shown at once.
    void forceSuggest(const std::vector<std::uint32_t>& gridIndexes = {});
    bool isRemixing() const { return _remixing; }
    /// A mushroom's spread has started its spores; the look for a move waits until they have landed.
    void sporesLaunched() { ++_sporesInFlight; }
    /// The last spore of a spread has landed. True when no spores fly now and a look for a move waited for them.
    bool sporesLanded();

    // Queries.
    CellList cloneFieldCells() const { return _list; }
    BallRef getBallByPosition(std::uint32_t gridIdx) const;
    const BubblePosition& getBubblePositionByGridIdx(std::uint32_t gridIdx) const;
    const BubblePosition& getBubblePositionByCellCoord(std::uint32_t column, std::uint32_t row) const;
    /// The cell under a point in screen coordinates, or none.
    BubbleCell* getCellByCoords(const pf::Point& point) const;
    BubbleCell* getNeihgborCellNotEmptyByCoors(const pf::Point& point) const;
    bool hasAnyBallOfType(int type = -1, int subtype = -1) const;
    std::vector<BubbleCell*> getCellsWithBallsOfType(int type = -1, int subtype = -1) const;
    std::vector<BubbleCell*> getAvailableCells() const;
    std::vector<BubbleCell*> getQuestAvailableCells() const;
    std::vector<BubbleCell*> getQuestAvailableRandomCells(int count = 1) const;
    int countBubbles() const;
    std::string getDump() const;
    /// Ingredients made for this board since its start, and those that reached their exit.
    int ingredientsMade() const { return _ingredientsMade; }
    int ingredientsDelivered() const { return _ingredientsDelivered; }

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
    /// The chosen extra damage of a boss level, for each piece of a combination; 0 elsewhere.
    int extraDamagePerPiece() const override;
    /// Hands a combination's value to the floating-words layer at its middle piece, when that piece is shown.
    void showComboScore(int value, const BallModel& at) override;
    void addButterfly(const BubbleCombination& combination) override;
    void affectElementsAdjacentToCombination(const BubbleCombination& combination) override;
    void resetExtraValues(const BubbleCombination& combination) override;
    bool somethingGoingOn() const override { return somethingGoingOnFlag; }
    void setSomethingGoingOn(bool going) override { somethingGoingOnFlag = going; }
    void playComboSounds(int) override {}
    /// An ingredient that a search found at its exit: announced as one that fell out ("INGRIDIENT_FALL_COMPLETE").
    void onIngredientDelivered(BallModel& ingredient) override;
    void showHint(BallModel& ball) override;
    void hideHint(BallModel& ball) override;
    void collectFullBaskets() override;
    void affectElementsAdjacentToCell(BubbleCell& cell) override;

protected:
    void construct() override;

private:
    void startGame();
    bool tryStart();
    void finaliseStart();
    void createFieldCells();
    void placePredefined();
    void fillEmptyCells();
    void readKeyCells();
    void placeStartIngredients();
    bool holdsType(int x, int y, int type) const;
    bool makesRun(int x, int y, int type) const;
    void setUpBasket(const BallRef& basket, std::uint32_t column, std::uint32_t row, bool show);
    void addKeyIcon(std::uint32_t column, std::uint32_t row, double dx, double dy, double factor);
    void placeBall(const BallRef& piece, std::uint32_t column, std::uint32_t row, bool show, bool replace);
    void routeTouch(BaseBall& view);
    void onRedrawCell(pf::Event& event);
    void onMoreMovesOrTime();
    void redrawAll();
    void drawSnow(BubbleCell& cell, pf::Sprite& layer, std::string_view side);

    bool refusedByState();
    /// The tutorial overlay's refusals: a cell its step does not open, or a tap while it holds the board.
    bool refusedByTutorial(const BaseBall& target, bool isMove, int xOffset, int yOffset) const;
    bool acceptsPiece(const BaseBall& piece) const;
    void playSwap(BubbleCell& a, BubbleCell& b, bool accepted);
    void onNextStep();
    void playFallStep();
    void selectPiece(BaseBall* piece);
    void dropSelection();

    void onBoosterComplete();
    void applyPick(BubbleCell& cell);
    void applyLocust(BubbleCell& cell);
    void applyCat(BubbleCell& cell);
    void onAfterMoveEvent(pf::Event& event);
    void endAfterMoveChain();
    void unsubscribeChain();
    void onSwampDestroyed() { _swampExpansionAllowed = false; }
    void onIngredientFallen() { ++_ingredientsDelivered; }
    using CandidateCheck = bool (*)(const IBubbleCell&);
    std::vector<BubbleCell*> cellsPassing(CandidateCheck test) const;
    void gainExtraValue(IBubbleCell& cell, int value);
    /// Deals the pieces again (BoardReshuffle) and flies them to their new cells, or ends the level when no
    /// arrangement has a move.
    void remix();
    void remixToCentre();
    void remixToCells();
    void stopRemixTweens();
    BubbleCell* searchNotEmptyCellbyDir(BubbleCell& cell, int direction) const;

    static inline BubbleField* _instance = nullptr;

    std::shared_ptr<Game> _gameData;
    pf::Ref<pf::EventDispatcher> _dispatcher;
    pf::WeakRef<pf::EventDispatcher> _session;
    pf::Ref<BubbleSuggest> _suggest;
    pf::Ref<BoringMode> _boringMode;
    pf::Ref<pf::Sprite> _layerMain;
    pf::Ref<pf::Sprite> _keyLayer;
    pf::Ref<pf::Sprite> _foreground;
    pf::Ref<pf::Sprite> _backdrop;
    std::vector<pf::Ref<BubbleCell>> _cells;
    CellList _list;
    bool _weCanMove = true;
    bool _recheckAfterRemix = false;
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
    std::vector<BubblePosition> _positions;

    std::unique_ptr<SoloSession> _solo;
    std::weak_ptr<IBoardSession> _sessionLink;
    bool _hasSession = false;
    int _ingredientsMade = 0;
    int _ingredientsDelivered = 0;

    std::shared_ptr<IBoardBooster> _boosterEffect;
    pf::WeakRef<BubbleCell> _boosterCell;
    int _boosterInUse = 0;

    bool _swampExpansionAllowed = false;
    /// The test of the candidate search under way, none between searches.
    mutable CandidateCheck _isCandidateCheck = nullptr;
    bool _chainRunning = false;
    pf::Ref<pf::EventDispatcher> _chainDispatcher;

    std::optional<BubbleCombination> _lastCombination;
    std::vector<BallModel*> _lastCombinationPieces;

    bool _remixing = false;
    /// Spreads whose spores have not all landed, and whether a look for a move was put off until they have.
    int _sporesInFlight = 0;
    bool _checkAwaitsSpores = false;
    /// The pieces of the reshuffle under way, already on their new cells while their pictures fly there.
    std::vector<BallRef> _movableItems;
    std::vector<pf::Ref<pf::Tween>> _tweens;
    std::size_t _tweensLeft = 0;
};

} // namespace hd
