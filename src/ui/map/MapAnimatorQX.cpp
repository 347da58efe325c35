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

#include <memory>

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
    return "location_" + std::to_string(location);
}

pf::Ref<pf::Image>& bossImage()
{
    static pf::Ref<pf::Image> image;
    return image;
}

const pf::Ref<pf::Sprite>& sharedSprite()
{
    static const pf::Ref<pf::Sprite> sprite = pf::make<pf::Sprite>();
    return sprite;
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
    pf::VectorSymbol symbol(found.document, found.document->findClass(found.name));
    const pf::VectorPart* part = symbol.part(BOSS_PART);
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

std::pair<int, int> MapAnimatorQX::bossWindow(int location)
{
    if (location == 1) {
        return {1, 10};
    }
    if (location >= 3 && location <= LAST_WITH_LAYOUT) {
        return {15 * location - 19, 15 * location - 5};
    }
    return {0, -1};
}

pf::Ref<pf::Sprite> MapAnimatorQX::returnAnimationToLocation(int location)
{
    if (location < 1) {
        return nullptr;
    }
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
        const pf::Point point = bossPoint(n);
        const double x = point.x;
        const double y = point.y + pivotYInMap;
        auto shadow = pf::make<pf::Image>(mapTexture(SHADOW_TEXTURE));
        shadow->setPivotX(shadow->width() / 2);
        shadow->setPivotY(shadow->height() / 2 + SHADOW_PIVOT_DROP);
        shadow->setScale(SHADOW_SCALE);
        shadow->setPosition(x, y);
        shadow->setTouchable(false);
        sprite->addChild(shadow);
        auto boss = pf::make<pf::Image>(mapTexture(BOSS_TEXTURE));
        boss->setPivotX(boss->width() / 2);
        boss->setPivotY(boss->height());
        boss->setPosition(x, y);
        boss->setTouchable(false);
        sprite->addChild(boss);
        entry.boss = boss;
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
        if (entry.sprite != sharedSprite()) {
            const pf::Ref<pf::Juggler>& clock = Map::juggler();
            for (int i = entry.sprite->numChildren() - 1; i >= 0; --i) {
                pf::Ref<pf::DisplayObject> child = entry.sprite->getChildAt(i);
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
    entry.created = false;
    if (entry.boss) {
        if (bossImage() == entry.boss) {
            bossImage().reset();
        }
        entry.boss.reset();
    }
}

void MapAnimatorQX::removeAnimationExceptLocation(int bottom, int top)
{
    for (auto& [key, entry] : map()) {
        if (entry.id < bottom || entry.id > top) {
            remove(entry);
        }
    }
}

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

} // namespace hd
