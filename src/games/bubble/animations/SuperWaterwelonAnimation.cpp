/*
 * Plays one of two phases on the pieces round the watermelon. Absorbing chains three tweens on a
 * whirl picture (fade in, shrink, fade out) while carry() keeps the claimed pieces at points that
 * live in the whirl's own coordinates; the end of the shrink stops the carrying and completes the
 * phase. Exploding shows a blast clip, jolts the ground and throws the claimed pieces away from
 * the centre, with a timer for completion. Pictures and the ground jolt take a hold() that is
 * released when their own animation ends.
 */
#include "games/bubble/animations/SuperWaterwelonAnimation.h"

#include "games/bubble/BoardSounds.h"
#include "games/bubble/Config.h"
#include "games/bubble/balls/BaseBall.h"
#include "modules/Root3dAsset.h"
#include "platform/display/Juggler.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"
#include "platform/display/Texture.h"
#include "platform/display/TextureAtlas.h"
#include "platform/display/Tween.h"
#include "utils/MSound.h"
#include "utils/PivotPoint.h"

#include <cmath>
#include <numbers>

namespace hd {

namespace {

// One list shared by all watermelon effects. Empty means not loaded, so a lookup that found no
// atlas is tried again at the next blast.
std::vector<pf::Ref<pf::Texture>>& blastFrames()
{
    static std::vector<pf::Ref<pf::Texture>> frames;
    return frames;
}

// Joins the entries of _carried to their points in _points, so one position must always give the
// same text.
std::string keyOf(const BubblePosition& position)
{
    return std::to_string(position.x()) + "," + std::to_string(position.y());
}

// Makes the piece its parent's last child, drawn over its siblings. A null piece or one without a
// parent is passed over.
void toFront(const pf::Ref<BaseBall>& piece)
{
    if (piece && piece->parent()) {
        piece->parent()->setChildIndex(piece, piece->parent()->numChildren() - 1);
    }
}

} // namespace

void SuperWaterwelonAnimation::destructor()
{
    blastFrames().clear();
}

// The factor is 37807.5 / d², so near pieces fly furthest: at d = 71 it is 7.5 and the piece lands
// 532.5 from the centre, at d = 142 it is 1.875 and lands 266.25 away. The distance must not be
// zero; explode() skips such a piece before calling.
double SuperWaterwelonAnimation::pushFactor(double distance)
{
    return PUSH * BLAST_SIZE * BLAST_SIZE / (distance * distance);
}

void SuperWaterwelonAnimation::start(std::string_view phase)
{
    if (phase == PHASE_ABSORB) {
        absorb();
        BoardSounds::play(MSound::USE_SUPER_WATERMELON_1);
    } else if (phase == PHASE_EXPLODE) {
        explode();
        BoardSounds::play(MSound::USE_SUPER_WATERMELON_2);
    }
    // Comes last, once the chosen phase has taken its own holds.
    release();
}

// The piece of an entry can be null, so callers test it. Going backwards matters for drawing:
// callers bring the pieces to the front in list order, which leaves the first affected position on
// top.
std::vector<std::pair<BubblePosition, pf::Ref<BaseBall>>> SuperWaterwelonAnimation::movablePieces()
{
    // From the last position to the first, on unfrozen cells.
    std::vector<std::pair<BubblePosition, pf::Ref<BaseBall>>> list;
    for (auto it = _affectedCells.rbegin(); it != _affectedCells.rend(); ++it) {
        IBubbleCell* cell = cellAt(*it);
        if (!cell || cell->isFrozen()) {
            continue;
        }
        list.emplace_back(*it, viewAt(*it));
    }
    return list;
}

void SuperWaterwelonAnimation::absorb()
{
    pf::Juggler& clock = juggler();
    const double phase = Config::WATERWELON_PHASE_TIME_ABSORB;
    pf::Ref<BaseBall> melon = viewAt(_epicentrePosition);
    pf::Point centre = centreOf(_epicentrePosition);
    if (melon) {
        trackPiece(melon);
        // With the pivot at the middle the melon grows about its centre, and its x and y can serve
        // as the centre of the whirl.
        PivotPoint::setToPoint(*melon, {BaseBall::CENTRE, BaseBall::CENTRE});
        centre = {melon->x(), melon->y()};
        clock.tween(melon, phase, {{"scaleX", melon->scaleX() * GROW}, {"scaleY", melon->scaleY() * GROW}});
    }
    _whirl = makeCentred(WHIRL);
    if (_whirl && _fieldContainer.layer) {
        _whirl->setWidth(WHIRL_SIZE);
        _whirl->setHeight(WHIRL_SIZE);
        _whirl->setPosition(centre.x, centre.y);
        _whirl->setAlpha(0);
        _fieldContainer.layer->addChild(_whirl);
        track(_whirl);
        clock.tween(_whirl, 2 * phase, {{"rotation", std::numbers::pi}});
        // Read after the width is set, so it is the scale that makes the whirl 568 units wide; the
        // shrink then ends at 454.4.
        const double startScale = _whirl->scaleX();
        auto shrink = pf::make<pf::Tween>(_whirl, phase, pf::Transitions::EASE_IN);
        shrink->animate("scaleX", startScale * WHIRL_SHRINK);
        shrink->animate("scaleY", startScale * WHIRL_SHRINK);
        auto fadeOut = pf::make<pf::Tween>(_whirl, phase, pf::Transitions::EASE_OUT);
        fadeOut->fadeTo(0);
        pf::Ref<pf::DisplayObject> whirl = _whirl;
        // The whirl is still fading when the phase completes, so the hold covers the time up to
        // the end of the fade.
        hold();
        fadeOut->setOnComplete(pf::weak(this, [whirl](SuperWaterwelonAnimation& self) {
            self.dropPicture(whirl);
            self.release();
        }));
        shrink->setOnComplete(pf::weak(this, &SuperWaterwelonAnimation::onAbsorbed));
        shrink->setNextTween(fadeOut);
        // For a phase time p the fade-in ends at 0.2p, the shrink at 1.2p, where onAbsorbed()
        // runs, and the fade-out at 2.2p.
        auto fadeIn = clock.tween(_whirl, WHIRL_FADE_IN_SHARE * phase, {{"alpha", 1}});
        fadeIn->setNextTween(shrink);
    } else {
        // No whirl to follow: the phase keeps its time all the same.
        after((WHIRL_FADE_IN_SHARE + 1) * phase * 1000, &SuperWaterwelonAnimation::onAbsorbed);
    }
    for (auto& [position, piece] : movablePieces()) {
        toFront(piece);
        if (!piece || !_whirl || !isClaimed(*piece->model())) {
            continue;
        }
        trackPiece(piece);
        PivotPoint::setToPoint(*piece, {BaseBall::CENTRE, BaseBall::CENTRE});
        const pf::Point onBoard{piece->x(), piece->y()};
        // A point fixed in the whirl's coordinates turns and shrinks with it, so the piece's place
        // is converted from the layer to the whirl once, here, and converted back in carry().
        const pf::Point p = _whirl->globalToLocal(_fieldContainer.layer->localToGlobal(onBoard));
        const pf::Point o{_whirl->pivotX(), _whirl->pivotY()};
        const double d = std::hypot(p.x - o.x, p.y - o.y);
        const std::string key = keyOf(position);
        _points[key] = p;
        _carried.emplace_back(key, piece);
        // A piece exactly at the centre has no direction to drift in. It is already in _carried,
        // so it still follows the whirl.
        if (d <= 0) {
            continue;
        }
        // Keeps the direction and sets the distance to 35.5: a point 142 units right of the centre
        // is scaled by 0.25 and ends 35.5 to the right.
        const pf::Point target{o.x + DRIFT_TO / d * (p.x - o.x), o.y + DRIFT_TO / d * (p.y - o.y)};
        auto drift = pf::make<pf::Tween>(_whirl, phase);
        // Nearer pieces set off first: a distance of 100 waits 0.1 s, 400 waits 0.2 s.
        drift->setDelay(std::sqrt(d) * DRIFT_DELAY_FACTOR);
        // The point moves, not the piece: the piece follows the point through the turning whirl.
        auto setX = pf::weak(this, [key](SuperWaterwelonAnimation& self, double v) { self._points[key].x = v; });
        auto setY = pf::weak(this, [key](SuperWaterwelonAnimation& self, double v) { self._points[key].y = v; });
        drift->animateSetter(setX, p.x, target.x);
        drift->animateSetter(setY, p.y, target.y);
        clock.add(drift);
    }
    if (_whirl && !_carried.empty()) {
        _carrying = true;
        eachFrame([](SuperPowerAnimation& self) {
            auto& melonEffect = static_cast<SuperWaterwelonAnimation&>(self);
            melonEffect.carry();
            return melonEffect._carrying;
        });
    }
    // Done after the loop, which has just brought the other pieces forward, so the melon ends up
    // above them.
    toFront(melon);
}

void SuperWaterwelonAnimation::carry()
{
    if (!_carrying || !_whirl || !_fieldContainer.layer) {
        return;
    }
    for (const auto& [key, weakPiece] : _carried) {
        auto piece = weakPiece.lock();
        // The computed position is in the layer's coordinates and would be wrong under another
        // parent. The weak reference lets a piece disappear during the whirl.
        if (!piece || piece->parent() != _fieldContainer.layer.get()) {
            continue;
        }
        const pf::Point onBoard = _fieldContainer.layer->globalToLocal(_whirl->localToGlobal(_points[key]));
        piece->setPosition(onBoard.x, onBoard.y);
    }
}

// The last carry() puts the pieces where the finished shrink leaves them. The flag drops before
// complete(), so later frames no longer overwrite positions that listeners may set.
void SuperWaterwelonAnimation::onAbsorbed()
{
    carry();
    _carrying = false;
    complete();
}

void SuperWaterwelonAnimation::explode()
{
    pf::Juggler& clock = juggler();
    const double phase = Config::WATERWELON_PHASE_TIME_EXPLODE;
    pf::Ref<BaseBall> timer = viewAt(_epicentrePosition);
    pf::Point centre = centreOf(_epicentrePosition);
    if (timer) {
        // The absorb phase left its pivot at its centre; a timer watermelon placed otherwise gets it there too.
        PivotPoint::setToPoint(*timer, {BaseBall::CENTRE, BaseBall::CENTRE});
        centre = {timer->x(), timer->y()};
    }
    auto& frames = blastFrames();
    if (frames.empty()) {
        if (auto atlas = Root3dAsset::getAtlas(Root3dAsset::ATLAS_CRYSTALS_MAIN)) {
            frames = atlas->getTextures(BLAST_FRAMES);
        }
    }
    if (!frames.empty() && _fieldContainer.layer) {
        _blast = pf::make<pf::MovieClip>(frames, BLAST_FPS);
        _blast->setLoop(false);
        // The pivot is in the clip's own units, so it is taken from the natural size before the
        // width and height are stretched.
        _blast->setPivotX(_blast->width() / 2);
        _blast->setPivotY(_blast->height() / 2);
        _blast->setWidth(BLAST_SIZE);
        _blast->setHeight(BLAST_SIZE);
        _blast->setPosition(centre.x, centre.y);
        _fieldContainer.layer->addChild(_blast);
        track(_blast);
        hold();
        _blast->addEventListener(pf::Event::COMPLETE, this, [](SuperWaterwelonAnimation& self) {
            self.dropPicture(self._blast);
            self.release();
        });
        clock.add(_blast);
        // The scale already makes the clip 355 wide, so growing it threefold ends at 1065.
        clock.tween(_blast, phase,
                    {{"rotation", BLAST_TURN * std::numbers::pi},
                     {"scaleX", _blast->scaleX() * BLAST_GROW},
                     {"scaleY", _blast->scaleY() * BLAST_GROW}},
                    pf::Transitions::EASE_OUT);
    }
    if (_fieldContainer.ground) {
        // Paired with releaseGround() at the end of the return tween. The ground swells to 1.1
        // times its rest scale in 0.1 s and bounces back to rest in 0.3 s.
        grabGround(centre);
        const double rest = groundRestScale();
        auto back = pf::make<pf::Tween>(_fieldContainer.ground, JOLT_BACK, pf::Transitions::EASE_OUT_BOUNCE);
        back->scaleTo(rest);
        hold();
        back->setOnComplete(pf::weak(this, [](SuperWaterwelonAnimation& self) {
            self.releaseGround();
            self.release();
        }));
        auto up = clock.tween(_fieldContainer.ground, JOLT_UP, {{"scaleX", rest * JOLT}, {"scaleY", rest * JOLT}});
        up->setNextTween(back);
    }
    for (auto& [position, piece] : movablePieces()) {
        toFront(piece);
        if (!piece || !isClaimed(*piece->model())) {
            continue;
        }
        trackPiece(piece);
        PivotPoint::setToPoint(*piece, {BaseBall::CENTRE, BaseBall::CENTRE});
        const pf::Point p{piece->x(), piece->y()};
        const double d = std::hypot(p.x - centre.x, p.y - centre.y);
        if (d <= 0) {
            continue;
        }
        const double k = pushFactor(d);
        clock.tween(piece, phase, {{"x", centre.x + k * (p.x - centre.x)}, {"y", centre.y + k * (p.y - centre.y)}},
                    pf::Transitions::EASE_OUT);
        // Read before the pulse starts, so the return tween aims at the unswollen scale. The
        // shares 0.1 and 0.9 add up to the whole phase, so the pulse lasts as long as the throw.
        const double scale = piece->scaleX();
        auto back = pf::make<pf::Tween>(piece, PULSE_BACK_SHARE * phase, pf::Transitions::EASE_OUT_BOUNCE);
        back->scaleTo(scale);
        auto grow = clock.tween(piece, PULSE_UP_SHARE * phase, {{"scaleX", scale * PULSE}, {"scaleY", scale * PULSE}},
                                pf::Transitions::EASE_OUT);
        grow->setNextTween(back);
    }
    after(phase * 1000, &SuperWaterwelonAnimation::complete);
}

} // namespace hd
