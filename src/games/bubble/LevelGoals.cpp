/*
 * Keeps the tally of a level's goals and turns it into a score in percent. start() lays out one
 * entry per kind and marks those the record asks for; count() then adds arrivals both to the
 * kind's entry and to a running sum. The entries decide whether the goals are met, while the
 * running sum and the bonus give the score, which recomputeScore() writes to the record.
 */
#include "games/bubble/LevelGoals.h"

#include "data/Game.h"
#include "games/bubble/balls/BallModel.h"

#include <algorithm>
#include <cmath>

namespace hd {

namespace {

bool isVegetable(int id)
{
    // Relies on the six vegetable ids running without a gap from PEPPER to MELON.
    return id >= LevelGoals::PEPPER && id <= LevelGoals::MELON;
}

} // namespace

const std::vector<int>& LevelGoals::kinds()
{
    static const std::vector<int> order = {PEPPER, WATERMELON, PUMPKIN,   TOMATO, AUBERGINE,
                                           MELON,  WORM,       PEPPERBOX, FLOWER, BASKET};
    return order;
}

void LevelGoals::start(const std::shared_ptr<Game>& game, std::size_t most)
{
    // Drops the counts, bonus and score of the level before, so one object can serve level after
    // level.
    clear();
    _game = game;
    _isBossMode = game && game->isType(Game::ON_BOSS);
    for (int id : kinds()) {
        _goals.push_back({id, 0, 0, false});
    }
    _indridForCompleteQuest = game ? game->ingredientsForCompleteQuest : std::vector<std::pair<int, int>>{};
    const std::vector<std::pair<int, int>>& asked = _indridForCompleteQuest;
    // Counts the kinds taken, not those looked at. With most = 2 and a record asking for flowers,
    // tomatoes and peppers, the peppers and tomatoes are taken and the flowers stay not required,
    // as they come later in kinds().
    std::size_t taken = 0;
    for (Goal& goal : _goals) {
        if (taken >= most) {
            break;
        }
        // The first entry of a kind is its target.
        const auto entry =
            std::find_if(asked.begin(), asked.end(), [&goal](const auto& e) { return e.first == goal.id; });
        const int target = entry == asked.end() ? 0 : entry->second;
        if (target == 0) {
            continue;
        }
        goal.target = target;
        goal.required = true;
        _totalRequired += target;
        ++taken;
        report(goal);
    }
}

void LevelGoals::clear()
{
    _game.reset();
    _goals.clear();
    _indridForCompleteQuest.clear();
    _isBossMode = false;
    _totalRequired = 0;
    _countTargetElement = 0;
    _bonus = 0;
    _score = 0;
}

LevelGoals::Goal* LevelGoals::find(int id)
{
    // The pointer leads into _goals, so it holds until the next start() or clear().
    const auto at = std::find_if(_goals.begin(), _goals.end(), [id](const Goal& goal) { return goal.id == id; });
    return at == _goals.end() ? nullptr : &*at;
}

const LevelGoals::Goal* LevelGoals::goal(int id) const
{
    return const_cast<LevelGoals*>(this)->find(id);
}

const LevelGoals::Goal* LevelGoals::count(int id, int n)
{
    Goal* goal = find(id);
    if (!goal || !goal->required) {
        return nullptr;
    }
    // The extra damage is added once per call, not per piece: n = 3 with an extra of 2 counts 5.
    if (_isBossMode) {
        n += Game::extraDamageToBoss;
    }
    goal->count += n;
    _countTargetElement += n;
    recomputeScore();
    report(*goal);
    return goal;
}

void LevelGoals::addBonus(double points)
{
    _bonus += points;
    recomputeScore();
}

void LevelGoals::addToAll(int n)
{
    // _countTargetElement stays as it is, so a later recomputeScore() does not see these
    // additions, but met() does.
    for (Goal& goal : _goals) {
        if (goal.required) {
            goal.count += n;
        }
    }
}

void LevelGoals::recomputeScore()
{
    // 5 of 8 pieces with a bonus of 10 give 62.5 + 10 = 72.5, recorded as 72. Without required
    // goals the share is 0, which avoids a division by zero.
    const double base = _totalRequired > 0 ? double(_countTargetElement) / double(_totalRequired) * 100 : 0;
    _score = base + _bonus;
    if (_game) {
        _game->setScore(static_cast<int>(std::floor(_score)));
    }
}

void LevelGoals::report(const Goal& goal) const
{
    if (_game) {
        _game->updateElement({goal.id, goal.target, goal.count});
    }
}

bool LevelGoals::met() const
{
    if (_isBossMode) {
        // One kind can make up for another here: targets 10 and 5 are met by counts 15 and 0.
        int sum = 0;
        for (const Goal& goal : _goals) {
            sum += goal.count;
        }
        return sum >= _totalRequired;
    }
    // A level that requires nothing is met from the start.
    return std::all_of(_goals.begin(), _goals.end(),
                       [](const Goal& goal) { return !goal.required || goal.count >= goal.target; });
}

bool LevelGoals::isComplete(int id) const
{
    const Goal* found = goal(id);
    // A kind the level does not ask for has target 0 and so answers true; an id outside kinds()
    // answers false.
    return found && found->count >= found->target;
}

bool LevelGoals::hasAnyVegetableIncomplete() const
{
    return std::any_of(_goals.begin(), _goals.end(), [](const Goal& goal) {
        return goal.required && isVegetable(goal.id) && goal.count < goal.target;
    });
}

bool LevelGoals::isRequired(int id) const
{
    const Goal* found = goal(id);
    return found && found->required;
}

bool LevelGoals::countsForExtraValue(int id, int subtype) const
{
    return isRequired(id) && id != PEPPERBOX && id != WORM && id != BASKET && id != BASKET_PART &&
           subtype != static_cast<int>(BallModel::CHERRY_BOMB);
}

bool LevelGoals::countsForExtraValue(const BallModel& piece) const
{
    return countsForExtraValue(piece.type(), static_cast<int>(piece.getSubType()));
}

std::vector<LevelGoals::Value> LevelGoals::values() const
{
    std::vector<Value> values;
    for (const Goal& goal : _goals) {
        if (goal.required) {
            values.push_back({goal.id, goal.count});
        }
    }
    return values;
}

int LevelGoals::countOf(int id) const
{
    const Goal* found = goal(id);
    return found ? found->count : 0;
}

} // namespace hd
