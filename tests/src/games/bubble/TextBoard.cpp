/*
 * Parses eight rows of text into an 8×8 board, records what the rules under test ask of it, and
 * plays their action packs straight on the cells. Cells are stored column by column, so (x, y) is
 * index x * 8 + y, although the text is read row by row. Packs and effects handed over by the
 * rules wait in lists; settle() drives the cycle of searching, playing the new packs, ending the
 * effects and letting pieces fall. render() turns the result back into text for comparison.
 */
#include "TextBoard.h"

#include "games/bubble/BallPhysics.h"
#include "games/bubble/BubbleAction.h"
#include "games/bubble/BubbleCombination.h"
#include "games/bubble/BubbleMatch.h"
#include "games/bubble/balls/BallCreator.h"
#include "games/bubble/balls/IngridientBall.h"
#include "games/bubble/balls/basket/BasketBall.h"

#include <sstream>
#include <stdexcept>

namespace hd::test {

// Null empties the cell. A piece's own position follows the cell it is put in, but the cell it
// came from is not cleared, so whoever moves a piece must empty the old cell too.
void TextCell::setBall(BallRef ball)
{
    _ball = std::move(ball);
    if (_ball) {
        _ball->setPos(_x, _y);
    }
}

void TextCell::upgrade()
{
    // The increment relies on a blocker's stages being numbered in a row. Type 61 needs four hits
    // to reach 65, where the default case leaves it; a swamp opens at the first hit, and flowers
    // and leaves open from their third stage. Further hits on an open cell change nothing.
    switch (_type) {
    case BLOCKED_FLOWER_1X:
    case BLOCKED_FLOWER_2X:
    case BLOCKED_LEAVES_1X:
    case BLOCKED_LEAVES_2X:
    case 61:
    case 62:
    case 63:
    case 64:
        ++_type;
        break;
    case BLOCKED_FLOWER_3X:
    case BLOCKED_LEAVES_3X:
    case BLOCKED_SWAMP:
        _type = OPEN;
        break;
    default:
        break;
    }
}

TextBoard::TextBoard(const std::vector<std::string>& rows)
{
    if (rows.size() != 8) {
        throw std::invalid_argument("a board has 8 rows");
    }
    for (std::uint32_t x = 0; x < 8; ++x) {
        for (std::uint32_t y = 0; y < 8; ++y) {
            // Each cell is allocated on its own, so the raw pointers in _list stay good while
            // _cells grows. Both lists must keep the same column-first order, since cell() indexes
            // one and render() the other.
            _cells.push_back(std::make_unique<TextCell>(x, y));
            _list.push_back(_cells.back().get());
        }
    }
    for (int y = 0; y < 8; ++y) {
        std::istringstream line(rows[static_cast<std::size_t>(y)]);
        std::string token;
        int x = 0;
        while (line >> token) {
            if (x >= 8) {
                throw std::invalid_argument("a row has 8 tokens: " + rows[static_cast<std::size_t>(y)]);
            }
            placeToken(x++, y, token);
        }
        if (x != 8) {
            throw std::invalid_argument("a row has 8 tokens: " + rows[static_cast<std::size_t>(y)]);
        }
    }
    // A basket fills the three cells right of and below its top-left one.
    for (int x = 0; x < 8; ++x) {
        // This runs after all tokens are placed: a part put down earlier would be overwritten by
        // the piece of its own token. Whatever the text has in those three cells is replaced by
        // parts that point back to the basket.
        for (int y = 0; y < 8; ++y) {
            auto basket = std::dynamic_pointer_cast<BasketBall>(ball(x, y));
            if (!basket || basket->type() != 700) {
                continue;
            }
            for (auto [dx, dy] : {std::pair{1, 0}, {0, 1}, {1, 1}}) {
                auto part = std::make_shared<BasketBallPart>();
                part->setBasketBall(basket);
                cell(x + dx, y + dy).setBall(part);
            }
        }
    }
}

// Splits a token into its piece and the marks behind it. "2s26/51@3" gives a piece of type 2 and
// subtype 26, then cell type 51, then key 3. Text that should be a number and is not makes
// std::stoi throw.
void TextBoard::placeToken(int x, int y, const std::string& token)
{
    TextCell& target = cell(x, y);
    // A closed cell takes neither a piece nor marks.
    if (token == "#") {
        target.setType(IBubbleCell::CLOSE);
        return;
    }
    std::size_t end = token.find_first_of("/*@");
    const std::string piece = token.substr(0, end);
    if (piece != ".") {
        // The "s" form sets type and subtype directly and bypasses createBall(), so no level code
        // is looked up.
        const std::size_t s = piece.find('s');
        if (s != std::string::npos) {
            auto made = std::make_shared<BallModel>();
            made->setType(std::stoi(piece.substr(0, s)));
            made->setSubType(static_cast<std::uint32_t>(std::stoi(piece.substr(s + 1))));
            target.setBall(made);
        } else {
            target.setBall(createBall(std::stoi(piece), -1));
        }
    }
    while (end != std::string::npos && end < token.size()) {
        const char mark = token[end];
        std::size_t next = token.find_first_of("/*@", end + 1);
        // The value runs up to the next mark or the end of the token. For "*" it is empty and
        // stays unread.
        const std::string value = token.substr(end + 1, next == std::string::npos ? std::string::npos : next - end - 1);
        if (mark == '/') {
            target.setType(static_cast<std::uint32_t>(std::stoi(value)));
        } else if (mark == '*') {
            target.setSnow(3);
        } else if (mark == '@') {
            target.setKey(std::stoi(value));
        }
        end = next;
    }
}

bool TextBoard::hasKey(int key) const
{
    for (const IBubbleCell* c : _list) {
        if (c->keyType() == key) {
            return true;
        }
    }
    return false;
}

int TextBoard::getRandBallType(const IBubbleCell&)
{
    // Queued codes go first, one per call, so a test can script exact refills. Only an empty queue
    // turns to refillSource, and without that to defaultRefillCode.
    if (refillCodes.empty()) {
        return refillSource ? refillSource() : defaultRefillCode;
    }
    const int code = refillCodes.front();
    refillCodes.pop_front();
    return code;
}

// The subtype argument is ignored; the code alone decides the piece.
BallRef TextBoard::createBall(int code, int)
{
    BallRef made = BallCreator::createBall(code);
    // Pieces are shown at once on this board, so a late subtype applies now.
    made->applyLateTransform();
    return made;
}

void TextBoard::startSuperPowerAnimation(const IBubbleCell& cell, std::uint32_t subtype,
                                         const std::vector<BubblePosition>& area, std::function<void()> onComplete)
{
    // In this mode onComplete runs before the call returns, so the caller sees its consequences at
    // once. Otherwise the effect is held until completeEffects().
    if (effectsEndAtOnce) {
        onComplete();
        return;
    }
    effects.push_back({subtype, BubblePosition(cell.x(), cell.y()), area, std::move(onComplete)});
}

void TextBoard::addActionsPack(BubbleActionPack pack)
{
    // Logged before onPack runs, so anything the callback logs comes after its pack.
    animatorLog.push_back("pack");
    packs.push_back(std::move(pack));
    if (onPack) {
        onPack(packs.back());
    }
}

void TextBoard::pauseAnimator(bool paused)
{
    animatorPaused = paused;
    animatorLog.push_back(paused ? "pause" : "resume");
}

bool TextBoard::checkElementForExtraValue(const BallModel& ball) const
{
    // Types 8 and 10, baskets and cherry bombs are refused even when a test lists their type as a
    // goal.
    return goalTypes.count(ball.type()) && ball.type() != 8 && ball.type() != 10 && !ball.isBasket() &&
           !ball.isCherryBomb();
}

void TextBoard::affectElementsAdjacentToCombination(const BubbleCombination& combination)
{
    // Only recorded, as the combination's name followed by its positions; no neighbouring cell
    // changes here.
    std::string text = combination.name;
    for (const BubblePosition& p : combination.cellCoordinates) {
        text += " " + p.toString();
    }
    affected.push_back(text);
}

std::vector<std::string> TextBoard::render() const
{
    std::vector<std::string> rows;
    for (int y = 0; y < 8; ++y) {
        std::string row;
        for (int x = 0; x < 8; ++x) {
            // Cell type, snow and key are not shown, so tests of those must look at the cell
            // itself. A subtype of 0 is left out: type 2 gives "2", and with subtype 26 it gives
            // "2s26".
            const IBubbleCell& c = *_list[static_cast<std::size_t>(x * 8 + y)];
            std::string token;
            if (c.isClosed()) {
                token = "#";
            } else if (!c.ball()) {
                token = ".";
            } else {
                token = std::to_string(c.ball()->type());
                if (c.ball()->getSubType() != 0) {
                    token += "s" + std::to_string(c.ball()->getSubType());
                }
            }
            row += (x ? " " : "") + token;
        }
        rows.push_back(row);
    }
    return rows;
}

void TextBoard::applyPack(const BubbleActionPack& pack)
{
    // Hits are gathered here and applied after the loop, so they do not change what later records
    // see. A cell is listed once per hit: a first-stage flower beside two matched pieces moves on
    // two stages.
    std::vector<TextCell*> damaged;
    for (const ActionRef& record : pack) {
        if (record->isChecker) {
            continue;
        }
        const BubblePosition& from = record->from ? *record->from : *record->to;
        TextCell& at = cell(static_cast<int>(from.x()), static_cast<int>(from.y()));
        // A record may name its piece itself; that one takes precedence over whatever stands in
        // the cell now.
        BallRef piece = record->manualBall ? record->manualBall : at.ball();
        if (record->actionType == BubbleAction::UPGRADE_CELL) {
            at.upgrade();
            continue;
        }
        if (record->actionType == BubbleAction::MOVE && record->falldown) {
            auto* ingredient = dynamic_cast<IngridientBall*>(piece.get());
            // The flag keeps an ingredient from being counted twice when several records let it
            // fall.
            if (ingredient && !ingredient->isFallen) {
                ingredient->isFallen = true;
                delivered.push_back(ingredient);
            }
            continue;
        }
        if (!piece) {
            // A collect aimed at a blocked cell without a piece hits the blocker itself.
            if (record->actionType == BubbleAction::COLLECT && at.isBlocked()) {
                damaged.push_back(&at);
            }
            continue;
        }
        const bool match = record->reason == BubbleActionReason::MATCH;
        if (record->actionType == BubbleAction::COLLECT) {
            if (piece->isIngridient()) {
                continue;
            }
            // The cell is emptied only if it still holds this very piece; a record's own piece may
            // no longer stand there, and another one must not be removed in its place.
            if (at.ball() == piece) {
                at.setBall(nullptr);
            }
            piece->onCollected();
        } else if (record->actionType == BubbleAction::TRANSFORM) {
            piece->applyTransform(record->subtype);
        }
        if (match && (record->actionType == BubbleAction::COLLECT || record->breakCell)) {
            for (std::uint32_t i : {at.neighborGridIndexTop(), at.neighborGridIndexLeft(), at.neighborGridIndexBottom(),
                                    at.neighborGridIndexRight()}) {
                // An index of 64 or more stands for no neighbour, as at the board's edge.
                IBubbleCell* n = i < 64 ? _list[i] : nullptr;
                if (n && (n->isBlocked() || n->isLeaves() || n->isSwamp())) {
                    damaged.push_back(static_cast<TextCell*>(n));
                }
            }
        }
    }
    for (TextCell* c : damaged) {
        // Snow shields the blocker from the hit, and the snow count itself stays as it was.
        if (!c->isSnowCovered()) {
            c->upgrade();
        }
    }
}

void TextBoard::completeEffects()
{
    // The list is taken over before any callback runs, because a callback may start a new effect.
    // That one lands in the emptied list and waits for the next call.
    std::vector<Effect> running = std::move(effects);
    effects.clear();
    for (Effect& effect : running) {
        effect.onComplete();
    }
}

int TextBoard::settle(std::vector<BallRef> triggers, int limit)
{
    int found = 0;
    for (int round = 0; round < limit; ++round) {
        // Marks where this round's packs begin, as packs keeps those of earlier rounds too.
        const std::size_t before = packs.size();
        const bool any = BubbleMatch::search(*this, _list, true, triggers);
        // The triggers belong to the first search only; later rounds are cascades without a
        // swapped piece.
        triggers.clear();
        for (std::size_t i = before; i < packs.size(); ++i) {
            applyPack(packs[i]);
        }
        completeEffects();
        // Checked after playing, so even a search that found nothing has its packs and effects
        // carried out. Two cascades and a quiet search return 2 and take three rounds; with a
        // limit of 2 the answer would be −1, and busy would not be cleared.
        if (!any) {
            busy = false;
            return found;
        }
        ++found;
        for (const BubbleActionPack& pack : BallPhysics::fallDown(*this, _list)) {
            applyPack(pack);
        }
    }
    return -1;
}

std::vector<ActionRef> recordsOfType(const BubbleActionPack& pack, std::string_view type)
{
    std::vector<ActionRef> result;
    for (const ActionRef& record : pack) {
        // Checkers are left out even if their action type matches, just as applyPack() skips them.
        if (!record->isChecker && record->actionType == type) {
            result.push_back(record);
        }
    }
    return result;
}

} // namespace hd::test
