/*
 * Finds the combinations on the board and turns them into one pack of action records. A search
 * lists its candidates in a fixed order (trigger pieces or a mix, lines found by the scan,
 * ingredient deliveries), lets the earlier ones claim cells first, then fires the special pieces
 * among the kept cells and hands the pack to the board. A test search (findAll false) stops at the
 * first find and produces no pack; swap validation relies on that. The static counters outlive a
 * single search: they carry the cascade multiplier and hold the animator paused while special
 * effects run.
 */
#include "games/bubble/BubbleMatch.h"

#include "com/tovrel/mossgrange/constants/FieldMeasures.h"
#include "games/bubble/BubbleAction.h"
#include "games/bubble/IBubbleBoard.h"
#include "games/bubble/balls/IngridientBall.h"
#include "games/bubble/balls/QuestionBall.h"
#include "platform/core/Random.h"

#include <algorithm>
#include <array>
#include <memory>

namespace hd {

// The score multiplier. finish() raises it by the number of steps the search counted, so
// combinations found by a later search pay more than the same ones found now.
int BubbleMatch::nCascade = 1;
// Counts only scanned combinations that generate a piece, and only in full searches.
int BubbleMatch::amountCombinations = 0;
int BubbleMatch::_savedPriority = 0;
// Effects started and not yet ended. The animator may resume only when this is back at zero.
int BubbleMatch::_activeSuperPowerAnimations = 0;
// Each effect callback remembers the value at its start; clearSuperPowerAnimations() raises it, so
// callbacks still outstanding then do nothing when they arrive.
int BubbleMatch::_effectGeneration = 0;
// Runs on across searches, so groups of two different searches don't share a number.
int BubbleMatch::_groupIndex = 0;
// The number of live search objects. It can exceed 1, because handing over a pack may start the
// next search inside the current one.
int BubbleMatch::_searchDepth = 0;
double BubbleMatch::_longestTrace = 0;
// Set when the last effect ends while a search is still running; leaveSearch() then does the
// resuming.
bool BubbleMatch::_resumeDeferred = false;

namespace {

constexpr int SIZE = FieldMeasures::FIELD_SIZE;
constexpr int CELLS = FieldMeasures::FIELD2D_SIZE;
constexpr int SCORE_TRIGGER = 20;

/// One combination of a search with what the search learnt about it.
struct Entry {
    CombinationRef combination;
    // Marks a find of scan(). Trigger, mix and delivery entries leave it false and get no value or
    // butterfly in giveKeptEffects().
    bool fromScan = false;
    // Set by resolve() once no cell clash has dropped the combination; finish() looks for the last
    // such entry.
    bool kept = false;
};

ActionRef makeRecord(std::string_view type, const BubblePosition& from, std::string_view reason)
{
    auto record = std::make_shared<BubbleActionVO>();
    record->actionType = type;
    record->from = from;
    record->reason = reason;
    return record;
}

// Finds a piece by identity, not by kind. A null piece must be refused first, or it would match
// the first empty cell.
std::optional<BubblePosition> positionOf(const CellList& cells, const BallRef& ball)
{
    if (!ball) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (cells[i]->ball() == ball) {
            // The list index packs x in the high bits and y in the low three: index 19 gives x =
            // 19 >> 3 = 2 and y = 19 & 7 = 3.
            return BubblePosition(static_cast<std::uint32_t>(i) >> 3, static_cast<std::uint32_t>(i) & 7);
        }
    }
    return std::nullopt;
}

bool isFlowerCell(const IBubbleCell& cell)
{
    return cell.isFlower() && !cell.isClosed();
}

} // namespace

/// The state of one search: the list of combinations, the claim table, the fire list and the pack.
class BubbleMatchSearch {
public:
    // The cells and the triggers are held by reference, so the caller must keep both alive for the
    // whole search.
    BubbleMatchSearch(IBubbleBoard& board, const CellList& cells, bool findAll, const std::vector<BallRef>& triggers,
                      bool strong, CombinationRef mix = nullptr)
        : _board(board),
          _cells(cells),
          _findAll(findAll),
          _triggers(triggers),
          _strong(strong),
          _mix(std::move(mix)),
          _placeholder(std::make_shared<BubbleActionVO>(true))
    {
        ++BubbleMatch::_searchDepth;
    }
    // A copy would lower the search depth a second time on destruction, letting the animator
    // resume too early.
    BubbleMatchSearch(const BubbleMatchSearch&) = delete;
    BubbleMatchSearch& operator=(const BubbleMatchSearch&) = delete;
    // Lowers the depth for searches that returned early, without resuming the animator. After a
    // full run, leave() has already been done and this does nothing.
    ~BubbleMatchSearch() { leave(false); }

    bool run();

private:
    bool addTriggerCombination();
    bool scan();
    void resolve(Entry& entry, std::size_t index);
    std::vector<ActionRef> recordsOf(const BubbleCombination& combination, const std::vector<bool>& generators);
    ActionRef recordOf(const BubbleCombination& combination, const BallRef& ball, const BubblePosition& position,
                       bool generator);
    /// The record of a cell in a mix whose marker decides it, or null where the ordinary rules do.
    static ActionRef markedRecordOf(const BubbleCombination& combination, const BallRef& ball,
                                    const BubblePosition& position);
    /// Collects on the empty cells that a kept mix breaks, those not taken yet.
    void breakEmptyCells(const BubbleCombination& combination);
    void giveKeptEffects(const Entry& entry);
    void finish();
    std::vector<ActionRef> fire(const BubblePosition& position, int depth, bool triggered, int offset);
    ActionRef hitByArea(const BallRef& special, const IBubbleCell& cell, const BubblePosition& position, int depth,
                        int offset);

    /// Once per search: from its end, or from its destruction when it ended early.
    void leave(bool resume)
    {
        if (!_left) {
            _left = true;
            BubbleMatch::leaveSearch(_board, resume);
        }
    }
    bool hasTriggers() const { return !_triggers.empty(); }
    // The null check matters: a swap with an empty cell puts a null into the trigger list, and
    // empty cells must not count as triggers.
    bool isTrigger(const BallRef& ball) const
    {
        return ball && std::find(_triggers.begin(), _triggers.end(), ball) != _triggers.end();
    }

    IBubbleBoard& _board;
    const CellList& _cells;
    bool _findAll;
    const std::vector<BallRef>& _triggers;
    bool _strong;
    CombinationRef _mix;
    // One shared marker that stands in a claim slot when the cell is taken but its real record, if
    // it has one, is already elsewhere.
    ActionRef _placeholder;

    std::vector<Entry> _list;
    // One slot per cell, indexed by gridIdx(); null means free. Whoever fills a slot first keeps
    // the cell.
    std::array<ActionRef, CELLS> _claims{};
    // Kept cells whose pieces can be activated. They fire only in finish(), after every
    // combination has made its claims, so a blast can't take a cell that a combination already
    // holds.
    std::vector<BubblePosition> _fireList;
    // Cascade steps of this search. Without triggers it stays 1. With triggers each entry after
    // the first adds one, and a dropped entry gives it back.
    int _k = 1;
    bool _found = false;
    bool _resetDone = false;
    bool _left = false;
    // Used only for comparing addresses; the combination stays alive through _list.
    const BubbleCombination* _lastAffected = nullptr;
    BubbleActionPack _pack;
};

// The order in which entries join _list decides who wins a shared cell, since resolve() runs
// through it front to back. Each stage returns at once in a test search, before anything on the
// board changes.
bool BubbleMatchSearch::run()
{
    if (addTriggerCombination() && !_findAll) {
        return true;
    }
    if (_mix) {
        // A mix of two swapped specials stands in the place of a trigger combination.
        _found = true;
        if (!_findAll) {
            return true;
        }
        _list.push_back({_mix, false});
    }
    if (scan() && !_findAll) {
        return true;
    }
    // With triggers, a delivery counts only beside another find. In a test search _list is still
    // empty here, so a swap can't be valid through a delivery alone.
    if (!_list.empty() || !hasTriggers()) {
        if (CombinationRef delivery = BubbleCombination::checkIngridients(_board, _cells)) {
            _found = true;
            if (!_findAll) {
                return true;
            }
            _list.push_back({delivery, false});
        }
    }
    if (!_findAll) {
        return _found;
    }
    for (std::size_t i = 0; i < _list.size(); ++i) {
        resolve(_list[i], i);
    }
    // Runs even when nothing was found: the multiplier then still grows by 1 and the board
    // receives an empty pack.
    finish();
    return _found;
}

// A strong search joins all its triggers into one combination; an ordinary one accepts exactly one
// trigger. An ordinary swap with two triggers therefore adds nothing here and has to make a line
// to be valid.
bool BubbleMatchSearch::addTriggerCombination()
{
    CombinationRef combination;
    if (_strong && hasTriggers()) {
        combination = std::make_shared<BubbleCombination>();
        for (const BallRef& ball : _triggers) {
            // Triggers that are no longer on the board are left out; if none remains, there is no
            // combination.
            if (auto position = positionOf(_cells, ball)) {
                combination->cellCoordinates.push_back(*position);
            }
        }
        if (combination->cellCoordinates.empty()) {
            return false;
        }
        combination->x = static_cast<int>(combination->cellCoordinates.front().x());
        combination->y = static_cast<int>(combination->cellCoordinates.front().y());
        combination->ignoreIntersect = true;
        combination->isStrongTriggered = true;
    } else if (!_strong && _triggers.size() == 1) {
        auto position = positionOf(_cells, _triggers.front());
        if (!position) {
            return false;
        }
        combination = std::make_shared<BubbleCombination>();
        combination->cellCoordinates.push_back(*position);
        combination->x = static_cast<int>(position->x());
        combination->y = static_cast<int>(position->y());
        combination->score = SCORE_TRIGGER;
    } else {
        return false;
    }
    _found = true;
    _list.push_back({combination, false});
    return true;
}

// Walks the cells in index order, so among scanned lines the one with the lower index comes first
// in _list and wins a contested cell.
bool BubbleMatchSearch::scan()
{
    for (int index = 0; index < CELLS; ++index) {
        const int x = index / SIZE;
        const int y = index % SIZE;
        IBubbleCell* cell = _cells[static_cast<std::size_t>(index)];
        CombinationRef combination = BubbleCombination::searchForCombination(_cells, x, y, cell);
        if (!combination) {
            continue;
        }
        _found = true;
        if (!_findAll) {
            // A test changes nothing, not even a timer watermelon's explosion.
            return true;
        }
        // The counter and the effect change during the scan itself, before any cell is claimed.
        // Starting the effect also pauses the animator.
        if (combination->timerBombSubtype == static_cast<int>(BallModel::TIMER_BOMB_WATERMELON)) {
            --BallModel::TIMER_BOMB_WATERMELON_COUNTER;
            BubbleMatch::startSuperPowerAnimation(_board, *cell, BallModel::TIMER_BOMB_WATERMELON,
                                                  BubbleMatch::getCellsAffectedBySuperPower(
                                                      _cells, BallModel::TIMER_BOMB_WATERMELON, BubblePosition(x, y)));
        }
        if (combination->generate != -1) {
            ++BubbleMatch::amountCombinations;
        }
        // Overwritten by each find, so after a full scan it holds the priority of the last one in
        // scan order.
        BubbleMatch::_savedPriority = combination->priority;
        _list.push_back({combination, true});
    }
    // In a full search this may already be true from a trigger or a mix. run() uses the result
    // only in a test search, which would have returned before reaching the scan in that case.
    return _found;
}

// Works in two passes: the first builds the records and looks for clashes, the second writes the
// claims. A combination dropped in the first pass has therefore claimed no cell and fired nothing.
void BubbleMatchSearch::resolve(Entry& entry, std::size_t index)
{
    BubbleCombination& combination = *entry.combination;
    if (hasTriggers()) {
        if (index > 0) {
            // Example with triggers and three entries, the second dropped: _k goes 1, 2, back to
            // 1, then 2. The third entry gets cascade 1, so at nCascade 1 its pieces pay double,
            // and finish() raises nCascade from 1 to 3.
            ++_k;
        }
        combination.cascade = _k - 1;
    }
    // The generator cells: those holding a trigger piece, else one drawn at random.
    std::vector<bool> generators(combination.cellCoordinates.size(), false);
    bool anyTrigger = false;
    for (std::size_t i = 0; i < combination.cellCoordinates.size(); ++i) {
        const BallRef& ball = _cells[combination.cellCoordinates[i].gridIdx()]->ball();
        if (isTrigger(ball)) {
            // The first trigger in cell order is remembered as the trigger piece, but every
            // trigger cell becomes a generator.
            if (!anyTrigger) {
                combination.triggerBall = ball;
            }
            anyTrigger = true;
            generators[i] = true;
        }
    }
    if (!anyTrigger && !generators.empty()) {
        // The number is drawn even if the combination generates nothing or is dropped below.
        // Moving or skipping the draw would shift all later results of the rules generator.
        generators[static_cast<std::size_t>(pf::Random::rules().nextInt(static_cast<int>(generators.size())))] = true;
    }

    std::vector<ActionRef> records;
    std::vector<BubblePosition> positions;
    for (std::size_t i = 0; i < combination.cellCoordinates.size(); ++i) {
        const BubblePosition& position = combination.cellCoordinates[i];
        const BallRef& ball = _cells[position.gridIdx()]->ball();
        // Skipped empty cells make records and positions shorter than cellCoordinates. Those two
        // lists stay parallel to each other, while generators keeps the index of cellCoordinates.
        if (!ball) {
            continue;
        }
        if (_claims[position.gridIdx()]) {
            if (combination.ignoreIntersect) {
                continue;
            }
            // Dropped whole: the earlier combination keeps the cell.
            if (hasTriggers()) {
                // Gives back the step taken at the top, so the next entry gets the cascade this
                // one would have had.
                --_k;
            }
            return;
        }
        records.push_back(recordOf(combination, ball, position, generators[i]));
        positions.push_back(position);
    }
    entry.kept = true;
    const bool mix = combination.priority == BubbleCombination::PRIORITY_MIX;
    if (mix) {
        // A mix's records name its super piece, the first in the mix's cells.
        BallRef super;
        for (const BubblePosition& position : combination.cellCoordinates) {
            const BallRef& ball = _cells[position.gridIdx()]->ball();
            if (ball && ball->getSubType() == BallModel::SUPERBOMB) {
                super = ball;
                break;
            }
        }
        for (ActionRef& record : records) {
            record->killedBy5Bomb = super;
        }
    }
    if (combination.fixedComboscore != -1) {
        // A fixed score is credited to one piece only.
        for (std::size_t i = 1; i < records.size(); ++i) {
            // recordOf() writes the full fixed score into each collected piece. With a fixed score
            // of 50 and three such pieces, the records end as 50, 0, 0 instead of paying 150.
            records[i]->score = 0;
        }
    }

    // Only ordinary lines get a group number; marked combinations, timer bombs and mixes keep the
    // record's default.
    const bool plain = !combination.special && combination.timerBombSubtype == 0 && !mix;
    if (plain) {
        ++BubbleMatch::_groupIndex;
    }
    for (std::size_t i = 0; i < records.size(); ++i) {
        const BubblePosition& position = positions[i];
        ActionRef& record = records[i];
        if (plain) {
            record->groupIndex = BubbleMatch::_groupIndex;
        }
        _claims[position.gridIdx()] = record;
        const BallRef& ball = _cells[position.gridIdx()]->ball();
        // Exclusions are stored as text in the form "2,3" for x 2 and y 3, so the key must be
        // built in exactly this form to match.
        const std::string key = std::to_string(position.x()) + "," + std::to_string(position.y());
        const bool excluded = std::find(combination.activeExlude.begin(), combination.activeExlude.end(), key) !=
                              combination.activeExlude.end();
        // An excluded special still gets its record, but it doesn't fire.
        if (ball->canBeActivated() && !excluded) {
            _fireList.push_back(position);
            record->timeout = 1;
        }
        if (record->reason == BubbleActionReason::FALLDOWN) {
            // Delivered here, once: the fall that follows takes the marked ingredient out without a second count.
            auto* ingredient = dynamic_cast<IngridientBall*>(ball.get());
            if (ingredient && !ingredient->isFallen) {
                ingredient->isFallen = true;
                _board.onIngredientDelivered(*ingredient);
            }
        }
    }
    // Comes after the claims, so cells this combination has just taken are passed over.
    breakEmptyCells(combination);
    giveKeptEffects(entry);
}

void BubbleMatchSearch::breakEmptyCells(const BubbleCombination& combination)
{
    for (const BubblePosition& position : combination.breakCoordinates) {
        ActionRef& claim = _claims[position.gridIdx()];
        // Cells holding a piece are skipped too: only the cell itself is to be broken here, and a
        // piece needs a record made by recordOf().
        if (claim || _cells[position.gridIdx()]->ball()) {
            continue;
        }
        claim = makeRecord(BubbleAction::COLLECT, position, BubbleActionReason::MATCH);
        claim->breakCell = true;
        claim->score = BubbleCombination::SCORE_LINE3 * (BubbleMatch::nCascade + combination.cascade);
    }
}

// The first matching rule decides: delivery, mix marker, question ball, generator cell, plain
// collection. A question ball on a generator cell therefore turns into its own random kind, not
// into the generated piece.
ActionRef BubbleMatchSearch::recordOf(const BubbleCombination& combination, const BallRef& ball,
                                      const BubblePosition& position, bool generator)
{
    // A fixed score of -1 means none is set. Otherwise the cascade multiplies: score 20 at
    // nCascade 2 with cascade 1 gives 20 * 3 = 60.
    const int points = combination.fixedComboscore == -1
                           ? combination.score * (BubbleMatch::nCascade + combination.cascade)
                           : combination.fixedComboscore;
    ActionRef record;
    if (combination.special && combination.special->type == BubbleCombination::INGRIDIENT_FALL_DOWN) {
        record = makeRecord(BubbleAction::COLLECT, position, BubbleActionReason::FALLDOWN);
    } else if (ActionRef marked = markedRecordOf(combination, ball, position)) {
        record = marked;
    } else if (ball->getSubType() == BallModel::QUESTION_BALL) {
        record = makeRecord(BubbleAction::TRANSFORM, position, BubbleActionReason::MATCH);
        record->subtype = QuestionBall::generateBallType();
    } else if (generator && combination.generate != -1) {
        record = makeRecord(BubbleAction::TRANSFORM, position, BubbleActionReason::MATCH);
        record->subtype = static_cast<std::uint32_t>(combination.generate);
        record->breakCell = true;
    } else {
        record = makeRecord(BubbleAction::COLLECT, position, BubbleActionReason::MATCH);
        record->score = points;
    }
    // Done last, so it replaces whichever reason the chosen rule wrote.
    if (combination.isStrongTriggered) {
        record->reason = BubbleActionReason::AFFECTED_BY_SUPERPOWER;
    }
    return record;
}

ActionRef BubbleMatchSearch::markedRecordOf(const BubbleCombination& combination, const BallRef& ball,
                                            const BubblePosition& position)
{
    if (!combination.special) {
        return nullptr;
    }
    const BubbleCombination::Special& marker = *combination.special;
    // Uses nCascade alone; the combination's own cascade step doesn't raise the pay of marked
    // pieces.
    const int points = BubbleCombination::SCORE_ACTIVE * BubbleMatch::nCascade;
    // False when the marker has no point, so every cell is then treated as one of the others.
    const bool atPoint = marker.point && *marker.point == position;
    ActionRef record;
    switch (marker.type) {
    case BubbleCombination::SPECIAL_TURN_TO_STRIPES:
        // The two swapped pieces go; every other piece becomes a timer stripe, a stripe keeping its direction.
        if (std::find(marker.except.begin(), marker.except.end(), position) != marker.except.end()) {
            record = makeRecord(BubbleAction::COLLECT, position, BubbleActionReason::MATCH);
            record->score = points;
        } else {
            record = makeRecord(BubbleAction::TRANSFORM, position, BubbleActionReason::MATCH);
            const std::uint32_t subtype = ball->getSubType();
            if (subtype == BallModel::STRIPE_HORIZONTAL) {
                record->subtype = BallModel::TIMER_STRIPE_HORIZONTAL;
            } else if (subtype == BallModel::STRIPE_VERTICAL) {
                record->subtype = BallModel::TIMER_STRIPE_VERTICAL;
            } else {
                // Uses the rules generator, so each piece that wasn't a stripe draws one number,
                // in cell order.
                record->subtype = pf::Random::rules().next() < 0.5 ? BallModel::TIMER_STRIPE_HORIZONTAL
                                                                   : BallModel::TIMER_STRIPE_VERTICAL;
            }
        }
        return record;
    case BubbleCombination::TURN_TO_TIMER_SUPER_BOMB:
        // The super becomes the timer super bomb; everything else goes.
        if (atPoint) {
            record = makeRecord(BubbleAction::TRANSFORM, position, BubbleActionReason::MATCH);
            record->subtype = BallModel::TIMER_SUPERBOMB;
        } else {
            record = makeRecord(BubbleAction::COLLECT, position, BubbleActionReason::MATCH);
            record->score = points;
        }
        return record;
    case BubbleCombination::WHEEL_ACTIVATE:
        // The wheel rolls away; the other piece follows the ordinary rules.
        if (!atPoint) {
            return nullptr;
        }
        return makeRecord(BubbleAction::COLLECT, position, BubbleActionReason::WHEEL);
    default:
        return nullptr;
    }
}

void BubbleMatchSearch::giveKeptEffects(const Entry& entry)
{
    // Only a kept combination gives its value, its butterfly, its extra values and its basket feeds, and each once.
    const BubbleCombination& combination = *entry.combination;
    if (!entry.fromScan) {
        return;
    }
    // Only the first kept scanned line can reset the extra values, and only at the start of a
    // chain on an idle board. The test has to come before the board is marked busy below, or it
    // would always fail.
    if (!_resetDone && BubbleMatch::nCascade == 1 && !_board.somethingGoingOn()) {
        _board.resetExtraValues(combination);
    }
    _resetDone = true;
    _board.setSomethingGoingOn(true);
    BubbleCombination::showScoreForCombination(_board, _cells, combination);
    if (combination.ballType == static_cast<int>(BallModel::WORM_TRANFORM_2)) {
        _board.addButterfly(combination);
    }
    _board.affectElementsAdjacentToCombination(combination);
    _lastAffected = &combination;
}

// The order matters: fire the specials, gather the remaining claims, raise the multiplier, give
// the last neighbour effect, and only then hand over the pack.
void BubbleMatchSearch::finish()
{
    for (const BubblePosition& position : _fireList) {
        ActionRef record = _claims[position.gridIdx()];
        // A placeholder means this cell's record is already in the pack, so the piece isn't fired
        // again.
        if (!record || record->isChecker) {
            continue;
        }
        const BallRef& ball = _cells[position.gridIdx()]->ball();
        // On its first blast this piece isn't collected: it stays as a timer bomb. fire() does the
        // same for one caught in another blast.
        if (ball->getSubType() == BallModel::SUPERBOMB_WATERMELON) {
            record->actionType = BubbleAction::TRANSFORM;
            record->subtype = BallModel::TIMER_BOMB_WATERMELON;
        }
        _pack.push_back(record);
        // Without the placeholder, the pass over _claims below would add the same record a second
        // time.
        _claims[position.gridIdx()] = _placeholder;
        std::vector<ActionRef> hits = fire(position, 1, hasTriggers(), _k - 1);
        _pack.insert(_pack.end(), hits.begin(), hits.end());
    }
    // Adds the records that haven't fired, in cell order. Cells taken by blasts contribute the
    // shared placeholder, so it can appear in the pack several times.
    for (const ActionRef& claim : _claims) {
        if (claim) {
            _pack.push_back(claim);
        }
    }
    // Tested before the raise below, so the first search of a chain is silent.
    if (!_pack.empty() && BubbleMatch::nCascade > 1) {
        _board.playComboSounds(BubbleMatch::nCascade);
    }
    BubbleMatch::nCascade += _k;

    // The last kept combination gives its neighbour effect, unless it already has.
    for (auto it = _list.rbegin(); it != _list.rend(); ++it) {
        if (!it->kept) {
            continue;
        }
        const BubbleCombination& combination = *it->combination;
        // True when the last kept entry didn't come from the scan, since scanned ones were served
        // in giveKeptEffects().
        if (&combination != _lastAffected) {
            _board.affectElementsAdjacentToCombination(combination);
        }
        break;
    }

    // Handing the pack over may play it at once and start the next search from inside this call, so it comes
    // last, when the counters are final; an effect that ended during the search lets the animator go only now,
    // after its pack is queued.
    _board.addActionsPack(std::move(_pack));
    // If the hand-over ran a nested search, that one ended with the depth still above zero and
    // couldn't resume the animator; this call does it for both.
    leave(true);
}

// Collects the hits of one special and, recursively, of the specials it sets off. depth becomes
// the timeout of the hits, and offset raises their score by one step per link of the chain;
// without triggers the offset is held at 0.
std::vector<ActionRef> BubbleMatchSearch::fire(const BubblePosition& position, int depth, bool triggered, int offset)
{
    if (!triggered) {
        offset = 0;
    }
    IBubbleCell& cell = *_cells[position.gridIdx()];
    const BallRef special = cell.ball();
    const std::uint32_t kind = special->getSubType();
    const std::vector<BubblePosition> area = BubbleMatch::getCellsAffectedBySuperPower(_cells, kind, position);
    std::vector<ActionRef> records;
    for (const BubblePosition& target : area) {
        ActionRef& claim = _claims[target.gridIdx()];
        if (claim) {
            continue;
        }
        if (kind != BallModel::SUPERBOMB_PUMPKIN) {
            // Claimed before the recursion, which stops two specials within each other's reach
            // from firing one another forever. The cell stays claimed even if the hit yields no
            // record. A pumpkin doesn't claim, so base pieces it spares remain open to other
            // blasts.
            claim = _placeholder;
        }
        const IBubbleCell& targetCell = *_cells[target.gridIdx()];
        ActionRef record = hitByArea(special, targetCell, target, depth, offset);
        if (!record) {
            continue;
        }
        if (special->getSubType() == BallModel::SUPERBOMB_AUBERGINE || special->getSubType() == BallModel::SUPERBOMB) {
            record->killedBy5Bomb = special;
        }
        if (kind == BallModel::L_BOMB) {
            record->isHorizontal = true;
            record->isVertical = true;
        }
        const BallRef& hit = targetCell.ball();
        // An upgraded blocker shields its piece, so a special under leaves or swamp isn't set off.
        const bool nested = record->actionType != BubbleAction::UPGRADE_CELL && hit && hit->canBeActivated();
        if (!nested) {
            records.push_back(record);
            continue;
        }
        if (hit->getSubType() == BallModel::SUPERBOMB_WATERMELON) {
            record->actionType = BubbleAction::TRANSFORM;
            record->subtype = BallModel::TIMER_BOMB_WATERMELON;
        }
        // A special hit at depth 1 gets timeout 1 + 1 = 2, the same as the pieces its own blast
        // hits at depth 2.
        record->timeout += 1;
        records.push_back(record);
        std::vector<ActionRef> inner = fire(target, depth + 1, triggered, offset + 1);
        records.insert(records.end(), inner.begin(), inner.end());
    }
    // Comes after the loop, so the effects of specials set off inside the area start before this
    // one's.
    BubbleMatch::startSuperPowerAnimation(_board, cell, kind, area);
    return records;
}

// The tests run from the outermost cover inwards: mushroom, blocker, base piece, flower. Null
// means the blast has no effect on the cell.
ActionRef BubbleMatchSearch::hitByArea(const BallRef& special, const IBubbleCell& cell, const BubblePosition& position,
                                       int depth, int offset)
{
    const std::uint32_t kind = special->getSubType();
    const bool pumpkin = kind == BallModel::SUPERBOMB_PUMPKIN;
    if (cell.isMushroom()) {
        return nullptr;
    }
    if (cell.isLeaves() || cell.isSwamp()) {
        // The blocker takes the hit; the piece under it stays.
        if (pumpkin) {
            return nullptr;
        }
        ActionRef record = makeRecord(BubbleAction::UPGRADE_CELL, position, BubbleActionReason::AFFECTED_BY_SUPERPOWER);
        record->timeout = depth;
        return record;
    }
    const BallRef& ball = cell.ball();
    if (ball && ball->isOfBaseType()) {
        // A pumpkin spares all base pieces, which leaves it only flower cells to hit; an aubergine
        // spares pieces under snow.
        if (pumpkin || (cell.isSnowCovered() && kind == BallModel::SUPERBOMB_AUBERGINE)) {
            return nullptr;
        }
        ActionRef record = makeRecord(BubbleAction::COLLECT, position, BubbleActionReason::AFFECTED_BY_SUPERPOWER);
        record->breakCell = true;
        // At nCascade 1, a piece hit by the third special of a triggered chain at offset 2 pays
        // SCORE_ACTIVE * 3.
        record->score = BubbleCombination::SCORE_ACTIVE * (BubbleMatch::nCascade + offset);
        record->timeout = depth;
        if (kind == BallModel::SUPERBOMB_PEPPER) {
            // The piece becomes a bomb instead of going, but keeps the score and timeout set
            // above.
            record->actionType = BubbleAction::TRANSFORM;
            record->subtype = pf::Random::rules().next() < 0.5 ? BallModel::L_BOMB : BallModel::T_BOMB;
            record->transformer = special;
        }
        return record;
    }
    if (isFlowerCell(cell)) {
        ActionRef record = makeRecord(BubbleAction::COLLECT, position, BubbleActionReason::AFFECTED_BY_SUPERPOWER);
        record->timeout = depth;
        return record;
    }
    return nullptr;
}

bool BubbleMatch::search(IBubbleBoard& board, const CellList& cells, bool findAll, const std::vector<BallRef>& triggers,
                         bool strong)
{
    BubbleMatchSearch pass(board, cells, findAll, triggers, strong);
    return pass.run();
}

// Always a full search: it changes the board's state and delivers a pack, so it can't serve as a
// test.
bool BubbleMatch::searchMix(IBubbleBoard& board, const CellList& cells, const CombinationRef& mix,
                            const std::vector<BallRef>& triggers)
{
    BubbleMatchSearch pass(board, cells, true, triggers, false, mix);
    return pass.run();
}

bool BubbleMatch::canSwap(IBubbleBoard& board, const BubblePosition& a, const BubblePosition& b, const CellList& cells,
                          const std::vector<BallRef>& triggers)
{
    // Stays 0 for a diagonal pair or for the same cell twice, so both are refused; only direct
    // neighbours give 1.
    int distance = 0;
    if (a.x() == b.x()) {
        distance = std::abs(int(a.y()) - int(b.y()));
    } else if (a.y() == b.y()) {
        distance = std::abs(int(a.x()) - int(b.x()));
    }
    if (distance != 1) {
        return false;
    }
    IBubbleCell& first = *cells[a.gridIdx()];
    IBubbleCell& second = *cells[b.gridIdx()];
    BallRef firstBall = first.ball();
    BallRef secondBall = second.ball();
    // The test runs on the real cells with the pieces exchanged. This relies on a test search
    // changing nothing and on both pieces being put back before the return, whatever the result.
    first.setBall(secondBall);
    second.setBall(firstBall);
    // The two pieces of a swap are always its triggers, whoever asks: the hint search and the test for a move left
    // must refuse what the board refuses, such as an ingredient swapped onto its exit with no line made.
    const std::vector<BallRef> swapped = triggers.empty() ? std::vector<BallRef>{secondBall, firstBall} : triggers;
    const bool valid = search(board, cells, false, swapped);
    first.setBall(firstBall);
    second.setBall(secondBall);
    return valid;
}

void BubbleMatch::startSuperPowerAnimation(IBubbleBoard& board, const IBubbleCell& cell, std::uint32_t subtype,
                                           const std::vector<BubblePosition>& area)
{
    static constexpr std::array<std::uint32_t, 9> WITH_EFFECT = {
        BallModel::SUPERBOMB_WATERMELON,
        BallModel::TIMER_BOMB_WATERMELON,
        BallModel::SUPERBOMB_AUBERGINE,
        BallModel::SUPERBOMB_MELON,
        BallModel::SUPERBOMB_PUMPKIN,
        BallModel::SUPERBOMB_PEPPER,
        BallModel::SUPERBOMB_TOMATO,
        BallModel::L_BOMB,
        BallModel::T_BOMB,
    };
    // Other kinds return before the pause, since no callback would come to lift it.
    if (std::find(WITH_EFFECT.begin(), WITH_EFFECT.end(), subtype) == WITH_EFFECT.end()) {
        return;
    }
    // The pause and the count must precede the board's call, because the effect could end inside
    // it; the callback would then lower a count not yet raised.
    board.pauseAnimator(true);
    ++_activeSuperPowerAnimations;
    const int generation = _effectGeneration;
    // Shared, so that every copy of the callback sees the same flag and a repeated call can't
    // lower the count twice.
    auto done = std::make_shared<bool>(false);
    // A bare pointer, read only after the generation test. clearSuperPowerAnimations() therefore
    // has to run before a board with unfinished effects goes away.
    IBubbleBoard* owner = &board;
    board.startSuperPowerAnimation(cell, subtype, area, [owner, generation, done] {
        // Each effect ends once, and only the effects of the present board count.
        if (*done || generation != _effectGeneration) {
            return;
        }
        *done = true;
        if (--_activeSuperPowerAnimations > 0) {
            return;
        }
        // Resuming now would let the animator run before the search has queued its pack, so the
        // resume is left to leaveSearch().
        if (_searchDepth > 0) {
            _resumeDeferred = true;
            return;
        }
        owner->pauseAnimator(false);
    });
}

void BubbleMatch::leaveSearch(IBubbleBoard& board, bool resume)
{
    if (_searchDepth > 0) {
        --_searchDepth;
    }
    // The count is tested again because a new effect may have started after the resume was put
    // off; that effect's end will then lift the pause.
    if (resume && _searchDepth == 0 && _resumeDeferred && _activeSuperPowerAnimations == 0) {
        _resumeDeferred = false;
        board.pauseAnimator(false);
    }
}

// Leaves the search depth alone, because a search still running will lower it itself.
void BubbleMatch::clearSuperPowerAnimations()
{
    _activeSuperPowerAnimations = 0;
    _resumeDeferred = false;
    ++_effectGeneration;
}

// Records a duration and returns the longest so far: after 40, a call with 25 still returns 40.
double BubbleMatch::traceTime(double elapsedMs)
{
    _longestTrace = std::max(_longestTrace, elapsedMs);
    return _longestTrace;
}

// Null entries are passed over. The wheel is tested by name in addition to the pieces that report
// they can be activated.
bool BubbleMatch::checkForSuperItem(const std::vector<BallRef>& pieces)
{
    return std::any_of(pieces.begin(), pieces.end(), [](const BallRef& ball) {
        return ball && (ball->canBeActivated() || ball->getSubType() == BallModel::WHEEL);
    });
}

// Returns a sorted copy: higher priority first, then smaller y, then smaller x. At equal priority,
// (x 5, y 1) comes before (x 0, y 2). The entries must not be null.
std::vector<CombinationRef> BubbleMatch::sortCombinationsByPriority(const std::vector<CombinationRef>& combinations)
{
    std::vector<CombinationRef> sorted = combinations;
    std::stable_sort(sorted.begin(), sorted.end(), [](const CombinationRef& a, const CombinationRef& b) {
        if (a->priority != b->priority) {
            return a->priority > b->priority;
        }
        if (a->y != b->y) {
            return a->y < b->y;
        }
        return a->x < b->x;
    });
    return sorted;
}

} // namespace hd
