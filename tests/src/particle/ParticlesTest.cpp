/*
 * Checks the particle engine from start to release: bursts started through ParticlesSystem become
 * packs held by ParticleManager, which steps them on the frames of the display root and draws each
 * through a quad batch in its container. Expired packs, their batches and their particle records
 * go back to pools, so several tests compare pool sizes before and after. Pools, pause flags and
 * the list of live packs are static and shared by all tests. Separate tests without a display
 * check the integer motion of a single particle and the spread of random start points.
 */
#include "modules/Root3d.h"
#include "modules/Root3dAsset.h"
#include "particle/ParticleID.h"
#include "particle/ParticleManager.h"
#include "particle/ParticlePack.h"
#include "particle/ParticleState.h"
#include "particle/ParticlesPreset.h"
#include "particle/ParticlesSystem.h"
#include "utils/Dim.h"
#include "utils/Log.h"

#include "tests/support/ScenarioDriver.h"

#include "platform/core/Random.h"
#include "platform/desktop/Runtime.h"
#include "platform/display/Image.h"
#include "platform/display/QuadBatch.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/storage/Files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

namespace {

using hd::ParticleManager;
using hd::ParticlePack;
using hd::ParticlesPreset;
using hd::ParticlesSystem;
using hd::ParticleState;

/// A headless game with the display root on its stage and a container for the bursts inside it.
class ParticlesTest : public testing::Test {
protected:
    void SetUp() override
    {
        hd::Log::resetForTests();
        hd::Root3dAsset::reset();
        hd::Dim::HD = true;
        hd::Root3dAsset::postfixDir = "HD";
        pf::Files::setAssetsRoot(HD_TEST_INSTALL_FOLDER);
        root = pf::make<hd::Root3d>();
        driver.stage().addChild(root);
        container = pf::make<pf::Sprite>();
        root->addChild(container);
    }
    void TearDown() override
    {
        // The manager's live bursts and the pause flag are static and would otherwise carry over
        // into the next test.
        ParticleManager::resetForTests();
        ParticlesSystem::pause = false;
    }

    void burst(std::string_view preset, double x = 100, double y = 100)
    {
        ParticlesSystem::getInstance().createParticles(*container, preset, x, y);
    }
    // An index of -1 asks for the topmost child. The result is null if that child is not a quad
    // batch.
    pf::Ref<pf::QuadBatch> batchOf(int index) const
    {
        return std::dynamic_pointer_cast<pf::QuadBatch>(container->getChildAt(index));
    }

    hd::test::ScenarioDriver driver;
    pf::Ref<hd::Root3d> root;
    pf::Ref<pf::Sprite> container;
};

TEST_F(ParticlesTest, ABurstIsDrawnForItsLifeOnFramesOfTheRootThenReleasesItself)
{
    EXPECT_FALSE(root->hasEventListener(pf::Event::ENTER_FRAME)) << "an idle engine listens to nothing";

    burst(ParticlesPreset::SNOWBALL_SPARKS);
    // Both pool sizes are read after the burst has taken what it needs, so its release must raise
    // them by exactly one pack and 15 particle records.
    const std::size_t pooled = ParticlePack::poolSize();
    const std::size_t spare = ParticleState::poolSize();
    ASSERT_EQ(ParticleManager::liveCount(), 1u);
    const int life = ParticleManager::liveAt(0).lifeTimeFrames;
    // These bounds fit a longest life of one second at 30 frames a second: at least half of it, 15
    // frames, and never quite the full 30.
    EXPECT_GE(life, 15);
    EXPECT_LE(life, 29);
    EXPECT_TRUE(root->hasEventListener(pf::Event::ENTER_FRAME));
    pf::Ref<pf::QuadBatch> batch = batchOf(-1);
    ASSERT_TRUE(batch) << "the batch goes on top of the container";
    // The batch is in the container at once but stays empty until the first frame is stepped.
    EXPECT_EQ(batch->numQuads(), 0);
    EXPECT_FALSE(batch->touchable());

    // A suspended game has no display frames: the burst waits, neither moving nor ageing.
    driver.runtime().setSuspended(true);
    driver.advance(40);
    EXPECT_EQ(ParticleManager::liveAt(0).frameCounter, life);
    driver.runtime().setSuspended(false);

    driver.advance(1);
    EXPECT_EQ(batch->numQuads(), 15);
    // Together with the frame above this makes life - 1 frames. With a life of 20 the counter
    // stands at 1 after 19 frames, and the twentieth releases the burst.
    driver.advance(life - 2);
    EXPECT_EQ(container->numChildren(), 1) << "still shown after " << life - 1 << " frames";
    EXPECT_EQ(ParticleManager::liveAt(0).frameCounter, 1);

    driver.advance(1);
    EXPECT_EQ(container->numChildren(), 0);
    EXPECT_EQ(ParticleManager::liveCount(), 0u);
    EXPECT_FALSE(ParticleManager::stepping());
    EXPECT_FALSE(root->hasEventListener(pf::Event::ENTER_FRAME));
    EXPECT_EQ(ParticlePack::poolSize(), pooled + 1);
    EXPECT_EQ(ParticleState::poolSize(), spare + 15) << "each particle's record goes back to the pool";
    // The test's own reference keeps the batch alive for this look after its release: it must go
    // back to the pool empty.
    EXPECT_EQ(batch->numQuads(), 0);

    // The next burst takes the pooled record and its batch again.
    burst(ParticlesPreset::SNOWBALL_TAIL);
    EXPECT_EQ(ParticlePack::poolSize(), pooled);
    EXPECT_EQ(batchOf(-1), batch);
}

TEST_F(ParticlesTest, BurstsEndingInOneFrameAreAllReleasedAndAContainerDroppedMeanwhileIsNoHarm)
{
    // The same seed before both bursts makes them draw the same life, so both expire in one step
    // and the manager has to release two packs while going through its list.
    pf::Random::decor().setSeed(7);
    burst(ParticlesPreset::WEB_DUST);
    pf::Random::decor().setSeed(7);
    burst(ParticlesPreset::WEB_DUST, 10, 10);
    auto other = pf::make<pf::Sprite>();
    ParticlesSystem::getInstance().createParticles(*other, ParticlesPreset::DESTRUCTION_ICE, 0, 0);
    ASSERT_EQ(ParticleManager::liveCount(), 3u);
    EXPECT_EQ(ParticleManager::liveAt(0).lifeTimeFrames, ParticleManager::liveAt(1).lifeTimeFrames);
    const int life = ParticleManager::liveAt(0).lifeTimeFrames;

    // A container that is never shown, and then dropped altogether while its burst goes on.
    other.reset();
    // Off the stage the container's bursts still age, since the frames come from the root and not
    // from the container.
    container->removeFromParent();

    driver.advance(life - 1);
    EXPECT_EQ(container->numChildren(), 2);
    driver.advance(1);
    EXPECT_EQ(container->numChildren(), 0) << "both released in the frame they expired";
    // The third burst drew a life of its own, so extra frames are given for it to end as well.
    driver.advance(30);
    EXPECT_EQ(ParticleManager::liveCount(), 0u);
    EXPECT_FALSE(ParticleManager::stepping());
}

TEST_F(ParticlesTest, PausesAndUnknownNamesStartNothing)
{
    // The pool is compared as well as the live count, so a refused burst that took a pack and lost
    // it would be noticed.
    const std::size_t pooled = ParticlePack::poolSize();
    ParticlesSystem::pause = true;
    burst(ParticlesPreset::STARFALL_RED);
    ParticlesSystem::pause = false;
    ParticleManager::pause = true;
    burst(ParticlesPreset::STARFALL_RED);
    ParticleManager::pause = false;
    // Given as a literal and not as one of the preset constants; the refusal has to appear in the
    // game's log with the name.
    burst("starfallRed");
    EXPECT_EQ(ParticleManager::liveCount(), 0u);
    EXPECT_EQ(ParticlePack::poolSize(), pooled);
    EXPECT_EQ(container->numChildren(), 0);
    EXPECT_NE(hd::Log::getInstance().getLog().find("E [Particles] unknown preset starfallRed"), std::string::npos);

    // A paused manager holds live bursts still: they keep their last frame.
    burst(ParticlesPreset::SNOWBALL_TAIL);
    driver.advance(2);
    // Taken after two frames, so that the pause meets a burst already moving. The single quad it
    // showed must still be there afterwards.
    const int left = ParticleManager::liveAt(0).frameCounter;
    ParticleManager::pause = true;
    driver.advance(100);
    EXPECT_EQ(ParticleManager::liveAt(0).frameCounter, left);
    EXPECT_EQ(batchOf(0)->numQuads(), 1);
}

TEST_F(ParticlesTest, OriginsAreWholePointsAndAStillPresetStaysOnItsPoint)
{
    // No start radius and no speed: the particle stays where the burst began, cut toward zero, and only grows.
    burst(ParticlesPreset::SAND_WORM_CREEPING_DUST, 12.9, -0.5);
    // A reference into the live pack, good only as long as the burst lasts; the eleven frames
    // advanced here must stay within its life.
    const hd::ParticleState& particle = *ParticleManager::liveAt(0).positionParticleVector.at(0);
    const double startScale = particle.scaleX;
    driver.advance(1);
    pf::Rectangle first = batchOf(0)->getBounds(container.get());
    // 12.9 becomes 12 and -0.5 becomes 0, where rounding down would have given -1. The middle of
    // the bounds is compared, as the picture grows around its pivot.
    EXPECT_NEAR(first.x + first.width / 2, 12, 1e-6);
    EXPECT_NEAR(first.y + first.height / 2, 0, 1e-6);
    driver.advance(10);
    EXPECT_EQ(particle.x, 12);
    EXPECT_EQ(particle.y, 0);
    EXPECT_GT(particle.scaleX, startScale);
    EXPECT_GT(batchOf(0)->getBounds(container.get()).width, first.width);
}

TEST(ParticleStateTest, StepsKeepWholePointsAndGravityAddsOnePointAFrame)
{
    struct Case {
        int x;
        double speed;
        int expected;
    };
    // The position is cut toward zero after every step: 10.9 gives 10, 9.7 gives 9, -9.1 gives -9
    // and -1.5 gives -1. A speed of 0.9 thus never moves a particle at 10 to the right, while -0.3
    // moves it a whole point to the left.
    for (const Case& c : {Case{10, 0.9, 10}, Case{10, -0.3, 9}, Case{-10, 0.9, -9}, Case{0, -1.5, -1}}) {
        hd::ParticleState state;
        state.x = c.x;
        state.speedVector = {c.speed, 0};
        state.doFrame();
        EXPECT_EQ(state.x, c.expected) << c.x << " + " << c.speed;
    }

    hd::ParticleState falling;
    falling.y = 20;
    falling.isGravity = true;
    std::vector<int> shown;
    // Each position is noted before the step. The step moves first and adds gravity after, so the
    // moves are 0, 1, 2 and 3 points and the list reads 20, 20, 21, 23, 26.
    for (int frame = 0; frame < 5; ++frame) {
        shown.push_back(falling.y);
        falling.doFrame();
    }
    EXPECT_EQ(shown, (std::vector<int>{20, 20, 21, 23, 26}));
}

TEST_F(ParticlesTest, EveryPresetBuildsWithAPictureOfTheAtlasAndItsLifeInRange)
{
    // One burst is enough to have the picture table built. The count must still be one at the end,
    // after 60 bursts of each preset.
    burst(ParticlesPreset::SNOWBALL_TAIL);
    EXPECT_EQ(ParticlePack::pictureTableBuilds(), 1);
    // Picture types count from 1, so the last type is included in the loop.
    for (int type = 1; type <= hd::ParticleID::TYPES_TOTAL; ++type) {
        pf::Image* picture = ParticlePack::picture(type);
        ASSERT_TRUE(picture != nullptr && picture->texture()) << hd::ParticleID::textureName(type);
        EXPECT_NEAR(picture->pivotX(), picture->texture()->width() / 2, 1e-9);
    }

    // Only these six pick their blend mode at random; a new starfall preset has to be added here
    // too, or the checks on its blend will fail.
    const std::set<std::string_view> starfalls = {ParticlesPreset::STARFALL_BLUE,    ParticlesPreset::STARFALL_GREEN,
                                                  ParticlesPreset::STARFALL_ORANGE,  ParticlesPreset::STARFALL_RED,
                                                  ParticlesPreset::STARFALL_MAGENTA, ParticlesPreset::STARFALL_YELLOW};
    for (std::string_view name : ParticlesPreset::NAMES) {
        const ParticlesPreset preset(name);
        ASSERT_TRUE(preset.known()) << name;
        EXPECT_GE(preset.particlesType, 1) << name;
        EXPECT_LE(preset.particlesType, hd::ParticleID::TYPES_TOTAL) << name;
        EXPECT_GT(preset.particlesCount, 0) << name;
        EXPECT_EQ(preset.randomBlendMode, starfalls.contains(name)) << name;

        // Over many bursts the life spans half to all of the longest, and the blend is the burst's alone.
        const int shortest = static_cast<int>(preset.lifeTimeMaxSeconds * 0.5 * 30);
        // Both bounds are cut to whole frames and the upper one is left out: a longest life of 1.5
        // seconds gives 22 and 45, so lives from 22 to 44 pass.
        const int longest = static_cast<int>(preset.lifeTimeMaxSeconds * 30);
        std::set<pf::BlendMode> blends;
        // No frame is advanced here, so all the bursts stay live and the newest is the last in the
        // list. With two equally likely blends, 60 draws would practically never show just one.
        for (int i = 0; i < 60; ++i) {
            burst(name, 50, 50);
            const ParticlePack& pack = ParticleManager::liveAt(ParticleManager::liveCount() - 1);
            EXPECT_GE(pack.lifeTimeFrames, shortest) << name;
            EXPECT_LT(pack.lifeTimeFrames, longest) << name;
            EXPECT_EQ(static_cast<int>(pack.positionParticleVector.size()), preset.particlesCount);
            for (const auto& particle : pack.positionParticleVector) {
                // Cutting the position to whole points can shift each coordinate by almost 1,
                // together less than 1.42, which the extra 1.5 covers.
                EXPECT_LE(std::hypot(particle->x - 50, particle->y - 50), preset.startRadius + 1.5) << name;
            }
            blends.insert(pack.blendMode);
        }
        EXPECT_EQ(blends.size(), starfalls.contains(name) ? 2u : 1u) << name;
        // Drops the 60 live bursts, so the next preset starts with an empty list.
        ParticleManager::resetForTests();
    }
    EXPECT_EQ(ParticlePack::pictureTableBuilds(), 1) << "no later burst builds a picture";
}

TEST_F(ParticlesTest, AStarfallFallsStraightDownFasterAndFasterAndBrightens)
{
    burst(ParticlesPreset::STARFALL_YELLOW, 200, 40);
    const ParticlePack& pack = ParticleManager::liveAt(0);
    const hd::ParticleState& star = *pack.positionParticleVector.at(0);
    const int x = star.x;
    const double startSpeed = star.speedVector.y;
    // The start speed is 20 to 30 points a second, written here as points per frame at 30 frames a
    // second.
    EXPECT_GE(startSpeed, 20.0 / 30);
    EXPECT_LE(startSpeed, 1.0);
    EXPECT_DOUBLE_EQ(pack.alpha, 0.5);
    // Stops one frame short of the end: the next frame would release the pack, and pack and star
    // would refer to pooled records.
    driver.advance(pack.lifeTimeFrames - 1);
    EXPECT_EQ(star.x, x);
    // The speed grows evenly toward twice its start value: with a life of 20, after 19 frames it
    // is 1 + 19/20 = 1.95 times the first.
    EXPECT_NEAR(star.speedVector.y, startSpeed * (1 + double(pack.lifeTimeFrames - 1) / pack.lifeTimeFrames), 1e-9);
    EXPECT_GT(pack.alpha, 0.95);
}

} // namespace

// Sums how far each offset lies across the disc and along the chord at that place, both as a share
// of the greatest possible distance. Two even spreads must each average one half.
TEST(ParticleStartTest, StartOffsetsLieInTheDiscSpreadEvenlyAcrossItsWidthAndAlongEachChord)
{
    constexpr double RADIUS = 35.5;
    constexpr int DRAWS = 4000;
    double sumAcross = 0;
    double sumAlong = 0;
    for (int i = 0; i < DRAWS; ++i) {
        const pf::Point offset = hd::ParticlePack::randomVectorInArea(RADIUS);
        ASSERT_LE(std::hypot(offset.x, offset.y), RADIUS + 1e-9);
        sumAcross += std::abs(offset.x) / RADIUS;
        const double chord = std::sqrt(RADIUS * RADIUS - offset.x * offset.x);
        // Near the rim the half chord shrinks to nothing, and dividing by it would blow up. Such
        // draws are so rare that leaving them out hardly moves the mean.
        if (chord > 1e-6) {
            sumAlong += std::abs(offset.y) / chord;
        }
    }
    // Even across the width gives a mean of one half; an even spread over the disc's area would give 0.42.
    EXPECT_NEAR(sumAcross / DRAWS, 0.5, 0.03);
    // With 4000 even draws the mean strays by about 0.005, so 0.03 leaves ample room and still
    // tells one half from 0.42.
    EXPECT_NEAR(sumAlong / DRAWS, 0.5, 0.03);
    // A zero radius must give exactly zero, as presets that stay on their point rely on it.
    const pf::Point still = hd::ParticlePack::randomVectorInArea(0);
    EXPECT_EQ(still.x, 0);
    EXPECT_EQ(still.y, 0);
}
