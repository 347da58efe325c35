// The in-level panel: its gauge, the moves' blinking and the five-moves offer, the booster bar's accounting of units
// bought in the level, the goal plate, the boss and what floats over the board.

#include "SampleDialog.h"
#include "ToolkitFixture.h"

#include "Main.h"
#include "data/Booster.h"
#include "data/Game.h"
#include "data/ShopListItems.h"
#include "data/User.h"
#include "data/UserBoosters.h"
#include "games/bubble/BubbleBackground.h"
#include "games/bubble/BubbleField.h"
#include "games/bubble/BubbleFieldMask.h"
#include "games/bubble/BubbleMain.h"
#include "games/bubble/SelectionCells.h"
#include "games/bubble/balls/BaseBall.h"
#include "games/bubble/cells/BubbleCell.h"
#include "modules/Root3d.h"
#include "modules/Root3dAsset.h"
#include "net/socialapi/FriendsAllList.h"
#include "net/socialapi/SocApiUser.h"
#include "ui/buttons/Button.h"
#include "ui/event/GuiEvent.h"
#include "ui/panels/BossPanel.h"
#include "ui/panels/CookCollectsVegetables.h"
#include "ui/panels/CounterPanel.h"
#include "ui/panels/FloatingWordsLayer.h"
#include "ui/panels/GamePanel.h"
#include "ui/panels/GamePanelLinks.h"
#include "ui/panels/MegaHarvesterPanel.h"
#include "ui/panels/VegetablesPanel.h"
#include "utils/Dim.h"
#include "utils/DimensionManager.h"
#include "utils/LangManager.h"
#include "utils/Log.h"
#include "utils/SoundManager.h"

#include "Display.h"
#include "platform/desktop/Runtime.h"
#include "platform/display/Image.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/display/Texture.h"
#include "platform/http/HttpClient.h"
#include "platform/vector/BitmapCodec.h"
#include "tests/support/LoopbackPeer.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <stdexcept>
#include <string>

namespace hd::test {

namespace {

using Json = nlohmann::ordered_json;

// Level data without a tile map, enough for the panel alone. It names two goals, three of piece 1
// and five of piece 2, which is why tests on these levels count two goal slots. The last score
// target is 100, so a score reads directly as a percentage.
std::shared_ptr<Game> levelRecord(int id, const std::string& type, int moveLimit)
{
    auto level = std::make_shared<Json>(Json{{"id", id},
                                             {"type", type},
                                             {"moveLimit", moveLimit},
                                             {"timeLimit", 60},
                                             {"scoreTargets", {40, 70, 100}},
                                             {"ingredientsForCompleteQuest", {{"1", 3}, {"2", 5}}}});
    return std::make_shared<Game>(Game::Params{level, {}});
}

/// An 8 x 8 board's tile map with every cell open.
Json openTileMap()
{
    // The outer index is the row and the inner one the column, so map[3][2] = 0 closes column 2 of
    // row 3.
    Json map = Json::array();
    for (int row = 0; row < 8; ++row) {
        map.push_back(Json::array({1, 1, 1, 1, 1, 1, 1, 1}));
    }
    return map;
}

/// A move level on the given tile map, with four kinds of piece, for a test that builds the board too.
std::shared_ptr<Game> boardLevel(const Json& tileMap)
{
    auto level = std::make_shared<Json>(Json{{"id", 6},
                                             {"type", "move"},
                                             {"moveLimit", 20},
                                             {"scoreTargets", {40, 70, 100}},
                                             {"tileMap", tileMap},
                                             {"elementsChances", {{"1", 20}, {"2", 20}, {"3", 20}, {"4", 20}}},
                                             {"ingredientsForCompleteQuest", {{"1", 3}}}});
    return std::make_shared<Game>(Game::Params{level, {}});
}

// Tests refer to these items by id: "2" is the pick, "3" the locust and "5" the cat. "need"
// decides the level at which a booster opens, so a player at level 4 has the pick (3) but not the
// locust (5). The count of 5 on "plus5" is the number of moves a purchase adds.
void loadCatalogue()
{
    std::vector<Json> items;
    items.push_back(Json{{"id", "1"}, {"name", "plus5"}, {"type", "purchase"}, {"need", 0}, {"count", 5}});
    items.push_back(Json{{"id", "2"}, {"name", "pick"}, {"type", "booster"}, {"need", 3}, {"price_level", 29}});
    items.push_back(Json{{"id", "3"}, {"name", "locust"}, {"type", "booster"}, {"need", 5}, {"price_level", 49}});
    items.push_back(Json{{"id", "4"}, {"name", "plus1"}, {"type", "booster"}, {"need", 8}, {"price_level", 39}});
    items.push_back(Json{{"id", "5"}, {"name", "cat"}, {"type", "booster"}, {"need", 9}, {"price_level", 59}});
    ShopListItems::getInstance().initList(items);
}

} // namespace

// Between two targets the share runs in a straight line: 125 is halfway from 100 to 150, so its
// share is halfway from 0.25 to 0.52, which is 0.385. Beyond the last target the line goes on to
// 240, six fifths of 200, where it reaches 1 and stays.
TEST(GaugeTest, FillsByTargetsAndIsFullFromSixFifthsOfTheLast)
{
    const std::array<int, 3> targets{100, 150, 200};
    struct Case {
        double score;
        double share;
    };
    for (const Case& c : {Case{0, 0.01}, Case{50, 0.10}, Case{100, 0.25}, Case{125, 0.385}, Case{150, 0.52},
                          Case{200, 0.85}, Case{220, 0.925}, Case{240, 1}, Case{400, 1}}) {
        EXPECT_NEAR(GamePanel::getProgress(c.score, targets), c.share, 1e-9) << "score " << c.score;
    }
    // The jump at the pass mark: just under it the gauge stands below a fifth.
    EXPECT_LT(GamePanel::getProgress(99.99, targets), 0.19);
}

// Runs a real panel whose links to the board and the shop are lambdas held by the fixture. A tap
// on a booster therefore ends in the offered list or in UserBoosters, where a test can count it,
// with no shop dialog on the way.
class GamePanelTest : public ToolkitTest {
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        start();
        GamePanelLinks::reset();
        // The list of top players and the stop flag are static, so values left by an earlier test
        // would reach the next panel.
        GamePanel::top.clear();
        GamePanel::stopGame = false;
        loadCatalogue();
        UserBoosters::clear();
        Main::player().setLevel(7);
        // The link reads the member at the time of the call, so a test may assign another game
        // before it makes its panel. It captures the fixture, which is why TearDown resets the
        // links.
        GamePanelLinks::game = [this] { return game.get(); };
        GamePanelLinks::boardAcceptsMoves = [] { return true; };
        GamePanelLinks::proof = [this](const pf::Ref<Booster>& item, std::function<void()> onBought,
                                       std::function<void()> onClosed, bool) {
            // The id is recorded whether or not the purchase goes through, so the list shows what
            // was offered, not what was bought.
            offered.push_back(item->id());
            // With buys set to false just the closing callback runs, as when a player leaves the
            // shop without paying. Otherwise the purchase is reported first and the closing after
            // it.
            if (buys && onBought) {
                onBought();
            }
            if (onClosed) {
                onClosed();
            }
        };
        GamePanelLinks::tryUseBooster = [this](IBubbleCell&) {
            // The panel is told that the booster is used up before the answer goes back to it.
            GamePanel::useBoosterComplete();
            return boardAgrees;
        };
    }

    void TearDown() override
    {
        // Removing a panel can hand a bought unit back to UserBoosters, so this comes before the
        // stock is cleared; the other order would leave that unit for the next test. A test that
        // has already dropped its panel skips this step.
        if (panel) {
            panel->removeFromParent();
            panel.reset();
        }
        GamePanelLinks::reset();
        UserBoosters::clear();
        ToolkitTest::TearDown();
    }

    // The game is made first because the panel reaches it through the link set in SetUp. The new
    // panel replaces the fixture's reference but does not take the old one off the stage, so tests
    // that build in a loop remove each panel themselves. The closing frame lets the panel run once
    // before it is examined.
    void build(int id, const std::string& type, int moveLimit)
    {
        game = levelRecord(id, type, moveLimit);
        panel = pf::make<GamePanel>();
        driver().stage().addChild(panel);
        advance();
    }

    // Looks up a booster of the bar by its catalogue name, such as "pick", and returns null when
    // the bar has none of that name.
    pf::Ref<Container> item(const std::string& name) const
    {
        for (const auto& entry : panel->boostersArray()) {
            if (entry->name() == name) {
                return entry;
            }
        }
        return nullptr;
    }

    std::shared_ptr<Game> game;
    pf::Ref<GamePanel> panel;
    std::vector<std::string> offered;
    // Decides whether an offer made through the proof link ends in a purchase.
    bool buys = true;
    bool boardAgrees = true;
};

// The offer goes by the id of the level, not by the player's level, which SetUp leaves at 7
// throughout. Five moves left make the counter blink on levels 2 and 3, but the plate comes on
// level 3 alone; six left do neither, and an ended game silences even the last move.
TEST_F(GamePanelTest, FewMovesBlinkAndOfferFiveMoreFromTheThirdLevel)
{
    struct Case {
        int level;
        int movesLeft;
        bool ended;
        bool blinks;
        bool plate;
    };
    for (const Case& c : {Case{2, 5, false, true, false}, Case{3, 5, false, true, true},
                          Case{3, 6, false, false, false}, Case{3, 1, true, false, false}}) {
        build(c.level, "move", 20);
        // The record counts moves made, not moves left: with a limit of 20 and 5 left it must hold
        // 15.
        game->moves = 20 - c.movesLeft;
        GamePanel::stopGame = c.ended;
        Display::dispEvent(GuiEvent::UPDATE_MOVES);
        EXPECT_EQ(panel->movesBlinking(), c.blinks) << "level " << c.level << ", " << c.movesLeft << " left";
        EXPECT_EQ(panel->platePlusFiveShown(), c.plate) << "level " << c.level << ", " << c.movesLeft << " left";
        panel->removeFromParent();
        // The flag is static, so it is lowered before the next case builds its panel.
        GamePanel::stopGame = false;
    }
}

// A goal's tick shows only once the goal is met; a boss level has none at all, since its pieces go to the boss.
TEST_F(GamePanelTest, NoGoalShowsATickBeforeItIsMet)
{
    for (const char* type : {"move", "boss"}) {
        build(10, type, 6);
        int shown = 0;
        for (int slot = 1; slot <= 4; ++slot) {
            auto counter = panel->getChild<Container>("count" + std::to_string(slot));
            // Slots beyond the level's two goals are hidden and are passed over. The count after
            // the loop makes sure that the test does not succeed by finding every slot hidden.
            if (!counter->visible()) {
                continue;
            }
            ++shown;
            const pf::Ref<pf::DisplayObject> tick = counter->child("check");
            // A slot without a tick passes as well as one whose tick is hidden, which lets the
            // same check serve both level types.
            EXPECT_FALSE(tick && tick->visible()) << type << " level, goal " << slot;
        }
        EXPECT_EQ(shown, 2) << type << " level";
        panel->removeFromParent();
    }
}

TEST_F(GamePanelTest, APanelLeftWithItsFiveMovesPlateShownGoesWholeWithItsLevel)
{
    build(3, "move", 20);
    game->moves = 15;
    Display::dispEvent(GuiEvent::UPDATE_MOVES);
    ASSERT_TRUE(panel->platePlusFiveShown());
    // A weak reference watches the plate without owning it; a strong one would keep it alive and
    // spoil the check.
    const std::weak_ptr<pf::DisplayObject> plate = panel->child("addMoves");
    advance(10);
    panel->removeFromParent();
    // The fixture's own reference has to go too, since it alone would hold the panel and its plate
    // after they leave the stage.
    panel.reset();
    advance();
    EXPECT_TRUE(plate.expired()) << "the plate's endless pulse keeps it on the clock";
}

TEST_F(GamePanelTest, ATimedLevelNeverBlinksNorOffersMoves)
{
    build(5, "time", 20);
    // One move of twenty is left, few enough to make a move level blink, so the level's type is
    // what keeps the panel quiet.
    game->moves = 19;
    Display::dispEvent(GuiEvent::UPDATE_MOVES);
    EXPECT_FALSE(panel->movesBlinking());
    EXPECT_FALSE(panel->platePlusFiveShown());
}

TEST_F(GamePanelTest, TheFiveMovesPlateSellsTheCatalogueCountOfMoves)
{
    int added = 0;
    GamePanelLinks::addMoves = [&added](int moves) { added += moves; };
    build(4, "move", 20);
    pf::Event tap(std::string(pf::Event::TRIGGERED));
    panel->onBuyMoves(tap);
    EXPECT_EQ(added, 5);
    // The link is replaced after the panel is built, so the panel has to ask it at the moment of
    // the tap. A second sale would bring the sum to 10.
    GamePanelLinks::boardAcceptsMoves = [] { return false; };
    panel->onBuyMoves(tap);
    EXPECT_EQ(added, 5) << "a busy board takes no purchase";
}

TEST_F(GamePanelTest, AStarShowsAtItsTargetAndStays)
{
    build(4, "move", 20);
    auto points = panel->getChild<Container>("panelPoints");
    // 40 is exactly the first target, so reaching it is enough, while the second star waits for
    // 70. The update is sent twice to show that a repeat leaves the star fully visible.
    game->setScore(40);
    Display::dispEvent(GuiEvent::UPDATE_SCORE);
    Display::dispEvent(GuiEvent::UPDATE_SCORE);
    advance();
    EXPECT_EQ(points->getChild("star1")->alpha(), 1);
    EXPECT_EQ(points->getChild("star2")->alpha(), 0);
    game->setScore(10);
    Display::dispEvent(GuiEvent::UPDATE_SCORE);
    advance();
    EXPECT_EQ(points->getChild("star1")->alpha(), 1) << "a shown star never hides";
    // The text follows the score down although the star does not: 10 out of the last target, 100,
    // reads as 10 %.
    EXPECT_EQ(points->getChild<pf::TextField>("tfPoints")->text(), "10 %");
}

TEST_F(GamePanelTest, TheBrothRisesWithTheScore)
{
    build(4, "move", 20);
    const double empty = panel->liquidY();
    // 120 is six fifths of the last target, 100, the point at which the gauge is full. The liquid
    // moves up over time, so its place is read after 1.2 seconds; a smaller y stands higher.
    game->setScore(120);
    Display::dispEvent(GuiEvent::UI_UPDATE_DIALOG);
    advanceSeconds(1.2);
    EXPECT_EQ(panel->liquidY(), -5) << "a full gauge";
    EXPECT_EQ(empty, panel->boilerMaskHeight() - 5);
}

// The first list has the player, a gap and four friends: the player and the gap give no rider, and
// the fourth friend is one too many. The second list expects a single rider although f1 and f3 are
// both friends, so riders is not simply the number of friends listed.
TEST_F(GamePanelTest, AtMostThreeFriendsRideTheGaugeBehindThePlayer)
{
    std::vector<pf::Ref<SocApiUser>> friends;
    for (const char* id : {"f1", "f2", "f3", "f4"}) {
        auto profile = std::make_shared<SocApiUser>();
        profile->network_id = id;
        profile->first_name = id;
        friends.push_back(profile);
    }
    FriendsAllList::setAllFriends(friends);
    Main::player().user_id = "me";
    struct Case {
        std::vector<std::optional<GamePanel::TopEntry>> top;
        std::size_t riders;
    };
    const GamePanel::TopEntry me{"me", 90};
    for (const Case& c :
         {Case{{me, std::nullopt, GamePanel::TopEntry{"f1", 50}, GamePanel::TopEntry{"f2", 20},
                GamePanel::TopEntry{"f3", 80}, GamePanel::TopEntry{"f4", 10}},
               3},
          Case{{GamePanel::TopEntry{"f1", 50}, GamePanel::TopEntry{"stranger", 20}, GamePanel::TopEntry{"f3", 80}}, 1},
          Case{{}, 0}}) {
        GamePanel::top = c.top;
        build(4, "move", 20);
        EXPECT_EQ(panel->avatars().size(), 1 + c.riders);
        for (std::size_t i = 1; i < panel->avatars().size(); ++i) {
            // The limit works out as 95 - 117 = -22; as y grows downwards, a friend's y may not be
            // less than that.
            EXPECT_GE(panel->avatars()[i]->y(), 95 - 0.9 * 130) << "a friend stops below the top of the gauge";
        }
        // The child with the highest index is drawn last and so on top, hence the player's picture
        // must have the last index.
        auto points = panel->getChild<Container>("panelPoints");
        EXPECT_EQ(points->container().getChildIndex(points->getChild("ava").get()),
                  points->container().numChildren() - 1)
            << "the player rides in front";
        panel->removeFromParent();
    }
    // The friends list is static and would carry these four profiles into later tests.
    FriendsAllList::clear();
    GamePanel::top.clear();
}

TEST_F(GamePanelTest, AFriendsPhotoComesFromItsAddressAndTheButtonsRefreshOnlyLogs)
{
    // The odd width of 7 pixels marks the picture: a texture of that width found under an avatar
    // is taken for the photo that came over the loopback.
    pf::Bitmap photo(7, 7);
    photo.fill(0xff00ff00);
    const std::vector<std::uint8_t> png = pf::BitmapCodec::encodePng(photo);
    hd::test::LoopbackPeer peer;
    hd::test::PeerReply reply = hd::test::PeerReply::text(std::string(png.begin(), png.end()));
    reply.contentType = "image/png";
    peer.reply("GET", "/f1.png", reply);
    auto profile = std::make_shared<SocApiUser>();
    profile->network_id = "f1";
    profile->setPhoto(peer.url("/f1.png"));
    FriendsAllList::setAllFriends({profile});
    Main::player().user_id = "me";
    GamePanel::top = {GamePanel::TopEntry{"me", 90}, GamePanel::TopEntry{"f1", 50}};
    build(4, "move", 20);
    ASSERT_EQ(panel->avatars().size(), 2U);
    // Searches an avatar and its children to any depth. It is a std::function and not a plain
    // lambda because it has to call itself by name.
    std::function<bool(const pf::DisplayObject&)> showsPhoto = [&](const pf::DisplayObject& part) {
        if (const auto* image = dynamic_cast<const pf::Image*>(&part)) {
            return image->texture() && image->texture()->width() == 7;
        }
        if (const auto* box = dynamic_cast<const pf::DisplayObjectContainer*>(&part)) {
            for (int i = 0; i < box->numChildren(); ++i) {
                if (showsPhoto(*box->getChildAt(i))) {
                    return true;
                }
            }
        }
        return false;
    };
    bool shown = false;
    // Frames and socket polls alternate, because the download needs the polls and the panel needs
    // frames to put the picture up. The loop ends with the first frame that shows it, or after
    // 300.
    for (int frame = 0; frame < 300 && !shown; ++frame) {
        advance();
        pf::HttpClient::instance().poll(10);
        shown = showsPhoto(*panel->avatars()[1]);
    }
    EXPECT_TRUE(shown);
    EXPECT_FALSE(showsPhoto(*panel->avatars()[0])) << "the player keeps the built-in picture";

    panel->updateButtons();
    EXPECT_NE(hd::Log::getInstance().getLog().find("GamePanel updateButtons"), std::string::npos);
    FriendsAllList::clear();
    GamePanel::top.clear();
}

TEST_F(GamePanelTest, LockedBoostersShowTheirLevelAndTakeNoTap)
{
    // Level 4 falls between the pick's need of 3 and the locust's of 5, so one bar shows both an
    // open and a locked booster.
    Main::player().setLevel(4);
    build(4, "move", 20);
    pf::Ref<Container> locust = item("locust");
    ASSERT_TRUE(locust);
    EXPECT_EQ(locust->getChild<Container>("bg")->frame(), "3");
    EXPECT_FALSE(locust->getChild("icon")->visible());
    // The hint has to name the level at which the locust opens, here 5.
    EXPECT_NE(locust->hint.find('5'), std::string::npos);
    panel->onTouchBooster(locust);
    EXPECT_TRUE(offered.empty());
    EXPECT_EQ(item("pick")->getChild<Container>("bg")->frame(), "1") << "unlocked, none held";
}

// The stock starts empty, so a tap on the pick goes to the shop and the unit comes from there.
// Declining must put that unit into the stock, since it has been paid for, and the later removal
// of the panel must not add it a second time.
TEST_F(GamePanelTest, AUnitBoughtInTheLevelAndDeclinedIsGivenBackOnce)
{
    build(4, "move", 20);
    panel->onTouchBooster(item("pick"));
    // The frames give the booster's pictures time to load; until they are there a wait overlay
    // stands and the booster is not yet chosen.
    advance(6);
    ASSERT_EQ(offered, std::vector<std::string>{"2"});
    ASSERT_TRUE(panel->boosterIslelected);
    ASSERT_TRUE(panel->levelBooster());
    pf::Event tap(std::string(pf::Event::TRIGGERED));
    panel->onBoosterDeclineBtn(tap);
    EXPECT_FALSE(panel->boosterIslelected);
    EXPECT_EQ(UserBoosters::getCountById("2"), 1);
    panel->removeFromParent();
    EXPECT_EQ(UserBoosters::getCountById("2"), 1) << "given back once, not again at teardown";
}

TEST_F(GamePanelTest, AUnitBoughtInTheLevelIsNotLostBySecondTapDialogOrTeardown)
{
    // The cat opens at level 9, the highest need in the catalogue, so at this level all three
    // boosters below can be bought.
    Main::player().setLevel(9);
    build(9, "move", 20);
    // A second tap on the bought pick puts it down.
    panel->onTouchBooster(item("pick"));
    advance(6);
    ASSERT_TRUE(panel->boosterIslelected);
    panel->onTouchBooster(item("pick"));
    EXPECT_FALSE(panel->boosterIslelected);
    EXPECT_EQ(UserBoosters::getCountById("2"), 1);

    // A dialog drops the bought locust.
    panel->onTouchBooster(item("locust"));
    advance(6);
    ASSERT_TRUE(panel->boosterIslelected);
    panel->deactivateManualBooster(false);
    EXPECT_EQ(UserBoosters::getCountById("3"), 1);

    // The level ends with a bought cat chosen.
    panel->onTouchBooster(item("cat"));
    advance(6);
    ASSERT_TRUE(panel->boosterIslelected);
    panel->removeFromParent();
    EXPECT_EQ(UserBoosters::getCountById("5"), 1);
    // Three offers for three purchases: the second tap on the pick put it down and did not open
    // the shop again.
    EXPECT_EQ(offered, (std::vector<std::string>{"2", "3", "5"}));
}

TEST_F(GamePanelTest, APurchaseThatCompletesAfterTheLevelGivesTheUnit)
{
    std::function<void()> late;
    // Keeps the purchase callback instead of running it, so that the test can complete the sale
    // after the panel has gone.
    GamePanelLinks::proof = [&late](const pf::Ref<Booster>&, std::function<void()> onBought, std::function<void()>,
                                    bool) { late = std::move(onBought); };
    build(4, "move", 20);
    panel->onTouchBooster(item("pick"));
    ASSERT_TRUE(late);
    panel->removeFromParent();
    panel.reset();
    // The panel no longer exists here, so the callback must not depend on it; the unit goes to the
    // stock, which outlives the level.
    late();
    EXPECT_EQ(UserBoosters::getCountById("2"), 1);
}

TEST_F(GamePanelTest, AWaitingBoughtUnitDoesNotPayForAnotherBooster)
{
    build(6, "move", 20);
    panel->onTouchBooster(item("pick"));
    advance(6);
    ASSERT_EQ(panel->levelBooster()->id(), "2");
    // From here the shop closes without a sale. If the waiting pick were taken as payment, the
    // locust would be chosen and its id would be missing from the offers.
    buys = false;
    panel->onTouchBooster(item("locust"));
    EXPECT_EQ(offered, (std::vector<std::string>{"2", "3"})) << "the locust is offered for sale, not taken as paid";
    EXPECT_FALSE(panel->currentBooster());
    EXPECT_EQ(UserBoosters::getCountById("2"), 1) << "the bought pick went back to the stock";
}

TEST_F(GamePanelTest, AnOwnedBoosterIsChosenAndAcceptedOnATarget)
{
    // With two units in stock the tap chooses the pick directly and the shop is not asked. The
    // count is still 2 after declining, so choosing a booster must not cost a unit for good.
    UserBoosters::addBooster("2", 2);
    build(4, "move", 20);
    panel->onTouchBooster(item("pick"));
    advance(6);
    ASSERT_TRUE(panel->boosterIslelected);
    EXPECT_TRUE(offered.empty());
    pf::Event tap(std::string(pf::Event::TRIGGERED));
    panel->onBoosterAcceptBtn(tap);
    EXPECT_TRUE(panel->boosterIslelected) << "no target yet: accepting does nothing";
    pf::Event decline(std::string(pf::Event::TRIGGERED));
    panel->onBoosterDeclineBtn(decline);
    EXPECT_EQ(UserBoosters::getCountById("2"), 2) << "declining an owned booster gives nothing";
}

TEST_F(GamePanelTest, ANagPointsAtAnOpenBoosterAndComesDownAfterThreeMoves)
{
    UserBoosters::addBooster("2", 1);
    Main::player().setLevel(4);
    build(4, "move", 20);
    // The first call puts the nag up. The three calls in the loop leave it standing and the one
    // after them takes it down, so it survives three further moves and not a fourth.
    panel->addHintToBooster();
    ASSERT_TRUE(panel->nagItem());
    EXPECT_EQ(panel->nagItem()->name(), "pick") << "the only booster below the player's level";
    EXPECT_TRUE(panel->nagItem()->getChild("buy_me")->visible());
    EXPECT_EQ(panel->nagItem()->getChild<Container>("buy_me")->getChild<pf::TextField>("txt")->text(),
              LangManager::get("use_boost"));
    // The panel forgets its nag item when the nag comes down, so the test keeps its own reference
    // to read the frame afterwards.
    pf::Ref<Container> nagged = panel->nagItem();
    advanceSeconds(1.1);
    // The background's frames tell a booster's state: "1" open with none held, "2" held, "3"
    // locked and "4" nagged.
    EXPECT_EQ(nagged->getChild<Container>("bg")->frame(), "4") << "the nag's frame once its fade is over";
    for (int move = 0; move < 3; ++move) {
        panel->addHintToBooster();
    }
    EXPECT_TRUE(panel->nagItem());
    panel->addHintToBooster();
    EXPECT_FALSE(panel->nagItem()) << "down after more than three moves";
    advanceSeconds(1.1);
    EXPECT_EQ(nagged->getChild<Container>("bg")->frame(), "2") << "back to the frame of a booster held";
}

TEST_F(GamePanelTest, AUnitBoughtForAChosenTargetIsUsedOnItAndANamedItemPulses)
{
    game = boardLevel(openTileMap());
    auto board = pf::make<BubbleField>(game);
    driver().stage().addChild(board);
    // The defaults go in before the cursor and the use link are set, so that the test's own
    // versions are the ones that stay.
    GamePanelLinks::installDefaults();
    GamePanelLinks::makeCursor = [](const Booster&) { return pf::make<pf::Quad>(4, 4); };
    int used = 0;
    GamePanelLinks::tryUseBooster = [&used](IBubbleCell&) {
        ++used;
        GamePanel::useBoosterComplete();
        return true;
    };
    panel = pf::make<GamePanel>();
    driver().stage().addChild(panel);
    // Using the unit takes both a unit bought in the level and a chosen target. The three calls in
    // this test have neither, then the unit alone, then both, and the last is the one that reaches
    // the board.
    panel->afterBuyLevelBooster();
    EXPECT_EQ(used, 0) << "no unit waits";
    panel->onTouchBooster(item("pick"));
    advance(6);
    ASSERT_TRUE(panel->levelBooster());
    panel->afterBuyLevelBooster();
    EXPECT_EQ(used, 0) << "no target chosen yet";
    // Cells are 71 units wide and 35 is about half of that, so (177, 319) is the middle of column
    // 2, row 4. The point is converted because the panel expects stage coordinates, not the
    // board's own.
    panel->selectBoosterTarget(board->localToGlobal({2 * 71 + 35, 4 * 71 + 35}));
    ASSERT_TRUE(panel->boosterTargetWasChosen);
    panel->afterBuyLevelBooster();
    EXPECT_EQ(used, 1);

    // A named item pulses to nine tenths and back, without end.
    pf::Ref<Container> locust = item("locust");
    const double scale = locust->scaleX();
    GamePanel::pulseBooster("locust");
    // A name that the bar does not have must be passed over without disturbing the pulse just
    // started.
    GamePanel::pulseBooster("no_such_item");
    advanceSeconds(0.5);
    EXPECT_NEAR(locust->scaleX(), scale * 0.9, 0.01);
    advanceSeconds(0.5);
    EXPECT_NEAR(locust->scaleX(), scale, 0.01);
    advanceSeconds(0.5);
    EXPECT_NEAR(locust->scaleX(), scale * 0.9, 0.01);
    // The board is taken apart while it is still on the stage, and then removed.
    board->destroy();
    board->removeFromParent();
}

// Zero counters get the plate for four. In boss mode the count plays no part in these cases:
// portrait takes "bg_hor" and landscape "veg_bg_2". One panel goes through the whole list, so a
// plate left visible from the case before would be caught by the count of visible images.
TEST(VegetablesPanelTest, ThePlateFollowsTheCountBossModeAndOrientation)
{
    struct Case {
        int count;
        bool boss;
        bool portrait;
        const char* plate;
    };
    auto plates = pf::make<VegetablesPanel>();
    for (const Case& c :
         {Case{1, false, true, "veg_bg_1"}, Case{2, false, false, "veg_bg_2"}, Case{3, false, true, "veg_bg_3"},
          Case{4, false, true, "veg_bg_4"}, Case{0, false, true, "veg_bg_4"}, Case{3, true, true, "bg_hor"},
          Case{1, true, false, "veg_bg_2"}}) {
        Dim::orientation = std::string(c.portrait ? DimensionManager::PORTRAIT : DimensionManager::LANDSCAPE);
        plates->showPanel(c.count, c.boss);
        ASSERT_TRUE(plates->currBGImage);
        EXPECT_EQ(plates->currBGImage->name(), c.plate) << c.count << " counters";
        EXPECT_EQ(plates->countVeg, c.count);
        int shown = 0;
        for (const auto& image : plates->bgImagesArr) {
            shown += image->visible() ? 1 : 0;
        }
        EXPECT_EQ(shown, 1);
    }
    // The orientation is static and this test has no fixture to restore it.
    Dim::reset();
}

class VegetablesPlateTest : public ToolkitTest {};

// The plates for more counters are larger and stay in the panel hidden; a lesson's hole over the panel follows the
// plate shown, not the largest.
TEST_F(VegetablesPlateTest, ThePanelIsAsLargeAsThePlateShown)
{
    start();
    auto plates = pf::make<VegetablesPanel>();
    driver().stage().addChild(plates);
    // The large plate is shown first so that it is already in the panel, hidden, when the small
    // one is measured. If hidden plates counted, both rectangles would be equally high.
    plates->showPanel(4, false);
    const pf::Rectangle four = plates->getBounds(&driver().stage());
    plates->showPanel(1, false);
    const pf::Rectangle one = plates->getBounds(&driver().stage());
    EXPECT_EQ(one, plates->currBGImage->getBounds(&driver().stage()));
    EXPECT_GT(four.height, one.height);
}

// The panel gets the score and reports its shot through two static hooks. They are tied to the
// fixture's members here, so a test sets the score by writing a field and counts the shots in
// another.
class BossPanelTest : public ToolkitTest {
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        start();
        stand = pf::make<pf::Sprite>();
        driver().stage().addChild(stand);
        BossPanel::score = [this] { return score; };
        BossPanel::startShootAnimate = [this] { ++shotsLaunched; };
        boss = pf::make<BossPanel>(stand);
    }

    void TearDown() override
    {
        // The boss is taken down while the hooks still work. They are emptied afterwards because
        // they capture this fixture, which is about to end.
        boss->derstructor();
        BossPanel::score = {};
        BossPanel::startShootAnimate = {};
        ToolkitTest::TearDown();
    }

    /// Plays clips until the boss loops a mood again.
    void settle()
    {
        // Reaching the limit does not fail by itself; the check of the mood that follows a call
        // shows whether the clip came to its end.
        for (int frame = 0; frame < 200 && boss->clipPlaying(); ++frame) {
            advance();
        }
    }

    pf::Ref<pf::Sprite> stand;
    pf::Ref<BossPanel> boss;
    int score = 0;
    int shotsLaunched = 0;
};

TEST_F(BossPanelTest, HisMoodFollowsHisHealthThroughTheLastThresholdCrossed)
{
    EXPECT_EQ(boss->stateName(), "first_state");
    struct Step {
        int score;
        const char* transition;
        const char* mood;
    };
    // The steps run on one boss, as each transition starts from the mood that the step before left
    // behind.
    for (const Step& s : {Step{30, "first_to_second", "second_state"}, Step{60, "second_to_third", "third_state"},
                          Step{110, "third_to_fourth", "fourth_state__birdies"}}) {
        // The score is set before the call, which looks it up through the hook.
        score = s.score;
        boss->updateBossImage();
        EXPECT_TRUE(boss->damageClip()->visible()) << "every hit shows the damage clip";
        // The transition does not have to start with the hit: the clip of the present mood may
        // still be running, so up to 100 frames are allowed for it.
        for (int frame = 0; frame < 100 && boss->stateName() != s.transition; ++frame) {
            advance();
        }
        EXPECT_EQ(boss->stateName(), s.transition);
        settle();
        EXPECT_EQ(boss->stateName(), s.mood);
    }
    // A score of 20 lies below the first step's 30, so a mood worked out afresh from the score
    // alone would not be the fourth.
    score = 20;
    boss->updateBossImage();
    settle();
    EXPECT_EQ(boss->stateName(), "fourth_state__birdies") << "his mood never goes back";
}

TEST_F(BossPanelTest, HeThrowsHisShotOnceAndComesBack)
{
    boss->shoot();
    ASSERT_TRUE(boss->shotRunning());
    EXPECT_EQ(boss->_currentStateBoss->alpha(), 0) << "the mood hides while he throws";
    // The shot is launched after the whole clip and a hold on its end; two frames are added as a
    // margin.
    advance(boss->shotClip()->numFrames() + BossPanel::SHOT_HOLD_FRAMES + 2);
    EXPECT_EQ(shotsLaunched, 1);
    for (int frame = 0; frame < 60 && boss->shotRunning(); ++frame) {
        advance();
    }
    EXPECT_FALSE(boss->shotRunning());
    EXPECT_FALSE(boss->shotClip()->visible());
    EXPECT_EQ(boss->_currentStateBoss->alpha(), 1);
    // Checked again after the return, so that a second launch on the way back would be noticed.
    EXPECT_EQ(shotsLaunched, 1);
}

TEST_F(BossPanelTest, AShotRunsAPendingTransition)
{
    // The score makes a change of mood due, but the transition has not started yet. The throw
    // brings it in at once: no frame passes before the state is read.
    score = 30;
    boss->updateBossImage();
    boss->shoot();
    EXPECT_EQ(boss->stateName(), "first_to_second");
}

class BoardOverlaysTest : public ToolkitTest {};

TEST_F(BoardOverlaysTest, TheCellMaskLightsPlayableCellsOnly)
{
    start();
    // The braces set the whole map to zero, which means no playable cell.
    BubbleFieldMask::TileMap none{};
    pf::Bitmap empty = BubbleFieldMask::drawCellMask(none, 1);
    EXPECT_EQ(empty.width(), 585);
    // A step of 37 is a little over half a cell of 71, so the samples reach every cell across the
    // width without reading each pixel. The shift by 24 leaves the alpha byte.
    for (int y = 0; y < empty.height(); y += 37) {
        for (int x = 0; x < empty.width(); x += 37) {
            ASSERT_EQ(empty.pixel(x, y) >> 24, 0u) << x << ", " << y;
        }
    }
    BubbleFieldMask::TileMap one{};
    one[0][0] = 1;
    pf::Bitmap single = BubbleFieldMask::drawCellMask(one, 1);
    // The board begins 10 pixels in, so (45, 45) is the middle of the first cell. The second
    // point, (223, 223), lies three cells further on, where no light should reach.
    EXPECT_NE(single.pixel(10 + 35, 10 + 35) >> 24, 0u) << "the cell";
    EXPECT_EQ(single.pixel(10 + 71 * 3, 10 + 71 * 3) >> 24, 0u) << "far from it";
}

// A cell's ring is the larger of its column and row, and each ring lights 70 ms after the one
// before: (0, 0) at 70, (1, 1) at 140 and (7, 0), in the eighth ring, at 560. A lit cell is one
// whose square has a parent.
TEST_F(BoardOverlaysTest, TheCornerWaveRunsRingByRingFromTheTopLeftAndComesAgainUnlessOnce)
{
    start();
    BubbleBackground::TileMap tiles{};
    for (auto& row : tiles) {
        row.fill(1);
    }
    for (const bool once : {true, false}) {
        SCOPED_TRACE(once ? "once" : "repeating");
        auto background = pf::make<BubbleBackground>(tiles);
        driver().stage().addChild(background);
        background->doLightAnim(once);
        advanceSeconds(0.1);
        EXPECT_TRUE(background->cellQuad(0, 0)->parent()) << "the corner at 70 ms";
        EXPECT_FALSE(background->cellQuad(1, 1)->parent()) << "the next ring at 140 ms";
        EXPECT_FALSE(background->cellQuad(7, 7)->parent());
        advanceSeconds(0.5);
        EXPECT_TRUE(background->cellQuad(7, 0)->parent()) << "the last ring at 560 ms";
        EXPECT_FALSE(background->cellQuad(0, 0)->parent());
        advanceSeconds(0.4);
        EXPECT_FALSE(background->cellQuad(7, 7)->parent()) << "over";
        // The waits add up to 10.1 seconds. A repeating wave starts again at 10 seconds and lights
        // the corner 70 ms later, so the check falls just inside that moment.
        advanceSeconds(9.1);
        EXPECT_EQ(static_cast<bool>(background->cellQuad(0, 0)->parent()), !once) << "10 s later";
        background->removeFromParent();
    }
}

TEST_F(BoardOverlaysTest, FirefliesDriftAlongTheMasksEdgesUntilTheMaskLeaves)
{
    start();
    BubbleFieldMask::TileMap tiles{};
    for (auto& row : tiles) {
        row.fill(1);
    }
    // The mask must exist before the fireflies are asked for, since createFirefly is static and
    // puts its lights into the mask's shared image.
    auto mask = pf::make<BubbleFieldMask>(tiles, 6);
    driver().stage().addChild(mask);
    BubbleFieldMask::createFirefly();
    ASSERT_TRUE(BubbleFieldMask::_fieldMH_img);
    // The lights are held here by reference, so that their movement can be followed without
    // looking them up again.
    std::vector<pf::Ref<pf::DisplayObject>> lights;
    for (int i = 0; i < BubbleFieldMask::_fieldMH_img->numChildren(); ++i) {
        lights.push_back(BubbleFieldMask::_fieldMH_img->getChildAt(i));
    }
    ASSERT_EQ(lights.size(), 20u) << "seven along the top, five along the bottom, five down the left, three the right";
    EXPECT_DOUBLE_EQ(lights[0]->x(), -30);
    EXPECT_DOUBLE_EQ(lights[0]->alpha(), 0.1);
    advanceSeconds(1);
    EXPECT_GT(lights[0]->x(), -30) << "drifting to the next slot";
    EXPECT_GT(lights[0]->alpha(), 0.1);
    // Leaving the stage takes the mask down with its lights.
    mask->removeFromParent();
    EXPECT_EQ(BubbleFieldMask::instanse, nullptr);
    EXPECT_FALSE(BubbleFieldMask::_fieldMH_img);
}

TEST_F(BoardOverlaysTest, TheLightWaveSpreadsFromTheCrossOfColumnAndRowFive)
{
    start();
    BubbleBackground::TileMap tiles{};
    for (auto& row : tiles) {
        row.fill(1);
    }
    // The map is indexed by row and then column, but cellQuad takes the column first, so this
    // closed cell is cellQuad(0, 7) below.
    tiles[7][0] = 0;
    auto background = pf::make<BubbleBackground>(tiles);
    driver().stage().addChild(background);
    background->doLightAnim2();
    advance();
    EXPECT_TRUE(background->cellQuad(5, 0)->parent()) << "on the cross at once";
    // The corner is five cells from both lines of the cross, and 175 ms for five cells makes 35 ms
    // a cell.
    EXPECT_FALSE(background->cellQuad(0, 0)->parent()) << "the far corner waits 175 ms";
    EXPECT_FALSE(background->cellQuad(0, 7)) << "a cell that is not playable has no square";
    advanceSeconds(0.2);
    EXPECT_TRUE(background->cellQuad(0, 0)->parent());
    // Together with the earlier waits this passes 500 ms, well beyond the wave's 385.
    advanceSeconds(0.3);
    for (int column = 0; column < 8; ++column) {
        for (int row = 0; row < 8; ++row) {
            if (auto quad = background->cellQuad(column, row)) {
                EXPECT_FALSE(quad->parent()) << "the wave is over after 385 ms";
            }
        }
    }
}

TEST_F(GamePanelTest, TheLocustsRowBlinksUnderTheCursorAndItsClosedCellStaysDark)
{
    UserBoosters::addBooster("3", 1);
    Json map = openTileMap();
    map[3][2] = 0;
    game = boardLevel(map);
    auto board = pf::make<BubbleField>(game);
    driver().stage().addChild(board);
    GamePanelLinks::installDefaults();
    // One cursor is kept and handed out by the link, so that the test can move it and the panel
    // follows the same object.
    auto cursor = pf::make<pf::Quad>(4, 4);
    // y = 248 lies in row 3, the row with the closed cell: 248 / 71 is a little under 3.5.
    cursor->setPosition(100, 3 * 71 + 35);
    GamePanelLinks::makeCursor = [cursor](const Booster&) { return cursor; };
    GamePanelLinks::showCursor = [this](pf::DisplayObject& shown) {
        driver().stage().addChild(shown.self<pf::DisplayObject>());
    };
    panel = pf::make<GamePanel>();
    driver().stage().addChild(panel);
    SelectionCells::init();

    panel->onTouchBooster(item("locust"));
    advance(6);
    ASSERT_TRUE(panel->boosterIslelected);
    // The board keeps the booster in hand from the panel's choice.
    board->currentBoosterId = 3;
    advance(2);
    EXPECT_EQ(SelectionCells::blinking(), 7u) << "row 3 has one closed cell";
    // Moving sideways must change nothing, because the locust takes a whole row.
    cursor->setX(400);
    advance(2);
    EXPECT_EQ(SelectionCells::blinking(), 7u) << "the same row";
    // y = 365 is ten units into row 5, which has no closed cell, so all eight cells blink.
    cursor->setY(5 * 71 + 10);
    advance(2);
    EXPECT_EQ(SelectionCells::blinking(), 8u);

    // A tap on the board aims the locust at the open cell under the finger.
    panel->selectBoosterTarget(board->localToGlobal({2 * 71 + 35, 5 * 71 + 35}));
    ASSERT_TRUE(panel->targetCell());
    EXPECT_EQ(panel->targetCell()->y(), 5u);
    EXPECT_TRUE(panel->boosterTargetWasChosen);
    // A closed cell leaves the target as it was.
    panel->selectBoosterTarget(board->localToGlobal({2 * 71 + 35, 3 * 71 + 35}));
    EXPECT_EQ(panel->targetCell()->y(), 5u);

    // Putting the locust down has to empty the blinking set as well; the two frames that follow
    // give the board the chance to do it.
    panel->deactivateManualBooster(true);
    board->currentBoosterId = 0;
    advance(2);
    EXPECT_EQ(SelectionCells::blinking(), 0u);
    EXPECT_EQ(UserBoosters::getCountById("3"), 1) << "an owned locust put down stays held";
    // The selection is static and is cleared before the board whose cells it marks is destroyed.
    SelectionCells::destructor();
    board->destroy();
    board->removeFromParent();
}

TEST_F(GamePanelTest, PieceTapsRefusedWhileABoosterAwaitsItsAcceptLeaveLaterTapsWorking)
{
    Json map = Json::array();
    for (int row = 0; row < 8; ++row) {
        map.push_back(Json::array({1, 1, 1, 1, 1, 1, 1, 1}));
    }
    game = std::make_shared<Game>(
        Game::Params{std::make_shared<Json>(Json{{"id", 6},
                                                 {"type", "move"},
                                                 {"moveLimit", 20},
                                                 {"scoreTargets", {40, 70, 100}},
                                                 {"tileMap", map},
                                                 {"elementsChances", {{"1", 20}, {"2", 20}, {"3", 20}, {"4", 20}}}}),
                     {}});
    auto board = pf::make<BubbleField>(game);
    driver().stage().addChild(board);
    panel = pf::make<GamePanel>();
    driver().stage().addChild(panel);
    // Gives the piece's plain address, good for comparing with the selected piece but not for
    // keeping it alive.
    auto piece = [&board](int x, int y) { return BaseBall::of(board->cellAt(x, y).ball()).get(); };
    // A touch as a piece reports it: the count of touches, then the tap.
    auto tap = [&](int x, int y) {
        // A piece raises this count before it reports a tap, so a tap that the board refuses must
        // not leave its touch counted. With the three refused taps still in it, the count at the
        // end would be 5 and not 1.
        ++board->downCounter;
        board->click(*piece(x, y), false, 0, 0);
    };
    tap(2, 2);
    ASSERT_EQ(board->selectedBall(), piece(2, 2));

    // A booster's cell is chosen and its accept not yet given: taps on pieces do nothing.
    panel->boosterTargetWasChosen = true;
    for (int i = 0; i < 3; ++i) {
        tap(4, 4);
    }
    EXPECT_EQ(board->selectedBall(), piece(2, 2));
    panel->boosterTargetWasChosen = false;

    // Afterwards a tap away from the selection selects afresh, as a second tap always does.
    tap(6, 6);
    EXPECT_EQ(board->selectedBall(), piece(6, 6));
    EXPECT_EQ(board->downCounter, 1);
    board->destroy();
    board->removeFromParent();
}

// A touch that aims must come at least 50 ms after the booster is taken up; otherwise the tap on
// the bar could itself aim it. At 33 ms a frame, the first touch comes at 33 ms and is ignored,
// and the second at 66 ms and counts.
TEST_F(GamePanelTest, TouchesOnTheStageAimTheChosenBoosterOnlyFromFiftyMillisecondsOn)
{
    UserBoosters::addBooster("2", 1);
    game = boardLevel(openTileMap());
    // The board lies in the display root, whose touches the bar listens to.
    auto root = pf::make<Root3d>();
    driver().stage().addChild(root);
    auto board = pf::make<BubbleField>(game);
    root->addChild(board);
    GamePanelLinks::installDefaults();
    GamePanelLinks::makeCursor = [](const Booster&) { return pf::make<pf::Quad>(4, 4); };
    panel = pf::make<GamePanel>();
    driver().stage().addChild(panel);
    // With its pictures loaded the pick is taken up at once, without the wait overlay's frames.
    ASSERT_TRUE(Root3dAsset::getAtlas(Root3dAsset::ATLAS_BOOSTER_PICK));

    using Kind = pf::IInputSink::TouchKind;
    const pf::Point first = board->localToGlobal({2 * 71 + 35, 4 * 71 + 35});
    const pf::Point second = board->localToGlobal({5 * 71 + 35, 1 * 71 + 35});
    panel->onTouchBooster(item("pick"));
    ASSERT_TRUE(panel->boosterIslelected);
    // Touches reach the display root as they come; one frame in, 33 ms have passed.
    advance();
    driver().runtime().injectTouch(0, Kind::Down, first.x, first.y);
    EXPECT_FALSE(panel->targetCell()) << "a touch within the first 50 ms aims nothing";
    advance();
    // The finger is still down from the ignored touch, so it is the move and the release that aim
    // the pick, at column 5 of row 1.
    driver().runtime().injectTouch(0, Kind::Move, second.x, second.y);
    driver().runtime().injectTouch(0, Kind::Up, second.x, second.y);
    ASSERT_TRUE(panel->targetCell());
    EXPECT_EQ(panel->targetCell()->x(), 5u);
    EXPECT_EQ(panel->targetCell()->y(), 1u);

    // Put down, the booster leaves the stage's touches alone.
    panel->deactivateManualBooster(false);
    advance(2);
    driver().runtime().injectTouch(0, Kind::Down, first.x, first.y);
    driver().runtime().injectTouch(0, Kind::Up, first.x, first.y);
    EXPECT_FALSE(panel->targetCell());
    board->destroy();
    board->removeFromParent();
    root->removeFromParent(true);
}

// Counts the starts of hero mode through the panel's static hook. The flag for the mode is static
// too and is lowered on both sides of a test, as a run that reaches the banner's end leaves it
// raised.
class HeroModeTest : public ToolkitTest {
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        start();
        BubbleMain::megaHarvester = false;
        MegaHarvesterPanel::startHeroMode = [this] { ++started; };
    }

    void TearDown() override
    {
        MegaHarvesterPanel::startHeroMode = {};
        BubbleMain::megaHarvester = false;
        ToolkitTest::TearDown();
    }

    int started = 0;
};

TEST_F(HeroModeTest, HeroModeBeginsOnlyWhenTheBannerHasGone)
{
    MegaHarvesterPanel::getInstance()->show();
    EXPECT_TRUE(MegaHarvesterPanel::PanelOnScreen);
    // The banner takes 0.4 seconds to come in and stands for 1.5, so at 2.1 seconds it is on its
    // way out. Half a second more sees it gone, and the mode begins then.
    advanceSeconds(2.1);
    EXPECT_FALSE(BubbleMain::megaHarvester) << "0.4 s in, 1.5 s on screen: still leaving";
    EXPECT_EQ(started, 0);
    advanceSeconds(0.5);
    EXPECT_TRUE(BubbleMain::megaHarvester);
    EXPECT_FALSE(MegaHarvesterPanel::PanelOnScreen);
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(Dialog::queue().empty());
}

TEST_F(HeroModeTest, AHeroModeThatFailsToStartIsLoggedAndTheBannerIsStillGone)
{
    // Replaces the fixture's hook with one that counts and then throws. The exception must stop
    // inside the panel: the banner still leaves the screen and the queue, or later dialogs would
    // wait behind it for good.
    MegaHarvesterPanel::startHeroMode = [this] {
        ++started;
        throw std::runtime_error("no board");
    };
    MegaHarvesterPanel::getInstance()->show();
    advanceSeconds(2.6);
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(MegaHarvesterPanel::PanelOnScreen);
    EXPECT_TRUE(BubbleMain::megaHarvester);
    EXPECT_TRUE(Dialog::queue().empty());
    EXPECT_NE(Log::getInstance().getLog().find("E error megaharvest\n"), std::string::npos);
}

TEST_F(HeroModeTest, ATurnWhileTheBannerStandsPutsItWhereABannerShownThatWayStands)
{
    pf::Ref<MegaHarvesterPanel> banner = MegaHarvesterPanel::getInstance();
    banner->show();
    // 0.6 seconds is past the 0.4 of the entrance, so the place read is where the banner rests and
    // not a point on its way.
    advanceSeconds(0.6);
    const pf::Point portrait{banner->x(), banner->y()};
    resize(1280, 720);
    const pf::Point turned{banner->x(), banner->y()};
    EXPECT_NE(turned.x, portrait.x);
    advanceSeconds(3);
    ASSERT_FALSE(MegaHarvesterPanel::PanelOnScreen);
    // A second banner is shown in landscape from the start, after the first has gone. Its resting
    // place is the measure for where the turn should have put the first.
    banner = MegaHarvesterPanel::getInstance();
    banner->show();
    advanceSeconds(0.6);
    EXPECT_DOUBLE_EQ(banner->x(), turned.x);
    EXPECT_DOUBLE_EQ(banner->y(), turned.y);
}

TEST_F(HeroModeTest, OnlyTheBaseBannerSwingsItsRayAndHidesItsFlames)
{
    pf::Ref<MegaHarvesterPanel> phone = MegaHarvesterPanel::getInstance();
    phone->show();
    advance(5);
    EXPECT_TRUE(phone->getChild("fire_left")->visible());
    EXPECT_EQ(phone->getChild("ray1")->rotation(), 0);
    // The first banner has to leave before the second is shown, or the second would wait in the
    // queue.
    advanceSeconds(2.6);
    auto base = pf::make<MegaHarvesterPanel>();
    base->show();
    advanceSeconds(0.5);
    EXPECT_FALSE(base->getChild("fire_left")->visible());
    EXPECT_FALSE(base->getChild("fire_right")->visible());
    EXPECT_NE(base->getChild("ray1")->rotation(), 0);
    advanceSeconds(2.6);
    // Both kinds of banner start hero mode, so the count is one for each.
    EXPECT_EQ(started, 2);
}

TEST_F(HeroModeTest, TheBannerWaitsBehindADialogOnScreen)
{
    auto dialog = pf::make<SampleDialog>();
    dialog->show();
    advanceSeconds(0.5);
    MegaHarvesterPanel::getInstance()->show();
    EXPECT_FALSE(MegaHarvesterPanel::PanelOnScreen);
    // Both stand in the queue, the dialog on screen at its head and the banner behind it.
    ASSERT_EQ(Dialog::queue().size(), 2u);
    dialog->hide();
    advanceSeconds(0.5);
    EXPECT_TRUE(MegaHarvesterPanel::PanelOnScreen) << "it shows once the dialog has hidden";
    advanceSeconds(2.5);
    EXPECT_EQ(started, 1);
}

TEST_F(HeroModeTest, ABannerWhoseTurnComesTooLateLeavesTheQueueToTheNextDialog)
{
    auto first = pf::make<SampleDialog>();
    first->show();
    advanceSeconds(0.5);
    MegaHarvesterPanel::getInstance()->show();
    ASSERT_EQ(Dialog::queue().size(), 2u);
    // The level's end has begun by the time the dialog over it goes: the banner's turn comes too late.
    MegaHarvesterPanel::closingRunOnScreen = [] { return true; };
    first->hide();
    advanceSeconds(0.5);
    // The fixture does not reset this static hook, so the test empties it itself, with no fatal
    // assertion in between that could skip the line.
    MegaHarvesterPanel::closingRunOnScreen = {};
    EXPECT_FALSE(MegaHarvesterPanel::PanelOnScreen);
    auto next = pf::make<SampleDialog>();
    next->show();
    advanceSeconds(0.5);
    EXPECT_TRUE(next->onScreen()) << "a banner that did not show holds no place at the head of the queue";
    EXPECT_EQ(started, 0);
}

// The delay grows with the distance from the pot: 378 units take a second in portrait and 480 in
// landscape, where 0.36 seconds are added first. So 480 in landscape gives 1 + 0.36 = 1.36, and a
// piece at the pot itself waits 0.36.
TEST(ClosingRunTest, PiecesDropColumnByColumnAsTheCookPasses)
{
    struct Case {
        double right;
        bool landscape;
        double seconds;
    };
    const double pot = -30;
    for (const Case& c : {Case{378, false, 1.0}, Case{480, true, 1.36}, Case{0, false, 0}, Case{0, true, 0.36}}) {
        EXPECT_NEAR(CookCollectsVegetables::dropDelay(pot + c.right, pot, c.landscape, 1), c.seconds, 1e-9)
            << c.right << (c.landscape ? " in landscape" : " in portrait");
    }
}

// Puts a words layer into a display root, as the static calls under test need a layer to add to.
// The place of the goal counter is fixed at (600, 80), so flights have an end without a panel.
class FloatingWordsTest : public ToolkitTest {
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        start();
        // The number of elements in flight is static; one left over from another test would
        // falsify the counts.
        CounterPanel::resetForTests();
        root = pf::make<Root3d>();
        driver().stage().addChild(root);
        layer = pf::make<FloatingWordsLayer>();
        root->addChild(layer);
        FloatingWordsLayer::counterPosition = [](int) { return pf::Point{600, 80}; };
    }

    void TearDown() override
    {
        FloatingWordsLayer::counterPosition = {};
        // The layer is destroyed and its static pointer cleared before the root goes, so that no
        // later call finds the old layer.
        layer->destroy();
        layer->removeFromParent();
        FloatingWordsLayer::instance = nullptr;
        CounterPanel::resetForTests();
        root->removeFromParent(true);
        root.reset();
        ToolkitTest::TearDown();
    }

    pf::Ref<Root3d> root;
    pf::Ref<FloatingWordsLayer> layer;
};

TEST_F(FloatingWordsTest, BoosterWordsGrowAsTheyRiseAndEachGoesAfterItsTime)
{
    FloatingWordsLayer::superwords("booster_name_3");
    FloatingWordsLayer::superwords("booster_name_2");
    ASSERT_EQ(layer->numChildren(), 2) << "a word already rising stays";
    pf::Ref<pf::DisplayObject> word = layer->getChildAt(0);
    const double y0 = word->y();
    EXPECT_NEAR(word->scaleX(), 0.2, 1e-9);
    // In 1.1 seconds the word grows from 0.2 to 0.7 of its size and rises by 100 units; 0.2
    // seconds later both words have left.
    advanceSeconds(1.1);
    EXPECT_NEAR(word->scaleX(), 0.7, 1e-9);
    EXPECT_NEAR(word->y(), y0 - 100, 1);
    advanceSeconds(0.2);
    EXPECT_EQ(layer->numChildren(), 0);
}

TEST_F(FloatingWordsTest, AButterflyHoldsTheLevelsEndFromItsTakeOffUntilItReachesItsGoal)
{
    FloatingWordsLayer::addButterflyAt(2, 3);
    EXPECT_EQ(CounterPanel::countFlyElementsNow(), 1) << "the end test waits from the moment the butterfly is made";
    advance();
    ASSERT_EQ(layer->numChildren(), 1);
    const pf::Ref<pf::DisplayObject> takeOff = layer->getChildAt(0);
    // Column 2 and row 3 give the middle of the cell, (177.5, 248.5) with cells of 71.
    EXPECT_NEAR(takeOff->x(), 2.5 * 71, 1e-9);
    EXPECT_NEAR(takeOff->y(), 3.5 * 71, 1e-9);
    int frames = 0;
    // The count is checked in each frame: a single frame at zero between the take-off and the
    // flight would let the level end too early.
    while (takeOff->parent() && frames < 90) {
        advance();
        ++frames;
        ASSERT_EQ(CounterPanel::countFlyElementsNow(), 1);
    }
    ASSERT_LT(frames, 90) << "the take-off plays once";
    EXPECT_EQ(CounterPanel::countFlyElementsNow(), 1) << "the flying butterfly takes over at once";
    // The frame counter runs on from the take-off, so the two parts together may take 180 frames.
    while (CounterPanel::countFlyElementsNow() > 0 && frames < 180) {
        advance();
        ++frames;
    }
    EXPECT_EQ(CounterPanel::countFlyElementsNow(), 0) << "it has arrived";
    EXPECT_EQ(layer->numChildren(), 0);
}

// A combo's score grows from half its size about its place, then fades and leaves the layer; a cascade voices its
// surprise from the second step to the fourth and its line sound up to the fifth.
TEST_F(FloatingWordsTest, AComboScoreGrowsAboutItsPlaceThenFadesAndCascadesAreVoicedByTheirLength)
{
    auto figure = pf::make<pf::Quad>(40, 20);
    auto score = pf::make<ScoreFloatingItem>(figure, 300, 200);
    FloatingWordsLayer::addMiscItem(score);
    ASSERT_EQ(score->parent(), layer.get());
    score->animate();
    EXPECT_NEAR(score->scaleX(), ScoreFloatingItem::COMBO_SCORE_SCALE / 2, 1e-9);
    advanceSeconds(0.55);
    EXPECT_NEAR(score->scaleX(), ScoreFloatingItem::COMBO_SCORE_SCALE, 1e-9);
    const pf::Rectangle shown = score->getBounds(layer.get());
    // The middle is compared and not the corner, because growing about the corner would move the
    // score away from (300, 200).
    EXPECT_NEAR(shown.x + shown.width / 2, 300, 1);
    EXPECT_NEAR(shown.y + shown.height / 2, 200, 1);
    EXPECT_NEAR(shown.width, 40 * ScoreFloatingItem::COMBO_SCORE_SCALE, 1e-6);
    EXPECT_EQ(score->parent(), layer.get());
    advanceSeconds(0.3);
    EXPECT_EQ(score->parent(), nullptr);

    struct Case {
        int cascade;
        const char* voice;
        const char* line;
    };
    for (const Case& c :
         {Case{1, nullptr, nullptr}, Case{2, "veg_voice_surp_1", "upline2"}, Case{4, "veg_voice_surp_3", "upline4"},
          Case{5, nullptr, "upline5"}, Case{8, nullptr, "upline5"}}) {
        // The request counters run on through the test, so each case compares them before and
        // after. The voice is one number behind the cascade: 2 asks for voice 1 and 4 for voice 3.
        // The line sound has the cascade's own number and stays at 5 from there on, so 8 asks for
        // "upline5".
        const int voices = SoundManager::requestsOf("veg_voice_surp_1") + SoundManager::requestsOf("veg_voice_surp_2") +
                           SoundManager::requestsOf("veg_voice_surp_3");
        const int voice = c.voice ? SoundManager::requestsOf(c.voice) : 0;
        const int line = c.line ? SoundManager::requestsOf(c.line) : 0;
        FloatingWordsLayer::combo(c.cascade);
        const int voicesAfter = SoundManager::requestsOf("veg_voice_surp_1") +
                                SoundManager::requestsOf("veg_voice_surp_2") +
                                SoundManager::requestsOf("veg_voice_surp_3");
        EXPECT_EQ(voicesAfter - voices, c.voice ? 1 : 0) << "cascade " << c.cascade;
        if (c.voice) {
            EXPECT_EQ(SoundManager::requestsOf(c.voice), voice + 1) << "cascade " << c.cascade;
        }
        if (c.line) {
            EXPECT_EQ(SoundManager::requestsOf(c.line), line + 1) << "cascade " << c.cascade;
        }
    }
    EXPECT_EQ(SoundManager::requestsOf("upline1"), 0) << "one step is no cascade";
}

// Each goal's picture fits its slot, so that the pictures of two goals one above the other never overlap.
TEST_F(GamePanelTest, TheGoalPicturesStayInsideTheirSlots)
{
    build(2, "move", 20);
    std::vector<pf::Rectangle> pictures;
    for (const char* name : {"count1", "count2"}) {
        auto slot = panel->getChild<Container>(name);
        // The picture stands in a holder with its shadow.
        pf::Ref<pf::DisplayObject> picture;
        // The pictures are numbered from 1, so the count of those already found gives the next
        // name.
        const std::string wanted = "counterPicture" + std::to_string(pictures.size() + 1);
        for (int index = 0; index < slot->numChildren() && !picture; ++index) {
            if (auto holder = std::dynamic_pointer_cast<pf::DisplayObjectContainer>(slot->getChildAt(index))) {
                picture = holder->getChildByName(wanted);
            }
        }
        ASSERT_TRUE(picture) << name;
        const pf::Rectangle box = slot->getChild("icon")->getBounds(&driver().stage());
        const pf::Rectangle drawn = picture->getBounds(&driver().stage());
        // Half a pixel of tolerance on each side takes up rounding in the bounds.
        EXPECT_GE(drawn.x, box.x - 0.5) << name;
        EXPECT_GE(drawn.y, box.y - 0.5) << name;
        EXPECT_LE(drawn.x + drawn.width, box.x + box.width + 0.5) << name;
        EXPECT_LE(drawn.y + drawn.height, box.y + box.height + 0.5) << name;
        pictures.push_back(drawn);
    }
    EXPECT_FALSE(pictures[0].intersects(pictures[1]));
}

// The places that the board, the tutorial and the clock ask of the panel lie on the parts they name, and the panel's
// music and sound switches turn the setting unless a lesson is on screen.
TEST_F(GamePanelTest, ThePlacesAskedOfThePanelLieOnTheirPartsAndItsSwitchesWaitForTheLesson)
{
    build(2, "move", 20);
    const pf::Stage& stage = driver().stage();
    EXPECT_EQ(GamePanel::returnPus_5_Moves(), panel->getChild("addMoves"));
    const std::vector<pf::Ref<pf::DisplayObject>> score = panel->returnScoreDisplayObject();
    ASSERT_EQ(score.size(), 1U);
    EXPECT_EQ(score[0], panel->getChild("panelPoints"));
    EXPECT_EQ(panel->returnBossStand(), panel->child("boss_stand"));

    const pf::Rectangle moves = panel->getChild("panelMoves")->getBounds(&stage);
    const pf::Rectangle points = panel->getChild("panelPoints")->getBounds(&stage);
    struct Case {
        const char* what;
        pf::Point point;
        pf::Rectangle part;
    };
    for (const Case& c :
         {Case{"clock", panel->getClockPosition(), moves}, Case{"moves", panel->returnGlobalPointMoves(), moves},
          Case{"boiler", panel->returnGlobalPointBoiler(), points}}) {
        EXPECT_TRUE(c.part.contains(c.point)) << c.what << " at " << c.point.x << ", " << c.point.y;
    }
    // The middle of the moves counter must count as a hit on the panel, and a point outside the
    // screen must not.
    EXPECT_TRUE(panel->hit({moves.x + moves.width / 2, moves.y + moves.height / 2}));
    EXPECT_FALSE(panel->hit({-50, -50}));

    bool lesson = false;
    GamePanelLinks::tutorialOnScreen = [&lesson] { return lesson; };
    for (const bool onScreen : {false, true}) {
        lesson = onScreen;
        const bool music = SoundManager::isMusicEnabled();
        const bool sound = SoundManager::isSoundEnabled();
        panel->onMusic();
        panel->onSound();
        EXPECT_EQ(SoundManager::isMusicEnabled(), onScreen ? music : !music) << "lesson " << onScreen;
        EXPECT_EQ(SoundManager::isSoundEnabled(), onScreen ? sound : !sound) << "lesson " << onScreen;
        // Without a lesson both settings have just been turned, so they are turned back; the
        // second pass and later tests then begin from the settings found here. With a lesson
        // nothing has changed and nothing is to be undone.
        if (!onScreen) {
            panel->onMusic();
            panel->onSound();
        }
    }
}

TEST_F(FloatingWordsTest, EachWordCastsItsOwnShadowAndTheComboWordTakesTheLastOnesPlace)
{
    struct Case {
        std::string_view what;
        std::function<void()> show;
        double distance;
        double blur;
    };
    const Case cases[] = {
        {"booster word", [] { FloatingWordsLayer::superwords("booster_name_3"); }, 0, 8},
        {"combo word", [] { FloatingWordsLayer::showComboWord(3); }, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what));
        c.show();
        // The first case leaves its word on the layer on purpose. If the combo word did not remove
        // it, the second case would count two.
        ASSERT_EQ(layer->numChildren(), 1) << "the combo word takes out the word before it";
        auto item = std::dynamic_pointer_cast<pf::DisplayObjectContainer>(layer->getChildAt(0));
        ASSERT_TRUE(item);
        auto text = std::dynamic_pointer_cast<pf::TextField>(item->getChildAt(0));
        ASSERT_TRUE(text);
        ASSERT_TRUE(text->shadow());
        EXPECT_DOUBLE_EQ(text->shadow()->distance, c.distance);
        EXPECT_DOUBLE_EQ(text->shadow()->blur, c.blur);
        EXPECT_DOUBLE_EQ(text->shadow()->alpha, 1);
    }
    const pf::Ref<pf::DisplayObject> combo = layer->getChildAt(0);
    EXPECT_DOUBLE_EQ(combo->x(), 319);
    EXPECT_DOUBLE_EQ(combo->y(), 383);
    // An ordinary combo word has gone after 1.4 seconds. That is the contrast to the hundredth
    // below, which is still there after 3.
    advanceSeconds(1.4);
    EXPECT_EQ(layer->numChildren(), 0);

    // The hundredth stands higher and stays, pulsing.
    FloatingWordsLayer::showComboWord(100);
    advanceSeconds(3);
    ASSERT_EQ(layer->numChildren(), 1);
    EXPECT_DOUBLE_EQ(layer->getChildAt(0)->x(), 319);
}

} // namespace hd::test
