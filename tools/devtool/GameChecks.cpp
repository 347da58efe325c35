// The checks of what the game itself asks for by name: its layout classes, the pictures of its atlases, its text
// keys, and the embedded data files read with the game's own readers.

#include "ContentCheck.h"

#include "Res.h"
#include "data/LocationList.h"
#include "data/SeedPacksList.h"
#include "data/ShopListItems.h"
#include "modules/Root3dAsset.h"
#include "ui/buttons/Button.h"
#include "ui/dialogs/ActionDialog.h"
#include "ui/dialogs/CustomPopup.h"
#include "ui/dialogs/PackLevelFailedLastChanceDialog.h"
#include "ui/dialogs/SeeYouDialog.h"
#include "ui/dialogs/SeedsSaleDialog.h"
#include "ui/dialogs/SyncDialog.h"
#include "ui/dialogs/UrgentUpdateDialog.h"
#include "ui/dialogs/error/ErrorDialog.h"
#include "ui/popup/SubscriptionPopUp.h"
#include "utils/JsonRead.h"
#include "utils/LangManager.h"

#include "platform/core/Diagnostics.h"
#include "platform/vector/SvgError.h"
#include "platform/vector/VectorLibrary.h"

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace devtool {

namespace {

namespace fs = std::filesystem;

/// The layout classes that the code builds by name.
const std::vector<std::string_view> LAYOUT_CLASSES = {
    hd::CustomPopup::LAYOUT,
    hd::SeeYouDialog::LAYOUT,
    hd::UrgentUpdateDialog::LAYOUT,
    hd::SyncDialog::LAYOUT,
    hd::ErrorDialog::LAYOUT,
    hd::SubscriptionPopUp::LAYOUT,
    hd::SubscriptionPopUp::STAR_LAYOUT,
    hd::SeedsSaleDialog::LAYOUT,
    hd::ActionDialog::LAYOUT,
    hd::PackLevelFailedLastChanceDialog::LAYOUT,
    // The close button is told by its class; a layout that renames it leaves dialogs without their close action.
    hd::Button::CLOSE_BUTTON_CLASS,
};

/// A picture the code takes from an atlas by its name; a prefix finds the frames of a clip.
struct Picture {
    std::string_view atlas;
    std::string_view name;
    bool prefix = false;
};

const std::vector<Picture> PICTURES = {
    // The first frame and the launch screen.
    {"PrePreloader", "LoaderLogo"},
    {"PrePreloader", "progressWheel"},
    {"PreloaderMob", "background"},
    {"PreloaderMob", "progressFrame"},
    {"PreloaderMob", "progressFill"},
    // The title screen.
    {"MenuTitle", "MenuTitleFirst"},
    {"MenuTitle", "MenuTitleSecond"},
    {hd::Root3dAsset::MENU_LANDSCAPE, hd::Root3dAsset::MENU_LANDSCAPE},
    {hd::Root3dAsset::MENU_PORTRAIT, hd::Root3dAsset::MENU_PORTRAIT},
    // The bitmap fonts, each a picture named after the font.
    {hd::Root3dAsset::ATLAS_PARTICLES, hd::Root3dAsset::GRAY_FONT},
    {hd::Root3dAsset::ATLAS_PARTICLES, hd::Root3dAsset::BARREL_FONT},
    {hd::Root3dAsset::ATLAS_MAP, hd::Root3dAsset::MAP_FONT},
    {hd::Root3dAsset::ATLAS_MAP, hd::Root3dAsset::MAP_WITE_FONT},
    {hd::Root3dAsset::ATLAS_CRYSTALS_MAIN, hd::Root3dAsset::EXTRA_VALUE_FONT},
    // The nine-slice panel and the pictures that layout placeholders show.
    {hd::Root3dAsset::POPUP_BACK, "p1"},
    {hd::Root3dAsset::POPUP_BACK, "p2"},
    {hd::Root3dAsset::POPUP_BACK, "p3"},
    {hd::Root3dAsset::POPUP_BACK, "p4"},
    {hd::Root3dAsset::POPUP_BACK, "p5"},
    {hd::Root3dAsset::POPUP_BACK, "p6"},
    {hd::Root3dAsset::POPUP_BACK, "p7"},
    {hd::Root3dAsset::POPUP_BACK, "p8"},
    {hd::Root3dAsset::POPUP_BACK, "p9"},
    {hd::Root3dAsset::POPUP_LABEL_BROWN_BACK, "LabelBrownBack"},
    {hd::Root3dAsset::BOSS_CELL_BACK, "BossDiffSelPopUpPaperBackLand"},
    {hd::Root3dAsset::BOSS_CELL_BACK, "BossDiffSelPopUpPaperBackPort"},
    {hd::Root3dAsset::MEGA_HARVEST_RAY, "MG_Ray"},
    {hd::Root3dAsset::ATLAS_HELPER, "bubble"},
    {hd::Root3dAsset::ATLAS_HELPER, "helper_1"},
    {hd::Root3dAsset::ATLAS_HELPER, "helper_2"},
    {hd::Root3dAsset::ATLAS_HELPER, "helper_3"},
    {hd::Root3dAsset::ATLAS_HELPER, "helper_4"},
    {hd::Root3dAsset::ATLAS_ICONS, "addMovesPanel"},
    {hd::Root3dAsset::TOP_FRIENDS, "topFriendsPort"},
    {hd::Root3dAsset::TOP_FRIENDS, "TopListSecondItem"},
    {hd::Root3dAsset::TOP_FRIENDS, "TopListItem"},
    {hd::Root3dAsset::TOP_FRIENDS, "TopListFirstItem"},
    {hd::Root3dAsset::TOP_FRIENDS, "seedGrumlet"},
    // The board's pieces and cells that change with the rules.
    {hd::Root3dAsset::ATLAS_CRYSTALS_MAIN, "worm_1_idle", true},
    {hd::Root3dAsset::ATLAS_CRYSTALS_MAIN, "transform_1/worm_transform_", true},
    {hd::Root3dAsset::ATLAS_CRYSTALS_MAIN, "transform_2/worm_transform_", true},
    {hd::Root3dAsset::ATLAS_CRYSTALS_MAIN, "flower_1_idle", true},
    {hd::Root3dAsset::ATLAS_CRYSTALS_MAIN, "transform_1/flower_transform_1", true},
    {hd::Root3dAsset::ATLAS_CRYSTALS_MAIN, "transform_2/flower_transform_2", true},
    {hd::Root3dAsset::ATLAS_CRYSTALS_MAIN, "sandwormAttack", true},
    {hd::Root3dAsset::ATLAS_CRYSTALS_MAIN, "sandwormRetreat", true},
    {hd::Root3dAsset::ATLAS_CRYSTALS_MAIN, "CherryBomb_", true},
    // The special pieces' effects.
    {hd::Root3dAsset::ATLAS_CRYSTALS_MAIN, "T-Bomb/boom/", true},
    {hd::Root3dAsset::ATLAS_CRYSTALS_MAIN, "TomatoBlast", true},
    {hd::Root3dAsset::ATLAS_CRYSTALS_MAIN, "TomatoWave"},
    {hd::Root3dAsset::ATLAS_CRYSTALS_MAIN, "whirlwind"},
    {hd::Root3dAsset::ATLAS_CRYSTALS_MAIN, "crack"},
    {hd::Root3dAsset::ATLAS_CRYSTALS_MAIN, "dust"},
    {hd::Root3dAsset::ATLAS_CRYSTALS_MAIN, "tooth"},
    {hd::Root3dAsset::ATLAS_CRYSTALS_MAIN, "spark"},
    {hd::Root3dAsset::ATLAS_CRYSTALS_MAIN, "splash"},
    {hd::Root3dAsset::ATLAS_CRYSTALS_MAIN, "L-Bomb/vine_long"},
    {hd::Root3dAsset::ATLAS_CRYSTALS_MAIN, "L-Bomb/vine_short"},
    {hd::Root3dAsset::ATLAS_CRYSTALS_MAIN, "contusion", true},
    // The boosters, their cursors and the rain.
    {"AtlasBoosterPick", "hit", true},
    {"AtlasBoosterPick", "apply/flare_"},
    {"AtlasBoosterPick", "cursor", true},
    {"AtlasBoosterLocust", "jump", true},
    {"AtlasBoosterLocust", "fly", true},
    {"AtlasBoosterLocust", "cursor", true},
    {"AtlasBoosterCat", "jumpRight/jump", true},
    {"AtlasBoosterCat", "jumpRight/hang", true},
    {"AtlasBoosterCat", "jumpRight/fall", true},
    {"AtlasBoosterCat", "cursor", true},
    {hd::Root3dAsset::ATLAS_BOOSTER_PLUS_ONE, "ariel"},
    {hd::Root3dAsset::ATLAS_BOOSTER_PLUS_ONE, "light_1"},
    {hd::Root3dAsset::ATLAS_BOOSTER_PLUS_ONE, "rain_little"},
    {hd::Root3dAsset::ATLAS_BOOSTER_PLUS_ONE, "drop_rain"},
    {hd::Root3dAsset::ATLAS_BOOSTER_PLUS_ONE, "sprinkle", true},
    // The mechanics: the swamp's bush, the mushroom's puffs, the boss's shots.
    {hd::Root3dAsset::ATLAS_CRYSTALS_MAIN, "swamp_bush_back"},
    {hd::Root3dAsset::ATLAS_CRYSTALS_MAIN, "swamp_bush_middle"},
    {hd::Root3dAsset::ATLAS_CRYSTALS_MAIN, "swamp_bush_front"},
    {hd::Root3dAsset::ATLAS_CRYSTALS_MAIN, "leaves_3", true},
    {hd::Root3dAsset::ATLAS_CRYSTALS_MAIN, "transform_2/flower", true},
    {hd::Root3dAsset::ATLAS_PARTICLES, "mushroom/cloudOfMushroom"},
    {hd::Root3dAsset::ATLAS_PARTICLES, "mushroom/cloudOfSpores"},
    {hd::Root3dAsset::ATLAS_PARTICLES, "mushroom/sporesSpurt1"},
    {hd::Root3dAsset::ATLAS_PARTICLES, "mushroom/sporesSpurt2"},
    {hd::Root3dAsset::ATLAS_PARTICLES, "mushroom/sporesSpurt3"},
};

/// The text keys that the code asks for by name.
const std::vector<std::string_view> TEXT_KEYS = {
    // The toast of a user action that finds no connection, and the gallery's sample popup.
    "no_conn_label",
    // The system dialogs.
    "pause",
    "closetitle",
    "closebtn",
    "update_now_title_1",
    "update_now_title_2",
    "update_now_button",
    "sync_header",
    "sync_desc1",
    "sync_desc2",
    "sync_select_btn",
    "sync_lvlLabel",
    "sync_boostLabel",
    "sync_seedslLabel",
};

std::optional<std::string> readText(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void checkLayoutClasses(const ContentFolders& folders, ContentReport& report)
{
    const fs::path layouts = fs::path(folders.assets) / "layouts";
    pf::VectorLibrary library;
    try {
        library.addFolder(layouts);
    } catch (const pf::SvgError& error) {
        report.fault(layouts.string(), error.what());
        return;
    }
    for (std::string_view name : LAYOUT_CLASSES) {
        if (!library.hasClass(name)) {
            report.fault(layouts.string(), "no layout class " + std::string(name) + " that the code asks for");
            continue;
        }
        if (!library.create(name)) {
            report.fault(library.fileOf(name).string(), "the layout class " + std::string(name) + " cannot be built");
            continue;
        }
        report.countLoaded();
    }
}

/// The picture names of a baked descriptor, or nothing when it is not there.
std::optional<std::set<std::string>> pictureNames(const fs::path& descriptor, ContentReport& report)
{
    std::optional<std::string> text = readText(descriptor);
    if (!text) {
        return std::nullopt;
    }
    pugi::xml_document document;
    if (!document.load_string(text->c_str())) {
        report.fault(descriptor.string(), "not XML");
        return std::set<std::string>{};
    }
    std::set<std::string> names;
    for (pugi::xml_node region : document.child("TextureAtlas").children("SubTexture")) {
        names.insert(region.attribute("name").as_string());
    }
    return names;
}

bool holds(const std::set<std::string>& names, const Picture& picture)
{
    if (!picture.prefix) {
        return names.contains(std::string(picture.name));
    }
    auto first = names.lower_bound(std::string(picture.name));
    return first != names.end() && first->starts_with(picture.name);
}

void checkPictures(const ContentFolders& folders, ContentReport& report)
{
    std::set<std::string> notShipped;
    for (const Picture& picture : PICTURES) {
        // An atlas that is always high resolution has no standard folder of its own.
        std::vector<std::string> resolutions = {"HD"};
        if (!hd::Root3dAsset::checkIfAlwaysHD(picture.atlas)) {
            resolutions.emplace_back("SD");
        }
        for (const std::string& resolution : resolutions) {
            const fs::path descriptor = fs::path(folders.atlases) / resolution / (std::string(picture.atlas) + ".xml");
            std::optional<std::set<std::string>> names = pictureNames(descriptor, report);
            if (!names) {
                if (resolution == "HD") {
                    notShipped.insert(std::string(picture.atlas));
                } else if (!notShipped.contains(std::string(picture.atlas))) {
                    report.fault(descriptor.string(), "missing, while the high-resolution atlas is baked");
                }
                break;
            }
            if (!holds(*names, picture)) {
                report.fault(descriptor.string(), "has no picture " + std::string(picture.name) +
                                                      (picture.prefix ? "..." : "") + " that the code asks for");
                continue;
            }
            report.countLoaded();
        }
    }
    // The launcher logs these and reads them on first use, so they stop nothing yet.
    for (const std::string& atlas : notShipped) {
        report.note("not shipped yet: the atlas " + atlas);
    }
}

void checkTextKeys(const ContentFolders& folders, ContentReport& report)
{
    for (const char* language : {"ru", "en"}) {
        const fs::path file = fs::path(folders.assets) / "data" / ("texts_" + std::string(language) + ".xml");
        std::optional<std::string> text = readText(file);
        if (!text) {
            report.fault(file.string(), "missing");
            continue;
        }
        hd::LangManager::reset();
        hd::LangManager::loadTexts(*text);
        for (std::string_view key : TEXT_KEYS) {
            if (hd::LangManager::get(key) == "{" + std::string(key) + "}") {
                report.fault(file.string(), "has no text for the key " + std::string(key) + " that the code asks for");
            }
        }
        report.countLoaded();
    }
    hd::LangManager::reset();
}

/// While it lives, the readers' warnings become faults of the file being read and their other lines stay quiet.
class ReaderWarnings {
public:
    explicit ReaderWarnings(ContentReport& report) : _report(report)
    {
        pf::setLogSink([this](pf::LogLevel level, std::string_view line) {
            if (level != pf::LogLevel::Info) {
                _report.fault(_file, std::string(line));
            }
        });
    }
    ~ReaderWarnings() { pf::setLogSink(nullptr); }
    ReaderWarnings(const ReaderWarnings&) = delete;
    ReaderWarnings& operator=(const ReaderWarnings&) = delete;

    void reading(const fs::path& file) { _file = file.string(); }

private:
    ContentReport& _report;
    std::string _file;
};

/// A data file's JSON, or nothing (with the fault) when it cannot be read.
std::optional<hd::Json> dataFile(const fs::path& file, ContentReport& report)
{
    std::optional<std::string> text = readText(file);
    if (!text) {
        report.fault(file.string(), "missing");
        return std::nullopt;
    }
    std::string error;
    hd::Json parsed = hd::JsonRead::parse(*text, &error);
    if (!error.empty()) {
        report.fault(file.string(), "not JSON: " + error);
        return std::nullopt;
    }
    if (!parsed.is_object()) {
        report.fault(file.string(), "is not one JSON object");
        return std::nullopt;
    }
    report.countLoaded();
    return parsed;
}

void checkCatalogue(const fs::path& file, ContentReport& report)
{
    std::optional<hd::Json> items = dataFile(file, report);
    if (!items) {
        return;
    }
    hd::ShopListItems& catalogue = hd::ShopListItems::getInstance();
    catalogue.initList(*items);
    if (catalogue.getListItems().size() != items->size()) {
        report.fault(file.string(), "holds entries that are no items");
    }
    for (const auto& item : catalogue.getListItems()) {
        long long id = 0;
        if (!hd::JsonRead::idNumber(item->id(), id) || id <= 0) {
            report.fault(file.string(), "an item has no numeric id: \"" + item->id() + "\"");
        }
    }
    catalogue.initList(hd::Json::array());
}

void checkLocations(const fs::path& file, ContentReport& report)
{
    std::optional<hd::Json> entries = dataFile(file, report);
    if (!entries) {
        return;
    }
    hd::LocationList& list = hd::LocationList::getInstance();
    list.clear();
    list.initList(*entries);
    if (list.locations().empty()) {
        report.fault(file.string(), "holds no location");
    }
    int expectedFrom = 1;
    for (const hd::Location& location : list.locations()) {
        if (location.from != expectedFrom || location.to < location.from) {
            report.fault(file.string(), "location " + std::to_string(location.id) + " runs from " +
                                            std::to_string(location.from) + " to " + std::to_string(location.to) +
                                            ", not on from " + std::to_string(expectedFrom));
        }
        expectedFrom = location.to + 1;
    }
    list.clear();
}

void checkGoldPacks(const fs::path& file, ContentReport& report)
{
    std::optional<hd::Json> packs = dataFile(file, report);
    if (!packs) {
        return;
    }
    hd::SeedPacksList::clear();
    hd::SeedPacksList::initList(*packs);
    if (hd::SeedPacksList::getList().empty()) {
        report.fault(file.string(), "holds no gold pack");
    }
    for (const hd::SeedPack& pack : hd::SeedPacksList::getList()) {
        if (pack.id.empty() || pack.count <= 0 || pack.price.empty()) {
            report.fault(file.string(), "the pack \"" + pack.id + "\" lacks an id, a price or its gold");
        }
    }
    hd::SeedPacksList::clear();
}

void checkDataFiles(const ContentFolders& folders, ContentReport& report)
{
    const fs::path data = fs::path(folders.assets) / "data";
    ReaderWarnings warnings(report);
    warnings.reading(data / "boosters.json");
    checkCatalogue(data / "boosters.json", report);
    warnings.reading(data / "locations.json");
    checkLocations(data / "locations.json", report);
    warnings.reading(data / "gold_packs.json");
    checkGoldPacks(data / "gold_packs.json", report);
    dataFile(data / "server_addresses.json", report);
    // The levels file is optional in a build; when it is there the game's reader must take it.
    const fs::path levels = data / "levels.json";
    if (std::optional<std::string> text = readText(levels)) {
        warnings.reading(levels);
        hd::Res::setLevels(*text);
        try {
            if (!hd::Res::getLevels().is_object()) {
                report.fault(levels.string(), "is not one JSON object");
            }
            report.countLoaded();
        } catch (const std::exception& error) {
            report.fault(levels.string(), std::string("not JSON: ") + error.what());
        }
        hd::Res::reset();
    }
}

const bool REGISTERED = [] {
    registerContentCheck({"layout classes the code asks for", checkLayoutClasses});
    registerContentCheck({"pictures the code asks for", checkPictures});
    registerContentCheck({"text keys the code asks for", checkTextKeys});
    registerContentCheck({"embedded data files", checkDataFiles});
    return true;
}();

} // namespace

} // namespace devtool
