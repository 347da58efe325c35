/*
 * Groups the affected pieces by type, drops the types the board services refuse, and raises the
 * extra value of the rest one type after another. start() fills the map of targets and sets a
 * timer for each type kept; bless() shows the spell word, then raises the pieces and takes the
 * type out of the map. That map ties the steps together: a spell that finishes fading while the
 * map is empty completes the effect.
 */
#include "games/bubble/animations/SuperPumpkinAnimation.h"

#include "games/bubble/BoardServices.h"
#include "games/bubble/BoardSounds.h"
#include "games/bubble/Config.h"
#include "games/bubble/balls/BallImage.h"
#include "games/bubble/balls/BaseBall.h"
#include "platform/core/Random.h"
#include "platform/display/Juggler.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/display/Tween.h"
#include "utils/MSound.h"

#include <numbers>

namespace hd {

// The words are string literals, so the returned views stay valid for the whole run. A type
// outside 1 to 6 gets the default word with a black glow.
SuperPumpkinAnimation::Spell SuperPumpkinAnimation::spellOf(int type)
{
    switch (type) {
    case 1:
        return {"Пе*ец!", 0x5993FF};
    case 2:
        return {"АрБуэ!", 0x3F9C27};
    case 3:
        return {"Ты~Ква!", 0xFF9732};
    case 4:
        return {"ПоМиДоРэ!", 0xFE4210};
    case 5:
        return {"Ба~Кла~Жан!", 0x9364C3};
    case 6:
        return {"Ды`ня!", 0xCEAA24};
    default:
        return {"Бе-бе-бе", 0x000000};
    }
}

void SuperPumpkinAnimation::start()
{
    for (const BubblePosition& position : _affectedCells) {
        IBubbleCell* cell = cellAt(position);
        if (!cell || cell->isImmuneToExtraBonus()) {
            continue;
        }
        const BallRef& piece = cell->ball();
        if (!piece || piece->isCherryBomb()) {
            continue;
        }
        _targetCollectionsByType[std::to_string(piece->type())].push_back(position);
    }
    const BoardServices* services = BoardServices::current();
    int accepted = 0;
    // The keys are text, so types are blessed in text order: "10" would come before "2".
    for (auto it = _targetCollectionsByType.begin(); it != _targetCollectionsByType.end();) {
        const int type = std::stoi(it->first);
        if (!services || !services->checkTypeForExtraValue(type)) {
            // erase() returns the next entry, so the iterator moves on by hand only for a type
            // that is kept.
            it = _targetCollectionsByType.erase(it);
            continue;
        }
        const std::string key = it->first;
        // Only accepted types take a time slot: the first is blessed at 0, the second after one
        // PUMPKIN_BLESS_TIME, the third after two, with no gap for a refused one. The key is
        // captured by value because its map entry is erased later.
        after(accepted * Config::PUMPKIN_BLESS_TIME * 1000,
              [key](SuperPowerAnimation& self) { static_cast<SuperPumpkinAnimation&>(self).bless(key); });
        ++accepted;
        ++it;
    }
    if (accepted > 0) {
        BoardSounds::play(MSound::USE_SUPER_PUMPKIN);
    } else {
        after(NOTHING_MS, &SuperPumpkinAnimation::complete);
    }
    release();
}

void SuperPumpkinAnimation::bless(const std::string& key)
{
    auto found = _targetCollectionsByType.find(key);
    if (found == _targetCollectionsByType.end() || found->second.empty()) {
        return;
    }
    // The board is paused, so the first position still holds the piece grouped at the start.
    const BallRef first = ballAt(found->second.front());
    showSpell(first ? first->type() : std::stoi(key));
    // The type is looked up again by key when the delay ends, so no iterator has to stay valid
    // across the wait.
    after(BLESS_AFTER_SPELL_MS, [key](SuperPowerAnimation& base) {
        auto& self = static_cast<SuperPumpkinAnimation&>(base);
        auto entry = self._targetCollectionsByType.find(key);
        if (entry == self._targetCollectionsByType.end()) {
            return;
        }
        for (const BubblePosition& position : entry->second) {
            if (BallRef piece = self.ballAt(position)) {
                piece->setExtraValuePermanent(piece->extraValuePermanent() + 1);
            }
        }
        BoardSounds::play(MSound::EXTRA_BONUS);
        // Erasing comes after the pieces are raised, so an empty map means that no accepted type
        // is still waiting.
        self._targetCollectionsByType.erase(entry);
    });
}

pf::Ref<pf::Sprite> SuperPumpkinAnimation::makeSpell(int type)
{
    const Spell spell = spellOf(type);
    auto inner = pf::make<pf::Sprite>();
    auto picture = pf::make<BallImage>(type, 0, BallImage::ANIMATION_IDLE, false);
    picture->setScale(PICTURE_SIZE / IBubbleCell::CELL_SIZE);
    inner->addChild(picture);
    auto text = pf::make<pf::TextField>(TEXT_WIDTH, TEXT_HEIGHT, std::string(spell.word), std::string(FONT), FONT_SIZE,
                                        0xFFFFFF, true);
    text->setHAlign(pf::HAlign::Left);
    text->setVAlign(pf::VAlign::Center);
    text->setAutoScale(true);
    text->setGlow(pf::TextStyle::Glow{spell.glow, 1, GLOW_BLUR, GLOW_STRENGTH});
    // The text box is taller than the picture, 80 against 53.25, so it starts at y = -13.375 to
    // share the picture's middle line.
    text->setPosition(PICTURE_SIZE, (PICTURE_SIZE - TEXT_HEIGHT) / 2);
    inner->addChild(text);
    const double width = PICTURE_SIZE + TEXT_WIDTH;
    inner->setPivotX(width / 2);
    inner->setPivotY(PICTURE_SIZE / 2);
    // Two sprites split the work: the outer one carries place and tilt, the inner one scale, rise
    // and fade. The rise therefore follows the tilted axis instead of going straight up.
    auto outer = pf::make<pf::Sprite>();
    outer->addChild(inner);
    return outer;
}

void SuperPumpkinAnimation::showSpell(int type)
{
    pf::Ref<pf::Sprite> outer = makeSpell(type);
    auto inner = std::static_pointer_cast<pf::Sprite>(outer->getChildAt(0));
    inner->setScale(START_SCALE);
    pf::Random& chance = pf::Random::decor();
    // A draw of 0 gives -15 degrees, 0.5 gives no tilt, and values towards 1 approach +15.
    outer->setRotation((chance.next() * 2 - 1) * MAX_TILT_DEGREES * std::numbers::pi / 180);
    pf::Point at = centreOf(_epicentrePosition);
    pf::DisplayObjectContainer* layer = _fieldContainer.layer.get();
    if (auto pumpkin = viewAt(_epicentrePosition)) {
        // Taking the pivot off and adding CENTRE finds the pumpkin's middle whether its pivot is
        // at its corner or already at its centre.
        at = {pumpkin->x() - pumpkin->pivotX() + BaseBall::CENTRE, pumpkin->y() - pumpkin->pivotY() + BaseBall::CENTRE};
        if (pumpkin->parent()) {
            layer = pumpkin->parent();
        }
    }
    if (!layer) {
        return;
    }
    outer->setPosition(at.x, at.y);
    layer->addChild(outer);
    track(outer);
    pf::Juggler& clock = juggler();
    auto fade = pf::make<pf::Tween>(inner, Config::PUMPKIN_FINISH_SPELL_TIME);
    fade->setDelay(Config::PUMPKIN_FINISH_SPELL_DELAY);
    fade->scaleTo(FADE_SCALE);
    fade->fadeTo(FADE_ALPHA);
    // Held until the fade ends, where the matching release() stands after the completion check.
    hold();
    fade->setOnComplete(pf::weak(this, [outer](SuperPumpkinAnimation& self) {
        self.dropPicture(outer);
        if (self._targetCollectionsByType.empty()) {
            self.complete();
        }
        self.release();
    }));
    auto rise = pf::make<pf::Tween>(inner, Config::PUMPKIN_START_SPELL_TIME, pf::Transitions::EASE_OUT);
    // A draw of 0 rises by 30 units and 0.5 by 55; negative y is up.
    rise->animate("y", -(RISE_MIN + RISE_SPREAD * chance.next()));
    rise->scaleTo(1);
    // The fade is never added to the juggler here; it starts only as the successor of the rise.
    rise->setNextTween(fade);
    clock.add(rise);
}

} // namespace hd
