/*
 * Turns queued packs of step records into animations and state changes on the board, one pack at a
 * time. A pack leaves the queue, its records start together, and those that animate stay in a
 * registry under a text key until their completion event comes back through the shared dispatcher.
 * That event erases the entry, binds the piece to its cell where needed, and then either waits,
 * starts the next pack or announces the next step. Blocked and frozen cells hit by a pack are
 * gathered and upgraded after its records. start() must supply the board before a pack can play.
 */
#include "games/bubble/BubbleAnimator.h"

#include "games/bubble/BoardServices.h"
#include "games/bubble/BoardSounds.h"
#include "games/bubble/BubbleAction.h"
#include "games/bubble/BubbleFieldUtility.h"
#include "games/bubble/BubbleMatch.h"
#include "games/bubble/balls/BaseBall.h"
#include "games/bubble/balls/IngridientBall.h"
#include "games/bubble/cells/BubbleCell.h"
#include "games/bubble/trajectory/BallTrajectory.h"
#include "games/bubble/trajectory/TrajectoryPlayer.h"
#include "platform/core/EventDispatcher.h"
#include "platform/core/Random.h"
#include "utils/Log.h"
#include "utils/TimeoutUtil.h"

namespace hd {

namespace {

// The completion report rebuilds this key, so an entry is found only if the report carries the
// same kind and cell as the registration.
std::string keyOf(std::string_view kind, const BubblePosition& position)
{
    return std::string(kind) + position.toString();
}

bool isLeavingIngredient(const BallModel& piece)
{
    const auto* ingredient = dynamic_cast<const IngridientBall*>(&piece);
    return ingredient && ingredient->isFallen;
}

/// A wheel is collected only by its own activation; other collects leave it as they leave an ingredient.
bool collectsLikeIngredient(const BallModel& piece, std::string_view reason)
{
    return piece.isIngridient() || (piece.getSubType() == BallModel::WHEEL && reason != BubbleActionReason::WHEEL);
}

} // namespace

pf::EventDispatcher& BubbleAnimator::dispatcher()
{
    // Never destroyed: a board that outlives the program's statics (a session kept until exit) still stops here.
    static const pf::Ref<pf::EventDispatcher>* shared =
        new pf::Ref<pf::EventDispatcher>(pf::make<pf::EventDispatcher>());
    return **shared;
}

std::deque<BubbleActionPack>& BubbleAnimator::queue()
{
    static std::deque<BubbleActionPack> packs;
    return packs;
}

std::map<std::string, BubbleAnimator::Entry>& BubbleAnimator::inProcess()
{
    static std::map<std::string, Entry> registry;
    return registry;
}

void BubbleAnimator::start(IAnimatorBoard& board)
{
    Log::add("BubbleAnimator::start()");
    _board = &board;
    _active = true;
    queue().clear();
    inProcess().clear();
    // A frame callback left over from an earlier pack compares its number with this one and gives
    // up.
    ++_packGeneration;
    if (!_subscribed) {
        _subscribed = true;
        dispatcher().addEventListener(BubbleEvent::BUBBLE_ACTION_COMPLETE, &BubbleAnimator::onActionComplete);
    }
}

void BubbleAnimator::stop()
{
    Log::add("BubbleAnimator::stop()");
    // Queue and registry keep their contents; with no board startNextPack() returns at once, and
    // the next start() empties both.
    _active = false;
    _board = nullptr;
    ++_packGeneration;
    if (_subscribed) {
        _subscribed = false;
        dispatcher().removeEventListener(BubbleEvent::BUBBLE_ACTION_COMPLETE, &BubbleAnimator::onActionComplete);
    }
}

// Board, listener and _active stay as they are, so packs added afterwards can still play.
// Animations already running find no entry when they report, and bind nothing.
void BubbleAnimator::clear()
{
    queue().clear();
    inProcess().clear();
    _blockedItemsStack.clear();
    ++_packGeneration;
}

void BubbleAnimator::pause(bool paused, bool flag)
{
    // Nothing happens without the flag, or when the wanted state already holds; a repeated resume
    // would otherwise call startNextPack() again.
    if (!flag || _active == !paused) {
        return;
    }
    _active = !paused;
    if (_active) {
        startNextPack();
    }
}

void BubbleAnimator::addActionsPack(BubbleActionPack pack)
{
    queue().push_back(std::move(pack));
    // A pack leaves the queue when it starts, so a size of 1 means that only this pack is waiting.
    // If actions are still in process, startNextPack() returns and the last report picks the pack
    // up.
    if (_active && queue().size() == 1) {
        startNextPack();
    }
}

void BubbleAnimator::checkAndProcessNextAction()
{
    // Only the report that empties the registry moves things on: of three registered moves, the
    // first two stop here.
    if (!inProcess().empty()) {
        return;
    }
    if (!queue().empty()) {
        startNextPack();
        return;
    }
    dispatchBubbleEvent(BubbleEvent::NEXT_STEP);
}

void BubbleAnimator::dispatchBubbleEvent(std::string_view type, std::any data)
{
    dispatcher().dispatchEventWith(std::string(type), false, std::move(data));
}

void BubbleAnimator::startNextPack()
{
    if (!inProcess().empty() || !_board) {
        return;
    }
    ++_packGeneration;
    _hasAnyMatchCollected = false;
    _hasAnyBallMoved = false;
    _blockedItemsStack.clear();
    BubbleActionPack pack;
    if (!queue().empty()) {
        // Moved out before any record runs, because a listener called from processAction() may add
        // packs and change the queue.
        pack = std::move(queue().front());
        queue().pop_front();
    }
    for (const ActionRef& action : pack) {
        if (action) {
            processAction(action);
        }
    }
    // Played once per pack, however many pieces it collects.
    if (_hasAnyMatchCollected) {
        BoardSounds::play("upline1");
        BoardSounds::play(pf::Random::decor().next() < 0.5 ? "veg_voice_joy_1" : "veg_voice_joy_2");
    }
    BoardSounds::playPostSounds();
    // The baskets may hand over a pack of their own, which may start inside this call.
    std::map<std::uint32_t, BubblePosition> blocked;
    // A nested startNextPack() clears _blockedItemsStack, so this pack's cells wait in a local map
    // meanwhile.
    blocked.swap(_blockedItemsStack);
    if (_board) {
        _board->collectFullBaskets();
    }
    _blockedItemsStack.swap(blocked);
    upgradeBlockedCells();
    // A pack of one UPGRADE_CELL record, for example, gets no report that could move the queue on.
    // The empty pack of a resume with nothing queued defers nothing.
    if (!pack.empty() && inProcess().empty()) {
        deferNextStep();
    }
}

void BubbleAnimator::deferNextStep()
{
    // Nothing of this pack will report: the step queue goes on from the next frame, unless another pack has
    // started by then.
    const std::uint64_t generation = _packGeneration;
    constexpr auto goOn = [](std::uint64_t pack) {
        // If 7 was captured and a pack has started since, the number is 8 and the advance is left
        // to that pack.
        if (pack == _packGeneration && _board && inProcess().empty()) {
            checkAndProcessNextAction();
        }
    };
    TimeoutUtil::timeout(0, pf::unowned(goOn, generation));
}

bool BubbleAnimator::registerAction(const std::string& key, const ActionRef& action, const BallRef& piece)
{
    // emplace() keeps the first entry when the key is taken, so two records of one kind for one
    // cell wait for a single report, and it must name the first piece if it names one.
    return inProcess().emplace(key, Entry{action, piece}).second;
}

void BubbleAnimator::processAction(const ActionRef& action)
{
    if (action->isChecker) {
        return;
    }
    BubbleCell* fromCell = action->from ? _board->getCellByPosition(*action->from) : nullptr;
    // A piece given by the record wins over the cell's, since the cell may be empty or hold
    // another piece by now.
    BallRef piece = action->manualBall ? action->manualBall : (fromCell ? fromCell->ball() : nullptr);
    const std::string& kind = action->actionType;
    if (!piece) {
        // There is nothing to animate, yet a collect aimed at an empty blocked cell still counts
        // as a hit and has the cell upgraded after the records.
        if (kind == BubbleAction::COLLECT && fromCell && fromCell->isBlocked()) {
            addBlocked(*action->from);
        }
        return;
    }
    pf::Ref<BaseBall> view = BaseBall::of(piece);
    if (kind == BubbleAction::MOVE && action->to) {
        const BubblePosition to = *action->to;
        const bool leaving = action->falldown && piece->isIngridient();
        // Registered before the motion starts, here and in the other branches, so that even a
        // report sent at once finds its entry.
        registerAction(keyOf(kind, to) + (leaving ? std::string(EXIT_KEY_SUFFIX) : std::string()), action, piece);
        if (leaving) {
            auto* ingredient = dynamic_cast<IngridientBall*>(piece.get());
            if (!ingredient->isFallen) {
                // Set before the move plays, because onActionComplete() reads the flag to rebuild
                // the key with its suffix. The check above keeps the fall from being announced
                // twice.
                ingredient->isFallen = true;
                dispatchBubbleEvent(BubbleEvent::INGRIDIENT_FALL_COMPLETE, piece);
            }
        }
        // A fall has already written the final cells: the source forgets the piece only if it still holds it.
        if (fromCell && fromCell->ball() == piece) {
            fromCell->setBall(nullptr);
        }
        if (action->trajectory) {
            TrajectoryPlayer::play(std::const_pointer_cast<BallTrajectory>(action->trajectory));
        } else {
            view->moveTo(to.x(), to.y(), action->speedFactor, BubbleAction::MOVE);
        }
    } else if (kind == BubbleAction::ADD && action->to) {
        const BubblePosition to = *action->to;
        registerAction(keyOf(kind, to), action, piece);
        piece->setPos(to.x(), to.y());
        // Only the picture is placed now; the cell takes the piece when the ADD reports and
        // onActionComplete() binds it.
        _board->setBallToField(piece, to.x(), to.y());
        view->moveTo(to.x(), to.y(), action->speedFactor, BubbleAction::ADD);
        _hasAnyBallMoved = true;
    } else if (kind == BubbleAction::JUMP) {
        registerAction(keyOf(kind, piece->pos()), action, piece);
        view->jump(action->speedFactor);
        _hasAnyBallMoved = true;
    } else if (kind == BubbleAction::TRANSFORM) {
        registerAction(keyOf(kind, piece->pos()), action, piece);
        view->doTransform(action->subtype);
        // A matched piece that changes instead of vanishing hits its blocked neighbours too, as
        // collect() does for matched pieces.
        if (action->breakCell && action->reason == BubbleActionReason::MATCH && fromCell) {
            addBlockedNeighbours(*fromCell);
        }
        if (piece->bonusTime > 0) {
            dispatchBubbleEvent(BubbleEvent::ADD_BONUS_TIME, piece);
        }
    } else if (kind == BubbleAction::COLLECT) {
        collect(action, piece);
    } else if (kind == BubbleAction::UPGRADE_CELL) {
        if (fromCell) {
            fromCell->upgradeCellType();
        }
    }
    // Reached even when collect() left the piece alone, but not for a record without a piece,
    // which has returned above.
    if (action->score > 0) {
        dispatchBubbleEvent(BubbleEvent::ADD_SCORE, action->score);
    }
}

void BubbleAnimator::collect(const ActionRef& action, const BallRef& piece)
{
    pf::Ref<BaseBall> view = BaseBall::of(piece);
    if (collectsLikeIngredient(*piece, action->reason)) {
        // A match that covers such a piece leaves it on the board and registers nothing, so the
        // pack does not wait for it.
        if (action->reason != BubbleActionReason::FALLDOWN) {
            return;
        }
        registerAction(keyOf(BubbleAction::COLLECT, piece->pos()), action, piece);
        view->hideIngridentOnBottom();
        if (auto* ingredient = dynamic_cast<IngridientBallView*>(view.get())) {
            ingredient->finishFalling();
        }
        return;
    }
    // This position goes into the key, so the collect must report it; the piece's own position
    // serves only when the record names no source.
    const BubblePosition at = action->from ? *action->from : piece->pos();
    registerAction(keyOf(BubbleAction::COLLECT, at), action, piece);
    BubbleCell* cell = _board->getCellByPosition(at);
    if (cell) {
        if (action->reason == BubbleActionReason::MATCH) {
            addBlockedNeighbours(*cell);
        } else {
            _board->affectElementsAdjacentToCell(*cell);
        }
    }
    // If the cell already holds another piece, collecting through the cell would take the wrong
    // one, so the view is collected on its own.
    if (cell && cell->ball() == piece) {
        cell->collectElement(action->timeout);
    } else {
        view->collect(action->timeout);
    }
    if (piece->bonusTime > 0) {
        dispatchBubbleEvent(BubbleEvent::ADD_BONUS_TIME, piece);
    }
    _hasAnyMatchCollected = true;
}

void BubbleAnimator::addBlockedNeighbours(const IBubbleCell& cell)
{
    for (IBubbleCell* neighbour : BubbleFieldUtility::getAviableNeighbors(_board->getFieldCells(), cell)) {
        if (neighbour && (neighbour->isBlocked() || neighbour->isFrozen())) {
            addBlocked(BubblePosition(neighbour->x(), neighbour->y()));
        }
    }
}

void BubbleAnimator::addBlocked(const BubblePosition& position)
{
    // The number orders cells row by row, so (3, 2) gives 2 * 8 + 3 = 19. A number already present
    // is ignored: a blocked cell between two matched pieces is upgraded once per pack.
    _blockedItemsStack.emplace(position.y() * 8 + position.x(), position);
}

void BubbleAnimator::upgradeBlockedCells()
{
    std::map<std::uint32_t, BubblePosition> blocked;
    // Taken out first, so that cells added by a listener during the loop do not change the map
    // being walked.
    blocked.swap(_blockedItemsStack);
    for (const auto& [index, position] : blocked) {
        BubbleCell* cell = _board ? _board->getCellByPosition(position) : nullptr;
        // The state is asked again because the cell may have changed since it was gathered.
        if (!cell || cell->isSnowCovered() || (!cell->isBlocked() && !cell->isFrozen())) {
            continue;
        }
        if (cell->isSwamp()) {
            dispatchBubbleEvent(BubbleEvent::SWAMP_DESTROYED);
        }
        const std::uint32_t before = cell->getType();
        cell->upgradeCellType();
        // Only the step into this phase starts an infection; a cell that was in it before the
        // upgrade does not start another.
        if (cell->getType() == IBubbleCell::MUSHROOM_INFECTION_PHASE &&
            before != IBubbleCell::MUSHROOM_INFECTION_PHASE) {
            std::vector<BubblePosition> targets = BubbleMatch::getCellsAffectedBySuperPower(
                _board->getFieldCells(), IBubbleCell::MUSHROOM_INFECTION_PHASE, position);
            if (BoardServices* services = BoardServices::current()) {
                services->startMushroomInfection(*cell, targets);
            }
        }
        // Each upgraded cell scores on its own: three cells send three events of 20.
        dispatchBubbleEvent(BubbleEvent::ADD_SCORE, BLOCKED_CELL_SCORE);
    }
}

void BubbleAnimator::onActionComplete(pf::Event& event)
{
    const auto* data = std::any_cast<BubbleActionComplete>(&event.data());
    if (!data) {
        checkAndProcessNextAction();
        return;
    }
    const BubblePosition at(data->x, data->y);
    const bool leaving = data->actionType == BubbleAction::MOVE && data->obj && isLeavingIngredient(*data->obj);
    const std::string key = keyOf(data->actionType, at) + (leaving ? std::string(EXIT_KEY_SUFFIX) : std::string());
    auto found = inProcess().find(key);
    // A report that names a piece must name the registered one; without a piece the key alone
    // decides.
    const bool matched = found != inProcess().end() && (!data->obj || found->second.piece == data->obj);
    if (matched) {
        inProcess().erase(found);
    }
    // Only a piece whose action was in process goes back into a cell: a stray report, or a leaving ingredient,
    // must not take a cell from the piece that holds it now.
    if (matched && !leaving && data->actionType != BubbleAction::COLLECT && _board && data->obj) {
        _board->bindBallToCell(data->gridIdx, data->obj);
    }
    checkAndProcessNextAction();
}

std::vector<std::string> BubbleAnimator::keysInProcess()
{
    std::vector<std::string> keys;
    for (const auto& [key, entry] : inProcess()) {
        keys.push_back(key);
    }
    return keys;
}

std::string BubbleAnimator::registryText()
{
    std::string text = "Actions in process : " + std::to_string(actionsInProcessTotal()) + " : ";
    bool first = true;
    for (const auto& [key, entry] : inProcess()) {
        // The action can be dereferenced because startNextPack() passes on only non-null records.
        text += (first ? "" : ",") + key + ":" + entry.action->toString();
        first = false;
    }
    return text;
}

void BubbleAnimator::logActionInProcess()
{
    Log::add("BubbleAnimator::logActionInProcess - " + registryText());
}

std::string BubbleAnimator::getDump()
{
    // These are the packs still waiting; the one being played has already left the queue and shows
    // up only through its registered actions.
    std::string packs;
    for (const BubbleActionPack& pack : queue()) {
        packs += "[";
        for (const ActionRef& action : pack) {
            packs += (action ? action->toString() : "null") + ",";
        }
        packs += "]";
    }
    std::string blocked;
    for (const auto& [index, position] : _blockedItemsStack) {
        blocked += position.toString();
    }
    auto flag = [](bool value) { return std::string(value ? "true" : "false"); };
    return "* BubbleAnimator: \n\n- _actionsQueue : " + std::to_string(queue().size()) + " : " + packs +
           "\n- _active : " + flag(_active) + "\n- _blockedItemsStack : " + blocked +
           "\n- _hasAnyBallMoved : " + flag(_hasAnyBallMoved) +
           "\n- _hasAnyMatchCollected : " + flag(_hasAnyMatchCollected) + "\n- _postSounds : null" +
           "\n- _actionsInProcessTotal : " + std::to_string(actionsInProcessTotal()) +
           "\n- actionsInProcess : " + registryText();
}

} // namespace hd
