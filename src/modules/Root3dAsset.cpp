/*
 * Loads texture atlases and bitmap fonts on demand and frees them by group. getAtlas serves from a
 * shared store or reads pixels and descriptor from the folder chosen by getPostfixDir, with the
 * scale that belongs to that folder. createBitmapFont builds on getAtlas, since a font is a region
 * of an atlas plus its own descriptor. The unload functions dispose what the store holds, and a
 * later getAtlas reads it again.
 */
#include "modules/Root3dAsset.h"

#include "platform/desktop/Runtime.h"
#include "platform/display/BitmapFont.h"
#include "platform/display/Image.h"
#include "platform/display/Juggler.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/display/Texture.h"
#include "platform/display/TextureAtlas.h"
#include "platform/display/TextureFile.h"
#include "platform/storage/Files.h"
#include "ui/dialogs/Dialog.h"
#include "utils/Dim.h"
#include "utils/Log.h"

#include <algorithm>
#include <array>
#include <vector>

namespace hd {

// Choose the folder before loading: a change affects later reads, while atlases already in the
// store stay as they are.
std::string Root3dAsset::postfixDir = "HD";

namespace {

// These names ignore postfixDir, and so they are read from "HD" at scale 1 even when the rest
// comes from another folder.
constexpr std::array<std::string_view, 5> ALWAYS_HD = {"MapAssets", "BossDamage", "MegaHarvestRay", "AtlasIcons",
                                                       "AtlasHelper"};
// Decides only which scale a map atlas gets outside "HD"; what unloadRes_MAP frees is listed
// separately in MAP_FAMILY.
constexpr std::array<std::string_view, 8> MAP_ATLASES = {"map_loc1", "map_loc2", "map_loc3", "map_loc4",
                                                         "map_loc5", "map_loc6", "map_loc7", "CloudsSprite"};
constexpr std::array<std::string_view, 6> MAP_FAMILY = {"map_loc1", "map_loc2", "map_loc3",
                                                        "map_loc4", "map_loc5", "map_loc6"};
constexpr std::array<std::string_view, 4> GAME_FAMILY = {"AtlasCrystalsMain", "AtlasSandWorm", "MegaHarvestRay",
                                                         "RunCook"};
constexpr std::array<std::string_view, 4> BOOSTER_FAMILY = {"AtlasBoosterLocust", "AtlasBoosterPick", "AtlasBoosterCat",
                                                            "AtlasBoosterPlusOne"};
constexpr std::array<std::string_view, 7> BLUR_FAMILY = {"map_loc1_blur", "map_loc2_blur", "map_loc3_blur",
                                                         "map_loc4_blur", "map_loc5_blur", "map_loc6_blur",
                                                         "map_loc7_blur"};
constexpr std::string_view TABS = "\t\t\t";

// Everything loaded, shared by all the static functions. Descriptors stay when an atlas is
// unloaded, so loading it again reads only the pixels.
struct Store {
    std::map<std::string, pf::Ref<pf::TextureAtlas>, std::less<>> atlases;
    std::map<std::string, pf::Ref<pf::Texture>, std::less<>> textures;
    std::map<std::string, std::string, std::less<>> descriptors;
    bool mapFonts = false;
    int filesRead = 0;
};

Store& store()
{
    static Store current;
    return current;
}

template <std::size_t N>
bool listed(const std::array<std::string_view, N>& list, std::string_view name)
{
    return std::find(list.begin(), list.end(), name) != list.end();
}

void collectGarbage()
{
    // The request needs a runtime; without one the loading and unloading functions still work.
    if (pf::Runtime::exists()) {
        pf::Runtime::instance().requestGarbageCollection();
    }
}

/// The pixels of a texture file, or nothing when it is missing or damaged.
std::optional<pf::Bitmap> readTextureFile(const std::string& path)
{
    std::optional<std::string> bytes = pf::Files::readAsset(path);
    if (!bytes) {
        return std::nullopt;
    }
    // Counted once the bytes are found, before decoding, so a damaged file counts and a missing
    // one doesn't. Reads made to restore a texture count as well.
    ++store().filesRead;
    const std::vector<std::uint8_t> data(bytes->begin(), bytes->end());
    return pf::TextureFile::decode(data);
}

template <std::size_t N>
void unloadAll(const std::array<std::string_view, N>& names)
{
    for (std::string_view name : names) {
        Root3dAsset::unloadAsset(name);
    }
}

} // namespace

std::map<std::string, std::string, std::less<>>& Root3dAsset::XMLArray()
{
    return store().descriptors;
}

std::map<std::string, pf::Ref<pf::Texture>, std::less<>>& Root3dAsset::textures()
{
    return store().textures;
}

bool Root3dAsset::checkIfAlwaysHD(std::string_view name)
{
    return listed(ALWAYS_HD, name);
}

bool Root3dAsset::checkMapAtlas(std::string_view name)
{
    return listed(MAP_ATLASES, name);
}

std::string Root3dAsset::getPostfixDir(std::string_view name)
{
    // With postfixDir "SD", "MapAssets" still gives "HD", while "map_loc1" gives "SD".
    return checkIfAlwaysHD(name) ? std::string("HD") : postfixDir;
}

double Root3dAsset::scaleFactorOf(std::string_view name)
{
    // The folder decides: art read from "HD" is at full size, also before the launcher has chosen the folder.
    if (getPostfixDir(name) == "HD") {
        return 1;
    }
    return checkMapAtlas(name) ? SD_MAP_SCALE : SD_SCALE;
}

std::string Root3dAsset::pathOf(std::string_view name, std::string_view extension)
{
    // For "MapAssets" and ".atf" this gives "atlases/HD/MapAssets.atf".
    return "atlases/" + getPostfixDir(name) + "/" + std::string(name) + std::string(extension);
}

// Returns the stored atlas or loads it. A failed read returns null and stores nothing, so the next
// call tries the file again.
pf::Ref<pf::TextureAtlas> Root3dAsset::getAtlas(std::string_view name)
{
    Store& current = store();
    if (auto found = current.atlases.find(name); found != current.atlases.end()) {
        return found->second;
    }
    const std::string path = pathOf(name, ".atf");
    Log::add("fileName " + std::string(name) + ".atf");
    std::optional<pf::Bitmap> pixels = readTextureFile(path);
    if (!pixels) {
        Log::w("Попытка обращения к незагруженному атласу: " + std::string(name));
        return nullptr;
    }
    pf::Ref<pf::Texture> texture = pf::Texture::fromBitmap(*pixels, scaleFactorOf(name));
    // The texture can refill itself from its file. The path is captured as an owned string because
    // name is only a view that may not outlive this call, and it keeps the folder used at loading
    // even if postfixDir changes. If the file can't be read then, nothing is uploaded.
    texture->setRestoreAction([path](pf::Texture& restored) {
        if (std::optional<pf::Bitmap> again = readTextureFile(path)) {
            restored.uploadBitmap(*again);
        }
    });
    auto descriptor = current.descriptors.find(name);
    if (descriptor == current.descriptors.end()) {
        // An atlas that the launcher did not list: its descriptor is read now.
        if (std::optional<std::string> text = pf::Files::readAsset(pathOf(name, ".xml"))) {
            descriptor = current.descriptors.emplace(std::string(name), std::move(*text)).first;
        }
    }
    // A missing descriptor doesn't stop the load: the atlas is made with empty text and stored
    // like any other. Otherwise the view points at the string in the map, which stays put when
    // other entries are added.
    const std::string_view xml = descriptor == current.descriptors.end() ? std::string_view{} : descriptor->second;
    pf::Ref<pf::TextureAtlas> atlas = pf::make<pf::TextureAtlas>(texture, xml);
    current.atlases.emplace(std::string(name), atlas);
    collectGarbage();
    return atlas;
}

bool Root3dAsset::isAtlasLoaded(std::string_view name)
{
    return store().atlases.contains(name);
}

// Looks the name up among both textures and atlases; a name found in neither changes nothing.
// Disposing comes before erasing because other holders may keep the object alive after the store
// drops its reference. Pointers obtained earlier from getAtlas then refer to a disposed atlas, so
// users must let go first.
void Root3dAsset::unloadAsset(std::string_view name)
{
    Store& current = store();
    if (auto texture = current.textures.find(name); texture != current.textures.end()) {
        texture->second->dispose();
        current.textures.erase(texture);
    }
    if (auto atlas = current.atlases.find(name); atlas != current.atlases.end()) {
        atlas->second->dispose();
        current.atlases.erase(atlas);
    }
}

void Root3dAsset::unloadRes_MENU()
{
    Log::add(std::string(TABS) + "unloadRes_MENU");
    // Frees no atlas itself; the title pictures have their own function, unloadTitleArt.
    collectGarbage();
}

void Root3dAsset::unloadTitleArt()
{
    Log::add(std::string(TABS) + "unloadTitleArt");
    for (std::string_view name : {MENU_LANDSCAPE, MENU_PORTRAIT, TITLE_ART}) {
        unloadAsset(name);
    }
    collectGarbage();
}

void Root3dAsset::unloadRes_MAP()
{
    Log::add(std::string(TABS) + "unloadRes_MAP");
    unloadAll(MAP_FAMILY);
    unloadMapBitmapFont();
    collectGarbage();
}

void Root3dAsset::unloadRes_GAME()
{
    Log::add(std::string(TABS) + "unloadRes_GAME");
    // The font and the dialogs are let go before the atlases are disposed.
    unloadGameBitmapFont();
    Dialog::cleanAll();
    unloadAll(GAME_FAMILY);
    // The booster group asks for no garbage collection of its own; the request below covers it
    // here.
    unloadRes_BOOSTERS();
    collectGarbage();
}

void Root3dAsset::unloadRes_BOOSTERS()
{
    Log::add(std::string(TABS) + "unloadRes_BOOSTERS");
    unloadAll(BOOSTER_FAMILY);
}

void Root3dAsset::unloadRes_BLUR()
{
    Log::add(std::string(TABS) + "unloadRes_BLUR");
    unloadAll(BLUR_FAMILY);
}

// The font name serves three times: as the region in the atlas, as the key and file name of the
// descriptor, and as the name under which text fields find the font. Returns null, with nothing
// registered, when the atlas, the region or the descriptor is missing.
pf::Ref<pf::BitmapFont> Root3dAsset::createBitmapFont(std::string_view atlasName, std::string_view font)
{
    pf::Ref<pf::TextureAtlas> atlas = getAtlas(atlasName);
    if (!atlas) {
        return nullptr;
    }
    pf::Ref<pf::Texture> region = atlas->getTexture(font);
    auto descriptor = XMLArray().find(font);
    if (descriptor == XMLArray().end()) {
        if (std::optional<std::string> text = pf::Files::readAsset(pathOf(font, ".xml"))) {
            // Stored under the font's name, so creating the font again after an unload needs no
            // second read.
            descriptor = XMLArray().emplace(std::string(font), std::move(*text)).first;
        }
    }
    if (!region || descriptor == XMLArray().end()) {
        Log::w("no bitmap font " + std::string(font) + " in " + std::string(atlasName));
        return nullptr;
    }
    auto created = pf::make<pf::BitmapFont>(region, descriptor->second);
    pf::TextField::registerBitmapFont(created, std::string(font));
    Log::add("createBitmapFont " + std::string(font));
    return created;
}

void Root3dAsset::loadBitmapFont()
{
    createBitmapFont(ATLAS_PARTICLES, GRAY_FONT);
    createBitmapFont(ATLAS_PARTICLES, BARREL_FONT);
}

void Root3dAsset::loadMapBitmapFont()
{
    // Keeps repeated map visits from registering the fonts again; unloadMapBitmapFont clears the
    // flag and so allows the next load.
    if (store().mapFonts) {
        return;
    }
    createBitmapFont(ATLAS_MAP, MAP_FONT);
    createBitmapFont(ATLAS_MAP, MAP_WITE_FONT);
    store().mapFonts = true;
}

void Root3dAsset::unloadMapBitmapFont()
{
    if (!store().mapFonts) {
        return;
    }
    Log::add("unloadMapBitmapFont");
    pf::TextField::unregisterBitmapFont(MAP_FONT, true);
    pf::TextField::unregisterBitmapFont(MAP_WITE_FONT, true);
    store().mapFonts = false;
}

bool Root3dAsset::mapFontsLoaded()
{
    return store().mapFonts;
}

void Root3dAsset::loadGameBitmapFont()
{
    createBitmapFont(ATLAS_CRYSTALS_MAIN, EXTRA_VALUE_FONT);
}

void Root3dAsset::unloadGameBitmapFont()
{
    // Asks the font registry instead of keeping a flag, so a call without a loaded font does
    // nothing.
    if (pf::TextField::getBitmapFont(EXTRA_VALUE_FONT)) {
        pf::TextField::unregisterBitmapFont(EXTRA_VALUE_FONT, true);
    }
}

void Root3dAsset::fadeInFromScreen(pf::Ref<pf::Texture> picture)
{
    // With nothing to fade, automatic orientation is switched on at once; otherwise that waits
    // until the fade has finished.
    if (!picture || !pf::Runtime::exists()) {
        Dim::setAutoOrient(true);
        return;
    }
    auto image = pf::make<pf::Image>(picture);
    image->setName("launchFade");
    pf::Runtime::instance().stage()->addChild(image);
    // Fades the picture from its present alpha to 0 at an even rate. The callback holds its own
    // reference to the texture, which keeps it alive until the end.
    pf::Juggler::main().tween(image, FADE_SECONDS, {{"alpha", 0.0}}, pf::Transitions::LINEAR, 0,
                              pf::keep(image, [picture](pf::Image& faded) {
                                  pf::Juggler::main().removeTweens(&faded);
                                  // The image leaves the stage before its texture is disposed, so
                                  // no frame draws a disposed texture.
                                  faded.removeFromParent(true);
                                  picture->dispose();
                                  Dim::setAutoOrient(true);
                              }));
}

int Root3dAsset::filesRead()
{
    return store().filesRead;
}

void Root3dAsset::reset()
{
    // The atlases are disposed while the store still lists them; the assignment below drops the
    // references, along with the descriptors, the map font flag and the read count.
    for (auto& [name, atlas] : store().atlases) {
        atlas->dispose();
    }
    store() = {};
    postfixDir = "HD";
    mapBlurIndex = 0;
    pf::TextField::unregisterBitmapFont(GRAY_FONT);
    pf::TextField::unregisterBitmapFont(BARREL_FONT);
    pf::TextField::unregisterBitmapFont(MAP_FONT);
    pf::TextField::unregisterBitmapFont(MAP_WITE_FONT);
    pf::TextField::unregisterBitmapFont(EXTRA_VALUE_FONT);
}

} // namespace hd
