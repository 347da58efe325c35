#pragma once

#include "platform/core/Object.h"

#include <map>
#include <string>
#include <string_view>

namespace pf {
class BitmapFont;
class Texture;
class TextureAtlas;
} // namespace pf

namespace hd {

/// The store of texture atlases and bitmap fonts. An atlas is loaded the first time it is asked for, from
/// "atlases/" + folder + "/" + name + ".atf" and the descriptor of the same name, where folder is "HD" for the few
/// atlases that are always high resolution and postfixDir for all others; its texture reads the file again after a
/// lost drawing context. Screens release their atlases by family when they are left. It also plays the fade from the
/// launch screen's last picture to the game.
///
/// A picture taken from an atlas that was released stays safe to draw: it draws nothing.
class Root3dAsset {
public:
    static constexpr std::string_view MENU_LANDSCAPE = "menu_landscape";
    static constexpr std::string_view MENU_PORTRAIT = "menu_portrait";
    static constexpr std::string_view TITLE_ART = "MenuTitle";
    static constexpr std::string_view TEXTURE_MAP_ = "map_loc";
    static constexpr std::string_view TEXTURE_MAP_1 = "map_loc1";
    static constexpr std::string_view TEXTURE_MAP_2 = "map_loc2";
    static constexpr std::string_view TEXTURE_MAP_3 = "map_loc3";
    static constexpr std::string_view TEXTURE_MAP_4 = "map_loc4";
    static constexpr std::string_view TEXTURE_MAP_5 = "map_loc5";
    static constexpr std::string_view TEXTURE_MAP_6 = "map_loc6";
    static constexpr std::string_view TEXTURE_MAP_7 = "map_loc7";
    static constexpr std::string_view TEXTURE_MAP_8 = "map_loc8";
    static constexpr std::string_view TEXTURE_MAP_1_BLUR = "map_loc1_blur";
    static constexpr std::string_view TEXTURE_MAP_2_BLUR = "map_loc2_blur";
    static constexpr std::string_view TEXTURE_MAP_3_BLUR = "map_loc3_blur";
    static constexpr std::string_view TEXTURE_MAP_4_BLUR = "map_loc4_blur";
    static constexpr std::string_view TEXTURE_MAP_5_BLUR = "map_loc5_blur";
    static constexpr std::string_view TEXTURE_MAP_6_BLUR = "map_loc6_blur";
    static constexpr std::string_view TEXTURE_MAP_7_BLUR = "map_loc7_blur";
    static constexpr std::string_view TEXTURE_CLOUDS = "CloudsSprite";
    static constexpr std::string_view POPUP_BACK = "PopupBack";
    static constexpr std::string_view POPUP_LABEL_BROWN_BACK = "LabelBrownBack";
    static constexpr std::string_view BOSS_CELL_BACK = "BossCellBack";
    static constexpr std::string_view TOP_FRIENDS = "TopFriends";
    static constexpr std::string_view ATLAS_BOSS = "BossDamage";
    static constexpr std::string_view ATLAS_CRYSTALS_MAIN = "AtlasCrystalsMain";
    static constexpr std::string_view ATLAS_BOMB_EFFECTS = "AtlasCrystalsMain";
    static constexpr std::string_view ATLAS_WORM = "AtlasWorm";
    static constexpr std::string_view ATLAS_SUPER_EFFECTS = "AtlasSuperEffects";
    static constexpr std::string_view ATLAS_SAND_WORM = "AtlasSandWorm";
    static constexpr std::string_view ATLAS_COOK_RUN = "RunCook";
    static constexpr std::string_view ATLAS_ICONS = "AtlasIcons";
    static constexpr std::string_view ATLAS_BOOSTER_LOCUST = "AtlasBoosterLocust";
    static constexpr std::string_view ATLAS_BOOSTER_PICK = "AtlasBoosterPick";
    static constexpr std::string_view ATLAS_BOOSTER_CAT = "AtlasBoosterCat";
    static constexpr std::string_view ATLAS_BOOSTER_PLUS_ONE = "AtlasBoosterPlusOne";
    static constexpr std::string_view ATLAS_MAP = "MapAssets";
    static constexpr std::string_view ATLAS_PARTICLES = "AtlasParticles";
    static constexpr std::string_view ATLAS_HELPER = "AtlasHelper";
    static constexpr std::string_view MEGA_HARVEST_RAY = "MegaHarvestRay";
    static constexpr std::string_view EXTRA_VALUE_FONT = "ExtrValFont";
    static constexpr std::string_view GRAY_FONT = "GrayFont";
    static constexpr std::string_view BARREL_FONT = "fontBarrel";
    static constexpr std::string_view MAP_FONT = "fontMap";
    static constexpr std::string_view MAP_WITE_FONT = "fontMapWite";

    static constexpr double SD_SCALE = 0.5;
    static constexpr double SD_MAP_SCALE = 0.68;
    static constexpr double FADE_SECONDS = 0.5;

    /// "HD" or "SD": this device's art folder, chosen by the launcher before anything loads.
    static std::string postfixDir;
    /// The location whose blurred background the map loaded last.
    static inline int mapBlurIndex = 0;
    /// Nothing sets it; the piece pictures that test it take their other branch.
    static inline bool atlasBoringVegLoaded = false;
    /// Read by the level's floating words to size a glow.
    static inline double scale = 1;

    /// The atlas of that name, loaded first when it is not; null, with a warning, when its texture file is missing or
    /// damaged. A descriptor that the launcher did not read is read on first use; without one the atlas has no
    /// regions.
    static pf::Ref<pf::TextureAtlas> getAtlas(std::string_view name);
    static bool isAtlasLoaded(std::string_view name);
    /// Disposes and forgets the single texture and the atlas of that name, whichever exist.
    static void unloadAsset(std::string_view name);

    static std::string getPostfixDir(std::string_view name);
    static bool checkIfAlwaysHD(std::string_view name);
    static bool checkMapAtlas(std::string_view name);
    /// Texture pixels per design unit for the atlas of that name: 1 for the "HD" folder, else 0.5, or 0.68 for the
    /// map atlases.
    static double scaleFactorOf(std::string_view name);
    /// The install-folder path of an atlas file: extension is ".xml" or ".atf".
    static std::string pathOf(std::string_view name, std::string_view extension);

    /// Descriptors by name, atlases' and bitmap fonts' alike, as XML texts.
    static std::map<std::string, std::string, std::less<>>& XMLArray();
    /// Single textures made at run time (the player's avatar on the map is "me").
    static std::map<std::string, pf::Ref<pf::Texture>, std::less<>>& textures();

    static void unloadRes_MENU();
    static void unloadRes_MAP();
    static void unloadRes_GAME();
    static void unloadRes_BOOSTERS();
    static void unloadRes_BLUR();
    /// The title's gardens and name, which only the title and the loading curtain show; read again on next use.
    static void unloadTitleArt();

    /// "GrayFont" and "fontBarrel" from the particle atlas; kept for the whole run.
    static void loadBitmapFont();
    static void loadMapBitmapFont();
    static void unloadMapBitmapFont();
    static bool mapFontsLoaded();
    static void loadGameBitmapFont();
    static void unloadGameBitmapFont();

    /// Lays the picture over everything and fades it out; at the end the screen may follow the device.
    static void fadeInFromScreen(pf::Ref<pf::Texture> picture);

    /// How many times a texture file was read from the install folder; for tests.
    static int filesRead();
    /// Forgets every atlas, font and descriptor; for tests.
    static void reset();

private:
    static pf::Ref<pf::BitmapFont> createBitmapFont(std::string_view atlas, std::string_view font);
};

} // namespace hd
