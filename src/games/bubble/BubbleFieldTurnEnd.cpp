// What the board does for the level session when a move has come to rest: the after-move step, the search for a
// possible move, the bombs that a won level fires, the cherry bombs' extensions.
#include "games/bubble/BubbleField.h"

#include "data/BossHitManager.h"
#include "games/bubble/BubbleMain.h"
#include "games/bubble/BubbleMatch.h"
#include "games/bubble/BubbleSuggest.h"
#include "games/bubble/EndGameDialogManager.h"
#include "games/bubble/balls/BaseBall.h"
#include "games/bubble/balls/cherryBomb/CherryBombBall.h"
#include "games/bubble/cells/BubbleCell.h"
#include "platform/core/Random.h"
#include "utils/TimeoutUtil.h"

#include <algorithm>

namespace hd {

namespace {

constexpr int EXPLODE_FRAMES = 2;

bool firesAtTheEnd(std::uint32_t subtype)
{
    return subtype == BallModel::L_BOMB || subtype == BallModel::T_BOMB ||
           (subtype >= BallModel::SUPERBOMB_PUMPKIN && subtype <= BallModel::SUPERBOMB_AUBERGINE);
}

} // namespace

void BubbleField::executeAftermoveMechanics()
{
    if (lastSwapSuccessful) {
        lastSwapSuccessful = false;
        // TODO: the after-move chain (snowball machine, swamp, sand worm, herbal extra values, the bonus's extra
        // bombs, the cherry bombs' countdown) comes with the board's mechanics; its end is here already.
        BubbleMain* session = BubbleMain::getInstance();
        if (session && session->field() == this && session->isCherryBoomTime) {
            session->endGame(BubbleMain::END_GAME_CHERRY_BOOM);
            return;
        }
        // The boss's counter-move ends in a refill, whose rest looks for a move.
        if (BossHitManager::isBossMode() && BossHitManager::doBossActions()) {
            return;
        }
    }
    checkForPossibleMoves();
}

void BubbleField::checkForPossibleMoves()
{
    if (_destroyed) {
        return;
    }
    if (_suggest->getSuggestedComboCells()) {
        unlockField();
        return;
    }
    // TODO: the reshuffle comes with the hints and reshuffle; until then a board without a move is one that the
    // reshuffle gave up on.
    _weCanMove = true;
    if (BubbleMain* session = BubbleMain::getInstance(); session && session->field() == this) {
        session->checkEndGame(BubbleMain::END_GAME_NO_POSSIBLES);
    }
}

void BubbleField::addTimeToCherryBombs(int n)
{
    for (auto& cell : _cells) {
        if (auto* cherry = dynamic_cast<CherryBombBall*>(cell->ball().get())) {
            cherry->setCountdownTime(cherry->countdownTime() + n);
        }
    }
    if (BubbleMain* session = BubbleMain::getInstance(); session && session->field() == this) {
        session->isCherryBoomTime = false;
    }
}

bool BubbleField::explodeBombsOnField(int bombsCount)
{
    std::vector<BallRef> bombs;
    for (auto& cell : _cells) {
        if (cell->ball() && firesAtTheEnd(cell->ball()->getSubType())) {
            bombs.push_back(cell->ball());
        }
    }
    if (bombs.empty()) {
        return false;
    }
    if (bombsCount >= 0 && static_cast<std::size_t>(bombsCount) < bombs.size()) {
        bombs.resize(static_cast<std::size_t>(bombsCount));
    }
    lockField();
    std::weak_ptr<BubbleField> weakBoard = self<BubbleField>();
    TimeoutUtil::timeout(EXPLODE_FRAMES, [weakBoard, bombs] {
        if (auto board = weakBoard.lock(); board && !board->_destroyed) {
            board->useBoosterOnBalls(bombs);
        }
    });
    return true;
}

void BubbleField::useBoosterOnBalls(const std::vector<BallRef>& pieces)
{
    lockField();
    if (!pieces.empty() && BubbleMatch::search(*this, _list, true, pieces, true)) {
        _stepQueue.push_back([this] { fullDown(); });
        return;
    }
    fullDown();
}

void BubbleField::explodeExpiredCherryBombs()
{
    // TODO: the expired cherry bombs explode first, the last one opening the dialog, once the cherry bombs on the
    // field have their explosion.
    EndGameDialogManager::showRetryDialog();
}

void BubbleField::upgradeRandomVegetableToSuper()
{
    std::vector<BubbleCell*> plain;
    for (auto& cell : _cells) {
        if (cell->ball() && cell->ball()->isOfPrimeType() && !cell->isFrozen() && !cell->ball()->isCherryBomb()) {
            plain.push_back(cell.get());
        }
    }
    if (plain.empty()) {
        return;
    }
    const auto at = static_cast<std::size_t>(pf::Random::rules().next() * double(plain.size()));
    if (pf::Ref<BaseBall> piece = BaseBall::of(plain[std::min(at, plain.size() - 1)]->ball())) {
        piece->doTransform(BallModel::SUPERBOMB, false);
    }
}

void BubbleField::addExtraValueHerbalField()
{
    // TODO: the extra values of goal pieces on herbal cells come with the extra values.
}

} // namespace hd
