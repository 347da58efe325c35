#pragma once

#include "games/bubble/BoardServices.h"
#include "platform/core/Geometry.h"
#include "platform/display/Sprite.h"
#include "ui/dialogs/lists/FriendData.h"

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace pf {
class Event;
class EventDispatcher;
class Timer;
} // namespace pf

namespace hd {

class BubbleBackground;
class SessionBoardLink;
class BubbleFieldMask;
class FloatingWordsLayer;

class BubbleField;
class CounterPanel;
class Game;

/// One level's session: a sprite on the level screen that owns the level's record and its board, applies the
/// player's amulets, counts moves, runs a timed level's clock, pauses, takes the moves and seconds bought on the way,
/// and ends the level through its win and loss tests and the end-of-level chain. One exists at a time; the screen
/// switcher makes it when the level screen opens and takes it off the stage when the map returns. It also answers
/// the board's questions about the running level (the goals, the clock, the bonus).
class BubbleMain : public pf::Sprite, public BoardServices {
public:
    /// Where the board sits inside the session.
    static constexpr double FIELD_X = 185;
    static constexpr double FIELD_Y = 75;
    /// The results show the score.
    static constexpr bool NEED_REWARD = true;
    /// The board's trace lines stay off.
    static constexpr bool NEED_LOG = false;

    // The ways a level ends.
    static constexpr int END_GAME_WIN = 0;
    static constexpr int END_GAME_LOSE_MOVE = 1;
    static constexpr int END_GAME_LOSE_TIME = 2;
    static constexpr int END_GAME_LOSE_CLEAR = 3;
    static constexpr int END_GAME_SURRENDER = 4;
    static constexpr int END_GAME_NO_MOVES = 5;
    static constexpr int END_GAME_UNKNOWN_CLEAR = 7;
    static constexpr int END_GAME_INGRID = 8;
    static constexpr int END_GAME_CLEAR_NO_SCORE = 9;
    static constexpr int END_GAME_LOSE_PUZZLE = 10;
    static constexpr int END_GAME_BOMB = 11;
    static constexpr int END_GAME_NO_POSSIBLES = 12;
    static constexpr int END_GAME_CHERRY_BOOM = 13;

    /// The "+N" of a piece's bonus seconds, and the point by the clock it flies to in the floating-words layer.
    static constexpr double BONUS_TEXT_WIDTH = 120;
    static constexpr double BONUS_TEXT_HEIGHT = 60;
    static constexpr double BONUS_TEXT_SIZE = 40;
    static constexpr std::uint32_t BONUS_TEXT_COLOR = 0xfff4c2;
    static constexpr pf::Point BONUS_CLOCK_POINT = {-120, 195};

    static constexpr double COUNTDOWN_MS = 1000;
    static constexpr double FROZEN_COUNTDOWN_MS = 2000;
    static constexpr double END_TEST_RETRY_MS = 200;
    static constexpr double BOSS_CONVERSION_DELAY_MS = 300;
    static constexpr double BOSS_CONVERSION_TICK_MS = 250;
    static constexpr int SECONDS_FOR_BOMB = 5;
    static constexpr int CHERRY_EXTENSION_FOR_TIME = 5;
    /// The place, in the words layer, that bonus seconds fly to.
    static constexpr double BONUS_TARGET_X = -120;
    static constexpr double BONUS_TARGET_Y = 195;

    /// The end-of-level bonus runs; set when its banner hides, cleared when the session goes.
    static inline bool megaHarvester = false;
    /// The best friend's record on this level, and the one just below; written by the friends' top list.
    static inline std::optional<FriendData> friendMaxScoreOnCurrentLevel;
    static inline std::optional<FriendData> friendBeforeTheTopCurrentLevel;
    /// The board's origin offset that the cook's win run reads; stays (0, 0).
    static inline pf::Point fieldPos;

    /// The level as the screen switcher was given it: a level number, or its object of the levels file (a
    /// Game::Json or a shared pointer to one); the amulets of the level (a map from id to on, or a JSON object).
    explicit BubbleMain(std::any level = {}, std::any amulets = {});
    ~BubbleMain() override;

    /// The session made last. It stays after its level has gone (its board then empty, its record kept) until the
    /// next one is made; null before the first.
    static BubbleMain* getInstance();

    /// Starts the level: amulets, the level type's counting, the mechanics, the start message.
    void init();
    /// Opens the board to moves and starts the tutorial or the timed start dialog.
    void initHelper();

    const std::shared_ptr<Game>& gdata() const { return _gdata; }
    /// The session has been taken down: its level is over and gone.
    bool destroyed() const { return _destroyed; }
    /// The cell highlight layer under the board, and the layer of floating texts over it.
    pf::Ref<BubbleBackground> fieldBackground;
    pf::Ref<FloatingWordsLayer> floatingWords;
    const pf::Ref<pf::EventDispatcher>& dispatcher() const { return _dispatcher; }
    BubbleField* field() const { return _field.get(); }
    CounterPanel* counter() const;

    // The end test and the end step.
    void checkEndGame(int code = END_GAME_WIN);
    void endGame(int code = END_GAME_LOSE_MOVE, bool guard = true);
    int typeEndGame() const { return _typeEndGame; }

    // The clock of a timed level.
    void startCountdown();
    void stopCountdown();
    void finishGameOnTime();
    void pauseTimeForHelper(bool pause = true);
    bool countdownRunning() const;

    void pause(bool paused);
    bool paused() const { return _paused; }
    /// The player chose to leave the level under the quit dialog: an end test or a cherry end put off under the
    /// dialogs is dropped, and none is put off from now on.
    void leaveChosen();

    void addExtraTime(int seconds) override;
    bool isAvailableForExtraTime() const override;
    void convertMoveToScore();
    void convertTimeToScore();

    /// Leaves the level with end code 4.
    void surrender();
    void redrawBubbleFieldMask();
    void showGameTypeMessage();
    std::string getDump() const;

    /// The level's number; a "time" level pauses while the app is away.
    int level() const;
    bool isTimeLevel() const;
    /// The empty top rows minus the empty bottom rows, and the same for left and right columns.
    int emptyRow() const;
    int emptyCol() const;
    /// The size of the board's backdrop picture.
    double fieldBackdropWidth() const;
    double fieldBackdropHeight() const;

    bool isCherryBoomTime = false;
    bool mushroomsInfected = false;
    bool gameWithMushrooms = false;
    bool canShowHelperNow = true;
    int extraTime() const { return _extraTime; }
    /// The board has been opened to moves and the tutorial has had its chance to start.
    bool openToMoves() const { return _helperDone; }
    /// An end test, a cherry end or a time-out waits for play to resume or the board to rest.
    bool hasPutOffEnd() const { return _putOffEnd.has_value() || _putOffCherryEnd || _timeoutMissed; }

    /// Tears the level down as when it leaves the stage; runs once.
    void destroy();

    // BoardServices
    bool checkTypeRequiredForQuest(int type) const override;
    pf::Point getCounterPosition(int type) const override;
    void registerFlyingToCounterElement(const void* object) override;
    void addCollectedItem(BallModel& piece) override;
    void addCollectedFlower(const void* object) override;
    bool checkElementForExtraValue(const BallModel& piece) const override;
    bool checkTypeForExtraValue(int type) const override;
    bool isBossMode() const override;
    pf::DisplayObjectContainer* hudLayer() override;
    pf::Point getClockPosition() const override;
    bool megaHarvestActive() const override { return megaHarvester; }
    void startMushroomInfection(BubbleCell& cell, const std::vector<BubblePosition>& targets) override;

    /// Forgets the last session and the class-level state; for tests.
    static void resetForTests();

protected:
    void construct() override;

private:
    static constexpr double FIELD_BACKDROP = 760;
    static constexpr int MOVES_108 = 5;
    static constexpr int MOVES_109 = 5;
    static constexpr int MOVES_110 = 2;
    static constexpr double TIME_106 = 1.15;
    static constexpr int SECONDS_110 = 10;

    void applyAmulets();
    void linkMegaHarvest();
    bool countsMoves() const;
    void onDoMove();
    void onFinDoStep();
    /// The board has no move left: the level ends with END_GAME_NO_MOVES.
    void onNoMoves();
    void onAddMoves(pf::Event& event);
    void onAddTime(pf::Event& event);
    void onAddBonusTime(pf::Event& event);
    void onIngredientFall(pf::Event& event);
    void onSwampDestroyed();
    void onTutorialComplete();
    void onTick();
    void onRemovedFromStage();
    void onAddedToStage();
    void restartMusic();
    bool winnerTest();
    void loserTest();
    bool hasMoves() const;
    bool hasTime() const;
    bool holdsEnds() const;
    void watchForRest();
    void onRestWatch();
    void startEndChain(int code);
    void cancelRetry();

    std::shared_ptr<Game> _gdata;
    pf::Ref<pf::EventDispatcher> _dispatcher;
    pf::Ref<BubbleField> _field;
    /// The session as its board asks it.
    std::shared_ptr<SessionBoardLink> _boardLink;
    /// The backdrop mask of this session: the blurred location with the cell mask.
    pf::Ref<BubbleFieldMask> _bgFieldMask;
    /// The goal counter made by the session when the in-level panel made none.
    pf::Ref<CounterPanel> _ownCounter;
    pf::Ref<pf::Timer> _timerCountdown;
    pf::Ref<pf::Timer> _timerForBoss;
    pf::Ref<pf::Timer> _checkEndGameTimeout;
    pf::Ref<pf::Timer> _restWatch;
    pf::Ref<pf::Object> _listener;
    int _typeEndGame = -1;
    bool _paused = false;
    bool _inited = false;
    bool _helperDone = false;
    bool _destroyed = false;
    bool _messageShown = false;
    bool _leaveChosen = false;
    bool _superAmuletWaits = false;
    int _extraTime = 0;
    std::optional<int> _putOffEnd;
    bool _putOffCherryEnd = false;
    bool _timeoutMissed = false;
};

} // namespace hd
