// Cherry bombs with their countdowns, baskets that fill and are collected, and the bombs fired on the field.
#include "games/bubble/BubbleField.h"

#include "data/Game.h"
#include "games/bubble/BoardSounds.h"
#include "games/bubble/BubbleMatch.h"
#include "games/bubble/IBoardSession.h"
#include "games/bubble/balls/basket/BasketBall.h"
#include "games/bubble/balls/cherryBomb/CherryBombBall.h"
#include "games/bubble/cells/BubbleCell.h"
#include "games/bubble/mechanics/AfterMoveMechanicEvent.h"
#include "platform/core/EventDispatcher.h"
#include "utils/TimeoutUtil.h"

#include <string>

namespace hd {

namespace {

constexpr int BOMBS_DELAY_FRAMES = 2;

// Gives null for an empty cell and for any other piece, so callers can test the result directly.
// The pointer is borrowed: the cell's own reference keeps the bomb alive.
CherryBombBall* cherryOn(const IBubbleCell& cell)
{
    return cell.ball() && cell.ball()->isCherryBomb() ? dynamic_cast<CherryBombBall*>(cell.ball().get()) : nullptr;
}

// The superbomb test is a range check, so it relies on the subtypes from SUPERBOMB_PUMPKIN to
// SUPERBOMB_AUBERGINE staying contiguous in the enum.
bool isFieldBomb(const BallModel& piece)
{
    const std::uint32_t subtype = piece.getSubType();
    return subtype == BallModel::L_BOMB || subtype == BallModel::T_BOMB ||
           (subtype >= BallModel::SUPERBOMB_PUMPKIN && subtype <= BallModel::SUPERBOMB_AUBERGINE);
}

} // namespace

void BubbleField::initCherryBombsOnField()
{
    for (IBubbleCell* cell : _list) {
        CherryBombBall* cherry = cherryOn(*cell);
        if (!cherry) {
            continue;
        }
        // The level's keys name the row first, then the column.
        const std::string key = std::to_string(cell->y()) + std::to_string(cell->x());
        // The level-wide time is the default; an entry for this cell overrides it. A bomb in row
        // 3, column 4 looks up the key "34".
        int countdown = _gameData->cherryBombTime;
        if (_gameData->cherryBombs) {
            if (auto found = _gameData->cherryBombs->find(key); found != _gameData->cherryBombs->end()) {
                countdown = found->second;
            }
        }
        cherry->setCountdownTime(countdown);
    }
}

// One step of the after-move chain. The event at the end goes out even when there is no cherry
// bomb on the board, because the chain waits for it before it can finish.
void BubbleField::updateCherryBombs()
{
    bool boom = false;
    for (IBubbleCell* cell : _list) {
        CherryBombBall* cherry = cherryOn(*cell);
        // Snow freezes a bomb's countdown: a covered bomb keeps its number until the snow is gone.
        if (!cherry || cell->isSnowCovered()) {
            continue;
        }
        cherry->setCountdownTime(cherry->countdownTime() - 1);
        // A bomb at 1 drops to 0 here and raises the flag. The flag is set once after the loop, so
        // every bomb still gets its tick, and endAfterMoveChain reads it to end the game.
        if (cherry->countdownTime() == 0) {
            boom = true;
        }
    }
    if (boom) {
        session().setCherryBoomTime(true);
    }
    sessionDispatcher()->dispatchEventWith(std::string(AfterMoveMechanicEvent::CHERRYBOMBS_UPDATE_COMPLETE));
}

// Extends every cherry bomb, snow-covered ones included, and withdraws the boom flag. With 5
// turns, an expired bomb goes from 0 to 5.
void BubbleField::addTimeToCherryBombs(int turns)
{
    for (IBubbleCell* cell : _list) {
        if (CherryBombBall* cherry = cherryOn(*cell)) {
            cherry->setCountdownTime(cherry->countdownTime() + turns);
        }
    }
    session().setCherryBoomTime(false);
}

void BubbleField::explodeExpiredCherryBombs()
{
    std::vector<CherryBombBall*> expired;
    for (IBubbleCell* cell : _list) {
        CherryBombBall* cherry = cherryOn(*cell);
        if (cherry && cherry->countdownTime() == 0) {
            expired.push_back(cherry);
        }
    }
    if (expired.empty()) {
        session().showRetryDialog();
        return;
    }
    // The callback hangs on the last bomb alone, so several explosions open one dialog. It is
    // attached before the loop starts any explosion, so a completion cannot be missed.
    expired.back()->explodeCompleteCallback =
        pf::weak(this, [](BubbleField& self) { self.session().showRetryDialog(); });
    for (CherryBombBall* cherry : expired) {
        cherry->explode();
    }
}

bool BubbleField::hasCherryBomb() const
{
    return hasAnyBallOfType(-1, static_cast<int>(BallModel::CHERRY_BOMB));
}

void BubbleField::collectFullBaskets()
{
    for (IBubbleCell* cell : _list) {
        if (!cell->ball() || cell->ball()->type() != BASKET) {
            continue;
        }
        auto* basket = dynamic_cast<BasketBall*>(cell->ball().get());
        if (!basket || !basket->isFull()) {
            continue;
        }
        // An empty result means there is nothing to animate, and then the sound stays silent too.
        if (std::optional<BubbleActionPack> pack = basket->collectBasket()) {
            BubbleAnimator::addActionsPack(std::move(*pack));
            BoardSounds::play("basketComplete");
        }
    }
}

void BubbleField::affectElementsAdjacentToCell(BubbleCell& cell)
{
    const BallRef& piece = cell.ball();
    if (!piece) {
        return;
    }
    // Signed coordinates matter here: at column 0 the left neighbour is -1, which the border check
    // must see as outside the board.
    const int x = static_cast<int>(cell.x());
    const int y = static_cast<int>(cell.y());
    for (auto [dx, dy] : {std::pair{0, -1}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{1, 0}}) {
        const std::uint32_t idx = IBubbleCell::checkBorderAndCalcIndex(x + dx, y + dy);
        if (idx == BubblePosition::NONE_INDEX || !_list[idx]->ball() || !_list[idx]->ball()->isBasket()) {
            continue;
        }
        if (auto* part = dynamic_cast<BasketBallPart*>(_list[idx]->ball().get())) {
            // The neighbour is only a part; the item is counted by the basket it belongs to. Two
            // neighbouring parts of one basket report the item twice.
            if (auto basket = part->basketBall()) {
                basket->collectItem(piece->type());
            }
        }
    }
}

bool BubbleField::explodeBombsOnField(int bombsCount)
{
    std::vector<BallRef> bombs;
    for (IBubbleCell* cell : _list) {
        if (cell->ball() && isFieldBomb(*cell->ball())) {
            bombs.push_back(cell->ball());
        }
    }
    if (bombs.empty()) {
        return false;
    }
    // A negative count means all bombs and is ruled out before the cast to an unsigned size. With
    // 5 bombs and a count of 3, the first three in list order remain.
    if (bombsCount >= 0 && static_cast<std::size_t>(bombsCount) < bombs.size()) {
        bombs.resize(static_cast<std::size_t>(bombsCount));
    }
    lockField();
    fireBombs(std::move(bombs), BOMBS_DELAY_FRAMES);
    return true;
}

void BubbleField::fireBombs(std::vector<BallRef> bombs, int delayFrames)
{
    TimeoutUtil::timeout(delayFrames, this, [bombs](BubbleField& self) {
        // A win found inside a move, by an ingredient that a match delivers, waits for the move's fall to play out:
        // a fire and a refill of its own in the middle of a fall would move pieces that are still on their way.
        if (!self.isAtRest() || self.isChainRunning()) {
            // Tries again a frame later with the same list, for as long as the board is busy.
            self.fireBombs(bombs, 1);
            return;
        }
        // Only the bombs still standing where they stood fire.
        std::vector<BallRef> standing;
        for (const BallRef& bomb : bombs) {
            const std::uint32_t idx = bomb->pos().gridIdx();
            // The index is checked before it is used, since a piece may no longer have a place on
            // the grid. Comparing the references then drops a bomb whose cell now holds another
            // piece.
            if (idx < FIELD2D_SIZE && self._list[idx]->ball() == bomb) {
                standing.push_back(bomb);
            }
        }
        // An empty list is fine: it leads straight to a refill, so the field locked by
        // explodeBombsOnField still gets its closing step.
        self.useBoosterOnBalls(standing);
    });
}

} // namespace hd
