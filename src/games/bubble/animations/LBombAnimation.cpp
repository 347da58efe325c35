/*
 * Grows a vine from the bomb's centre along each side that holds affected cells, then lets it
 * shrink back. start() sorts the cells into four sides, builds one vine per filled side and turns
 * it into place, so a vine itself works only along its own x axis. The first vine's COMPLETE
 * completes the whole effect, while a separate timer drops the vines later. The vine pictures sit
 * in a cache shared by the vines until Vine::destructor() empties it.
 */
#include "games/bubble/animations/LBombAnimation.h"

#include "games/bubble/BoardSounds.h"
#include "games/bubble/Config.h"
#include "games/bubble/balls/BallImage.h"
#include "games/bubble/balls/BaseBall.h"
#include "games/bubble/cells/BubbleCell.h"
#include "modules/Root3dAsset.h"
#include "platform/display/Image.h"
#include "platform/display/Juggler.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Texture.h"
#include "platform/display/TextureAtlas.h"
#include "platform/display/Tween.h"
#include "utils/MSound.h"

#include <array>
#include <map>
#include <numbers>

namespace hd {

namespace {

// Built on first use. The transparent comparator lets vineTexture() search by string_view without
// making a string.
std::map<std::string, pf::Ref<pf::Texture>, std::less<>>& vineTextures()
{
    static std::map<std::string, pf::Ref<pf::Texture>, std::less<>> cache;
    return cache;
}

pf::Ref<pf::Texture> vineTexture(std::string_view name)
{
    auto& cache = vineTextures();
    if (auto found = cache.find(name); found != cache.end()) {
        return found->second;
    }
    // Only a texture that was found is kept, so a failed lookup is tried again by the next vine.
    pf::Ref<pf::Texture> picture = SuperPowerAnimation::texture(name);
    if (picture) {
        cache.emplace(std::string(name), picture);
    }
    return picture;
}

} // namespace

// The count is read from the member, not from the moved-from parameter; this relies on _targets
// being declared before _targetCount.
Vine::Vine(std::vector<BubblePosition> targets) : _targets(std::move(targets)), _targetCount(_targets.size()) {}

void Vine::construct()
{
    pf::Sprite::construct();
    pf::Ref<pf::Texture> picture = vineTexture(pictureName());
    if (!picture) {
        return;
    }
    auto image = pf::make<pf::Image>(picture);
    // Grows from its left end, half-way up; the sprite's origin is that point.
    image->setPivotY(image->height() / 2);
    _picture = image;
    addChild(_picture);
}

double Vine::length() const
{
    // One cell for each target, counted from the bomb's centre: with three adjacent targets the
    // tip ends at the centre of the third cell.
    return static_cast<double>(_targetCount) * IBubbleCell::CELL_SIZE;
}

void Vine::spread()
{
    pf::Juggler& juggler = pf::Juggler::main();
    const double grow = GROW_SHARE * Config::VINE_ANIMATION_TIME;
    if (!_picture) {
        // No picture: the vine still keeps its time.
        juggler.delayCall(pf::weak(this, [](Vine& self) { self.dispatchEventWith(std::string(pf::Event::COMPLETE)); }),
                          grow);
        return;
    }
    // The pivot stays at the left end, so widening the picture pushes only its tip away from the
    // bomb.
    _picture->setScaleX(START_SCALE_X);
    _picture->setScaleY(SCALE_Y);
    juggler.tween(_picture, grow, {{"width", length()}}, pf::Transitions::LINEAR, 0, pf::weak(this, [](Vine& self) {
                      // COMPLETE goes out before the withering starts, so a listener finds the
                      // vine at full length.
                      self.dispatchEventWith(std::string(pf::Event::COMPLETE));
                      self.wither();
                  }));
}

void Vine::wither()
{
    if (!_picture) {
        return;
    }
    // The callback is bound to the picture and not to the vine, as it works on nothing else.
    pf::Ref<pf::DisplayObject> picture = _picture;
    pf::Juggler::main().tween(picture, WITHER_SHARE * Config::VINE_ANIMATION_TIME, {{"scaleX", START_SCALE_X}},
                              pf::Transitions::EASE_IN, 0, pf::keep(picture, [](pf::DisplayObject& gone) {
                                  pf::Juggler::main().removeTweens(&gone);
                                  gone.removeFromParent(true);
                              }));
}

void Vine::throwLeaves()
{
    pf::Ref<pf::TextureAtlas> atlas = Root3dAsset::getAtlas(Root3dAsset::ATLAS_CRYSTALS_MAIN);
    if (!atlas) {
        return;
    }
    for (std::size_t i = 0; i < _targetCount; ++i) {
        auto leaves = pf::make<pf::MovieClip>(atlas->getTextures(LEAVES), LEAVES_FPS);
        // The same frames serve each cell, so if the first clip has none there is nothing to throw
        // at the others either.
        if (leaves->numFrames() == 0) {
            return;
        }
        leaves->setLoop(false);
        leaves->setPivotX(leaves->width() / 2);
        leaves->setPivotY(leaves->height() / 2);
        leaves->setScale(1 / BallImage::TEXTURE_SCALE_ATLAS_MAIN);
        // The vine starts at its bomb's centre, so the centre of its i-th cell lies i + 1 cells along.
        leaves->setX((static_cast<double>(i) + 1) * IBubbleCell::CELL_SIZE);
        addChild(leaves);
        // The clip owns this listener, so the listener holds it weakly; a strong reference would
        // make the clip keep itself alive.
        leaves->addEventListener(pf::Event::COMPLETE, this, [weakLeaves = pf::WeakRef<pf::MovieClip>(leaves)](Vine&) {
            if (auto done = weakLeaves.lock()) {
                pf::Juggler::main().remove(done.get());
                done->removeFromParent(true);
            }
        });
        pf::Juggler::main().add(leaves);
    }
}

void Vine::collectTargets(const CellList& cells) const
{
    for (const BubblePosition& target : _targets) {
        const std::uint32_t index = target.gridIdx();
        // The index is checked before the list is read. A null entry or a cell of another class
        // fails the cast and is skipped.
        if (auto* cell = index < cells.size() ? dynamic_cast<BubbleCell*>(cells[index]) : nullptr) {
            cell->applySuperPower(1, BallModel::L_BOMB);
        }
    }
}

void Vine::destructor()
{
    // Drops the cache's references; a vine made afterwards looks its texture up again.
    vineTextures().clear();
}

void LBombAnimation::start()
{
    // Left, right, up, down, and the rotation that turns a vine's x axis that way.
    static constexpr std::array<double, 4> ANGLES = {std::numbers::pi, 0, -std::numbers::pi / 2, std::numbers::pi / 2};
    std::array<std::vector<BubblePosition>, 4> sides;
    const std::uint32_t ec = _epicentrePosition.x();
    const std::uint32_t er = _epicentrePosition.y();
    // The column is compared first, so a position that differs in both column and row goes left or
    // right. The epicentre itself matches no branch and gets no vine.
    for (const BubblePosition& position : _affectedCells) {
        if (position.x() < ec) {
            sides[0].push_back(position);
        } else if (position.x() > ec) {
            sides[1].push_back(position);
        } else if (position.y() < er) {
            sides[2].push_back(position);
        } else if (position.y() > er) {
            sides[3].push_back(position);
        }
    }
    const pf::Point centre = centreOf(_epicentrePosition);
    for (std::size_t side = 0; side < sides.size(); ++side) {
        // Without a layer no vine is made at all, and the effect then ends through the empty
        // branch below.
        if (sides[side].empty() || !_fieldContainer.layer) {
            continue;
        }
        auto vine = pf::make<Vine>(sides[side]);
        vine->setPosition(centre.x, centre.y);
        vine->setRotation(ANGLES[side]);
        _fieldContainer.layer->addChild(vine);
        track(vine);
        vine->spread();
        _vines.push_back(vine);
    }
    if (_vines.empty()) {
        // Nothing on any side (springs or the edge all round): no vine, but the board still waits for the bomb.
        after(EMPTY_COMPLETE_MS, &LBombAnimation::complete);
    } else {
        // Paired with the release() in onVineGrown(). The vines start together and grow for the
        // same time, so the first one can speak for the rest.
        hold();
        _vines.front()->addEventListener(pf::Event::COMPLETE, this, &LBombAnimation::onVineGrown);
        // Each vine's picture leaves on its own; the effect ends with the vines' whole time.
        after(Config::VINE_ANIMATION_TIME * 1000, [](SuperPowerAnimation& base) {
            auto& self = static_cast<LBombAnimation&>(base);
            for (const auto& vine : self._vines) {
                self.dropPicture(vine);
            }
        });
    }
    // Moves the bomb's piece to the end of its parent's children, so that it is drawn over its
    // siblings.
    if (auto piece = viewAt(_epicentrePosition); piece && piece->parent()) {
        piece->parent()->setChildIndex(piece, piece->parent()->numChildren() - 1);
    }
    BoardSounds::addPostSound(MSound::USE_L_BOMB);
    release();
}

void LBombAnimation::onVineGrown()
{
    // The listener goes first, so this hold cannot be released twice.
    _vines.front()->removeEventListener(pf::Event::COMPLETE, this, &LBombAnimation::onVineGrown);
    complete();
    release();
}

} // namespace hd
