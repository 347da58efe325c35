/*
 * Builds a level's record from its JSON object and then keeps the state that changes during play.
 * Construction has a fixed order: members are read first, since the empty edges come from the tile
 * map and the hardcore mark from the level number. The score sits under one key in the encoded
 * store, so all Game objects share it and constructing another one clears it. The worm and the
 * snowball machine exist only after their init calls, and only if a factory is installed.
 */
#include "data/Game.h"

#include "games/bubble/balls/IngridientBall.h"
#include "platform/core/Diagnostics.h"
#include "platform/core/Random.h"
#include "utils/EncodedVars.h"
#include "utils/JsonRead.h"

#include <nlohmann/json.hpp>

namespace hd {

namespace {

/// A member that is there and not null.
const Json* memberOf(const Json& object, std::string_view key)
{
    // A null member is treated as an absent one, so the readers below need only one test.
    const Json* value = JsonRead::find(object, key);
    return value && !value->is_null() ? value : nullptr;
}

std::optional<std::string> textOf(const Json& object, std::string_view key)
{
    const Json* value = memberOf(object, key);
    return value ? std::optional<std::string>(JsonRead::toText(*value)) : std::nullopt;
}

/// A decimal key of the file ("3", "81"), when it is one.
std::optional<int> keyNumber(const std::string& key)
{
    long long number = 0;
    if (!JsonRead::idNumber(key, number)) {
        return std::nullopt;
    }
    return static_cast<int>(number);
}

std::optional<Game::Map> mapOf(const Json& object, std::string_view key)
{
    // Only a missing member or one that is not an array gives no map. A short or ragged array
    // still gives one, with the cells it lacks left at 0, and anything past 8 rows or columns is
    // ignored.
    const Json* value = memberOf(object, key);
    if (!value || !value->is_array()) {
        return std::nullopt;
    }
    Game::Map map{};
    for (std::size_t row = 0; row < 8 && row < value->size(); ++row) {
        const Json& line = (*value)[row];
        if (!line.is_array()) {
            continue;
        }
        for (std::size_t column = 0; column < 8 && column < line.size(); ++column) {
            map[row][column] = JsonRead::toInt(line[column]);
        }
    }
    return map;
}

/// An object of decimal keys to whole numbers, in the file's order; entries that do not read are left out.
std::vector<std::pair<int, int>> countsOf(const Json& object)
{
    // A list of pairs is used because a std::map would sort the keys and lose the file's order.
    std::vector<std::pair<int, int>> counts;
    if (!object.is_object()) {
        return counts;
    }
    for (auto it = object.begin(); it != object.end(); ++it) {
        auto key = keyNumber(it.key());
        if (key) {
            counts.emplace_back(*key, JsonRead::toInt(it.value()));
        }
    }
    return counts;
}

std::optional<pf::Point> cellPoint(const Json& cell)
{
    if (!cell.is_array() || cell.size() < 2) {
        return std::nullopt;
    }
    // The first number is x and the second y, the reverse of the [row][column] order of the maps.
    return pf::Point{JsonRead::toNumber(cell[0]), JsonRead::toNumber(cell[1])};
}

bool rowEmpty(const Game::Map& map, int row)
{
    for (int column = 0; column < 8; ++column) {
        if (map[row][column] != 0) {
            return false;
        }
    }
    return true;
}

bool columnEmpty(const Game::Map& map, int column)
{
    for (int row = 0; row < 8; ++row) {
        if (map[row][column] != 0) {
            return false;
        }
    }
    return true;
}

// Counts the empty lines from each end and subtracts. Two empty rows at the top and one at the
// bottom give 1; a board that is empty throughout gives 8 - 8 = 0. The bound of 8 stops both scans
// before they index outside the map.
template <class Empty>
int edgeDifference(Empty empty)
{
    int fromStart = 0;
    while (fromStart < 8 && empty(fromStart)) {
        ++fromStart;
    }
    int fromEnd = 0;
    while (fromEnd < 8 && empty(7 - fromEnd)) {
        ++fromEnd;
    }
    return fromStart - fromEnd;
}

} // namespace

// A null level is replaced by an empty object, so the dereferences below hold. Otherwise the
// record shares the caller's object and does not copy it.
Game::Game(const Params& params) : currentLevelObj(params.level ? params.level : std::make_shared<Json>(Json::object()))
{
    _amulets = params.amulets;
    EncodedVars::clearValue(EncodedVars::LEVEL_SCORE);
    readMembers(*currentLevelObj);
    computeEmptyEdges();
    resetIngredients();
    // The comparison is strict: level 10000 is not hardcore and 10001 is.
    hardcore = level > HARDCORE_FROM;
}

Game::~Game() = default;

void Game::readMembers(const Json& object)
{
    level = JsonRead::intAt(object, "id");
    type = JsonRead::textAt(object, "type");
    maxMoves = JsonRead::intAt(object, "moveLimit");
    timeLimit = JsonRead::intAt(object, "timeLimit");
    if (const Json* chances = memberOf(object, "elementsChances"); chances && chances->is_object()) {
        // The list is created before any entry is read, so an empty object gives an empty list,
        // which differs from having no list at all.
        elementsChances.emplace();
        for (auto it = chances->begin(); it != chances->end(); ++it) {
            auto code = keyNumber(it.key());
            if (code) {
                elementsChances->emplace_back(*code, JsonRead::toNumber(it.value()));
            }
        }
    }
    if (const Json* targets = memberOf(object, "scoreTargets"); targets && targets->is_array()) {
        // Marks the file leaves out stay 0: a list holding just 5000 becomes 5000, 0, 0.
        std::array<int, 3> marks{};
        for (std::size_t i = 0; i < 3 && i < targets->size(); ++i) {
            marks[i] = JsonRead::toInt((*targets)[i]);
        }
        scoreTargets = marks;
    }
    if (const Json* goals = memberOf(object, "ingredientsForCompleteQuest")) {
        ingredientsForCompleteQuest = countsOf(*goals);
    }
    reflectGen = JsonRead::intAt(object, "reflectGen");
    questballGen = JsonRead::intAt(object, "questballGen");
    // Only the value 1 turns this on; other numbers count as off.
    bombGen = JsonRead::intAt(object, "bombGen") == 1;
    bombTimer = JsonRead::intAt(object, "bombTimer");
    if (const Json* pairs = memberOf(object, "portals"); pairs && pairs->is_array()) {
        for (const Json& pair : *pairs) {
            if (!pair.is_array() || pair.size() < 2) {
                continue;
            }
            auto entry = cellPoint(pair[0]);
            auto exit = cellPoint(pair[1]);
            // A pair is kept only when both ends read, so no portal is left with one end.
            if (entry && exit) {
                portals.emplace_back(*entry, *exit);
            }
        }
    }
    keyMap = mapOf(object, "keyMap");
    // This map falls back to all zeros because computeEmptyEdges reads it for every level; the
    // other maps stay empty when missing.
    tileMap = mapOf(object, "tileMap").value_or(Map{});
    educMap = mapOf(object, "educMap");
    crysMap = mapOf(object, "crysMap");
    suggestCord_step1 = mapOf(object, "suggestCord_step1");
    suggestCord_step2 = mapOf(object, "suggestCord_step2");
    suggestCord_step3 = mapOf(object, "suggestCord_step3");
    suggestCord_step4 = mapOf(object, "suggestCord_step4");
    helper_step1_text = textOf(object, "helper_step1_text");
    helper_step2_text = textOf(object, "helper_step2_text");
    helper_step3_text = textOf(object, "helper_step3_text");
    helper_step4_text = textOf(object, "helper_step4_text");
    if (const Json* gui = memberOf(object, "helper_elementsGUI"); gui && gui->is_object()) {
        helper_elementsGUI.emplace();
        for (auto it = gui->begin(); it != gui->end(); ++it) {
            auto step = keyNumber(it.key());
            if (!step || !it.value().is_object()) {
                continue;
            }
            // Indexing creates the step's entry even if its object holds no parts. Of each part
            // only the value is kept, not its key.
            std::vector<std::string>& parts = (*helper_elementsGUI)[*step];
            for (const Json& part : it.value()) {
                parts.push_back(JsonRead::toText(part));
            }
        }
    }
    if (const Json* cat = memberOf(object, "helper_cat"); cat && cat->is_object()) {
        helper_cat.emplace();
        for (const auto& [step, corner] : countsOf(*cat)) {
            (*helper_cat)[step] = corner;
        }
    }
    hasSandWorm = JsonRead::intAt(object, "sandWorm");
    if (const Json* wants = memberOf(object, "baskets"); wants && wants->is_object()) {
        baskets.emplace();
        // These keys stay text, since each character is a digit of its own: "05" read as a number
        // would lose its column.
        for (auto it = wants->begin(); it != wants->end(); ++it) {
            (*baskets)[it.key()] = countsOf(it.value());
        }
    }
    if (const Json* bombs = memberOf(object, "cherryBombs"); bombs && bombs->is_object()) {
        cherryBombs.emplace();
        for (auto it = bombs->begin(); it != bombs->end(); ++it) {
            (*cherryBombs)[it.key()] = JsonRead::toInt(it.value());
        }
    }
    cherryBombsMax = JsonRead::intAt(object, "cherryBombsMax");
    cherryBombTime = JsonRead::intAt(object, "cherryBombTime", DEFAULT_CHERRY_BOMB_TIME);
    throwSnowPeriod = JsonRead::intAt(object, "throwSnowPeriod");
    throwSnowBalls = JsonRead::numberAt(object, "throwSnowBalls");
    ingredientsOnScreenMin = JsonRead::intAt(object, "numIngredientsOnScreen");
    ingredientSpawnDensity = JsonRead::intAt(object, "ingredientSpawnDensity");
}

void Game::computeEmptyEdges()
{
    // A positive result means more empty rows at the top than at the bottom, a negative one the
    // reverse; the columns work the same from left to right.
    empty_row = edgeDifference([this](int row) { return rowEmpty(tileMap, row); });
    empty_col = edgeDifference([this](int column) { return columnEmpty(tileMap, column); });
}

int Game::score() const
{
    return EncodedVars::getValue(EncodedVars::LEVEL_SCORE);
}

void Game::setScore(int value)
{
    EncodedVars::setValue(EncodedVars::LEVEL_SCORE, value);
}

void Game::setTimeLeft(int seconds)
{
    if (seconds == _timeLeft) {
        return;
    }
    // The value is stored before the call, so a listener that asks for timeLeft gets the new one.
    _timeLeft = seconds;
    if (onUpdateTime) {
        onUpdateTime();
    }
}

void Game::resetIngredients()
{
    ingredients.clear();
    // Reads the level object again and not a parsed member, so a later call restores the starting
    // counts.
    const Json* down = memberOf(*currentLevelObj, "ingredientsForDown");
    if (!down || !down->is_array() || down->empty()) {
        return;
    }
    const int need = JsonRead::toInt((*down)[0]);
    // Only the first number of the list is used. The entry starts with remain equal to need:
    // getNeededIngredientId lowers remain as pieces are handed out, and addIngredient raises have
    // on its own.
    ingredients[IngridientBall::IDS[0]] = IngredientEntry{need, 0, need};
}

void Game::addIngredient(int kind)
{
    // A lookup with find, unlike indexing, adds no entry for a kind the level does not ask for.
    // Nothing caps have, so it can pass need.
    auto found = ingredients.find(kind);
    if (found != ingredients.end()) {
        ++found->second.have;
    }
}

bool Game::ingredientComplete() const
{
    // With no entries the loop finds nothing missing and the answer is true, so a level without
    // ingredients counts as complete here.
    for (const auto& [kind, entry] : ingredients) {
        if (entry.have < entry.need) {
            return false;
        }
    }
    return true;
}

int Game::getNeededIngredientId()
{
    std::vector<int> open;
    for (const auto& [kind, entry] : ingredients) {
        if (entry.remain > 0) {
            open.push_back(kind);
        }
    }
    if (open.empty()) {
        return 0;
    }
    // The draw comes from the rules' random generator, so each call with something open advances
    // it and shifts later draws from it.
    const int kind = open[static_cast<std::size_t>(pf::Random::rules().nextInt(static_cast<int>(open.size())))];
    // The piece is counted off at the moment it is drawn, so a caller that discards the id leaves
    // one piece fewer to place.
    --ingredients[kind].remain;
    return kind;
}

bool Game::hasAmulet(int id) const
{
    auto found = _amulets.find(id);
    // An amulet that is listed but switched off gives the same answer as one not listed.
    return found != _amulets.end() && found->second;
}

bool Game::scoreComplete() const
{
    // Only the first of the three marks decides, and reaching it exactly is enough. A level
    // without marks never completes by score.
    return scoreTargets && score() >= (*scoreTargets)[0];
}

std::optional<std::pair<pf::Point, pf::Point>> Game::getPortal(std::optional<pf::Point> entry,
                                                               std::optional<pf::Point> exit) const
{
    for (const auto& pair : portals) {
        const bool entryMatches = entry && pair.first.x == entry->x && pair.first.y == entry->y;
        const bool exitMatches = exit && pair.second.x == exit->x && pair.second.y == exit->y;
        // One matching end is enough even when both are given, so the order of the list decides
        // between two candidates.
        if (entryMatches || exitMatches) {
            return pair;
        }
    }
    return std::nullopt;
}

void Game::initSandWorm()
{
    if (hasSandWorm == 0) {
        return;
    }
    if (!sandWormFactory) {
        pf::logLine(pf::LogLevel::Warning, "Game::initSandWorm: the level has a sand worm and nothing makes one");
        return;
    }
    // Each successful call asks the factory again and replaces the worm held before.
    _sandWorm = sandWormFactory(*this);
}

void Game::killSandWorm()
{
    if (_sandWorm) {
        // The pointer is kept after the kill, so getSandWorm still returns the worm.
        _sandWorm->kill();
    }
}

void Game::initSnowballMachine()
{
    // Both numbers must be above 0; a level that gives only one of them gets no machine.
    if (throwSnowPeriod <= 0 || throwSnowBalls <= 0) {
        return;
    }
    if (!snowballMachineFactory) {
        pf::logLine(pf::LogLevel::Warning,
                    "Game::initSnowballMachine: the level throws snowballs and nothing makes the machine");
        return;
    }
    _snowballMachine = snowballMachineFactory(throwSnowPeriod, throwSnowBalls);
}

void Game::updateElement(const GoalElement& element)
{
    // A goal already known is updated in place, which keeps one entry for each id and the order in
    // which the goals first came.
    for (GoalElement& kept : _goalElements) {
        if (kept.idElement == element.idElement) {
            kept.target = element.target;
            kept.count = element.count;
            return;
        }
    }
    _goalElements.push_back(element);
}

int Game::getLvlCompletePercentForStat() const
{
    long long reached = 0;
    long long targets = 0;
    for (const GoalElement& element : _goalElements) {
        // Each goal counts at most up to its target, so a surplus on one cannot cover a lack on
        // another. Targets 10 and 30 with counts 15 and 6 give 10 + 6 = 16 of 40, which is 40
        // percent.
        reached += element.count < element.target ? element.count : element.target;
        targets += element.target;
    }
    // Without goals, or with targets that add up to 0, the division below has no meaning and the
    // result is 0.
    if (targets == 0) {
        return 0;
    }
    // The cast cuts the fraction off: 2 of 3 gives 66.
    return static_cast<int>(100.0 / static_cast<double>(targets) * static_cast<double>(reached));
}

} // namespace hd
