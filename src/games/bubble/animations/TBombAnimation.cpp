/*
 * Plays a blast clip over the bomb with its sound, and completes on a timer that does not wait for
 * the clip. start() fixes the order and calls the virtual explode() and sound(), so the cherry
 * bomb variant changes the look and the way of sounding while keeping the same timing. Each
 * picture or piece that outlasts the timer is covered by a hold() and a later release().
 */
#include "games/bubble/animations/TBombAnimation.h"

#include "games/bubble/BoardSounds.h"
#include "games/bubble/balls/BaseBall.h"
#include "platform/display/BlendMode.h"
#include "platform/display/Juggler.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"
#include "platform/display/Tween.h"
#include "utils/MSound.h"
#include "utils/PivotPoint.h"

namespace hd {

void TBombAnimation::start()
{
    explode();
    sound();
    after(COMPLETE_MS, [](SuperPowerAnimation& self) { static_cast<TBombAnimation&>(self).complete(); });
    release();
}

void TBombAnimation::sound()
{
    BoardSounds::addPostSound(MSound::USE_T_BOMB);
}

void TBombAnimation::explode()
{
    _boom = makeClip(BOOM_FRAMES, BOOM_FPS);
    // Without frames the clip is left off the stage, though _boom is set; the derived explode()
    // therefore checks the frame count as well as the pointer.
    if (_boom->numFrames() == 0) {
        return;
    }
    pf::Point at = centreOf(_epicentrePosition);
    pf::Sprite* layer = _fieldContainer.layer.get();
    if (auto piece = viewAt(_epicentrePosition)) {
        at = {piece->x() - piece->pivotX() + BaseBall::CENTRE, piece->y() - piece->pivotY() + BaseBall::CENTRE};
        // The position is in the parent's coordinates, so the clip goes under that same parent.
        // Any parent that is not a Sprite leaves the field layer in use.
        if (auto* parent = dynamic_cast<pf::Sprite*>(piece->parent())) {
            layer = parent;
        }
    }
    if (!layer) {
        return;
    }
    _boom->setPosition(at.x, at.y);
    layer->addChild(_boom);
    track(_boom);
    hold();
    // The clip stores this listener, so capturing it strongly would make it keep itself alive.
    _boom->addEventListener(pf::Event::COMPLETE, this,
                            [boom = pf::WeakRef<pf::MovieClip>(_boom)](TBombAnimation& self) {
                                self.dropPicture(boom.lock());
                                self.release();
                            });
    juggler().add(_boom);
}

pf::Ref<CherryBoomAnimation> CherryBoomAnimation::explode(const EffectBoard& board, const IBubbleCell& cell,
                                                          std::function<void()> onDone)
{
    auto boom = pf::make<CherryBoomAnimation>(board, cell);
    // Shared so that copies of the listener see one flag, which limits onDone to a single call.
    auto heard = std::make_shared<bool>(false);
    boom->addEventListener(pf::Event::COMPLETE, boom.get(),
                           [heard, onDone = std::move(onDone)](CherryBoomAnimation& self) {
                               if (*heard || !onDone) {
                                   return;
                               }
                               *heard = true;
                               self.after(CALLBACK_DELAY_MS, [onDone](SuperPowerAnimation&) { onDone(); });
                           });
    // Started after the listener is attached, so COMPLETE cannot be missed. With COMPLETE at 200
    // ms, onDone runs about 1200 ms after this call.
    boom->start();
    return boom;
}

void CherryBoomAnimation::sound()
{
    BoardSounds::play(MSound::USE_T_BOMB);
}

void CherryBoomAnimation::explode()
{
    TBombAnimation::explode();
    if (_boom && _boom->numFrames() > 0) {
        _boom->setBlendMode(pf::BlendMode::Add);
        juggler().tween(
            _boom, BLAST_TIME,
            {{"scaleX", _boom->scaleX() * BLAST_SCALE}, {"scaleY", _boom->scaleY() * BLAST_SCALE}, {"alpha", 0}},
            pf::Transitions::EASE_OUT);
    }
    auto bomb = viewAt(_epicentrePosition);
    if (!bomb) {
        return;
    }
    trackPiece(bomb);
    // Centred before the scale tween, so the bomb swells about its middle and not from a corner.
    PivotPoint::center(*bomb);
    // The bomb takes 0.5 s to vanish, longer than the 200 ms to COMPLETE, so the effect is held
    // until that tween ends.
    hold();
    juggler().tween(bomb, BOMB_TIME,
                    {{"alpha", 0}, {"scaleX", bomb->scaleX() * BOMB_SCALE}, {"scaleY", bomb->scaleY() * BOMB_SCALE}},
                    pf::Transitions::EASE_IN_OUT_BACK, 0, pf::weak(this, [bomb](CherryBoomAnimation& self) {
                        // The bomb stays on the board, unseen.
                        self.juggler().removeTweens(bomb.get());
                        self.release();
                    }));
}

} // namespace hd
