/*
 * Holds the parts of a piece's rules that need more than a line: taking a subtype at once or from
 * a note, changing the extra values, and answering what the piece may do. Both ways of
 * transforming end in applyTransform(), which also keeps the count of timer watermelons.
 */
#include "games/bubble/balls/BallModel.h"

#include <algorithm>

namespace hd {

// Shared by all pieces; storing the subtype with setSubType() does not raise it.
int BallModel::TIMER_BOMB_WATERMELON_COUNTER = 0;

bool BallModel::applyLateTransform()
{
    if (_lateSubType == DEFAULT || _lateSubType == _subtype) {
        return false;
    }
    const std::uint32_t late = _lateSubType;
    // Cleared before the transform, so the note is used once. A note equal to the present subtype
    // is refused above and stays.
    _lateSubType = DEFAULT;
    applyTransform(late);
    return true;
}

std::uint32_t BallModel::superSubtypeOf(int type)
{
    switch (type) {
    case 1:
        return SUPERBOMB_PEPPER;
    case 2:
        return SUPERBOMB_WATERMELON;
    case 3:
        return SUPERBOMB_PUMPKIN;
    case 4:
        return SUPERBOMB_TOMATO;
    case 5:
        return SUPERBOMB_AUBERGINE;
    case 6:
        return SUPERBOMB_MELON;
    default:
        return SUPERBOMB;
    }
}

std::uint32_t BallModel::applyTransform(std::uint32_t subtype)
{
    if (subtype == SUPERBOMB) {
        subtype = superSubtypeOf(_type);
    }
    // Repeating the transform on a piece that already is a timer watermelon does not count it
    // twice.
    if (subtype == TIMER_BOMB_WATERMELON && _subtype != TIMER_BOMB_WATERMELON) {
        ++TIMER_BOMB_WATERMELON_COUNTER;
    }
    _subtype = subtype;
    return subtype;
}

void BallModel::setExtraValue(int value)
{
    value = std::max(value, 0);
    if (value == _extraValue) {
        return;
    }
    // Taken before the store, because listeners are told the old total. Negative values become 0,
    // and an unchanged value tells nobody.
    const int oldTotal = extraValueTotal();
    _extraValue = value;
    extraValueChanged(oldTotal);
}

void BallModel::setExtraValuePermanent(int value)
{
    value = std::max(value, 0);
    if (value == _extraValuePermanent) {
        return;
    }
    const int oldTotal = extraValueTotal();
    _extraValuePermanent = value;
    extraValueChanged(oldTotal);
}

bool BallModel::canBeActivated() const
{
    // Relies on the six vegetable supers being numbered without a gap, 15 to 20; a new subtype
    // inside that range would count as super.
    return (_subtype >= SUPERBOMB_PUMPKIN && _subtype <= SUPERBOMB_AUBERGINE) || _subtype == L_BOMB ||
           _subtype == T_BOMB;
}

bool BallModel::isMovable() const
{
    return _subtype != TIMER_BOMB_WATERMELON && _type != 31 && _type != 33 && !isBasket() && !_isReserved;
}

std::string BallModel::toString() const
{
    std::string sub = _subtype == DEFAULT ? "00" : std::to_string(_subtype);
    return std::to_string(_type) + "_" + sub;
}

} // namespace hd
