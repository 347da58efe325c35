// The checks of the levels file. Each fault names the level, so that a designer finds the block to mend.

#include "LevelChecks.h"

#include "Res.h"
#include "com/tovrel/mossgrange/constants/KeyCellType.h"
#include "data/Game.h"
#include "games/bubble/balls/BallType.h"
#include "games/bubble/cells/BubbleCell.h"
#include "utils/LangManager.h"

#include <nlohmann/json.hpp>

#include <array>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace devtool {

namespace {

namespace fs = std::filesystem;
using hd::BallType;
using hd::BubbleCell;
using hd::Game;
using Json = Game::Json;

/// The members that hold a map of 8 rows of 8 integers.
const std::array<const char*, 7> MAP_MEMBERS = {
    "tileMap", "crysMap", "keyMap", "suggestCord_step1", "suggestCord_step2", "suggestCord_step3", "suggestCord_step4"};

/// The types a level may have; "puzzle" and "clear" have no end test, so such a level would never end.
const std::set<std::string> PLAYABLE_TYPES = {std::string(Game::ON_QUEST), std::string(Game::ON_TIME),
                                              std::string(Game::ON_BOSS), std::string(Game::ON_INGRID)};

/// The goal kinds that the goal counter has a slot for.
const std::set<int> GOAL_KINDS = {
    1, 2, 3, 4, 5, 6, BallType::WORM, BallType::PEPPERBOX, BallType::FLOWER, BallType::BASKET};

/// The panel parts a tutorial step may light; every other name of a step's panel parts is a booster button.
const std::set<std::string> PANEL_PARTS = {"panel_moves", "vegetable_bg", "vegetable_first", "vegetable_two"};

/// The levels whose booster lesson may start without a cell to move: the locust, the +1 and the cat unlock there.
const std::set<int> BOOSTER_LESSON_LEVELS = {5, 8, 9};
/// The level whose first step a tap anywhere ends.
constexpr int TAP_TO_END_LEVEL = 46;

constexpr int ACTIVE = 2;
constexpr int ACTIVE_HINTED = 4;

/// The kind that a start piece's code matches as (a vegetable, or a caterpillar of either stage), or 0 for a piece
/// that matches nothing.
int vegetableOf(int code)
{
    if (code == 601 || code == 602) {
        return code - 580;
    }
    // Super vegetables given at once pair codes with vegetables in their own order.
    static const std::array<int, 6> SUPER_AT_ONCE = {3, 6, 2, 4, 1, 5};
    if (code >= 1301 && code <= 1306) {
        return SUPER_AT_ONCE[static_cast<std::size_t>(code - 1301)];
    }
    for (int base : {0, 20, 40, 60, 80, 100, 150, 200, 300, 400, 1100, 1150, 1200}) {
        if (code > base && code <= base + BallType::BASE_TYPES_TOTAL) {
            return code - base;
        }
    }
    return 0;
}

/// Whether the board draws a start piece of this code. Striped, timed, question and colourless pieces are made but
/// have no picture of their own, so the player would see an empty cell that takes no touch.
bool drawnAtStart(int code)
{
    if (code >= 1 && code <= 6) {
        return true;
    }
    for (int base : {20, 40, 60, 80, 200, 300, 1300}) {
        if (code > base && code <= base + BallType::BASE_TYPES_TOTAL) {
            return true;
        }
    }
    return code == 8 || code == 9 || code == 601 || code == 602 || code == static_cast<int>(BallType::BASKET);
}

bool isButterfly(int code)
{
    return code == 601 || code == 602;
}

bool blocksPieces(int cell)
{
    const auto type = static_cast<std::uint32_t>(cell);
    return type == BubbleCell::CLOSE || BubbleCell::isFlowerType(type) || BubbleCell::isMushroomType(type);
}

bool movable(int cell)
{
    return cell == static_cast<int>(BubbleCell::OPEN) || cell == static_cast<int>(BubbleCell::HERBAL_FIELD);
}

std::string cellName(int x, int y)
{
    return "column " + std::to_string(x) + ", row " + std::to_string(y);
}

/// Faults of one level, each at the line where the level begins and prefixed with its number.
class LevelFaults {
public:
    LevelFaults(const fs::path& file, int level, int line, ContentReport& report)
        : _file(file.string()), _level(level), _line(line), _report(report)
    {
    }
    void add(const std::string& message)
    {
        _report.fault(_file, _line, "level " + std::to_string(_level) + ": " + message);
    }

private:
    std::string _file;
    int _level;
    int _line;
    ContentReport& _report;
};

/// Whether every map member is 8 rows of 8 integers; the reader would crop or pad them without a word, and the
/// other checks would then speak of cells that the file does not hold.
bool checkShapes(const Json& object, LevelFaults& faults)
{
    bool allFit = true;
    for (const char* member : MAP_MEMBERS) {
        auto found = object.find(member);
        if (found == object.end()) {
            if (std::string(member) == "tileMap") {
                faults.add("has no tileMap");
                allFit = false;
            }
            continue;
        }
        bool fits = found->is_array() && found->size() == 8;
        for (std::size_t row = 0; fits && row < 8; ++row) {
            const Json& line = (*found)[row];
            fits = line.is_array() && line.size() == 8;
            for (std::size_t column = 0; fits && column < 8; ++column) {
                fits = line[column].is_number_integer();
            }
        }
        if (!fits) {
            faults.add(std::string(member) + " is not 8 rows of 8 integers");
            allFit = false;
        }
    }
    return allFit;
}

void checkLimitsAndTargets(const Game& game, LevelFaults& faults)
{
    if (!PLAYABLE_TYPES.contains(game.type)) {
        faults.add("the type \"" + game.type + "\" is none of move, time, ingrid and boss");
    }
    if (game.isType(Game::ON_TIME) ? game.timeLimit <= 0 : game.maxMoves <= 0) {
        faults.add(game.isType(Game::ON_TIME) ? "has no timeLimit" : "has no moveLimit");
    }
    if (!game.scoreTargets) {
        faults.add("has no three scoreTargets");
    } else {
        const auto& targets = *game.scoreTargets;
        if (targets[0] <= 0 || targets[1] <= targets[0] || targets[2] <= targets[1]) {
            faults.add("the scoreTargets do not rise: " + std::to_string(targets[0]) + ", " +
                       std::to_string(targets[1]) + ", " + std::to_string(targets[2]));
        }
    }
}

/// The vegetables that the fill may spawn.
std::set<int> spawnedVegetables(const Game& game)
{
    std::set<int> kinds;
    for (const auto& [code, weight] : game.elementsChances.value_or(std::vector<std::pair<int, double>>{})) {
        if (weight > 0 && BallType::isBaseType(code)) {
            kinds.insert(code);
        }
    }
    return kinds;
}

int countPieces(const Game& game, bool (*which)(int))
{
    int count = 0;
    for (const auto& row : game.crysMap.value_or(Game::Map{})) {
        for (int code : row) {
            count += which(code) ? 1 : 0;
        }
    }
    return count;
}

/// The start pieces that match as that vegetable.
int placedVegetables(const Game& game, int kind)
{
    int count = 0;
    for (const auto& row : game.crysMap.value_or(Game::Map{})) {
        for (int code : row) {
            count += vegetableOf(code) == kind ? 1 : 0;
        }
    }
    return count;
}

void checkGoals(const Game& game, LevelFaults& faults)
{
    const std::set<int> spawned = spawnedVegetables(game);
    if (spawned.size() < 3) {
        faults.add("spawns " + std::to_string(spawned.size()) + " kinds of vegetable, fewer than three");
    }
    const auto& goals = game.ingredientsForCompleteQuest;
    if (goals.empty()) {
        faults.add("has no goal");
    } else if (goals.size() > 4) {
        faults.add("has " + std::to_string(goals.size()) + " goals; the panel shows four");
    }
    // Each flower cell gives one flower, after which it is an open cell.
    int flowers = 0;
    for (const auto& row : game.tileMap) {
        for (int cell : row) {
            flowers += BubbleCell::isFlowerType(static_cast<std::uint32_t>(cell)) ? 1 : 0;
        }
    }
    bool chanceOfButterflies = false;
    for (const auto& [code, weight] : game.elementsChances.value_or(std::vector<std::pair<int, double>>{})) {
        chanceOfButterflies = chanceOfButterflies || (weight > 0 && isButterfly(code));
    }
    for (const auto& [kind, count] : goals) {
        const std::string goal = "the goal " + std::to_string(kind);
        if (!GOAL_KINDS.contains(kind)) {
            faults.add(goal + " is no kind the goal counter knows");
        } else if (count <= 0) {
            faults.add(goal + " asks for " + std::to_string(count));
        } else if (BallType::isBaseType(kind) && !spawned.contains(kind) && placedVegetables(game, kind) < count) {
            faults.add(goal + " is a vegetable that the board never spawns and places too few of");
        } else if (kind == static_cast<int>(BallType::FLOWER) && game.isType(Game::ON_BOSS)) {
            faults.add(goal + " asks for flowers, which a boss level never collects");
        } else if (kind == static_cast<int>(BallType::FLOWER) && flowers < count) {
            faults.add(goal + " asks for " + std::to_string(count) + " flowers from " + std::to_string(flowers) +
                       " flower cells");
        } else if (kind == static_cast<int>(BallType::WORM) && !chanceOfButterflies &&
                   countPieces(game, [](int code) { return code == 602; }) +
                           countPieces(game, [](int code) { return code == 601; }) / 3 <
                       count) {
            // Three caterpillars matched make one of the second stage; a matched second stage flies off.
            faults.add(goal + " asks for more butterflies than the caterpillars on the board can give");
        } else if (kind == static_cast<int>(BallType::BASKET) &&
                   countPieces(game, [](int code) { return code == static_cast<int>(BallType::BASKET); }) < count) {
            faults.add(goal + " asks for more baskets than stand on the board");
        }
    }
}

/// Ingredients are made only on "ingrid" levels, as many as goal 8 asks for; the tally must agree with it.
void checkIngredients(const Game& game, LevelFaults& faults)
{
    int goal = 0;
    for (const auto& [kind, count] : game.ingredientsForCompleteQuest) {
        goal = kind == static_cast<int>(BallType::PEPPERBOX) ? count : goal;
    }
    auto entry = game.ingredients.find(static_cast<int>(BallType::PEPPERBOX));
    const int down = entry == game.ingredients.end() ? 0 : entry->second.need;
    if (game.isType(Game::ON_INGRID) && goal <= 0) {
        faults.add("an ingrid level without the goal 8");
    } else if (!game.isType(Game::ON_INGRID) && (goal > 0 || down > 0)) {
        faults.add("asks for ingredients, which only an ingrid level makes");
    } else if (down != goal) {
        faults.add("ingredientsForDown " + std::to_string(down) + " disagrees with the goal 8 of " +
                   std::to_string(goal));
    }
}

void checkStartPieces(const Game& game, LevelFaults& faults)
{
    if (!game.crysMap) {
        return;
    }
    const Game::Map& pieces = *game.crysMap;
    const Game::Map& cells = game.tileMap;
    const std::set<int> spawned = spawnedVegetables(game);
    std::set<std::string> basketIds;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const int code = pieces[y][x];
            if (code == 0) {
                continue;
            }
            if (blocksPieces(cells[y][x])) {
                faults.add("a piece " + std::to_string(code) + " on the closed or blocked cell at " + cellName(x, y));
            }
            if (!drawnAtStart(code)) {
                faults.add("a piece " + std::to_string(code) + " at " + cellName(x, y) +
                           ", which the board draws as an empty cell");
            }
            if (code == static_cast<int>(BallType::BASKET)) {
                const std::string id = std::to_string(x) + std::to_string(y);
                basketIds.insert(id);
                bool fits = x < 7 && y < 7;
                for (auto [dx, dy] : {std::pair{1, 0}, {0, 1}, {1, 1}}) {
                    fits = fits && !blocksPieces(cells[y + dy][x + dx]) && pieces[y + dy][x + dx] == 0;
                }
                if (!fits) {
                    faults.add("the basket at " + cellName(x, y) + " has no free 2 x 2 cells");
                }
                bool wants = false;
                if (game.baskets && game.baskets->contains(id)) {
                    for (const auto& [type, count] : game.baskets->at(id)) {
                        wants = wants || (BallType::isBaseType(type) && count > 0);
                        if (count > 0 && !spawned.contains(type) && placedVegetables(game, type) < count) {
                            faults.add("the basket at " + cellName(x, y) + " wants " + std::to_string(type) +
                                       ", which the board never spawns and places too few of");
                        }
                    }
                }
                if (!wants) {
                    faults.add("the basket at " + cellName(x, y) + " wants nothing (no \"" + id + "\" in baskets)");
                }
            }
        }
    }
    for (const auto& [id, wants] : game.baskets.value_or(std::map<std::string, std::vector<std::pair<int, int>>>{})) {
        if (!basketIds.contains(id)) {
            faults.add("baskets names \"" + id + "\", where no basket stands");
        }
    }
    for (const auto& [key, countdown] : game.cherryBombs.value_or(std::map<std::string, int>{})) {
        // The key is the row digit followed by the column digit.
        const bool placed = key.size() == 2 && key[0] >= '0' && key[0] <= '7' && key[1] >= '0' && key[1] <= '7' &&
                            BallType::isCherryBombType(pieces[key[0] - '0'][key[1] - '0']);
        if (!placed) {
            faults.add("cherryBombs names \"" + key + "\", where no cherry bomb stands");
        }
    }
    // Three start pieces of one vegetable in a line would match before the first move.
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const int kind = vegetableOf(pieces[y][x]);
            if (kind == 0) {
                continue;
            }
            const bool across = x < 6 && vegetableOf(pieces[y][x + 1]) == kind && vegetableOf(pieces[y][x + 2]) == kind;
            const bool down = y < 6 && vegetableOf(pieces[y + 1][x]) == kind && vegetableOf(pieces[y + 2][x]) == kind;
            if (across || down) {
                faults.add("a ready line in crysMap from " + cellName(x, y));
            }
        }
    }
}

void checkKeyCells(const Game& game, LevelFaults& faults)
{
    if (!game.keyMap) {
        return;
    }
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const int key = (*game.keyMap)[y][x];
            if (key < hd::KeyCellType::NONE || key > hd::KeyCellType::COLLECT_PEPPERBOX) {
                faults.add("the key code " + std::to_string(key) + " at " + cellName(x, y));
            } else if (key != hd::KeyCellType::NONE && game.tileMap[y][x] == static_cast<int>(BubbleCell::CLOSE)) {
                faults.add("a key cell on the closed cell at " + cellName(x, y));
            }
        }
    }
}

/// A closed cell or a mushroom stays what it is for the whole level.
bool standsForGood(int cell)
{
    return cell == static_cast<int>(BubbleCell::CLOSE) || BubbleCell::isMushroomType(static_cast<std::uint32_t>(cell));
}

/// New pieces enter at the top cell of each column (or at the drop cells, when the level has any), fall straight
/// down and slide in diagonally from the two cells above. A cell under a closed cell or a mushroom whose two upper
/// neighbours stand for good too is filled at the start and never again.
void checkRefill(const Game& game, LevelFaults& faults)
{
    const Game::Map& cells = game.tileMap;
    for (int x = 0; x < 8; ++x) {
        int top = 0;
        while (top < 8 && cells[top][x] == static_cast<int>(BubbleCell::CLOSE)) {
            ++top;
        }
        for (int y = top + 1; y < 8; ++y) {
            const bool dropCell = game.keyMap && ((*game.keyMap)[y][x] == hd::KeyCellType::DROP_ALL ||
                                                  (*game.keyMap)[y][x] == hd::KeyCellType::DROP_ELEMENTS);
            if (standsForGood(cells[y][x]) || dropCell || !standsForGood(cells[y - 1][x])) {
                continue;
            }
            const bool left = x == 0 || standsForGood(cells[y - 1][x - 1]);
            const bool right = x == 7 || standsForGood(cells[y - 1][x + 1]);
            if (left && right) {
                faults.add("no piece ever falls or slides into the cell at " + cellName(x, y));
            }
        }
    }
}

/// Whether swapping the pieces of two cells makes a line of three of the start pieces through one of them.
bool swapMatches(Game::Map pieces, int ax, int ay, int bx, int by)
{
    std::swap(pieces[ay][ax], pieces[by][bx]);
    auto kindAt = [&](int x, int y) { return x < 0 || x > 7 || y < 0 || y > 7 ? 0 : vegetableOf(pieces[y][x]); };
    for (auto [x, y] : {std::pair{ax, ay}, {bx, by}}) {
        const int kind = kindAt(x, y);
        if (kind == 0) {
            continue;
        }
        for (auto [dx, dy] : {std::pair{1, 0}, {0, 1}}) {
            int run = 1;
            for (int step = 1; kindAt(x + dx * step, y + dy * step) == kind; ++step) {
                ++run;
            }
            for (int step = 1; kindAt(x - dx * step, y - dy * step) == kind; ++step) {
                ++run;
            }
            if (run >= 3) {
                return true;
            }
        }
    }
    return false;
}

/// A text key that a level names, to be looked up once all levels are read.
struct TextUse {
    int level;
    std::string where;
    std::string key;
};

/// A step ends with a valid swap between two of its movable cells, with a booster's use when it lights a booster
/// button, or with a tap when it has nothing to move and a text to read. A step that none of these ends holds the
/// level for good, since the tutorial refuses pause and exit while it runs.
void checkTutorial(const Game& game, std::vector<TextUse>& textUses, LevelFaults& faults)
{
    const std::array<const std::optional<Game::Map>*, 4> grids = {&game.suggestCord_step1, &game.suggestCord_step2,
                                                                  &game.suggestCord_step3, &game.suggestCord_step4};
    const std::array<const std::optional<std::string>*, 4> texts = {&game.helper_step1_text, &game.helper_step2_text,
                                                                    &game.helper_step3_text, &game.helper_step4_text};
    if (!game.suggestCord_step1) {
        return;
    }
    bool ended = false;
    for (int step = 1; step <= 4; ++step) {
        const std::optional<Game::Map>& grid = *grids[step - 1];
        const std::optional<std::string>& text = *texts[step - 1];
        std::vector<std::pair<int, int>> active;
        bool coded = false;
        for (int y = 0; y < 8 && grid; ++y) {
            for (int x = 0; x < 8; ++x) {
                const int code = (*grid)[y][x];
                if (code < 0 || code > ACTIVE_HINTED) {
                    faults.add("step " + std::to_string(step) + " has the cell code " + std::to_string(code));
                }
                coded = coded || code > 0;
                if (code == ACTIVE || code == ACTIVE_HINTED) {
                    active.emplace_back(x, y);
                }
            }
        }
        const bool counts = coded || text.has_value();
        if (step > 1 && !counts) {
            ended = true;
            continue;
        }
        const std::string name = "tutorial step " + std::to_string(step);
        if (ended) {
            faults.add(name + " follows a missing step");
        }
        if (text) {
            textUses.push_back({game.level, name, *text});
        }
        bool booster = false;
        if (game.helper_elementsGUI && game.helper_elementsGUI->contains(step)) {
            for (const std::string& part : game.helper_elementsGUI->at(step)) {
                booster = booster || !PANEL_PARTS.contains(part);
            }
        }
        if (booster || (step == 1 && game.level == TAP_TO_END_LEVEL)) {
            continue;
        }
        if (active.empty()) {
            if (step == 1 && !BOOSTER_LESSON_LEVELS.contains(game.level)) {
                faults.add(name + " has no cell to move, so the tutorial never starts");
            } else if (!text || text->size() < 2) {
                faults.add(name + " has neither a cell to move nor a text to tap away");
            }
            continue;
        }
        bool swappable = false;
        for (auto [ax, ay] : active) {
            for (auto [bx, by] : active) {
                const bool next = (ax == bx && by == ay + 1) || (ay == by && bx == ax + 1);
                if (!next || !movable(game.tileMap[ay][ax]) || !movable(game.tileMap[by][bx])) {
                    continue;
                }
                // The first step's swap is set up by the start pieces; later steps play on the board as it is.
                swappable = swappable || step > 1 || (game.crysMap && swapMatches(*game.crysMap, ax, ay, bx, by));
            }
        }
        if (!swappable) {
            faults.add(name + (step == 1 ? " has no pair of movable cells whose start pieces match when swapped"
                                         : " has no two movable cells side by side"));
        }
    }
}

std::optional<std::string> readText(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

void checkLevels(const fs::path& file, const std::string& text, const fs::path& texts, ContentReport& report)
{
    std::vector<TextUse> textUses;
    hd::Res::setLevels(text);
    Game::resetTables();
    const Json table = hd::Res::getLevels();
    int expected = 1;
    for (auto it = table.begin(); it != table.end(); ++it, ++expected) {
        const int line = lineOfMember(text, it.key());
        if (it.key() != std::to_string(expected)) {
            report.fault(file.string(), line,
                         "the level \"" + it.key() + "\" stands where level " + std::to_string(expected) + " should");
            break;
        }
        if (!it->is_object()) {
            report.fault(file.string(), line, "level " + it.key() + " is not an object");
            continue;
        }
        LevelFaults faults(file, expected, line, report);
        if (!checkShapes(*it, faults)) {
            continue;
        }
        const Game game(Game::Params{Game::getLevelById(expected), {}});
        checkLimitsAndTargets(game, faults);
        checkGoals(game, faults);
        checkIngredients(game, faults);
        checkStartPieces(game, faults);
        checkKeyCells(game, faults);
        checkRefill(game, faults);
        checkTutorial(game, textUses, faults);
    }
    Game::resetTables();
    // The texts files themselves are checked elsewhere; a missing one leaves its keys unchecked here.
    for (const char* language : {"ru", "en"}) {
        const fs::path xml = texts / ("texts_" + std::string(language) + ".xml");
        std::optional<std::string> content = readText(xml);
        if (!content) {
            continue;
        }
        hd::LangManager::reset();
        hd::LangManager::loadTexts(*content);
        for (const TextUse& use : textUses) {
            if (hd::LangManager::get(use.key) == "{" + use.key + "}") {
                report.fault(file.string(), lineOfMember(text, std::to_string(use.level)),
                             "level " + std::to_string(use.level) + ": " + use.where + " names the text key " +
                                 use.key + ", which " + xml.filename().string() + " lacks");
            }
        }
    }
    hd::LangManager::reset();
}

} // namespace devtool
