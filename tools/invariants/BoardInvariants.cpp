/*
 * Examines a resting bubble board and reports each inconsistency as a line of text. The check
 * reads the animator, the step queue and the field, then walks the cells and pairs each piece with
 * its picture in both directions. It ends with two trials, a fall on copied cells and a comparison
 * of the hint search with the list of all swaps, and with a balance of the ingredients. It is
 * meant for a board at rest: during a move the queues and positions would be reported as broken.
 */
#include "BoardInvariants.h"

#include "games/bubble/BallPhysics.h"
#include "games/bubble/BoardMove.h"
#include "games/bubble/BubbleAnimator.h"
#include "games/bubble/BubbleField.h"
#include "games/bubble/BubbleMatch.h"
#include "games/bubble/BubbleSuggest.h"
#include "games/bubble/balls/BaseBall.h"
#include "games/bubble/cells/BubbleCell.h"

#include <map>
#include <set>

namespace hd::test {

namespace {

std::string at(const IBubbleCell& cell)
{
    return "(" + std::to_string(cell.x()) + "," + std::to_string(cell.y()) + ")";
}

/// The board as a trial fall sees it, with nothing new dropping in: at rest no cell may want a piece.
class TrialBoard : public IBubbleBoard {
public:
    explicit TrialBoard(BubbleField& field) : _field(field) {}

    const CellList& getFieldCells() const override { return _field.getFieldCells(); }
    bool hasKeyCollectPepperbox() const override { return _field.hasKeyCollectPepperbox(); }
    bool hasAnyDropKey() const override { return _field.hasAnyDropKey(); }
    bool hasIngridients() const override { return _field.hasIngridients(); }
    bool isRefillOn() const override { return _field.isRefillOn(); }
    // A fixed type, so a trial that asks for a piece here takes nothing from the rules' random
    // numbers and cannot change the play that follows.
    int getRandBallType(const IBubbleCell&) override { return 1; }
    BallRef createBall(int, int) override
    {
        auto piece = std::make_shared<BallModel>();
        piece->setType(1);
        return piece;
    }
    void addActionsPack(BubbleActionPack) override {}
    void pauseAnimator(bool) override {}
    void startSuperPowerAnimation(const IBubbleCell&, std::uint32_t, const std::vector<BubblePosition>&,
                                  std::function<void()> onComplete) override
    {
        // The completion runs inside the call, because no animation plays on a trial board and
        // nothing would call it later.
        onComplete();
    }
    bool checkElementForExtraValue(const BallModel&) const override { return false; }
    int extraDamagePerPiece() const override { return 0; }
    void showComboScore(int, const BallModel&) override {}
    void addButterfly(const BubbleCombination&) override {}
    void affectElementsAdjacentToCombination(const BubbleCombination&) override {}
    void resetExtraValues(const BubbleCombination&) override {}
    bool somethingGoingOn() const override { return false; }
    void setSomethingGoingOn(bool) override {}
    void playComboSounds(int) override {}
    void onIngredientDelivered(BallModel&) override {}
    void showHint(BallModel&) override {}
    void hideHint(BallModel&) override {}

private:
    // Borrowed, not owned: the field must outlive the trial board.
    BubbleField& _field;
};

} // namespace

bool BoardInvariants::anySwapMakesALine(BubbleField& field)
{
    return !BoardMove::allTaken(field, field.getFieldCells()).empty();
}

std::vector<pf::Ref<BaseBall>> BoardInvariants::picturesWithoutCell(BubbleField& field)
{
    // Models are compared by address, so two pieces of the same type stay distinct. The cells keep
    // the models alive while the set is used.
    std::set<const BallModel*> held;
    for (IBubbleCell* cell : field.getFieldCells()) {
        if (cell->ball()) {
            held.insert(cell->ball().get());
        }
    }
    std::vector<pf::Ref<BaseBall>> loose;
    pf::Sprite& layer = field.layerMain();
    for (int i = 0; i < layer.numChildren(); ++i) {
        auto view = std::dynamic_pointer_cast<BaseBall>(layer.getChildAt(i));
        // The layer may hold children of other kinds, for which the cast gives null, and pictures
        // already destroyed but not yet taken off; neither counts as loose.
        if (!view || view->isDestroyed()) {
            continue;
        }
        const BallRef model = view->model();
        // A picture without any model counts as loose too, since no cell could hold its piece.
        if (!model || held.count(model.get()) == 0) {
            loose.push_back(view);
        }
    }
    return loose;
}

// Gathers every broken rule instead of stopping at the first, so that one fault with several
// effects can be read from the whole list.
std::vector<std::string> BoardInvariants::check(BubbleField& field)
{
    std::vector<std::string> broken;
    if (BubbleAnimator::hasActionQueue()) {
        broken.push_back("the animator still has actions in process: " + BubbleAnimator::registryText());
    }
    if (BubbleAnimator::queuedPacks() != 0) {
        broken.push_back("the animator still has " + std::to_string(BubbleAnimator::queuedPacks()) + " packs");
    }
    if (field.stepQueueSize() != 0) {
        broken.push_back("the step queue holds " + std::to_string(field.stepQueueSize()) + " steps");
    }
    if (BubbleMatch::activeSuperPowerAnimations() != 0) {
        broken.push_back("effects still registered: " + std::to_string(BubbleMatch::activeSuperPowerAnimations()));
    }
    if (field.isChainRunning() || field.isRemixing()) {
        broken.push_back("the after-move chain or a reshuffle is still running");
    }
    // A finished game may rest without a possible move; only a board still in play must offer one.
    if (!field.isGameFinished() && !field.weCanMove()) {
        broken.push_back("the board rests locked");
    }

    // Each piece in exactly one cell, and drawn there.
    std::map<const BallModel*, const IBubbleCell*> holders;
    int ingredientsOnBoard = 0;
    for (IBubbleCell* cell : field.getFieldCells()) {
        const BallRef& piece = cell->ball();
        if (!piece) {
            continue;
        }
        ingredientsOnBoard += piece->isIngridient() ? 1 : 0;
        // emplace keeps the first holder, so each further cell is reported against that one. A
        // piece met in (2,3), then (4,3), then (5,3) gives two lines, both starting from (2,3).
        if (auto [it, fresh] = holders.emplace(piece.get(), cell); !fresh) {
            broken.push_back("the piece " + piece->toString() + " stands in " + at(*it->second) + " and " + at(*cell));
        }
        if (piece->pos() != BubblePosition(cell->x(), cell->y())) {
            broken.push_back("the piece in " + at(*cell) + " thinks it is at " + piece->pos().toString());
        }
        pf::Ref<BaseBall> view = BaseBall::existing(*piece);
        if (!view || view->parent() != &field.layerMain()) {
            // A missing picture and one under another parent give the same line. The position is
            // compared only after this test, when the picture exists and its coordinates are those
            // of the main layer.
            broken.push_back("the piece in " + at(*cell) + " is not drawn on the board");
        } else if (view->x() != cell->x() * 71.0 || view->y() != cell->y() * 71.0) {
            broken.push_back("the piece in " + at(*cell) + " is drawn at " + std::to_string(view->x()) + "," +
                             std::to_string(view->y()));
        }
    }
    // The other direction of the loop above: that one finds pieces without a picture, this one
    // pictures whose piece is in no cell.
    for (const pf::Ref<BaseBall>& view : picturesWithoutCell(field)) {
        const BallRef model = view->model();
        broken.push_back("a picture of " + (model ? model->toString() : std::string("nothing")) +
                         " stands on the board without a cell");
    }

    if (field.suggest().hasCombinations()) {
        broken.push_back("a line stands on the resting board");
    }
    TrialBoard trial(field);
    // The fall is tried on copies, so that cells of the real board are not the ones handed to it.
    // The unique pointers own the copies and copyList only borrows them, so copies must live until
    // fallDown has returned.
    std::vector<std::unique_ptr<IBubbleCell>> copies = BallPhysics::createField(field.getFieldCells());
    CellList copyList;
    for (const auto& copy : copies) {
        copyList.push_back(copy.get());
    }
    if (!BallPhysics::fallDown(trial, copyList).empty()) {
        broken.push_back("a trial fall moves pieces on the resting board");
    }
    if (!field.isGameFinished()) {
        const bool hinted = field.suggest().getSuggestedComboCells().has_value();
        // A difference either way is reported: a hint where no swap makes a line, or a line the
        // hint search missed.
        if (hinted != anySwapMakesALine(field)) {
            broken.push_back(std::string("the hint search says ") + (hinted ? "a move" : "no move") +
                             ", trying every swap says otherwise");
        }
    }
    // With 4 made, 1 on the board and 3 delivered the sum holds; if that last one vanished
    // undelivered, 4 would stand against 0 + 3. The board's count is taken per cell, so an
    // ingredient held by two cells upsets the balance as well.
    if (field.ingredientsMade() != ingredientsOnBoard + field.ingredientsDelivered()) {
        broken.push_back("ingredients made " + std::to_string(field.ingredientsMade()) + ", on the board " +
                         std::to_string(ingredientsOnBoard) + ", delivered " +
                         std::to_string(field.ingredientsDelivered()));
    }
    return broken;
}

} // namespace hd::test
