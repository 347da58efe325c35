#pragma once

#include "games/bubble/BubblePosition.h"
#include "platform/core/Geometry.h"
#include "platform/core/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace hd {

/// One piece of the board as the rules see it: its type, its special subtype, its extra values and the flags that
/// decide what may happen to it. It knows nothing of pictures.
///
/// The piece on screen (`BaseBall`) holds its model or derives from it; the rules, the step records and the cells
/// all refer to the model. The kinds with rules of their own (ingredient, cherry bomb, basket) derive from it.
class BallModel {
public:
    static constexpr std::uint32_t DEFAULT = 0;
    static constexpr std::uint32_t STRIPE_HORIZONTAL = 1;
    static constexpr std::uint32_t STRIPE_VERTICAL = 2;
    static constexpr std::uint32_t BOMB = 3;
    static constexpr std::uint32_t SUPERBOMB = 4;
    static constexpr std::uint32_t TIMER_BOMB = 5;
    static constexpr std::uint32_t TIMER_STRIPE_HORIZONTAL = 6;
    static constexpr std::uint32_t TIMER_STRIPE_VERTICAL = 7;
    static constexpr std::uint32_t TIMER_SUPERBOMB = 8;
    static constexpr std::uint32_t BUTTERFLY = 9;
    static constexpr std::uint32_t WHEEL = 10;
    static constexpr std::uint32_t SPRING = 12;
    static constexpr std::uint32_t BOMB_TIMER = 13;
    static constexpr std::uint32_t QUESTION_BALL = 14;
    static constexpr std::uint32_t SUPERBOMB_PUMPKIN = 15;
    static constexpr std::uint32_t SUPERBOMB_MELON = 16;
    static constexpr std::uint32_t SUPERBOMB_WATERMELON = 17;
    static constexpr std::uint32_t SUPERBOMB_TOMATO = 18;
    static constexpr std::uint32_t SUPERBOMB_PEPPER = 19;
    static constexpr std::uint32_t SUPERBOMB_AUBERGINE = 20;
    static constexpr std::uint32_t WORM_TRANFORM_1 = 21;
    static constexpr std::uint32_t WORM_TRANFORM_2 = 22;
    static constexpr std::uint32_t WORM_TRANFORM_3 = 23;
    static constexpr std::uint32_t L_BOMB = 24;
    static constexpr std::uint32_t T_BOMB = 25;
    static constexpr std::uint32_t TIMER_BOMB_WATERMELON = 26;
    static constexpr std::uint32_t CHERRY_BOMB = 27;

    static constexpr std::uint32_t TRANFORM_BUTTERFLY_1_COLOR = 0xFF00FF;
    static constexpr std::uint32_t TRANFORM_BUTTERFLY_2_COLOR = 0xAA00AA;

    /// Raised each time a piece turns into a timer watermelon; the match search lowers it when one detonates.
    static int TIMER_BOMB_WATERMELON_COUNTER;

    explicit BallModel(std::uint32_t color = 0) : color(color) {}
    BallModel(const BallModel&) = delete;
    BallModel& operator=(const BallModel&) = delete;
    virtual ~BallModel() = default;

    int type() const { return _type; }
    void setType(int type) { _type = type; }
    std::uint32_t getSubType() const { return _subtype; }
    /// Stores the subtype and does nothing else.
    void setSubType(std::uint32_t subtype) { _subtype = subtype; }
    std::uint32_t lateSubType() const { return _lateSubType; }
    /// Notes a subtype to take when the piece is first shown on the board.
    void doLateTransform(std::uint32_t subtype) { _lateSubType = subtype; }
    /// Takes the noted subtype, once, when it differs from the present one; answers whether it did.
    bool applyLateTransform();

    /// The rule part of a transform: a generic super bomb becomes the super subtype of the piece's own vegetable.
    /// Answers the subtype taken. Subclasses add what a transform ends for them.
    virtual std::uint32_t applyTransform(std::uint32_t subtype);
    /// The rule part of being collected; subclasses count themselves out.
    virtual void onCollected() {}

    /// The super subtype that a generic super bomb of this vegetable type becomes; other types keep SUPERBOMB.
    static std::uint32_t superSubtypeOf(int type);

    const BubblePosition& pos() const { return _pos; }
    void setPos(std::uint32_t x, std::uint32_t y) { _pos.setPos(x, y); }

    int extraValue() const { return _extraValue; }
    void setExtraValue(int value);
    int extraValuePermanent() const { return _extraValuePermanent; }
    void setExtraValuePermanent(int value);
    int extraValueTotal() const { return _extraValue + _extraValuePermanent; }

    bool isReserved() const { return _isReserved; }
    void setReserved(bool reserved) { _isReserved = reserved; }
    bool affectedBySuperPower() const { return _affectedBySuperPower; }
    void setAffectedBySuperPower(bool affected) { _affectedBySuperPower = affected; }

    bool canBeActivated() const;
    bool isSuper() const { return canBeActivated(); }
    virtual bool isIngridient() const { return false; }
    bool isCherryBomb() const { return _subtype == CHERRY_BOMB; }
    bool isMovable() const;
    bool isOfBaseType() const { return _type >= 1 && _type <= 6; }
    bool isOfPrimeType() const { return isOfBaseType() && _subtype == DEFAULT; }
    bool isWorm() const { return _subtype == WORM_TRANFORM_1 || _subtype == WORM_TRANFORM_2; }
    bool isBasket() const { return _type == 700 || _type == 701; }

    /// "3_00" for a plain pumpkin, "1_24" for a pepper L bomb.
    std::string toString() const;

    /// Read by no rule; kept for the pictures.
    std::uint32_t color = 0;
    /// Read by no rule.
    int score = 0;
    /// Seconds of bonus time the piece carries.
    int bonusTime = 0;
    /// A timer watermelon whose value is 0 detonates at the next search; nothing sets another.
    int detonationDelay = 0;
    /// A fixed score for a timer watermelon's detonation; −1 for the usual one. Nothing sets another.
    int fixedCombinationScore = -1;
    /// The direction a wheel rolls, set when it is mixed with another piece.
    pf::Point wheelDirection;

    // The piece's picture side, which no rule reads: the picture holds the piece from its first showing on, and
    // the piece holds its picture until then, so that neither keeps the other alive in a circle.
    std::shared_ptr<void> heldView;
    std::weak_ptr<void> view;
    /// Told the total before, after either extra value changed.
    std::function<void(int)> onExtraValueChanged;

protected:
    /// Called after either extra value changed, with the total before; the picture shows the badge from here.
    virtual void extraValueChanged(int oldTotal)
    {
        if (onExtraValueChanged) {
            onExtraValueChanged(oldTotal);
        }
    }

private:
    int _type = 0;
    std::uint32_t _subtype = DEFAULT;
    std::uint32_t _lateSubType = DEFAULT;
    int _extraValue = 0;
    int _extraValuePermanent = 0;
    bool _isReserved = false;
    bool _affectedBySuperPower = false;
    BubblePosition _pos;
};

using BallRef = pf::Ref<BallModel>;

} // namespace hd
