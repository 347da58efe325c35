/*
 * Builds the decoration of a map location when it is first asked for and takes it down again when
 * the location is no longer wanted. A table filled by init holds one entry per location; build
 * sets its sprite and created flag, and remove clears the flag so that the next request builds
 * anew. The player's level decides whether a boss with its shadow stands there, and the latest
 * boss built is also kept in a slot shared by the whole class. Locations from FIRST_SHARED on use
 * one common empty sprite. Apart from the table, the clip starters keep animations going by
 * answering each COMPLETE event with a random pause and a new start.
 */
#include "ui/map/MapAnimatorQX.h"

#include "Main.h"
#include "Res.h"
#include "data/LocationList.h"
#include "data/User.h"
#include "modules/Root3dAsset.h"
#include "ui/Map.h"

#include "platform/display/Image.h"
#include "platform/display/Juggler.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"
#include "platform/display/Texture.h"
#include "platform/display/TextureAtlas.h"
#include "platform/vector/SvgDocument.h"
#include "platform/vector/VectorSymbol.h"

#include "platform/core/Random.h"
#include "platform/core/Timer.h"

#include <cmath>
#include <memory>
#include <numbers>

namespace hd {

namespace {

constexpr std::string_view LAYOUT_PREFIX = "animation_in_location_";
constexpr std::string_view BOSS_PART = "boss";
constexpr std::string_view BOSS_TEXTURE = "boss";
constexpr std::string_view SHADOW_TEXTURE = "shadow";
/// The last location that carries a decoration layout; those above share one empty sprite.
constexpr int LAST_WITH_LAYOUT = 14;

std::string keyOf(int location)
{
    // The only place that forms the table's keys: location 7 becomes "location_7".
    return "location_" + std::to_string(location);
}

pf::Ref<pf::Image>& bossImage()
{
    return MapAnimatorQX::currentBossImage_mob();
}

const pf::Ref<pf::Sprite>& sharedSprite()
{
    return MapAnimatorQX::SPRITE_ANIMATION();
}

/// A pause of base plus up to more milliseconds, then the clip plays again.
void playAgainLater(pf::MovieClip& clip, double base, double more)
{
    // Paused first, so that the clip stands still until the timer plays it.
    clip.pause();
    pf::Timer::after(base + more * pf::Random::decor().next(),
                     pf::weak(&clip, [](pf::MovieClip& again) { again.play(); }));
}

void crocodileTurn(pf::MovieClip& playing, pf::MovieClip& hidden)
{
    // A clip plays from when it is made: the one that waits must not reach its end unseen.
    hidden.pause();
    hidden.setVisible(false);
    playing.setVisible(true);
    // Each turn begins again at this frame, wherever the clip was left at the end of its last
    // turn.
    playing.setCurrentFrame(MapAnimatorQX::CROCODILE_START);
    playing.play();
}

/// Up to 3 s later the next crocodile takes its turn and the one that ended hides, if both are still there.
void passTurnLater(std::weak_ptr<pf::MovieClip> next, const pf::Ref<pf::MovieClip>& ended)
{
    pf::Ref<pf::MovieClip> playing = next.lock();
    if (!playing) {
        return;
    }
    // The timer refers to both clips weakly. If either is gone when it fires, the turn is not
    // passed on and the cycle ends.
    pf::Timer::after(MapAnimatorQX::CROCODILE_PAUSE_MS * pf::Random::decor().next(),
                     pf::weak(playing.get(), [ended = std::weak_ptr(ended)](pf::MovieClip& clip) {
                         if (pf::Ref<pf::MovieClip> hidden = ended.lock()) {
                             crocodileTurn(clip, *hidden);
                         }
                     }));
}

pf::Ref<pf::Texture> mapTexture(std::string_view name)
{
    pf::Ref<pf::TextureAtlas> atlas = Root3dAsset::getAtlas(Root3dAsset::ATLAS_MAP);
    return atlas ? atlas->getTexture(name) : nullptr;
}

/// The point of the layout's "boss" part, in the location's level coordinates (y up from the strip's bottom).
pf::Point bossPoint(int location)
{
    AssetClass found = Res::get(std::string(LAYOUT_PREFIX) + std::to_string(location));
    std::shared_ptr<pf::VectorSymbol>& layout = MapAnimatorQX::locationMCFlash();
    // The layout goes into the class's shared slot, not into a local, and build empties that slot
    // once it is done with the boss.
    layout = std::make_shared<pf::VectorSymbol>(found.document, found.document->findClass(found.name));
    const pf::VectorPart* part = layout->part(BOSS_PART);
    // A layout without the part is an error of the resources and throws, rather than placing the
    // boss at some default point.
    if (!part) {
        throw ResError("RES: " + std::string(LAYOUT_PREFIX) + std::to_string(location) + "." + std::string(BOSS_PART) +
                       " not found");
    }
    return {part->x(), part->y()};
}

} // namespace

std::map<std::string, MapAnimatorQX::Entry, std::less<>>& MapAnimatorQX::map()
{
    static std::map<std::string, Entry, std::less<>> table;
    return table;
}

void MapAnimatorQX::init()
{
    // The old entries are taken down before the table is cleared; otherwise their sprites would
    // stay on the map with no entry left to remove them.
    for (auto& [key, entry] : map()) {
        remove(entry);
    }
    map().clear();
    for (int n = 1; n <= LOCATIONS; ++n) {
        Entry entry;
        entry.id = n;
        map().emplace(keyOf(n), std::move(entry));
    }
    bossImage().reset();
}

// First and last player level, both included, at which the boss stands in a location. From
// location 3 on, windows of 15 levels follow one another: location 3 gives 26 to 40, location 4
// gives 41 to 55, and location 14 gives 191 to 205.
std::pair<int, int> MapAnimatorQX::bossWindow(int location)
{
    if (location == 1) {
        return {1, 10};
    }
    if (location >= 3 && location <= LAST_WITH_LAYOUT) {
        return {15 * location - 19, 15 * location - 5};
    }
    // An empty window, its end before its start, so no level fits. Location 2 falls here, as do
    // those above the last layout.
    return {0, -1};
}

pf::Ref<pf::Sprite> MapAnimatorQX::returnAnimationToLocation(int location)
{
    if (location < 1) {
        return nullptr;
    }
    // A location without an entry gives null, so init has to run before the first request.
    auto found = map().find(keyOf(location));
    if (found == map().end()) {
        return nullptr;
    }
    Entry& entry = found->second;
    if (!entry.created) {
        build(entry);
    }
    return entry.sprite;
}

void MapAnimatorQX::build(Entry& entry)
{
    const int n = entry.id;
    if (n >= FIRST_SHARED) {
        entry.sprite = sharedSprite();
        // The flag is set for the shared sprite too, so that remove still detaches it from the
        // map.
        entry.created = true;
        return;
    }
    auto sprite = pf::make<pf::Sprite>();
    if (n <= 2) {
        sprite->setTouchable(false);
    }
    const int level = Main::player().level();
    const auto [first, last] = bossWindow(n);
    if (level >= first && level <= last) {
        // Empties the layout slot however the block is left, also when bossPoint throws. In that
        // case created is still false, and the next request tries to build again.
        struct Release {
            ~Release() { locationMCFlash().reset(); }
        } release;
        const pf::Point point = bossPoint(n);
        const double x = point.x;
        const double y = point.y + pivotYInMap;
        auto shadow = pf::make<pf::Image>(mapTexture(SHADOW_TEXTURE));
        shadow->setPivotX(shadow->width() / 2);
        shadow->setPivotY(shadow->height() / 2 + SHADOW_PIVOT_DROP);
        shadow->setScale(SHADOW_SCALE);
        shadow->setPosition(x, y);
        shadow->setTouchable(false);
        // The shadow is added before the boss and so lies beneath it.
        sprite->addChild(shadow);
        auto boss = pf::make<pf::Image>(mapTexture(BOSS_TEXTURE));
        boss->setPivotX(boss->width() / 2);
        // The pivot at the middle of the lower edge makes the boss stand on the point instead of
        // hanging from it.
        boss->setPivotY(boss->height());
        boss->setPosition(x, y);
        boss->setTouchable(false);
        sprite->addChild(boss);
        entry.boss = boss;
        // The same picture is held by the entry and by the shared slot; remove has to let go of
        // both.
        bossImage() = boss;
    }
    entry.sprite = sprite;
    entry.created = true;
}

void MapAnimatorQX::remove(Entry& entry)
{
    if (!entry.created) {
        return;
    }
    if (entry.sprite) {
        entry.sprite->removeFromParent();
        // The common sprite is only detached, never emptied or stripped, since other entries refer
        // to it as well.
        if (entry.sprite != sharedSprite()) {
            const pf::Ref<pf::Juggler>& clock = Map::juggler();
            // Runs backwards because taking a child out moves the later ones down: with two
            // children index 1 goes first, then 0, and none is skipped.
            for (int i = entry.sprite->numChildren() - 1; i >= 0; --i) {
                pf::Ref<pf::DisplayObject> child = entry.sprite->getChildAt(i);
                // The map's juggler may not exist. When it does, clips and tweens leave it before
                // the child is removed, or it would go on driving a picture that has been taken
                // down.
                if (clock) {
                    if (auto clip = std::dynamic_pointer_cast<pf::MovieClip>(child)) {
                        clock->remove(clip.get());
                    }
                    clock->removeTweens(child.get());
                }
                child->removeEventListeners();
                entry.sprite->removeChildAt(i, true);
            }
        }
    }
    // The emptied sprite stays in the entry, but with the flag cleared it is not handed out again;
    // build replaces it.
    entry.created = false;
    if (entry.boss) {
        // Another location may have built its boss since, so the shared slot is cleared only if it
        // still holds this entry's picture.
        if (bossImage() == entry.boss) {
            bossImage().reset();
        }
        entry.boss.reset();
    }
}

void MapAnimatorQX::removeAnimationExceptLocation(int bottom, int top)
{
    for (auto& [key, entry] : map()) {
        // Both bounds are kept: bottom 3 and top 5 leave locations 3, 4 and 5 standing.
        if (entry.id < bottom || entry.id > top) {
            remove(entry);
        }
    }
}

// Unlike init, this keeps the entries in the table, so each location can be built again on
// request. Numbers without an entry are skipped.
void MapAnimatorQX::deleteAllAnimation()
{
    const int last = LocationList::getInstance().maxLocation();
    for (int n = 1; n <= last; ++n) {
        auto found = map().find(keyOf(n));
        if (found != map().end()) {
            remove(found->second);
        }
    }
}

const pf::Ref<pf::Image>& MapAnimatorQX::currentBossImage()
{
    return bossImage();
}

pf::Ref<pf::Image>& MapAnimatorQX::currentBossImage_mob()
{
    static pf::Ref<pf::Image> image;
    return image;
}

pf::Ref<pf::MovieClip>& MapAnimatorQX::currentBossImage_web()
{
    static pf::Ref<pf::MovieClip> clip;
    return clip;
}

const pf::Ref<pf::Sprite>& MapAnimatorQX::SPRITE_ANIMATION()
{
    // Made at first use and the same object ever after; remove recognises it by comparing
    // references.
    static const pf::Ref<pf::Sprite> sprite = pf::make<pf::Sprite>();
    return sprite;
}

std::shared_ptr<pf::VectorSymbol>& MapAnimatorQX::locationMCFlash()
{
    static std::shared_ptr<pf::VectorSymbol> layout;
    return layout;
}

void MapAnimatorQX::updateListeners()
{
    const pf::Ref<pf::MovieClip>& boss = currentBossImage_web();
    if (!boss) {
        return;
    }
    boss->addEventListener(pf::Event::COMPLETE, boss.get(),
                           [](pf::MovieClip& clip) { playAgainLater(clip, BOSS_PAUSE_MS, BOSS_PAUSE_MORE_MS); });
    boss->play();
}

void MapAnimatorQX::startPig(const pf::Ref<pf::MovieClip>& pig)
{
    if (!pig) {
        return;
    }
    pig->addEventListener(pf::Event::COMPLETE, pig.get(),
                          [](pf::MovieClip& clip) { playAgainLater(clip, PIG_PAUSE_MS, PIG_PAUSE_MORE_MS); });
    pig->play();
}

void MapAnimatorQX::startCrocodiles(const pf::Ref<pf::MovieClip>& first, const pf::Ref<pf::MovieClip>& second)
{
    if (!first || !second) {
        return;
    }
    // Each listener holds the other clip weakly. Strong references would tie the two clips to each
    // other through their listeners, and neither would be freed.
    first->addEventListener(pf::Event::COMPLETE, first.get(), [other = std::weak_ptr(second)](pf::MovieClip& clip) {
        clip.setCurrentFrame(CROCODILE1_REST);
        clip.pause();
        clip.setVisible(false);
        passTurnLater(other, clip.self<pf::MovieClip>());
    });
    second->addEventListener(pf::Event::COMPLETE, second.get(), [other = std::weak_ptr(first)](pf::MovieClip& clip) {
        // The second stays in view until the first takes its turn.
        clip.setCurrentFrame(CROCODILE2_REST);
        clip.pause();
        passTurnLater(other, clip.self<pf::MovieClip>());
    });
    // The first crocodile opens the cycle while the second waits, hidden and paused; from then on
    // each clip's end brings on the other.
    crocodileTurn(*first, *second);
}

pf::Ref<pf::Image> MapAnimatorQX::makeFootprint()
{
    auto paw = pf::make<pf::Image>(mapTexture("cat_footprint"));
    // The pivot in the centre lets the print be turned to a walking direction without moving off
    // its point.
    paw->setPivotX(paw->width() / 2);
    paw->setPivotY(paw->height() / 2);
    paw->setScale(FOOTPRINT_SCALE);
    paw->setTouchable(false);
    return paw;
}

double MapAnimatorQX::footprintAngle(pf::Point a, pf::Point b)
{
    // The direction from b to a less a quarter turn, in radians. For a (0, 0) and b (10, 0),
    // atan2(0, -10) is pi, which gives pi / 2. Two equal points give -pi / 2.
    return std::atan2(a.y - b.y, a.x - b.x) - std::numbers::pi / 2;
}

void MapAnimatorQX::drawPaws(pf::Point, pf::Point)
{
    // The walk was never laid out on the map: no footprints are drawn.
}

} // namespace hd
