#pragma once

#include "games/bubble/IBubbleBoard.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace hd::test {

/// A cell of a board written as text.
class TextCell : public IBubbleCell {
public:
    TextCell(std::uint32_t x, std::uint32_t y) : _x(x), _y(y) {}

    std::uint32_t x() const override { return _x; }
    std::uint32_t y() const override { return _y; }
    std::uint32_t getType() const override { return _type; }
    int keyType() const override { return _key; }
    int snow() const override { return _snow; }
    const BallRef& ball() const override { return _ball; }
    void setBall(BallRef ball) override;

    void setType(std::uint32_t type) { _type = type; }
    void setKey(int key) { _key = key; }
    void setSnow(int snow) { _snow = snow; }
    /// One blocker stage on, as the animator does after a hit.
    void upgrade();

private:
    std::uint32_t _x;
    std::uint32_t _y;
    std::uint32_t _type = OPEN;
    int _key = 0;
    int _snow = 0;
    BallRef _ball;
};

/// A board written as 8 rows of 8 tokens, for the rules' tests. A token is a piece and its cell:
///
///     .      an empty open cell          #      a closed cell
///     3      a level code (3 a pumpkin, 24 an L-bomb melon, 1301 a super pumpkin, 8 an ingredient, 700 a basket)
///     2s26   a piece of type 2 with subtype 26 set directly
///     /51    after the piece: the cell's type (leaves 51, swamp 71, flower 31, mushroom 61, herbal field 41)
///     *      after the piece: three layers of snow
///     @3     after the piece: the cell's key
///
/// It records what the rules ask of the board, and plays packs on its model as the animator would.
class TextBoard : public IBubbleBoard {
public:
    explicit TextBoard(const std::vector<std::string>& rows);

    // IBubbleBoard
    const CellList& getFieldCells() const override { return _list; }
    bool hasKeyCollectPepperbox() const override { return hasKey(3); }
    bool hasAnyDropKey() const override { return hasKey(1) || hasKey(2); }
    bool hasIngridients() const override { return ingredientLevel; }
    bool isRefillOn() const override { return refill; }
    int getRandBallType(const IBubbleCell& cell) override;
    BallRef createBall(int code, int subtype) override;
    void addActionsPack(BubbleActionPack pack) override;
    void pauseAnimator(bool paused) override;
    void startSuperPowerAnimation(const IBubbleCell& cell, std::uint32_t subtype,
                                  const std::vector<BubblePosition>& area, std::function<void()> onComplete) override;
    bool checkElementForExtraValue(const BallModel& ball) const override;
    int extraDamagePerPiece() const override { return extraDamage; }
    void showComboScore(int value, const BallModel&) override { comboScores.push_back(value); }
    void addButterfly(const BubbleCombination&) override { ++butterflies; }
    void affectElementsAdjacentToCombination(const BubbleCombination& combination) override;
    void resetExtraValues(const BubbleCombination&) override { ++resets; }
    bool somethingGoingOn() const override { return busy; }
    void setSomethingGoingOn(bool going) override { busy = going; }
    void playComboSounds(int cascade) override { comboSounds.push_back(cascade); }
    void onIngredientDelivered(BallModel& ingredient) override { delivered.push_back(&ingredient); }
    void showHint(BallModel& ball) override { hinted.insert(&ball); }
    void hideHint(BallModel& ball) override { hinted.erase(&ball); }

    CellList& cells() { return _list; }
    TextCell& cell(int x, int y) { return *_cells[static_cast<std::size_t>(x * 8 + y)]; }
    BallRef ball(int x, int y) { return cell(x, y).ball(); }

    /// The pieces' types as rows of tokens: "." empty, "#" closed, the type, and "s" with the subtype when it has one.
    std::vector<std::string> render() const;
    /// Plays a pack on the model: collects let go of their pieces, transforms and blocker stages apply, a leaving
    /// ingredient is counted as delivered once.
    void applyPack(const BubbleActionPack& pack);
    /// Ends every effect still running.
    void completeEffects();
    /// Search, play, fall and search again until nothing stands; answers the number of searches that found
    /// something, or −1 when the board did not come to rest within the limit.
    int settle(std::vector<BallRef> triggers = {}, int limit = 100);

    struct Effect {
        std::uint32_t subtype;
        BubblePosition at;
        std::vector<BubblePosition> area;
        std::function<void()> onComplete;
    };

    bool ingredientLevel = false;
    bool refill = true;
    std::deque<int> refillCodes;
    int defaultRefillCode = 7;
    /// When set, gives the codes once the queue is empty.
    std::function<int()> refillSource;
    std::set<int> goalTypes = {1, 2, 3, 4, 5, 6};
    int extraDamage = 0;
    bool busy = false;
    bool animatorPaused = false;
    /// Effects end inside the call that starts them, as one whose area is empty may.
    bool effectsEndAtOnce = false;
    /// Called with every pack handed over, as an animator that plays it at once would.
    std::function<void(const BubbleActionPack&)> onPack;
    /// "pause", "resume" and "pack" in the order they happened.
    std::vector<std::string> animatorLog;

    std::vector<BubbleActionPack> packs;
    std::vector<Effect> effects;
    std::vector<int> comboScores;
    std::vector<int> comboSounds;
    std::vector<std::string> affected;
    std::vector<BallModel*> delivered;
    std::set<BallModel*> hinted;
    int butterflies = 0;
    int resets = 0;

private:
    bool hasKey(int key) const;
    void placeToken(int x, int y, const std::string& token);

    std::vector<std::unique_ptr<TextCell>> _cells;
    CellList _list;
};

/// The records of a pack with the given action type, in order.
std::vector<ActionRef> recordsOfType(const BubbleActionPack& pack, std::string_view type);

} // namespace hd::test
