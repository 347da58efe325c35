/*
 * Runs the board's effects frame by frame on a clock the tests move themselves, and checks when
 * they complete, what they claim, move and play, and what they leave behind. All tests but the
 * last share a fixture: it lays out a board under a scaled ground, starts an effect over an area,
 * and pushes frames until the completion is counted or a span has passed. Several tests also make
 * an animation directly to reach its own routines. Running effects and sounds are static, so the
 * fixture clears sounds before a test and ends effects before their board goes. The last test
 * drives a real field through a match search.
 */
#include "ShownBoard.h"

#include "data/Game.h"
#include "games/bubble/BoardSounds.h"
#include "games/bubble/BubbleField.h"
#include "games/bubble/BubbleMatch.h"
#include "games/bubble/Config.h"
#include "games/bubble/animations/BubbleBallSelector.h"
#include "games/bubble/animations/CollectItemAnimation.h"
#include "games/bubble/animations/LBombAnimation.h"
#include "games/bubble/animations/Lightning.h"
#include "games/bubble/animations/SuperAubergineAnimation.h"
#include "games/bubble/animations/SuperMelonAnimation.h"
#include "games/bubble/animations/SuperPepperAnimation.h"
#include "games/bubble/animations/SuperPumpkinAnimation.h"
#include "games/bubble/animations/SuperWaterwelonAnimation.h"
#include "games/bubble/animations/TBombAnimation.h"
#include "games/bubble/balls/BaseBall.h"
#include "games/bubble/boosters/BoosterPlusOne.h"
#include "modules/Root3dAsset.h"
#include "platform/core/Random.h"
#include "platform/core/Timer.h"
#include "platform/display/Juggler.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "utils/TimeoutUtil.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace hd::test {

namespace {

// One frame in milliseconds, about 33.3. Times measured by the tests are whole multiples of it.
constexpr double FRAME_MS = 1000.0 / 30;

// Each row is the one above shifted by one, so the type at (x, y) is (x + y) % 6 + 1 and no two
// neighbours in a row or column match. For example (3, 3) holds type 1, and the cells beside it
// hold 6 and 2.
const std::vector<std::string> PLAIN = {
    "1 2 3 4 5 6 1 2", "2 3 4 5 6 1 2 3", "3 4 5 6 1 2 3 4", "4 5 6 1 2 3 4 5",
    "5 6 1 2 3 4 5 6", "6 1 2 3 4 5 6 1", "1 2 3 4 5 6 1 2", "2 3 4 5 6 1 2 3",
};

/// A board on a stage under a layer that effects may shake, its scale at rest 1.5 as a screen would have it.
class EffectsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        useBuiltArt();
        // Both generators get a fixed seed, so effects with random moments or places run the same
        // way in every run.
        pf::Random::rules().setSeed(3);
        pf::Random::decor().setSeed(3);
        BoardSounds::clearPlayed();
        BoardSounds::clearPostSounds();
    }

    void TearDown() override
    {
        // Effects go first: their completion callbacks hold this fixture and they act on the
        // board's layer, so none may be left running when the board is released.
        SuperPowerAnimation::destroyAll();
        SuperPowerAnimation::destructors();
        board.reset();
    }

    // Lays out a new board, replacing the one before. The ground's scale of 1.5 and its place at
    // (20, 30) are deliberately not the defaults, so an effect that puts back 1 and 0 after a
    // shake, instead of the values it found, is caught. Tests that check the ground at rest repeat
    // these numbers.
    void build(const std::vector<std::string>& rows = PLAIN)
    {
        board = std::make_unique<ShownBoard>(rows);
        ground = pf::make<pf::Sprite>();
        ground->setScale(1.5);
        ground->setPosition(20, 30);
        board->stage().addChild(ground);
        ground->addChild(board->layer().self<pf::Sprite>());
    }

    EffectBoard effectBoard() { return {board->layer().self<pf::Sprite>(), board->getFieldCells(), ground}; }

    /// Starts the effect of the subtype at (x, y) over the board's own area for it; counts its completions.
    void fire(int x, int y, std::uint32_t subtype, std::vector<BubblePosition> area = {}, bool ownArea = true)
    {
        // With ownArea set, the area argument is overwritten by what the match rules give for this
        // subtype. Pass false to start an effect over a chosen list, such as an empty one.
        if (ownArea) {
            area = BubbleMatch::getCellsAffectedBySuperPower(board->getFieldCells(), subtype, BubblePosition(x, y));
        }
        // The callback adds to one counter shared by all effects fired, and nothing here resets
        // it: a test that fires again and waits must set completions to 0 itself.
        ASSERT_TRUE(
            SuperPowerAnimation::startFor(effectBoard(), board->cell(x, y), subtype, area, [this] { ++completions; }));
        // Taken anew on each call, so after several fires the time is measured from the last one.
        startedAt = pf::Timer::now();
    }

    /// Milliseconds from the start to the first completion, or -1 within the limit.
    double untilComplete(double limitMs = 5000)
    {
        // The clock moves only in whole frames, so a completion is seen up to one frame late: an
        // effect due at 150 ms is first noticed on the fifth frame, at about 166.7 ms. If the
        // counter is already above 0, no frame runs at all.
        while (completions == 0 && pf::Timer::now() - startedAt < limitMs) {
            board->frame();
        }
        return completions > 0 ? pf::Timer::now() - startedAt : -1;
    }

    // The cast drops the part frame and the + 1 makes up for it, so at least the given time
    // passes: 50 ms gives 1 + 1 = 2 frames.
    void runOut(double ms = 4000) { board->frame(static_cast<int>(ms / FRAME_MS) + 1); }

    std::unique_ptr<ShownBoard> board;
    pf::Ref<pf::Sprite> ground;
    int completions = 0;
    double startedAt = 0;
};

// The default slack is one frame for the step of the clock plus 1 ms for rounding. The -1 of a
// wait that ran out also fails here for the times the tests expect: against 100 ms it is off by
// 101.
bool near(double actual, double expected, double slack = FRAME_MS + 1)
{
    return std::abs(actual - expected) <= slack;
}

TEST_F(EffectsTest, EachEffectCompletesOnceOnItsTimeAndThenLeavesTheLevel)
{
    struct Case {
        const char* name;
        int x, y;
        std::uint32_t subtype;
        double expectedMs;
        double slackMs;
    };
    // The tomato's blast clip has 15 frames at 15 a second; the aubergine's lightnings come at random moments.
    const Case cases[] = {
        {"T bomb", 3, 3, BallModel::T_BOMB, 200, FRAME_MS},
        {"L bomb", 3, 3, BallModel::L_BOMB, 150, FRAME_MS},
        {"watermelon absorb", 3, 3, BallModel::SUPERBOMB_WATERMELON, 1200, FRAME_MS},
        {"watermelon explode", 3, 3, BallModel::TIMER_BOMB_WATERMELON, 1000, FRAME_MS},
        {"melon", 0, 0, BallModel::SUPERBOMB_MELON, 2201, 2 * FRAME_MS},
        {"pepper", 3, 3, BallModel::SUPERBOMB_PEPPER, 1500, FRAME_MS},
        {"tomato", 3, 3, BallModel::SUPERBOMB_TOMATO, 1000, 2 * FRAME_MS},
        {"aubergine", 3, 3, BallModel::SUPERBOMB_AUBERGINE, 800, 400},
    };
    // Each case has its own board and counter, so a piece thrown or claimed by one effect cannot
    // alter the next.
    for (const Case& c : cases) {
        build();
        completions = 0;
        fire(c.x, c.y, c.subtype);
        const double took = untilComplete();
        EXPECT_TRUE(near(took, c.expectedMs, c.slackMs)) << c.name << " took " << took;
        // Four more seconds after the completion let trailing pictures finish and would reveal a
        // second call of the callback.
        runOut();
        EXPECT_EQ(completions, 1) << c.name;
        EXPECT_TRUE(SuperPowerAnimation::active().empty()) << c.name;
        // Everything the effect drew has gone; the pieces stay for the board.
        int pieces = 0;
        for (int i = 0; i < board->layer().numChildren(); ++i) {
            // The comparison adds 1 for a child that is a piece and 0 for any other. If the sum
            // equals the number of children, no sprite of the effect is left in the layer.
            pieces += dynamic_cast<BaseBall*>(board->layer().getChildAt(i).get()) != nullptr;
        }
        EXPECT_EQ(pieces, board->layer().numChildren()) << c.name;
        // Scale, pivot and position are compared exactly: a shake has to restore the ground's
        // values, not come close to them, or the error would build up over many effects.
        EXPECT_DOUBLE_EQ(ground->scaleX(), 1.5) << c.name;
        EXPECT_DOUBLE_EQ(ground->pivotX(), 0) << c.name;
        EXPECT_DOUBLE_EQ(ground->x(), 20) << c.name;
        board.reset();
    }
}

// A one-shot picture effect plays its frames once at its place and then leaves its parent; one whose frames the atlas
// lacks shows nothing, and a removal mid-way stops it.
TEST_F(EffectsTest, APictureEffectPlaysOnceAtItsPlaceAndThenLeaves)
{
    build();
    // The test holds its own reference, so the effect can still be asked for its parent and
    // animation after it has left the tree.
    pf::Ref<FX> splash = FX::addFX(BoosterPlusOne::ATLAS, "sprinkle", 40, 60, *ground);
    ASSERT_EQ(splash->parent(), ground.get());
    EXPECT_DOUBLE_EQ(splash->x(), 40);
    EXPECT_DOUBLE_EQ(splash->y(), 60);
    ASSERT_TRUE(splash->animation());
    const int frames = splash->animation()->numFrames();
    ASSERT_GT(frames, 1);
    const double playMs = 1000.0 * frames / FX::FPS;
    // Stops two frames short of the clip's end, where it must still be showing. The six frames
    // that follow reach four frames past the end, which leaves room for rounding.
    board->frame(static_cast<int>(playMs / FRAME_MS) - 2);
    EXPECT_EQ(splash->parent(), ground.get()) << "still playing";
    board->frame(6);
    EXPECT_EQ(splash->parent(), nullptr);
    EXPECT_FALSE(splash->animation());

    // An unknown frame name still gives an object, only one without an animation or children, and
    // destroying it must work as usual.
    pf::Ref<FX> none = FX::addFX(BoosterPlusOne::ATLAS, "no_such_frames", 0, 0, *ground);
    EXPECT_FALSE(none->animation());
    EXPECT_EQ(none->numChildren(), 0);
    none->destroy();
    EXPECT_EQ(none->parent(), nullptr);

    pf::Ref<FX> cut = FX::addFX(BoosterPlusOne::ATLAS, "sprinkle", 0, 0, *ground);
    // The clip is kept apart from its effect, so that its address can still be looked up in the
    // juggler after the destroy.
    pf::Ref<pf::MovieClip> clip = cut->animation();
    cut->destroy();
    EXPECT_EQ(cut->parent(), nullptr);
    EXPECT_FALSE(pf::Juggler::main().contains(clip.get())) << "the clock lets go of its frames";
}

TEST_F(EffectsTest, EffectsWithNothingToShowStillComplete)
{
    // Every row has a single type, so pieces have equal neighbours along the row. The area passed
    // to the first three effects is empty in any case.
    build({
        "1 1 1 1 1 1 1 1",
        "2 2 2 2 2 2 2 2",
        "3 3 3 3 3 3 3 3",
        "4 4 4 4 4 4 4 4",
        "5 5 5 5 5 5 5 5",
        "6 6 6 6 6 6 6 6",
        "1 1 1 1 1 1 1 1",
        "2 2 2 2 2 2 2 2",
    });
    // An L bomb whose neighbours are all springs or the edge, an aubergine given no target, a pepper with no
    // candidate: each completes from its timer, never from inside its start.
    for (std::uint32_t subtype : {BallModel::L_BOMB, BallModel::SUPERBOMB_AUBERGINE, BallModel::SUPERBOMB_PEPPER}) {
        completions = 0;
        fire(0, 0, subtype, {}, false);
        // Checked before any frame has run: a completion from inside the start would call back
        // into a caller that has not finished starting the effect.
        EXPECT_EQ(completions, 0) << subtype;
        // The wait gives -1 when nothing completes within 2000 ms, so a positive value proves that
        // the callback came.
        EXPECT_GT(untilComplete(2000), 0) << subtype;
    }
    // A pumpkin in a level whose goals take no vegetable: no spell and no sound, done after 100 ms.
    TestServices services;
    services.goals = {8};
    completions = 0;
    fire(0, 0, BallModel::SUPERBOMB_PUMPKIN);
    EXPECT_TRUE(near(untilComplete(), 100));
    // The list still holds whatever the earlier effects played, so only this one name is ruled out
    // rather than the whole list being empty.
    for (const std::string& name : BoardSounds::played()) {
        EXPECT_NE(name, "useSuperPumpkin");
    }
}

// An effect that follows a picture of the pieces' atlas (the vine's growth, the whirl's shrinking) keeps its time when
// the atlas lacks that picture, so that the board is never left waiting.
TEST_F(EffectsTest, AnEffectWhosePictureIsMissingKeepsItsTime)
{
    struct Case {
        const char* name;
        std::uint32_t subtype;
        double expectedMs;
    };
    // The times are those the same effects take with their pictures present, 150 and 1200 ms.
    const Case cases[] = {
        {"L bomb without its vines' pictures", BallModel::L_BOMB, 150},
        {"watermelon absorb without its whirl", BallModel::SUPERBOMB_WATERMELON, 1200},
    };
    const std::string atlas(Root3dAsset::ATLAS_CRYSTALS_MAIN);
    for (const Case& c : cases) {
        // The board is built while the real atlas is still in place; only then is the atlas
        // exchanged for one without pictures. The effects' static state is dropped as well, so
        // that they look their frames up again.
        build();
        Root3dAsset::unloadAsset(atlas);
        Root3dAsset::XMLArray()[atlas] = "<TextureAtlas/>";
        SuperPowerAnimation::destructors();
        completions = 0;
        fire(3, 3, c.subtype);
        const double took = untilComplete();
        EXPECT_TRUE(near(took, c.expectedMs)) << c.name << " took " << took;
        runOut();
        EXPECT_EQ(completions, 1) << c.name;
        EXPECT_TRUE(SuperPowerAnimation::active().empty()) << c.name;
        // The exchanged atlas is static and would outlive this test. The entry is erased, the
        // asset unloaded and the effects' state dropped, so the next case and later tests load the
        // real pictures.
        Root3dAsset::XMLArray().erase(atlas);
        Root3dAsset::unloadAsset(atlas);
        SuperPowerAnimation::destructors();
        board.reset();
    }
}

TEST_F(EffectsTest, TheFirstEffectBuiltClaimsSharedPiecesAndOnlyPlainVegetables)
{
    build();
    board->ball(3, 2)->setSubType(BallModel::STRIPE_HORIZONTAL);
    auto area = BubbleMatch::getCellsAffectedBySuperPower(board->getFieldCells(), BallModel::T_BOMB, {3, 3});
    // Claims are made in the constructor: neither effect is started here and no frame runs, so the
    // order of the two constructions alone decides who gets a shared piece. The bomb has eight
    // neighbours, and without the striped one it claims seven.
    auto first = pf::make<TBombAnimation>(effectBoard(), board->cell(3, 3), area);
    EXPECT_EQ(first->vulnerableItems().size(), 7U);
    EXPECT_FALSE(board->ball(3, 2)->affectedBySuperPower());
    EXPECT_TRUE(board->ball(2, 2)->affectedBySuperPower());
    auto wider =
        BubbleMatch::getCellsAffectedBySuperPower(board->getFieldCells(), BallModel::SUPERBOMB_WATERMELON, {3, 3});
    // Its area covers the bomb's whole area, so each piece the bomb has claimed is offered a
    // second time and has to be refused.
    auto second = pf::make<SuperWaterwelonAnimation>(effectBoard(), board->cell(3, 3), wider);
    // 24 cells around the watermelon: 7 taken by the bomb, the striped piece never, the rest for it.
    EXPECT_EQ(second->vulnerableItems().size(), 24U - 7U - 1U);
    for (const BallRef& piece : second->vulnerableItems()) {
        EXPECT_TRUE(std::find(first->vulnerableItems().begin(), first->vulnerableItems().end(), piece) ==
                    first->vulnerableItems().end());
    }
}

TEST_F(EffectsTest, BombsQueueTheirSoundsOnceAndTheCherryBangSoundsAtOnce)
{
    build();
    // Two bombs of one kind and one of the other are started, yet each sound is expected once.
    // Nothing is heard until the queue is played.
    fire(1, 1, BallModel::T_BOMB);
    fire(5, 5, BallModel::T_BOMB);
    fire(3, 6, BallModel::L_BOMB);
    EXPECT_TRUE(BoardSounds::played().empty());
    BoardSounds::playPostSounds();
    EXPECT_EQ(BoardSounds::played(), (std::vector<std::string>{"use_T_bomb", "use_L_bomb"}));

    BoardSounds::clearPlayed();
    int done = 0;
    // The bang is given no area and claims no piece. Its callback counts in a variable of its own,
    // because the three bombs above are still running and add to the fixture's counter.
    auto cherry = CherryBoomAnimation::explode(effectBoard(), board->cell(2, 2), [&done] { ++done; });
    EXPECT_TRUE(cherry->vulnerableItems().empty());
    EXPECT_EQ(BoardSounds::played(), (std::vector<std::string>{"use_T_bomb"}));
    BoardSounds::playPostSounds();
    // Playing the queue must add nothing to the one sound already heard at the explosion.
    EXPECT_EQ(BoardSounds::played().size(), 1U) << "nothing of the bang is left queued for the next level";
    // The bomb's call comes 1000 ms after the explosion's completion at 200 ms.
    const double start = pf::Timer::now();
    while (done == 0 && pf::Timer::now() - start < 3000) {
        board->frame();
    }
    EXPECT_TRUE(near(pf::Timer::now() - start, 1200)) << pf::Timer::now() - start;
    runOut(600);
    EXPECT_EQ(done, 1);
    auto bomb = BaseBall::existing(*board->ball(2, 2));
    ASSERT_TRUE(bomb);
    EXPECT_DOUBLE_EQ(bomb->alpha(), 0);
    EXPECT_TRUE(bomb->parent()) << "the bomb stays on the board, unseen";
}

TEST_F(EffectsTest, TheLevelsTeardownEndsEveryEffectMidWay)
{
    // The four effects are spread over the board and are all meant to be running at once, with a
    // sound waiting in the queue, so that the teardown has timers, pictures, a shake and a sound
    // to end.
    build();
    fire(3, 3, BallModel::SUPERBOMB_MELON);
    fire(4, 4, BallModel::SUPERBOMB_WATERMELON);
    fire(0, 0, BallModel::SUPERBOMB_TOMATO);
    fire(7, 7, BallModel::SUPERBOMB_AUBERGINE);
    BoardSounds::addPostSound("use_L_bomb");
    // 17 frames are about 567 ms, early in the melon's 2201 ms but late enough for its first
    // strike.
    board->frame(17);
    EXPECT_NE(ground->scaleX(), 1.5) << "the first strike jolts the ground";
    SuperPowerAnimation::destroyAll();
    EXPECT_TRUE(SuperPowerAnimation::active().empty());
    EXPECT_DOUBLE_EQ(ground->scaleX(), 1.5);
    EXPECT_DOUBLE_EQ(ground->pivotX(), 0);
    EXPECT_DOUBLE_EQ(ground->pivotY(), 0);
    EXPECT_DOUBLE_EQ(ground->x(), 20);
    EXPECT_DOUBLE_EQ(ground->y(), 30);
    // The count is compared with its value at the teardown rather than with 0, because the
    // aubergine's random time may already have let it complete by then.
    const int before = completions;
    BoardSounds::clearPlayed();
    runOut();
    EXPECT_EQ(completions, before) << "no timer of the ended level fires";
    // The queued sound must have gone with the effects. The list of played sounds was emptied just
    // before, so even one late sound shows.
    BoardSounds::playPostSounds();
    EXPECT_TRUE(BoardSounds::played().empty());
    EXPECT_DOUBLE_EQ(ground->scaleX(), 1.5);
}

TEST_F(EffectsTest, VinesGrowAlongEachSideThatHasTargets)
{
    build();
    // The spring is changed before the area is worked out, since the match rules stop the area at
    // it.
    board->ball(4, 3)->setType(12); // a spring
    auto area = BubbleMatch::getCellsAffectedBySuperPower(board->getFieldCells(), BallModel::L_BOMB, {3, 3});
    auto bomb = pf::make<LBombAnimation>(effectBoard(), board->cell(3, 3), area);
    bomb->start();
    // Left 3, up 3, down 4; the spring beside it on the right stops that side.
    ASSERT_EQ(bomb->vines().size(), 3U);
    std::vector<std::pair<double, std::string_view>> seen;
    for (const auto& vine : bomb->vines()) {
        seen.emplace_back(vine->length(), vine->pictureName());
    }
    // The vines come in the order left, up, down, and a cell is 71 px: 3 * 71 = 213 and 4 * 71 =
    // 284. Three cells take the short picture, four the long one.
    EXPECT_EQ(seen, (std::vector<std::pair<double, std::string_view>>{
                        {213, Vine::SHORT}, {213, Vine::SHORT}, {284, Vine::LONG}}));
    // Five frames are about 167 ms, just past the 150 ms of growth, so the vine has its full
    // length. With 15 more it is 667 ms, past the half second for which a vine shows.
    board->frame(5);
    EXPECT_NEAR(bomb->vines()[2]->picture()->width(), 284, 1);
    board->frame(15);
    EXPECT_FALSE(bomb->vines()[0]->parent()) << "a vine shows for half a second";

    // The vine's own routines, which the board does not need: leaves on each cell, and the cells collected.
    auto vine = pf::make<Vine>(std::vector<BubblePosition>{{1, 0}, {2, 0}});
    vine->throwLeaves();
    EXPECT_EQ(vine->numChildren(), 3);
    // Takes the pieces at once, without a frame passing. The piece at (3, 0), next to the last
    // cell given, shows that the vine does not reach past its own cells.
    vine->collectTargets(board->getFieldCells());
    EXPECT_FALSE(board->ball(1, 0));
    EXPECT_FALSE(board->ball(2, 0));
    EXPECT_TRUE(board->ball(3, 0));
}

TEST_F(EffectsTest, TheWatermelonMovesOnlyItsPiecesOnOpenCells)
{
    build();
    // Two ways for a piece inside the blast to stay put: its cell is under snow, or it is itself a
    // special piece that the effect does not claim.
    board->cell(2, 3).setSnow(2);
    board->ball(4, 4)->setSubType(BallModel::T_BOMB);
    fire(3, 3, BallModel::TIMER_BOMB_WATERMELON);
    auto frozen = BaseBall::existing(*board->ball(2, 3));
    auto special = BaseBall::existing(*board->ball(4, 4));
    auto thrown = BaseBall::existing(*board->ball(3, 4));
    const double frozenX = frozen->x();
    const double specialX = special->x();
    runOut(1000);
    EXPECT_DOUBLE_EQ(frozen->x(), frozenX);
    EXPECT_DOUBLE_EQ(special->x(), specialX);
    // The next cell below is thrown 532.5 px out from the centre.
    EXPECT_NEAR(thrown->y() - (3 * 71 + 35.5), 532.5, 0.5);
    EXPECT_NEAR(thrown->x(), 3 * 71 + 35.5, 0.5);
    // The throw shrinks as the distance grows: 532.5 px divided by the distance in cells. One cell
    // away (71 px) gives 532.5, two cells 266.25, and two cells diagonally, about 2.83, roughly
    // 188.3. The factor itself is therefore about 7.5, 1.875 and 0.94.
    for (auto [d, after] : {std::pair{71.0, 532.5}, {142.0, 266.25}, {std::hypot(142.0, 142.0), 188.25}}) {
        EXPECT_NEAR(d * SuperWaterwelonAnimation::pushFactor(d), after, 0.1) << d;
    }
}

TEST_F(EffectsTest, TheWhirlCarriesItsPiecesInwards)
{
    build();
    fire(3, 3, BallModel::SUPERBOMB_WATERMELON);
    auto piece = BaseBall::existing(*board->ball(5, 5));
    // 248.5 is the centre of the watermelon's cell along both axes, 3 * 71 + 35.5. The distance is
    // taken before the first frame and again at the completion.
    const double start = std::hypot(piece->x() - 248.5, piece->y() - 248.5);
    untilComplete();
    const double end = std::hypot(piece->x() - 248.5, piece->y() - 248.5);
    EXPECT_LT(end, start / 2);
    runOut();
}

TEST_F(EffectsTest, MelonRingsGrowOutwardsAndInnerPiecesJumpMore)
{
    const BubblePosition corner(0, 0);
    std::vector<BubblePosition> all;
    for (std::uint32_t x = 0; x < 8; ++x) {
        for (std::uint32_t y = 0; y < 8; ++y) {
            // Leaves out the corner where the melon itself lies, so 63 cells remain to be shared
            // among the rings.
            if (x || y) {
                all.emplace_back(x, y);
            }
        }
    }
    auto rings = SuperMelonAnimation::rings(corner, all);
    // The ring's index grows with the distance. The last holds only the opposite corner, (7, 7),
    // whose index is 7 * 8 + 7 = 63; the other 62 cells must all be in the first three, with none
    // lost or counted twice.
    ASSERT_EQ(rings[3].size(), 1U);
    EXPECT_EQ(rings[3][0].gridIdx(), 63U);
    EXPECT_EQ(rings[0].size() + rings[1].size() + rings[2].size(), 62U);

    build();
    board->cell(2, 0).setSnow(1);
    fire(0, 0, BallModel::SUPERBOMB_MELON);
    untilComplete();
    EXPECT_TRUE(BaseBall::existing(*board->ball(1, 0))->contusion());
    EXPECT_TRUE(BaseBall::existing(*board->ball(7, 7))->contusion());
    EXPECT_FALSE(BaseBall::existing(*board->ball(2, 0))->contusion()) << "a piece under snow stays still";
    // After the last strike the pieces stay up until the board collects them.
    EXPECT_NEAR(BaseBall::existing(*board->ball(7, 7))->y(), 7 * 71 - 30, 0.5);
    // Several strikes, one sound.
    EXPECT_EQ(std::count(BoardSounds::played().begin(), BoardSounds::played().end(), "useSuperMelon"), 1);
}

TEST_F(EffectsTest, ThePumpkinBlessesEveryGoalTypeOncePerPumpkin)
{
    build({
        "1 2 3 4 1 2 3 4",
        "2 3 4 1 2 3 4 1",
        "3/51 4 1 2 3 4 1 2",
        "4 1 2 3 4 1 2 3",
        "81 2 3 4 1 2 3 4",
        "2 3 4 1 2 3 4 1",
        "3 4 1 2 3/71 4 1 2",
        "4 1 2 3* 4 1 2 3",
    });
    // The type at (1, 1) is 3, one of the goals; its subtype must not keep it from being blessed.
    board->ball(1, 1)->setSubType(BallModel::T_BOMB); // a pepper T bomb counts with the peppers
    TestServices services;
    services.goals = {1, 3};
    // Both pumpkins are fired before any frame runs, so the time measured from the second holds
    // for both.
    fire(5, 5, BallModel::SUPERBOMB_PUMPKIN);
    fire(6, 6, BallModel::SUPERBOMB_PUMPKIN);
    const double took = untilComplete();
    EXPECT_TRUE(near(took, 1400)) << took;
    runOut(3000);
    EXPECT_EQ(completions, 2);
    for (int x = 0; x < 8; ++x) {
        for (int y = 0; y < 8; ++y) {
            const BallRef& piece = board->ball(x, y);
            // Cells without a piece are passed over, and so are the two pumpkins' own cells, which
            // do not follow the rule checked below.
            if (!piece || (x == 5 && y == 5) || (x == 6 && y == 6)) {
                continue;
            }
            const BubbleCell& cell = board->cell(x, y);
            // The expectation is worked out from the board itself: a goal type, on a cell that
            // accepts the bonus, and not a cherry bomb. Each pumpkin adds 1 to such a piece, and
            // any other piece must stay at exactly 0.
            const bool blessed =
                (piece->type() == 1 || piece->type() == 3) && !cell.isImmuneToExtraBonus() && !piece->isCherryBomb();
            // The other pumpkin's cell is outside each one's list but both count the rest: +2.
            EXPECT_EQ(piece->extraValuePermanent(), blessed ? 2 : 0) << x << "," << y;
        }
    }
    EXPECT_EQ(SuperPumpkinAnimation::spellOf(4).word, "ПоМиДоРэ!");
    EXPECT_EQ(SuperPumpkinAnimation::spellOf(9).glow, 0x000000U);
}

TEST_F(EffectsTest, TheTomatoSendsAWaveAlongEachArm)
{
    build();
    fire(0, 0, BallModel::SUPERBOMB_TOMATO);
    // The effect started last is at the back of the list. This reference keeps it alive, so the
    // plain pointer below stays valid when the list lets go of it.
    auto effect = SuperPowerAnimation::active().back();
    auto* tomato = dynamic_cast<SuperTomatoAnimation*>(effect.get());
    ASSERT_TRUE(tomato);
    // In a corner: a right wave over both bands' cells on that side (2 rows of 6 and the column beside it below
    // the centre square) and a down wave over its own column.
    ASSERT_EQ(tomato->waves().size(), 2U);
    // The travel is 71 px for each cell in the arm: 18 cells make 1278 px to the right, 6 cells
    // make 426 px down. The upper and left arms lie off the board and get no wave.
    EXPECT_DOUBLE_EQ(tomato->waves()[0]->travel(), (6 * 2 + 6) * 71.0);
    EXPECT_DOUBLE_EQ(tomato->waves()[1]->travel(), 6 * 71.0);
    untilComplete();
    EXPECT_EQ(SuperPowerAnimation::active().size(), 1U) << "the waves run on after the completion";
    runOut(3000);
    EXPECT_TRUE(SuperPowerAnimation::active().empty());
}

TEST_F(EffectsTest, TheTomatosOwnCollectingTakesTheCentreAtOnceAndEachWavesCellsAsItReachesThem)
{
    // Routines the board does not need, since it collects the tomato's cells itself.
    build();
    const BubblePosition epicentre(3, 3);
    auto area =
        BubbleMatch::getCellsAffectedBySuperPower(board->getFieldCells(), BallModel::SUPERBOMB_TOMATO, epicentre);
    auto tomato = pf::make<SuperTomatoAnimation>(effectBoard(), board->cell(3, 3), area);
    const auto arms = SuperTomatoAnimation::sortArms(epicentre, area);
    // The first group is the centre. Were it empty, the loop below would pass without checking a
    // single cell.
    ASSERT_FALSE(arms[0].empty());
    tomato->start();
    tomato->collectCentre();
    for (const BubblePosition& cell : arms[0]) {
        EXPECT_FALSE(board->ball(static_cast<int>(cell.x()), static_cast<int>(cell.y())))
            << cell.x() << "," << cell.y();
    }

    // With two cells, the first goes at half the blast time and the second at the end of it. The
    // two extra frames in the first wait carry it past the halfway mark, yet not to the second
    // cell.
    auto wave = pf::make<TomatoWave>(std::vector<BubblePosition>{{1, 7}, {2, 7}});
    wave->collectTargets(board->getFieldCells());
    EXPECT_TRUE(board->ball(1, 7));
    runOut(Config::TOMATO_BLAST_TIME * 1000 / 2 + 2 * FRAME_MS);
    EXPECT_FALSE(board->ball(1, 7)) << "half way along: the first cell";
    EXPECT_TRUE(board->ball(2, 7));
    runOut(Config::TOMATO_BLAST_TIME * 1000 / 2);
    EXPECT_FALSE(board->ball(2, 7));
    EXPECT_TRUE(board->ball(3, 7));
}

TEST_F(EffectsTest, ALightningWithoutTargetsAndADelayedShrinkStillEndOnTheirTime)
{
    build();
    auto lone = pf::make<Lightning>(BubblePosition(2, 2), std::vector<BubblePosition>{});
    EXPECT_EQ(lone->chained().size(), 1U) << "the root alone";
    board->layer().addChild(lone);
    int ended = 0;
    lone->addEventListener(pf::Event::COMPLETE, lone.get(), [&ended](Lightning&) { ++ended; });
    // With no target there is nothing to join and no spark to draw, but the completion must still
    // come, or whoever listens for it would wait for ever.
    lone->draw();
    EXPECT_EQ(lone->sparks(), 0);
    // SPARK_LIFE_TIME is in milliseconds, unlike TOMATO_BLAST_TIME and DESTROY_ITEM_TIME, which
    // these tests multiply by 1000 first. The wait stops a frame short of the end, and three more
    // frames go past it.
    board->frame(static_cast<int>(Config::SPARK_LIFE_TIME / FRAME_MS) - 1);
    EXPECT_EQ(ended, 0);
    board->frame(3);
    EXPECT_EQ(ended, 1);

    // A piece's shrink that starts later waits for its time, then shrinks and ends.
    auto item = pf::make<pf::Sprite>();
    board->layer().addChild(item);
    auto shrink = pf::make<DestroyItemAnimation>(item);
    int shrunk = 0;
    shrink->addEventListener(pf::Event::COMPLETE, shrink.get(), [&shrunk](DestroyItemAnimation&) { ++shrunk; });
    // 200 ms are six frames: after five the item must be untouched, after seven the shrink must
    // have begun.
    shrink->start(200);
    board->frame(5);
    EXPECT_DOUBLE_EQ(item->scaleX(), 1);
    board->frame(2);
    EXPECT_NE(item->scaleX(), 1) << "the shrink has begun";
    board->frame(static_cast<int>(Config::DESTROY_ITEM_TIME * 1000 / FRAME_MS) + 2);
    EXPECT_EQ(shrunk, 1);
}

TEST_F(EffectsTest, LightningJoinsEachTargetToTheNearestCellReached)
{
    // Cells straight along an axis need a quarter too: up falls in 1, left in 2, and down and
    // right both in 3. A cell up and to the left is in 0.
    EXPECT_EQ(SuperAubergineAnimation::quarterOf({3, 3}, {3, 1}), 1);
    EXPECT_EQ(SuperAubergineAnimation::quarterOf({3, 3}, {1, 3}), 2);
    EXPECT_EQ(SuperAubergineAnimation::quarterOf({3, 3}, {3, 5}), 3);
    EXPECT_EQ(SuperAubergineAnimation::quarterOf({3, 3}, {5, 3}), 3);
    EXPECT_EQ(SuperAubergineAnimation::quarterOf({3, 3}, {1, 1}), 0);

    // The targets are given out of order, yet each joins the nearest cell already reached: (1,0)
    // to the root, (2,0) to (1,0), (3,0) to (2,0). Joining in the given order would tie (3,0)
    // straight to the root.
    auto chain = pf::make<Lightning>(BubblePosition(0, 0), std::vector<BubblePosition>{{3, 0}, {1, 0}, {2, 0}});
    EXPECT_EQ(chain->toString(), "\"0,0\":{\"1,0\":{\"2,0\":{\"3,0\":{}}}}");
    auto fan = pf::make<Lightning>(BubblePosition(3, 3), std::vector<BubblePosition>{{5, 3}, {3, 5}, {6, 6}});
    // (6,6) is as near to (5,3) as to (3,5): the fork that joined first takes it.
    EXPECT_EQ(fan->toString(), "\"3,3\":{\"5,3\":{\"6,6\":{}},\"3,5\":{}}");

    build();
    board->cell(6, 6).setSnow(1);
    // This one is also given the board's cells, so that drawing it can charge the pieces it
    // strikes. The two above have none and serve only to show how the joins are chosen.
    auto lightning = pf::make<Lightning>(BubblePosition(3, 3), std::vector<BubblePosition>{{5, 3}, {3, 5}, {6, 6}},
                                         board->getFieldCells());
    board->layer().addChild(lightning);
    lightning->draw();
    EXPECT_EQ(lightning->sparks(), 3);
    auto charged = [this](int x, int y) {
        auto piece = BaseBall::existing(*board->ball(x, y));
        // The charge hangs on the struck piece itself rather than on the lightning, so it is
        // looked for among the piece's children.
        for (int i = 0; i < piece->numChildren(); ++i) {
            if (dynamic_cast<LightningCharge*>(piece->getChildAt(i).get())) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(charged(5, 3));
    EXPECT_FALSE(charged(6, 6)) << "a piece under snow gets a spark but no charge";
    int ended = 0;
    lightning->addEventListener(pf::Event::COMPLETE, lightning.get(), [&ended](Lightning&) { ++ended; });
    // Eight frames are about 267 ms and eleven about 367 ms, so the completion must come between
    // those two.
    board->frame(8);
    EXPECT_EQ(ended, 0);
    board->frame(3);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(lightning->numChildren(), 3) << "the sparks and splashes are gone";
}

} // namespace

} // namespace hd::test

namespace hd::test {

namespace {

/// A real board fires a T bomb hit by a booster: the board's pack waits for the effect, then runs.
TEST(EffectsOnTheBoard, TheBoardHoldsTheSearchsPackUntilTheEffectCompletes)
{
    useBuiltArt();
    pf::Random::rules().setSeed(7);
    auto stage = pf::make<pf::Stage>(800, 800);
    Game::Json map = Game::Json::array();
    for (int r = 0; r < 8; ++r) {
        map.push_back(Game::Json::array({1, 1, 1, 1, 1, 1, 1, 1}));
    }
    const Game::Json level{
        {"type", "move"}, {"tileMap", map}, {"elementsChances", {{"1", 20}, {"2", 20}, {"3", 20}, {"4", 20}}}};
    // No fixture here: this is the real field and game, and the test moves the clocks itself.
    auto game = std::make_shared<Game>(Game::Params{std::make_shared<Game::Json>(level), {}});
    auto field = pf::make<BubbleField>(game);
    stage->addChild(field);
    auto frame = [&stage](int count) {
        for (int i = 0; i < count; ++i) {
            // One frame of the game's clocks: the queued timeouts, then the timers, the juggler
            // and the stage. The timers count in milliseconds, the other two in seconds, so 1000.0
            // / 30 and 1.0 / 30 are the same step.
            TimeoutUtil::pass();
            pf::Timer::advanceAll(1000.0 / 30);
            pf::Juggler::main().advanceTime(1.0 / 30);
            stage->advanceTime(1.0 / 30);
        }
    };
    // Two seconds of play pass before any piece is picked.
    frame(60);
    BallRef bomb = field->cellAt(3, 3).ball();
    // Keeps hold of the piece as it was before the blast, so the comparisons below tell the same
    // piece still lying there from a new one, or none, in its cell.
    BallRef neighbour = field->cellAt(3, 2).ball();
    ASSERT_TRUE(bomb && neighbour);
    bomb->setSubType(BallModel::T_BOMB);
    BubbleMatch::search(*field, field->getFieldCells(), true, {bomb}, true);
    ASSERT_EQ(SuperPowerAnimation::active().size(), 1U);
    EXPECT_EQ(BubbleMatch::activeSuperPowerAnimations(), 1);
    // Five frames are about 167 ms, short of the T bomb's 200 ms. The 40 that follow bring it to
    // 1500 ms, well past the blast.
    frame(5);
    EXPECT_EQ(field->cellAt(3, 2).ball(), neighbour) << "the hit pieces wait for the blast";
    frame(40);
    EXPECT_EQ(BubbleMatch::activeSuperPowerAnimations(), 0);
    EXPECT_TRUE(SuperPowerAnimation::active().empty());
    EXPECT_NE(field->cellAt(3, 2).ball(), neighbour) << "then the board collects them";
    // Quitting in the middle of an effect leaves nothing for the next level.
    field->cellAt(5, 5).ball()->setSubType(BallModel::SUPERBOMB_MELON);
    BubbleMatch::search(*field, field->getFieldCells(), true, {field->cellAt(5, 5).ball()}, true);
    // About 667 ms of the melon's 2201 have passed, so its timers and its share in the active
    // count are still open when the field is destroyed.
    frame(20);
    field->destroy();
    EXPECT_TRUE(SuperPowerAnimation::active().empty());
    EXPECT_EQ(BubbleMatch::activeSuperPowerAnimations(), 0);
    stage->removeChild(field, true);
    field.reset();
    // The timeout queue, the juggler and the timers are shared by the whole process; emptying them
    // keeps this board's leftovers out of the tests that run after it.
    TimeoutUtil::clearQueue();
    pf::Juggler::main().purge();
    pf::Timer::stopAll();
}

} // namespace

} // namespace hd::test
