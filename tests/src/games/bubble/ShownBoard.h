#pragma once

#include "Res.h"
#include "data/Game.h"
#include "games/bubble/BoardServices.h"
#include "games/bubble/BubbleAnimator.h"
#include "games/bubble/IBubbleBoard.h"
#include "games/bubble/cells/BubbleCell.h"
#include "platform/display/Sprite.h"

#include <deque>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace pf {
class Sprite;
class Stage;
} // namespace pf

namespace hd::test {

#ifdef HD_TEST_INSTALL_FOLDER
/// The levels file of the built game becomes the game's levels; false when it cannot be read.
inline bool useInstalledLevels()
{
    std::ifstream file(std::string(HD_TEST_INSTALL_FOLDER) + "/data/levels.json");
    if (!file) {
        return false;
    }
    std::stringstream text;
    text << file.rdbuf();
    Res::setLevels(text.str());
    Game::resetTables();
    return true;
}
#endif

/// A board written as text (the rules' tokens: "." empty, "#" closed, a level code, "/51" a cell type, "*" snow)
/// shown on a stage of its own, with real cells, pieces and the real animator, and a clock advanced frame by frame
/// as the runtime does.
class ShownBoard : public IAnimatorBoard, public IBubbleBoard {
public:
    explicit ShownBoard(const std::vector<std::string>& rows);
    ~ShownBoard() override;

    // IAnimatorBoard
    const CellList& getFieldCells() const override { return _list; }
    BubbleCell* getCellByPosition(const BubblePosition& position) override;
    void bindBallToCell(std::uint32_t gridIdx, const BallRef& piece) override;
    void setBallToField(const BallRef& piece, std::uint32_t column, std::uint32_t row) override;
    void collectFullBaskets() override { ++basketChecks; }
    void affectElementsAdjacentToCell(BubbleCell&) override { ++basketFeeds; }

    // IBubbleBoard, as far as a fall needs it.
    bool hasKeyCollectPepperbox() const override { return false; }
    bool hasAnyDropKey() const override { return false; }
    bool hasIngridients() const override { return ingredientLevel; }
    bool isRefillOn() const override { return true; }
    int getRandBallType(const IBubbleCell&) override;
    BallRef createBall(int code, int subtype) override;
    void addActionsPack(BubbleActionPack pack) override { BubbleAnimator::addActionsPack(std::move(pack)); }
    void pauseAnimator(bool paused) override { BubbleAnimator::pause(paused, true); }
    void startSuperPowerAnimation(const IBubbleCell&, std::uint32_t, const std::vector<BubblePosition>&,
                                  std::function<void()> onComplete) override
    {
        onComplete();
    }
    bool checkElementForExtraValue(const BallModel&) const override { return true; }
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

    BubbleCell& cell(int x, int y) { return *_cells[static_cast<std::size_t>(x * 8 + y)]; }
    BallRef ball(int x, int y) { return cell(x, y).ball(); }
    pf::Sprite& layer() { return *_layer; }
    pf::Stage& stage() { return *_stage; }

    /// One frame as the runtime plays it: the frame queue, the timers, the animation clock, the stage.
    void frame(int count = 1);
    /// Frames until "next_step" came, at most limit; answers the frames advanced, or -1.
    int framesUntilNextStep(int limit = 60);
    /// The pieces' types as rows of tokens: "." empty, "#" closed, the type.
    std::vector<std::string> render() const;

    bool ingredientLevel = false;
    std::deque<int> refillCodes;
    int nextSteps = 0;
    std::vector<std::string> events;
    int basketChecks = 0;
    int basketFeeds = 0;
    int scoreAnnounced = 0;

private:
    void onEvent(const std::string& type, const std::any& data);

    pf::Ref<pf::Stage> _stage;
    pf::Ref<pf::Sprite> _layer;
    std::vector<pf::Ref<BubbleCell>> _cells;
    CellList _list;
    pf::Ref<pf::EventDispatcher> _dispatcher;
    pf::Ref<pf::Object> _listener;
};

/// What the level gives the board's pictures in a test: a goal counter with chosen goal types, and a panel layer.
class TestServices : public BoardServices {
public:
    TestServices();
    ~TestServices() override;

    bool checkTypeRequiredForQuest(int type) const override;
    pf::Point getCounterPosition(int) const override { return {600, 20}; }
    void registerFlyingToCounterElement(const void* object) override { flying.push_back(object); }
    void addCollectedItem(BallModel& piece) override { collected.push_back(piece.type()); }
    void addCollectedFlower(const void*) override { ++flowers; }
    bool checkElementForExtraValue(const BallModel&) const override { return true; }
    bool isBossMode() const override { return false; }
    pf::DisplayObjectContainer* hudLayer() override { return hud.get(); }
    pf::Point getClockPosition() const override { return {100, 20}; }
    bool isAvailableForExtraTime() const override { return extraTime; }
    void addExtraTime(int seconds) override { addedSeconds += seconds; }
    bool megaHarvestActive() const override { return false; }
    void startMushroomInfection(BubbleCell&, const std::vector<BubblePosition>& targets) override
    {
        infections.push_back(targets.size());
    }

    std::vector<int> goals;
    std::vector<const void*> flying;
    std::vector<int> collected;
    std::vector<std::size_t> infections;
    int flowers = 0;
    bool extraTime = false;
    int addedSeconds = 0;
    pf::Ref<pf::Sprite> hud;
};

/// Points the atlases at the baked art of the build.
void useBuiltArt();

} // namespace hd::test
