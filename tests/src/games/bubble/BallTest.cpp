/*
 * Builds single pieces from their numeric level codes, changes them through transforms and
 * setters, and reads the result back. No frame loop runs here, so a change must show as soon as
 * the call returns. Only the last basket case lays out a board, because it looks for the parts in
 * the cells around the basket. The cherry bomb count is shared by the whole process, so the test
 * that reads it sets it to zero first.
 */
#include "TextBoard.h"

#include "games/bubble/BubbleAction.h"
#include "games/bubble/balls/BallCreator.h"
#include "games/bubble/balls/BallType.h"
#include "games/bubble/balls/IngridientBall.h"
#include "games/bubble/balls/QuestionBall.h"
#include "games/bubble/balls/basket/BasketBall.h"
#include "games/bubble/balls/cherryBomb/CherryBombBall.h"

#include <gtest/gtest.h>

#include <set>

namespace hd::test {
namespace {

// A code splits into a type and a subtype, and some subtypes are held back until
// applyLateTransform. Code 22 gives type 2 with subtype 0 first and 24 afterwards, while 84 gives
// type 4 with 27 at once, and the late call must leave that 27 alone.
TEST(PieceCodes, FactoryTable)
{
    struct Case {
        int code;
        int type;
        std::uint32_t subtype;     // before the piece is first shown
        std::uint32_t lateSubtype; // once shown
    };
    const Case cases[] = {
        {3, 3, 0, 0},      {22, 2, 0, 24},    {45, 5, 0, 25},    {63, 3, 0, 15},    {66, 6, 0, 16},
        {84, 4, 27, 27},   {104, 4, 1, 1},    {152, 2, 2, 2},    {203, 3, 3, 3},    {305, 5, 13, 13},
        {406, 6, 14, 14},  {555, 7, 4, 4},    {601, 21, 21, 21}, {602, 22, 22, 22}, {1101, 1, 6, 6},
        {1156, 6, 7, 7},   {1203, 3, 5, 5},   {1301, 3, 15, 15}, {1302, 6, 16, 16}, {1303, 2, 17, 17},
        {1304, 4, 18, 18}, {1305, 1, 19, 19}, {1306, 5, 20, 20}, {1555, 7, 8, 8},   {7, 7, 0, 0},
        {12, 12, 0, 0},    {33, 33, 0, 0},    {999, 999, 0, 0},
    };
    for (const Case& c : cases) {
        BallRef ball = BallCreator::createBall(c.code);
        EXPECT_EQ(ball->type(), c.type) << c.code;
        EXPECT_EQ(ball->getSubType(), c.subtype) << c.code;
        ball->applyLateTransform();
        EXPECT_EQ(ball->getSubType(), c.lateSubtype) << c.code;
    }
    EXPECT_TRUE(BallCreator::createBall(8)->isIngridient());
    EXPECT_TRUE(BallCreator::createBall(9)->isIngridient());
    EXPECT_EQ(BallCreator::createBall(700)->type(), 700);
    EXPECT_EQ(BallCreator::createBall(701)->type(), 701);
    // The check takes the level code and not the piece's type: 84 is a cherry bomb, but 4, the
    // type that 84 produces, is not.
    EXPECT_TRUE(BallType::isCherryBombType(84));
    EXPECT_FALSE(BallType::isCherryBombType(4));
    EXPECT_TRUE(BallType::isBaseType(6));
    EXPECT_FALSE(BallType::isBaseType(7));
}

TEST(PieceCodes, PredicatesAndText)
{
    EXPECT_EQ(BallCreator::createBall(4)->toString(), "4_00");
    BallRef tBomb = BallCreator::createBall(41);
    tBomb->applyLateTransform();
    EXPECT_EQ(tBomb->toString(), "1_25");
    EXPECT_TRUE(BallCreator::createBall(1303)->canBeActivated());
    EXPECT_FALSE(BallCreator::createBall(203)->canBeActivated());
    EXPECT_TRUE(BallCreator::createBall(84)->isMovable());
    for (int code : {31, 33, 700, 701}) {
        EXPECT_FALSE(BallCreator::createBall(code)->isMovable()) << code;
    }
    // A piece can also lose its movability after creation: here through the reserved flag, below
    // through a subtype.
    BallRef reserved = BallCreator::createBall(1);
    reserved->setReserved(true);
    EXPECT_FALSE(reserved->isMovable());
    BallRef watermelon = BallCreator::createBall(2);
    watermelon->applyTransform(BallModel::TIMER_BOMB_WATERMELON);
    EXPECT_FALSE(watermelon->isMovable());
}

TEST(PieceCodes, SuperBombTakesTheSuperOfItsOwnVegetable)
{
    const std::pair<int, std::uint32_t> cases[] = {{1, 19}, {2, 17}, {3, 15}, {4, 18}, {5, 20}, {6, 16}, {12, 4}};
    // SUPERBOMB is a request, and applyTransform returns the subtype really set. Type 1 gets 19,
    // the subtype that code 1305 creates; type 12, outside 1 to 6, gets 4.
    for (auto [type, super] : cases) {
        BallRef ball = BallCreator::createBall(type);
        EXPECT_EQ(ball->applyTransform(BallModel::SUPERBOMB), super) << type;
    }
}

TEST(PieceCodes, ExtraValuesNeverGoNegative)
{
    BallRef ball = BallCreator::createBall(1);
    ball->setExtraValue(-3);
    EXPECT_EQ(ball->extraValue(), 0);
    ball->setExtraValue(2);
    // The permanent share is stored apart and does not replace the 2, so the total is 2 + 3 = 5.
    ball->setExtraValuePermanent(3);
    EXPECT_EQ(ball->extraValueTotal(), 5);
}

TEST(QuestionPiece, DrawBands)
{
    // The draw is passed in, so band edges can be tested exactly: 0.1999 is still SUPERBOMB and
    // 0.2 is already BOMB, while 0.55 is a horizontal stripe and 0.6 falls to DEFAULT.
    const std::pair<double, std::uint32_t> cases[] = {
        {0.7, BallModel::DEFAULT},
        {0.6, BallModel::DEFAULT},
        {0.1999, BallModel::SUPERBOMB},
        {0.0, BallModel::SUPERBOMB},
        {0.2, BallModel::BOMB},
        {0.4, BallModel::STRIPE_VERTICAL},
        {0.55, BallModel::STRIPE_HORIZONTAL},
        {0.799, BallModel::DEFAULT},
    };
    for (auto [r, subtype] : cases) {
        EXPECT_EQ(QuestionBall::subtypeForDraw(r), subtype) << r;
    }
    BallRef tomato = BallCreator::createBall(404);
    EXPECT_FALSE(tomato->isSuper());
    tomato->applyTransform(BallModel::SUPERBOMB);
    EXPECT_EQ(tomato->getSubType(), BallModel::SUPERBOMB_TOMATO);
    EXPECT_TRUE(tomato->isSuper());
    tomato->applyTransform(BallModel::BOMB);
    EXPECT_FALSE(tomato->isSuper()) << "a bomb is no super piece";

    // A wrapper turns its own piece into a drawn subtype: over many draws every band comes up.
    std::set<std::uint32_t> drawn;
    // No seed is set here, so the loop relies on its length: a subtype drawn one time in ten would
    // be missing after 200 pieces with a chance of 0.9^200, under one in a billion.
    for (int i = 0; i < 200; ++i) {
        BallRef piece = BallCreator::createBall(404);
        QuestionBall(piece).activate();
        drawn.insert(piece->getSubType());
    }
    EXPECT_EQ(drawn, (std::set<std::uint32_t>{BallModel::DEFAULT, BallModel::SUPERBOMB_TOMATO, BallModel::BOMB,
                                              BallModel::STRIPE_VERTICAL, BallModel::STRIPE_HORIZONTAL}));
}

TEST(CherryBomb, CountdownClampsAndLiveCountFollowsTheBombs)
{
    CherryBombBall::createdCount = 0;
    BallRef a = BallCreator::createBall(81);
    BallRef b = BallCreator::createBall(85);
    EXPECT_EQ(CherryBombBall::createdCount, 2);
    auto& bomb = static_cast<CherryBombBall&>(*a);
    bomb.setCountdownTime(120);
    EXPECT_EQ(bomb.countdownTime(), 99);
    bomb.setCountdownTime(-3);
    EXPECT_EQ(bomb.countdownTime(), 0);

    // A match turns one into an L bomb: it no longer counts, and collecting it later changes nothing more.
    a->applyTransform(BallModel::L_BOMB);
    EXPECT_EQ(CherryBombBall::createdCount, 1);
    a->onCollected();
    EXPECT_EQ(CherryBombBall::createdCount, 1);
    b->onCollected();
    // Collecting the same bomb twice must lower the count only once, from 1 to 0 and not to -1.
    b->onCollected();
    EXPECT_EQ(CherryBombBall::createdCount, 0);
}

TEST(Basket, WantsAreMetOnceAndTheBasketIsCollectedOnce)
{
    auto basket = std::static_pointer_cast<BasketBall>(BallCreator::createBall(700));
    basket->setPos(2, 3);
    basket->init("23", {{4, 2}, {1, 0}});
    EXPECT_EQ(basket->basketBall(), basket);
    EXPECT_FALSE(basket->isFull());
    // collectItem returns the index of the want it served, or -1 when nothing was taken. Want 0
    // asks for two of type 4, so the three calls with 4 give 0, 0 and then -1.
    EXPECT_EQ(basket->collectItem(1), -1); // met from the start
    EXPECT_EQ(basket->collectItem(3), -1); // not wanted
    EXPECT_EQ(basket->collectItem(4), 0);
    EXPECT_EQ(basket->wants()[0].required, 1);
    EXPECT_EQ(basket->collectItem(4), 0);
    EXPECT_EQ(basket->collectItem(4), -1);
    EXPECT_TRUE(basket->isFull());

    auto pack = basket->collectBasket();
    ASSERT_TRUE(pack);
    ASSERT_EQ(pack->size(), 4u);
    // The basket covers two by two cells from its own position, and the actions run down the first
    // column before the second.
    const char* order[] = {"{x:2,y:3}", "{x:2,y:4}", "{x:3,y:3}", "{x:3,y:4}"};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ((*pack)[i]->actionType, BubbleAction::COLLECT);
        EXPECT_EQ((*pack)[i]->from->toString(), order[i]);
        EXPECT_EQ((*pack)[i]->reason, "");
        EXPECT_EQ((*pack)[i]->score, 0);
    }
    EXPECT_FALSE(basket->collectBasket());

    // Without init there are no wants, and an empty list counts as full.
    BasketBall unlisted;
    EXPECT_TRUE(unlisted.isFull());
}

TEST(Basket, TextBoardLinksTheParts)
{
    TextBoard board({"700 . . . . . . .", ". . . . . . . .", ". . . . . . . .", ". . . . . . . .", ". . . . . . . .",
                     ". . . . . . . .", ". . . . . . . .", ". . . . . . . ."});
    // The text marks only the corner cell; the other three cells must have been filled with parts
    // that point back to it.
    for (auto [x, y] : {std::pair{1, 0}, {0, 1}, {1, 1}}) {
        auto part = std::dynamic_pointer_cast<BasketBallPart>(board.ball(x, y));
        ASSERT_TRUE(part);
        EXPECT_EQ(part->type(), 701);
        EXPECT_EQ(part->basketBall(), board.ball(0, 0));
    }
}

TEST(Ingredient, ExitStartsOnce)
{
    IngridientBall ingredient(9);
    EXPECT_EQ(ingredient.type(), 9);
    EXPECT_TRUE(ingredient.finishFalling());
    EXPECT_FALSE(ingredient.finishFalling());
    EXPECT_TRUE(ingredient.exitStarted());
}

} // namespace
} // namespace hd::test
