#pragma once

#include "platform/core/Geometry.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hd {

/// One level: the record of the levels file that defines it, and its play state while it is played (moves made,
/// time left, score, ingredients brought down, goal progress, the level's sand worm and snowball machine).
///
/// The levels file is one JSON object from the level number in decimal to the level object; every map in it is 8
/// rows of 8 integers, row 0 at the top, so element x of row y is the cell at column x, row y. Members are read
/// loosely: a missing or unreadable member takes its default. The score lives in the encoded store, not here.
class Game {
public:
    static constexpr std::string_view ON_QUEST = "move";
    static constexpr std::string_view ON_TIME = "time";
    static constexpr std::string_view ON_BOSS = "boss";
    static constexpr std::string_view ON_INGRID = "ingrid";
    static constexpr std::string_view ON_PUZZLE = "puzzle";
    static constexpr std::string_view ON_CLEAR = "clear";
    /// The time-freeze amulet: a timed level's clock ticks every 2000 ms instead of 1000.
    static constexpr int BOOSTER_ID_FREEZE = 9;
    static constexpr int HARDCORE_FROM = 10000;
    static constexpr int DEFAULT_CHERRY_BOMB_TIME = 99;

    /// Indexed [row][column].
    using Map = std::array<std::array<int, 8>, 8>;
    using Json = nlohmann::ordered_json;

    struct IngredientEntry {
        int need = 0;
        int have = 0;
        int remain = 0;
    };
    struct GoalElement {
        int idElement = 0;
        int target = 0;
        int count = 0;
    };
    struct QuestValue {
        int id = 0;
        int count = 0;
    };
    /// The members a level session builds a record from.
    struct Params {
        /// The level object, with "id" written into it.
        std::shared_ptr<Json> level;
        /// Amulet id to whether it is on for this level.
        std::map<int, bool> amulets;
    };

    /// What the level's mechanics are made by; the board's mechanics install them. None installed makes none.
    class SandWorm {
    public:
        virtual ~SandWorm() = default;
        virtual void kill() = 0;
        virtual void destroy() = 0;
        /// One turn of the worm; it sends "sandwormComplete" on the level session's dispatcher when it is over.
        virtual void act() = 0;
        /// A worm hole closed in this turn, so its cell is free.
        virtual bool anyHoleClosed() const = 0;
    };
    class SnowballMachine {
    public:
        virtual ~SnowballMachine() = default;
        /// One turn: the melt, then a throw on the turns of its period; calls back once when it is over.
        virtual void act(std::function<void()> callback) = 0;
        /// A cell lost its last layer of snow in this turn.
        virtual bool anySnowdriftMeltdown() const = 0;
    };
    static inline std::function<std::shared_ptr<SandWorm>(Game&)> sandWormFactory;
    static inline std::function<std::shared_ptr<SnowballMachine>(int period, double balls)> snowballMachineFactory;
    /// Called when the time left changes; the screen switcher sends the GUI's "UPDATE_TIME" from it.
    static inline std::function<void()> onUpdateTime;

    // Set by the server reply parser; nothing else reads them.
    static inline int life_cost = 0;
    static inline int location_cost = 0;
    /// 0, 1 or 2: the extra damage chosen before a boss level.
    static inline int extraDamageToBoss = 0;

    explicit Game(const Params& params);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    /// The level object of that number from the levels file, with "id" written into it, or none. The table is
    /// parsed on the first lookup and kept; every lookup gives the same object.
    [[nodiscard]] static std::shared_ptr<Json> getLevelById(int id);
    /// The same for the hard levels (numbers above 10000).
    [[nodiscard]] static std::shared_ptr<Json> getHardcoreLevelById(int id);
    /// Forgets both tables; for tests.
    static void resetTables();

    int score() const;
    void setScore(int value);
    int timeLeft() const { return _timeLeft; }
    /// A changed value is stored and announced; the same value does nothing.
    void setTimeLeft(int seconds);
    int movesLeft() const { return maxMoves - moves; }

    void resetIngredients();
    void addIngredient(int type);
    bool ingredientComplete() const;
    /// One needed ingredient id drawn with equal chance among those still to place, counted off; 0 when none.
    int getNeededIngredientId();

    bool hasAmulet(int id) const;
    bool scoreComplete() const;
    /// The first pair whose entry is `entry` or whose exit is `exit`; none without a match or without portals.
    std::optional<std::pair<pf::Point, pf::Point>> getPortal(std::optional<pf::Point> entry,
                                                             std::optional<pf::Point> exit) const;

    void initSandWorm();
    const std::shared_ptr<SandWorm>& getSandWorm() const { return _sandWorm; }
    void killSandWorm();
    void initSnowballMachine();
    const std::shared_ptr<SnowballMachine>& getSnowballMachine() const { return _snowballMachine; }

    void updateElement(const GoalElement& element);
    const std::vector<GoalElement>& goalElements() const { return _goalElements; }
    int getLvlCompletePercentForStat() const;

    bool isType(std::string_view name) const { return type == name; }

    std::optional<std::array<int, 3>> scoreTargets;
    int timesPlayed = 0;
    int level = 0;
    /// Empty when the level object names none.
    std::string type;
    int maxMoves = 0;
    int moves = 0;
    int cryscount = 0;
    int timeLimit = 0;
    int reflectGen = 0;
    int questballGen = 0;
    bool bombGen = false;
    int bombTimer = 0;
    std::vector<std::pair<pf::Point, pf::Point>> portals;
    std::vector<QuestValue> currentQuestValues;
    std::optional<Map> keyMap;
    Map tileMap{};
    std::optional<Map> educMap;
    std::optional<Map> crysMap;
    std::map<int, IngredientEntry> ingredients;
    int ingredientsOnScreenMin = 0;
    int ingredientSpawnDensity = 0;
    /// Goal piece type to count, in the file's order.
    std::vector<std::pair<int, int>> ingredientsForCompleteQuest;
    std::optional<Map> suggestCord_step1;
    std::optional<Map> suggestCord_step2;
    std::optional<Map> suggestCord_step3;
    std::optional<Map> suggestCord_step4;
    std::optional<std::string> helper_step1_text;
    std::optional<std::string> helper_step2_text;
    std::optional<std::string> helper_step3_text;
    std::optional<std::string> helper_step4_text;
    /// Tutorial step to the panel parts lit at it.
    std::optional<std::map<int, std::vector<std::string>>> helper_elementsGUI;
    /// Tutorial step to the corner its guide stands in.
    std::optional<std::map<int, int>> helper_cat;
    int hasSandWorm = 0;
    /// Basket key (column digit, row digit) to piece type and count wanted.
    std::optional<std::map<std::string, std::vector<std::pair<int, int>>>> baskets;
    /// Cherry bomb key (row digit, column digit) to its countdown.
    std::optional<std::map<std::string, int>> cherryBombs;
    int cherryBombsMax = 0;
    int cherryBombTime = DEFAULT_CHERRY_BOMB_TIME;
    int throwSnowPeriod = 0;
    double throwSnowBalls = 0;
    /// Piece code to weight, in the file's order; none when the level gives none.
    std::optional<std::vector<std::pair<int, double>>> elementsChances;
    int scoreSeed = 0;
    bool hardcore = false;
    std::shared_ptr<Json> currentLevelObj;
    int empty_row = 0;
    int empty_col = 0;

private:
    void readMembers(const Json& object);
    void computeEmptyEdges();

    int _timeLeft = 0;
    std::map<int, bool> _amulets;
    std::shared_ptr<SandWorm> _sandWorm;
    std::shared_ptr<SnowballMachine> _snowballMachine;
    std::vector<GoalElement> _goalElements;
};

} // namespace hd
