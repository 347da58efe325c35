/*
 * Maps a level code to a new piece by trying ranges and tables in turn: plain vegetables,
 * ingredients, cherry bombs, direct supers, the families, then single codes. Most branches choose
 * a class and pass it to make(), which gives it a subtype in one of four ways and then its type;
 * ingredients and basket pieces skip that step.
 */
#include "games/bubble/balls/BallCreator.h"

#include "games/bubble/balls/IngridientBall.h"
#include "games/bubble/balls/SandWormHoleBall.h"
#include "games/bubble/balls/VegetableBalls.h"
#include "games/bubble/balls/basket/BasketBall.h"
#include "games/bubble/balls/cherryBomb/CherryBombBall.h"

#include <array>
#include <memory>
#include <optional>

namespace hd {

namespace {

// The class is chosen apart from the piece's type, which make() sets later; a number outside 1 to
// 6 gives a plain BallModel.
BallRef vegetableOfClass(int n)
{
    switch (n) {
    case 1:
        return std::make_shared<BlueBall>();
    case 2:
        return std::make_shared<GreenBall>();
    case 3:
        return std::make_shared<OrangeBall>();
    case 4:
        return std::make_shared<RedBall>();
    case 5:
        return std::make_shared<VioletBall>();
    case 6:
        return std::make_shared<YellowBall>();
    default:
        return std::make_shared<BallModel>();
    }
}

// How make() hands over the subtype: not at all, through applyTransform(), as a note for
// applyLateTransform(), or stored directly by setSubType().
enum class Apply { None, AtOnce, Late, Set };

/// A family of codes base + 1 … base + 6, one per vegetable.
struct Family {
    int base;
    std::uint32_t subtype;
    Apply apply;
};

// The ranges must not overlap, since fromFamily() takes the first match. SUPERBOMB is applied late
// because applyTransform() picks the super subtype from the type: code 63 notes SUPERBOMB on type
// 3, which later becomes SUPERBOMB_PUMPKIN.
constexpr std::array<Family, 11> FAMILIES = {{
    {20, BallModel::L_BOMB, Apply::Late},
    {40, BallModel::T_BOMB, Apply::Late},
    {60, BallModel::SUPERBOMB, Apply::Late},
    {100, BallModel::STRIPE_HORIZONTAL, Apply::AtOnce},
    {150, BallModel::STRIPE_VERTICAL, Apply::AtOnce},
    {200, BallModel::BOMB, Apply::AtOnce},
    {300, BallModel::BOMB_TIMER, Apply::AtOnce},
    {400, BallModel::QUESTION_BALL, Apply::AtOnce},
    {1100, BallModel::TIMER_STRIPE_HORIZONTAL, Apply::AtOnce},
    {1150, BallModel::TIMER_STRIPE_VERTICAL, Apply::AtOnce},
    {1200, BallModel::TIMER_BOMB, Apply::AtOnce},
}};

/// Codes 1301 … 1306 pair the vegetable classes with super pieces of other vegetables.
struct DirectSuper {
    int vegetableClass;
    int type;
    std::uint32_t subtype;
};

// Rows are indexed by code − 1301, so their order matters: 1302 makes a GreenBall of type 6 with
// SUPERBOMB_MELON. Each subtype agrees with superSubtypeOf() for the row's type.
constexpr std::array<DirectSuper, 6> DIRECT_SUPERS = {{
    {1, 3, BallModel::SUPERBOMB_PUMPKIN},
    {2, 6, BallModel::SUPERBOMB_MELON},
    {3, 2, BallModel::SUPERBOMB_WATERMELON},
    {4, 4, BallModel::SUPERBOMB_TOMATO},
    {5, 1, BallModel::SUPERBOMB_PEPPER},
    {6, 5, BallModel::SUPERBOMB_AUBERGINE},
}};

BallRef make(BallRef ball, int type, std::uint32_t subtype, Apply apply)
{
    switch (apply) {
    case Apply::AtOnce:
        // Applied before the type is set, as the factory always has.
        ball->applyTransform(subtype);
        break;
    case Apply::Late:
        ball->doLateTransform(subtype);
        break;
    case Apply::Set:
        ball->setSubType(subtype);
        break;
    case Apply::None:
        break;
    }
    ball->setType(type);
    return ball;
}

std::optional<BallRef> fromFamily(int code)
{
    for (const Family& family : FAMILIES) {
        // Code 103 leaves 83, 63 and 43 for the first three bases, then 3 for base 100: an
        // OrangeBall of type 3 with a horizontal stripe.
        const int n = code - family.base;
        if (n >= 1 && n <= 6) {
            return make(vegetableOfClass(n), n, family.subtype, family.apply);
        }
    }
    return std::nullopt;
}

} // namespace

BallRef BallCreator::createBall(int code)
{
    if (code >= 1 && code <= 6) {
        return make(vegetableOfClass(code), code, BallModel::DEFAULT, Apply::None);
    }
    if (code == IngridientBall::INGREDIENT_PEPPER_BOX || code == IngridientBall::INGREDIENT_ID_2) {
        return std::make_shared<IngridientBall>(code);
    }
    // The type is the code less 80, so 83 is a cherry bomb of type 3.
    if (code >= 81 && code <= 86) {
        return make(std::make_shared<CherryBombBall>(), code - 80, BallModel::CHERRY_BOMB, Apply::None);
    }
    if (code >= 1301 && code <= 1306) {
        const DirectSuper& entry = DIRECT_SUPERS[code - 1301];
        return make(vegetableOfClass(entry.vegetableClass), entry.type, entry.subtype, Apply::AtOnce);
    }
    if (auto ball = fromFamily(code)) {
        return *ball;
    }
    switch (code) {
    case 555:
        // Set stores the generic SUPERBOMB as it is, without the lookup by type in
        // applyTransform().
        return make(std::make_shared<BallModel>(), 7, BallModel::SUPERBOMB, Apply::Set);
    case 1555:
        return make(std::make_shared<BallModel>(), 7, BallModel::TIMER_SUPERBOMB, Apply::Set);
    // Codes 21 to 26 belong to the L bomb family, so types 21 and 22 need codes of their own here.
    case 601:
        return make(std::make_shared<ButterflyBall>(), 21, BallModel::WORM_TRANFORM_1, Apply::Set);
    case 602: {
        BallRef ball = make(std::make_shared<ButterflyBall>(), 22, BallModel::WORM_TRANFORM_2, Apply::Set);
        ball->color = BallModel::TRANFORM_BUTTERFLY_2_COLOR;
        return ball;
    }
    case 700: {
        auto basket = std::make_shared<BasketBall>();
        // Called once a shared pointer owns the basket, which is not yet so inside its
        // constructor.
        basket->linkSelf();
        return basket;
    }
    case 701:
        return std::make_shared<BasketBallPart>();
    case 33:
        return make(std::make_shared<SandWormHoleBall>(), 33, BallModel::DEFAULT, Apply::None);
    default:
        // 12 (spring) and every unnamed code: a plain piece of that type.
        return make(std::make_shared<BallModel>(), code, BallModel::DEFAULT, Apply::None);
    }
}

} // namespace hd
