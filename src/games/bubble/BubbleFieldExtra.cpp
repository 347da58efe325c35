// Extra value of goal pieces: next to the lines of a move, on herbal fields after every move, and the pieces that
// the plus-one booster raises; and the amulet's random super vegetable.
#include "games/bubble/BubbleField.h"

#include "data/Game.h"
#include "games/bubble/BoardMechanics.h"
#include "games/bubble/BoardServices.h"
#include "games/bubble/BoardSounds.h"
#include "games/bubble/IBoardSession.h"
#include "games/bubble/balls/BaseBall.h"
#include "games/bubble/balls/basket/BasketBall.h"
#include "games/bubble/cells/BubbleCell.h"
#include "platform/core/Random.h"
#include "ui/panels/FloatingWordsLayer.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace hd {

namespace {

// What a neighbour gains for each cell of the combination it touches: 2 when the combination is
// named TYPE_LINE_4, 1 for other names.
constexpr int LINE4_BONUS = 2;
constexpr int LINE_BONUS = 1;
constexpr int HERBAL_SPAN = 2;

} // namespace

// Without a current BoardServices the answer is false, so no piece counts as a goal and no bonus
// is paid.
bool BubbleField::checkElementForExtraValue(const BallModel& ball) const
{
    BoardServices* services = BoardServices::current();
    return services && services->checkElementForExtraValue(ball);
}

bool BubbleField::checkInCombination(const BubbleCombination& combination, const BallModel& piece)
{
    return combination.contains(piece.pos());
}

void BubbleField::addButterfly(const BubbleCombination& combination)
{
    session().addButterfly(combination);
}

// The cell must hold a piece, as it is dereferenced unchecked. Under snow the value goes to the
// permanent counter, which resetExtraValues() does not write to; elsewhere it goes to the counter
// that is zeroed there.
void BubbleField::gainExtraValue(IBubbleCell& cell, int value)
{
    BallModel& piece = *cell.ball();
    if (cell.isSnowCovered()) {
        piece.setExtraValuePermanent(piece.extraValuePermanent() + value);
    } else {
        piece.setExtraValue(piece.extraValue() + value);
    }
}

// Pays the pieces beside a combination, unless it shares a piece with the one handled just before.
// Two lines crossing in one piece thus pay once, for whichever comes first. A skipped combination
// is still remembered, so a third that shares a piece with the second is skipped too, even if it
// does not touch the first.
void BubbleField::affectElementsAdjacentToCombination(const BubbleCombination& combination)
{
    std::vector<BallModel*> own;
    for (const BubblePosition& position : combination.cellCoordinates) {
        if (position.gridIdx() < FIELD2D_SIZE && _list[position.gridIdx()]->ball()) {
            own.push_back(_list[position.gridIdx()]->ball().get());
        }
    }
    const bool sharesLast =
        _lastCombination &&
        std::any_of(_lastCombinationPieces.begin(), _lastCombinationPieces.end(),
                    [&](BallModel* piece) { return std::find(own.begin(), own.end(), piece) != own.end(); });
    if (!sharesLast) {
        const int bonus = combination.name == BubbleCombination::TYPE_LINE_4 ? LINE4_BONUS : LINE_BONUS;
        std::set<BasketBall*> fed;
        bool gained = false;
        for (const BubblePosition& position : combination.cellCoordinates) {
            // Signed copies let x - 1 become -1 on the left edge, which the border check turns
            // into NONE_INDEX instead of a wrong cell.
            const int x = static_cast<int>(position.x());
            const int y = static_cast<int>(position.y());
            for (auto [dx, dy] : {std::pair{-1, 0}, std::pair{0, -1}, std::pair{1, 0}, std::pair{0, 1}}) {
                const std::uint32_t idx = IBubbleCell::checkBorderAndCalcIndex(x + dx, y + dy);
                if (idx == BubblePosition::NONE_INDEX || !_list[idx]->ball()) {
                    continue;
                }
                IBubbleCell& neighbour = *_list[idx];
                BallModel& piece = *neighbour.ball();
                if (piece.isBasket()) {
                    auto* part = dynamic_cast<BasketBallPart*>(&piece);
                    std::shared_ptr<BasketBall> basket = part ? part->basketBall() : nullptr;
                    // A basket can be met through several of its parts. The insert succeeds for
                    // the first one alone, so one combination feeds a basket once.
                    if (basket && fed.insert(basket.get()).second) {
                        basket->collectItem(combination.ballType);
                    }
                    continue;
                }
                // The combination's own pieces lie next to one another and would otherwise raise
                // themselves. There is no such once-only set as for baskets: a piece in the inner
                // corner of a bent combination touches two of its cells and gains 1 + 1 = 2.
                if (neighbour.isImmuneToExtraBonus() || std::find(own.begin(), own.end(), &piece) != own.end() ||
                    !checkElementForExtraValue(piece)) {
                    continue;
                }
                gainExtraValue(neighbour, bonus);
                gained = true;
            }
        }
        // One sound, however many pieces gained. It is queued, and searchForMatches() plays the
        // queue after a successful search.
        if (gained) {
            BoardSounds::addPostSound("extraBonus");
        }
    }
    // These stay last: the loops above still need the previous combination and the list that is
    // moved away here. The stored pointers are used here for identity and are not dereferenced.
    _lastCombination = combination;
    _lastCombinationPieces = std::move(own);
}

// Pieces inside the combination keep their value; the others on the board fall back to 0.
void BubbleField::resetExtraValues(const BubbleCombination& combination)
{
    for (IBubbleCell* cell : _list) {
        if (cell->ball() && !combination.contains(BubblePosition(cell->x(), cell->y()))) {
            cell->ball()->setExtraValue(0);
        }
    }
}

void BubbleField::addExtraValueHerbalField()
{
    bool gained = false;
    for (IBubbleCell* cell : _list) {
        // The tile map is indexed row first, so y comes before x.
        if (!cell->ball() || _gameData->tileMap[cell->y()][cell->x()] != static_cast<int>(IBubbleCell::HERBAL_FIELD) ||
            !checkElementForExtraValue(*cell->ball())) {
            continue;
        }
        // 1 + round(r × 2): 1, 2 or 3 with chances 1/4, 1/2, 1/4.
        const int value = 1 + static_cast<int>(std::floor(pf::Random::rules().next() * HERBAL_SPAN + 0.5));
        gainExtraValue(*cell, value);
        gained = true;
    }
    if (gained) {
        BoardSounds::play("extraBonus");
    }
}

// Collects the candidates in _list order without changing them; immune cells are left out, as they
// are beside a combination.
std::vector<BallRef> BubbleField::getBallsThoseWhoNeedExtraValue() const
{
    std::vector<BallRef> pieces;
    for (IBubbleCell* cell : _list) {
        if (cell->ball() && !cell->isImmuneToExtraBonus() && checkElementForExtraValue(*cell->ball())) {
            pieces.push_back(cell->ball());
        }
    }
    return pieces;
}

// An empty type list means that a piece of any type may be chosen. With no candidate the board
// stays as it is and no random number is drawn.
void BubbleField::upgradeRandomVegetableToSuper(const std::vector<int>& types)
{
    std::vector<BallRef> candidates;
    for (IBubbleCell* cell : _list) {
        const BallRef& piece = cell->ball();
        if (!piece || cell->isFrozen() || !piece->isOfBaseType() || piece->isCherryBomb()) {
            continue;
        }
        if (!types.empty() && std::find(types.begin(), types.end(), piece->type()) == types.end()) {
            continue;
        }
        candidates.push_back(piece);
    }
    if (candidates.empty()) {
        return;
    }
    // A draw of 0.62 with 5 candidates gives 3.1, hence index 3. The min below keeps the index in
    // range should the product reach the size.
    const auto at = static_cast<std::size_t>(pf::Random::rules().next() * static_cast<double>(candidates.size()));
    const BallRef& chosen = candidates[std::min(at, candidates.size() - 1)];
    // Outside any pack: no report, which the animator would bind to whatever cell the piece then stood on.
    if (pf::Ref<BaseBall> view = BaseBall::of(chosen)) {
        view->doTransform(BallModel::SUPERBOMB, false);
    } else {
        // With no view to run the transformation, the model is changed directly.
        chosen->applyTransform(BallModel::SUPERBOMB);
    }
}

int BubbleField::extraDamagePerPiece() const
{
    // isBossMode is itself a callable that may be unset, so it is tested before it is called;
    // unset counts as no boss and gives 0.
    return BoardMechanics::isBossMode && BoardMechanics::isBossMode() ? Game::extraDamageToBoss : 0;
}

void BubbleField::showComboScore(int value, const BallModel& at)
{
    const pf::Ref<FloatingWordsLayer>& layer = FloatingWordsLayer::instance;
    pf::Ref<BaseBall> piece = BaseBall::existing(at);
    // The number is skipped when there is no layer to show it on or the piece has no picture on
    // the stage, since the position is taken from that picture.
    if (!layer || !piece || piece->stage() == nullptr) {
        return;
    }
    // The middle of the piece goes through global coordinates because the piece and the layer have
    // different parents and offsets.
    const pf::Point centre =
        layer->globalToLocal(piece->localToGlobal({IBubbleCell::CELL_SIZE / 2.0, IBubbleCell::CELL_SIZE / 2.0}));
    FloatingWordsLayer::showComboScore(value, centre.x, centre.y);
}

} // namespace hd
