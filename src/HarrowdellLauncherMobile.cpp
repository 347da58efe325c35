/*
 * Builds the phone's launch screen and moves its progress bar while the game's files load one step
 * at a time. Loading raises the ceiling _maxPercents, and each frame moves _percents one towards
 * it. loadEmbeddedAssets fills Res and the limits, then startGame sets init working through two
 * queues, descriptors before atlases, until the controller is created. The events PRELODER and
 * PRELODER_END lift the ceiling further, and preloaderFinish waits for a full bar before finish
 * fades the screen out. A descriptor or atlas file that exists but cannot be used ends the run; an
 * absent one is logged and passed over.
 */
#include "HarrowdellLauncherMobile.h"

#include "AppLinks.h"
#include "Main.h"
#include "Res.h"
#include "modules/Root3dAsset.h"
#include "platform/core/Event.h"
#include "platform/core/Timer.h"
#include "platform/desktop/Runtime.h"
#include "platform/display/Image.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/display/TextureAtlas.h"
#include "platform/storage/Files.h"
#include "ui/panels/LevelLoadingPanel.h"
#include "utils/Log.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

namespace hd {

// Shared by the class, filled by buildLayout and given up in preloaderFinish, which first hands
// the field to LevelLoadingPanel.
pf::Ref<pf::TextField> HarrowdellLauncherMobile::_preloaderPersentBig;

namespace {

constexpr std::string_view LAYOUT_ATLAS = "PreloaderMob";
constexpr std::string_view TRACKER_LAUNCH = "Launch";
constexpr std::string_view TITLE_ATLAS = "MenuTitle";
// A wide screen's launch shows the title screen's own wide garden, with the signboard cut from the portrait layout.
constexpr std::string_view WIDE_BACKDROP = "menu_landscape";
// In layout units, like the bar's place below: the bar starts 150 right of the signboard's corner
// and 160 under it, so the two have to be moved together.
constexpr double SIGNBOARD_X = 140;
constexpr double SIGNBOARD_Y = 1440;
constexpr const char* TITLE_FONT = "Comfortaa";
constexpr double BAR_X = 290;
constexpr double BAR_Y = 1600;
// The field ends at 1500 + 96 = 1596, just above the bar at 1600.
constexpr double PERCENT_Y = 1500;
constexpr double PERCENT_HEIGHT = 96;
constexpr double PERCENT_SIZE = 64;
constexpr double BIG_PERCENT_SIZE = 160;
constexpr std::uint32_t PERCENT_COLOUR = 0xfff4dc;
constexpr std::uint32_t PERCENT_OUTLINE = 0x5c2c0c;
constexpr double PERCENT_OUTLINE_WIDTH = 8;
constexpr double TITLE_SHRINK = 0.9;
// The tops of the two titles are distances from the screen's top in layout units; placementFor
// multiplies them by the fitting scale, not by the covering one.
constexpr double TITLE_FIRST_TOP = 100;
constexpr double TITLE_SECOND_TOP = 350;

/// The embedded data files, as the install folder holds them.
constexpr std::string_view LEVELS_FILE = "data/levels.json";
constexpr std::string_view LOCATIONS_FILE = "data/locations.json";
constexpr std::string_view BOOSTERS_FILE = "data/boosters.json";
constexpr std::string_view SEED_PACKS_FILE = "data/gold_packs.json";
constexpr std::string_view TEXTS_EN_FILE = "data/texts_en.xml";
constexpr std::string_view TEXTS_RU_FILE = "data/texts_ru.xml";
constexpr std::string_view MOB_URLS_FILE = "data/server_addresses.json";

// Without an atlas the image gets a null texture, so the layout can still be put together when its
// art is absent.
pf::Ref<pf::Image> pictureOf(const pf::Ref<pf::TextureAtlas>& atlas, const std::string& name)
{
    auto image = pf::make<pf::Image>(atlas ? atlas->getTexture(name) : nullptr);
    image->setName(name);
    return image;
}

pf::Ref<pf::TextField> percentField(const std::string& name, double y, double height, double size)
{
    // The field starts at BAR_X and leaves the same margin on the right, so its centred text
    // stands in the middle of the layout whatever the number's width.
    auto field = pf::make<pf::TextField>(HarrowdellLauncherMobile::LAYOUT_WIDTH - 2 * BAR_X, height, "", TITLE_FONT,
                                         size, PERCENT_COLOUR, true);
    field->setName(name);
    field->setHAlign(pf::HAlign::Center);
    field->setVAlign(pf::VAlign::Center);
    field->setStroke(PERCENT_OUTLINE, PERCENT_OUTLINE_WIDTH);
    field->setPosition(BAR_X, y);
    return field;
}

// Tells a file that is there but unusable, which stops the launch, from one that is absent, which
// is skipped. The error code keeps exists from throwing; a failed query counts as absent.
bool fileExists(std::string_view name)
{
    std::optional<std::filesystem::path> path = pf::Files::assetPath(name);
    std::error_code error;
    return path && std::filesystem::exists(*path, error);
}

/// A whole number read loosely: 5 or "5".
std::optional<unsigned> wholeNumber(const nlohmann::ordered_json& value)
{
    // The parser stores 5 as unsigned. A negative number, a fraction such as 5.5 or any other kind
    // of value falls through all the branches to nullopt.
    if (value.is_number_unsigned()) {
        return value.get<unsigned>();
    }
    if (value.is_number_integer() && value.get<long long>() >= 0) {
        return static_cast<unsigned>(value.get<long long>());
    }
    if (value.is_string()) {
        // stoul throws when there is no leading number or when it is too large, and both give
        // nullopt. Text after the digits is ignored: "12b" reads as 12.
        try {
            return static_cast<unsigned>(std::stoul(value.get<std::string>()));
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

nlohmann::ordered_json parsedOrNull(const std::optional<std::string>& text)
{
    if (!text) {
        return nullptr;
    }
    // With exceptions turned off, malformed text gives a discarded value, which is neither an
    // object nor an array. Callers that test for these two therefore treat a broken file like an
    // absent one.
    return nlohmann::ordered_json::parse(*text, nullptr, false);
}

} // namespace

// The order is the order of reading. Each name costs one step of init and raises the ceiling by
// one, so a change to this list also changes how far the bar gets before the controller exists.
const std::vector<std::string>& HarrowdellLauncherMobile::xmlList()
{
    static const std::vector<std::string> names = {"AtlasHelper",
                                                   "MegaHarvestRay",
                                                   "BossDamage",
                                                   "AtlasCrystalsMain",
                                                   "RunCook",
                                                   "AtlasIcons",
                                                   "AtlasBoosterLocust",
                                                   "AtlasBoosterPick",
                                                   "AtlasBoosterCat",
                                                   "AtlasBoosterPlusOne",
                                                   "MapAssets",
                                                   "AtlasParticles",
                                                   "map_loc1",
                                                   "map_loc2",
                                                   "map_loc3",
                                                   "map_loc4",
                                                   "map_loc5",
                                                   "map_loc6",
                                                   "map_loc7",
                                                   "map_loc8",
                                                   "map_loc1_blur",
                                                   "map_loc2_blur",
                                                   "map_loc3_blur",
                                                   "map_loc4_blur",
                                                   "map_loc5_blur",
                                                   "map_loc6_blur",
                                                   "map_loc7_blur",
                                                   "CloudsSprite",
                                                   "menu_landscape",
                                                   "menu_portrait",
                                                   "PopupBack",
                                                   "LabelBrownBack",
                                                   "BossCellBack",
                                                   "TopFriends",
                                                   "ExtrValFont",
                                                   "GrayFont",
                                                   "fontMap",
                                                   "fontMapWite",
                                                   "fontBarrel"};
    return names;
}

// Each name here is also in xmlList, and init empties that queue first, so an atlas is requested
// after its descriptor has had its turn.
const std::vector<std::string>& HarrowdellLauncherMobile::atlasList()
{
    static const std::vector<std::string> names = {"menu_landscape", "menu_portrait", "RunCook",   "AtlasIcons",
                                                   "MapAssets",      "CloudsSprite",  "PopupBack", "LabelBrownBack",
                                                   "BossCellBack",   "TopFriends"};
    return names;
}

// The queues are copies of the shared lists; each launcher consumes its own from the front.
HarrowdellLauncherMobile::HarrowdellLauncherMobile()
    : _xmlQueue(xmlList().begin(), xmlList().end()), _atlasQueue(atlasList().begin(), atlasList().end())
{
    // The desktop has no audio playback modes; sounds mix with the others as the ambient mode would.
}

const std::string& HarrowdellLauncherMobile::percentText() const
{
    // The result is a reference, so the case without a field needs an empty string that outlives
    // the call.
    static const std::string none;
    return _preloaderPersent ? _preloaderPersent->text() : none;
}

HarrowdellLauncherMobile::Placement HarrowdellLauncherMobile::placementFor(double width, double height)
{
    const double shortSide = std::min(width, height);
    const double longSide = std::max(width, height);
    Placement placement;
    // The scale at which the whole layout fits, with its width measured against the shorter side
    // even on a wide screen. The titles use it in both orientations so that they are not cut off.
    const double m = std::min(shortSide / LAYOUT_WIDTH, longSide / LAYOUT_HEIGHT);
    placement.titleScale = TITLE_SHRINK * m;
    placement.titleFirstY = TITLE_FIRST_TOP * m;
    placement.titleSecondY = TITLE_SECOND_TOP * m;
    // A square screen counts as upright.
    placement.wide = width > height;
    if (!placement.wide) {
        // The larger ratio covers the screen; what sticks out is cut equally left and right, and
        // vertically at the top alone. For a screen 0.5 layout widths by 0.6 layout heights, m is
        // 0.5 and layoutScale 0.6, layoutX is -0.05 layout widths and layoutY 0, and the titles
        // start at 50 and 175 with scale 0.45.
        placement.layoutScale = std::max(shortSide / LAYOUT_WIDTH, longSide / LAYOUT_HEIGHT);
        placement.layoutX = (shortSide - LAYOUT_WIDTH * placement.layoutScale) / 2;
        placement.layoutY = longSide - LAYOUT_HEIGHT * placement.layoutScale;
        placement.titleCentreX = shortSide / 2;
        return placement;
    }
    // The portrait layout covering a wide screen would show only its sky, the bar below the screen's edge.
    placement.layoutScale = m;
    // The foot of the layout, with signboard and bar, meets the bottom edge. layoutY turns
    // negative when the scaled layout is taller than the screen, which puts its upper part out of
    // sight.
    placement.layoutX = (width - LAYOUT_WIDTH * m) / 2;
    placement.layoutY = height - LAYOUT_HEIGHT * m;
    placement.titleCentreX = width / 2;
    // The backdrop covers the screen by the same rule as the upright layout: the larger ratio,
    // centred across, aligned at the bottom. On an upright screen these fields keep their
    // defaults.
    placement.backdropScale = std::max(width / BACKDROP_WIDTH, height / BACKDROP_HEIGHT);
    placement.backdropX = (width - BACKDROP_WIDTH * placement.backdropScale) / 2;
    placement.backdropY = height - BACKDROP_HEIGHT * placement.backdropScale;
    return placement;
}

void HarrowdellLauncherMobile::initPreloader()
{
    Log::add("init preloader mobile");
    // The layout comes first because the next two lines use its fields. startGpu comes last
    // because it runs straight through loadEmbeddedAssets and startGame into the first loading
    // step, which already moves the bar.
    buildLayout();
    setPercents(0);
    _preloader->addEventListener(pf::Event::ENTER_FRAME, this, &HarrowdellLauncherMobile::onLayoutFrame);
    startGpu();
}

void HarrowdellLauncherMobile::buildLayout()
{
    pf::Runtime& runtime = pf::Runtime::instance();
    pf::Ref<pf::TextureAtlas> art = Root3dAsset::getAtlas(LAYOUT_ATLAS);
    const Placement placement = placementFor(runtime.stageWidth(), runtime.stageHeight());
    if (placement.wide) {
        pf::Ref<pf::Image> backdrop = pictureOf(Root3dAsset::getAtlas(WIDE_BACKDROP), std::string(WIDE_BACKDROP));
        backdrop->setScale(placement.backdropScale);
        backdrop->setPosition(placement.backdropX, placement.backdropY);
        // Added to the launcher before the layout, so that it lies behind it and keeps its own
        // scale.
        addChild(backdrop);
    }
    _preloader = pf::make<pf::Sprite>();
    _preloader->setName("PreloaderMob");
    if (placement.wide) {
        pf::Ref<pf::Image> sign = pictureOf(art, "signboard");
        sign->setPosition(SIGNBOARD_X, SIGNBOARD_Y);
        _preloader->addChild(sign);
    } else {
        _preloader->addChild(pictureOf(art, "background"));
    }

    _progressLoader = pf::make<pf::Sprite>();
    _progressLoader->setName("progressLoader");
    pf::Ref<pf::Image> frame = pictureOf(art, "progressFrame");
    _progressFill = pictureOf(art, "progressFill");
    _progressFill->setPosition((frame->width() - _progressFill->width()) / 2,
                               (frame->height() - _progressFill->height()) / 2);
    // The fill sits in a sprite of its own so that setPercents can clip it without cutting the
    // frame; setPercents finds that sprite as the fill's parent.
    auto fillClip = pf::make<pf::Sprite>();
    fillClip->setName("progressFillClip");
    fillClip->addChild(_progressFill);
    _progressLoader->addChild(frame);
    _progressLoader->addChild(fillClip);
    _progressLoader->setPosition(BAR_X, BAR_Y);
    _preloader->addChild(_progressLoader);

    _preloaderPersent = percentField("persent", PERCENT_Y, PERCENT_HEIGHT, PERCENT_SIZE);
    _preloader->addChild(_preloaderPersent);
    _preloaderPersentBig =
        percentField("persent_big", (LAYOUT_HEIGHT - BIG_PERCENT_SIZE) / 2, BIG_PERCENT_SIZE * 1.5, BIG_PERCENT_SIZE);
    // Built here but not shown during the launch; it waits for LevelLoadingPanel.
    _preloaderPersentBig->setVisible(false);
    _preloader->addChild(_preloaderPersentBig);
    addChild(_preloader);

    _preloader->setScale(placement.layoutScale);
    _preloader->setPosition(placement.layoutX, placement.layoutY);

    // The titles stand on the launcher itself, above the layout.
    pf::Ref<pf::TextureAtlas> titles = Root3dAsset::getAtlas(TITLE_ATLAS);
    _titleFirst = pictureOf(titles, "titleFirst");
    // pictureOf looks a texture up by the child's name, and here the two names differ, so the
    // texture is set separately. The size has to be readjusted afterwards, before the width is
    // used for centring.
    _titleFirst->setTexture(titles ? titles->getTexture("MenuTitleFirst") : nullptr);
    _titleSecond = pictureOf(titles, "titleSecond");
    _titleSecond->setTexture(titles ? titles->getTexture("MenuTitleSecond") : nullptr);
    _titleFirst->readjustSize();
    _titleSecond->readjustSize();
    for (const auto& [title, top] :
         {std::pair{_titleFirst, placement.titleFirstY}, std::pair{_titleSecond, placement.titleSecondY}}) {
        // Scaled before width() is read, so that the centring counts the scaled width.
        title->setScale(placement.titleScale);
        title->setPosition(placement.titleCentreX - title->width() / 2, top);
        addChild(title);
    }
}

void HarrowdellLauncherMobile::setPercents(double value)
{
    _percents = std::min(value, static_cast<double>(PROGRESS_MAX));
    const int whole = static_cast<int>(std::trunc(_percents));
    if (_preloaderPersent) {
        _preloaderPersent->setText(std::to_string(whole) + " %");
    }
    // At least one step of the fill stays visible, even at 0 %.
    _barFrame = std::max(1, whole);
    if (_progressFill && _progressFill->parent()) {
        auto* clip = static_cast<pf::Sprite*>(_progressFill->parent());
        clip->setClipRect(pf::Rectangle{_progressFill->x(), _progressFill->y(),
                                        _progressFill->width() * _barFrame / PROGRESS_MAX, _progressFill->height()});
    }
}

// One step a frame at most, so a ceiling raised by 10 takes ten frames to show and the bar never
// jumps.
void HarrowdellLauncherMobile::onLayoutFrame()
{
    if (_percents < _maxPercents) {
        setPercents(_percents + 1);
    }
}

void HarrowdellLauncherMobile::loadEmbeddedAssets()
{
    Res::setLevels(pf::Files::readAsset(LEVELS_FILE));
    const nlohmann::ordered_json levels = parsedOrNull(Res::levels());
    if (levels.is_object() || levels.is_array()) {
        // Adds the number of top-level entries to the starting value; a missing or malformed file
        // leaves that value as it is.
        maxMobileLevels += static_cast<unsigned>(levels.size());
    }
    Res::setLocations(pf::Files::readAsset(LOCATIONS_FILE));
    const nlohmann::ordered_json locations = parsedOrNull(Res::locations());
    if (locations.is_object() || locations.is_array()) {
        for (const auto& entry : locations) {
            if (entry.is_object() && entry.contains("id")) {
                // The last readable id wins, not the largest: ids 1, 2 and "3" give 3, and an
                // unreadable one keeps the value before it. If the file is an object, ordered_json
                // keeps the file's order, where a sorting container would put "10" before "2".
                maxMobileLocations = wholeNumber(entry["id"]).value_or(maxMobileLocations);
            }
        }
    }
    Main::MAX_LOC_AVAILABLE = maxMobileLocations;
    Main::MAX_LVL_AVAILABLE = maxMobileLevels;
    AppLinks::setLimits(maxMobileLevels, maxMobileLocations);
    Res::setBoosters(pf::Files::readAsset(BOOSTERS_FILE));
    Res::setSeed_packs(pf::Files::readAsset(SEED_PACKS_FILE));
    std::map<std::string, std::string> texts;
    // A text file that cannot be read becomes an empty string, so both languages have an entry.
    texts["en"] = pf::Files::readAsset(TEXTS_EN_FILE).value_or("");
    texts["ru"] = pf::Files::readAsset(TEXTS_RU_FILE).value_or("");
    Res::setLangData(std::move(texts));
    Res::setMob_urls(pf::Files::readAsset(MOB_URLS_FILE));
    AppLinks::installLayouts();
    // Last, because it starts the chain that creates the controller, by which time Res and the
    // limits are filled.
    startGame();
}

void HarrowdellLauncherMobile::startGame()
{
    setPercents(_percents + 1);
    pf::Runtime& runtime = pf::Runtime::instance();
    // Both listeners are in place before init, so that no event sent during the controller's
    // creation is missed.
    runtime.addEventListener(Main::PRELODER, this, &HarrowdellLauncherMobile::addPercent);
    runtime.addEventListener(Main::PRELODER_END, this, &HarrowdellLauncherMobile::preloaderFinish);
    init();
}

void HarrowdellLauncherMobile::failStart(const std::string& file)
{
    Log::e("cannot read " + file);
    // Asks for the exit and returns, so callers must still report failure themselves to stop the
    // queue.
    pf::Runtime::instance().exit(1);
}

// Needs a non-empty queue. The name is taken off and the ceiling raised before the file is read,
// so an absent file moves the bar too. False stops the launch.
bool HarrowdellLauncherMobile::readNextDescriptor()
{
    const std::string name = _xmlQueue.front();
    const std::string path = Root3dAsset::pathOf(name, ".xml");
    Log::add("load xml: " + name + " " + path);
    _xmlQueue.pop_front();
    ++_maxPercents;
    std::optional<std::string> text = pf::Files::readAsset(path);
    if (!text) {
        if (fileExists(path)) {
            failStart(path);
            return false;
        }
        // Art that this build does not ship yet: the atlas is read on first use, if it ever comes.
        Log::w("no such file " + path);
        return true;
    }
    // Parsed here just to find a broken descriptor early; the document is dropped and the text is
    // what gets stored.
    pugi::xml_document document;
    if (!document.load_buffer(text->data(), text->size())) {
        failStart(path);
        return false;
    }
    Root3dAsset::XMLArray()[name] = std::move(*text);
    return true;
}

bool HarrowdellLauncherMobile::loadNextAtlas()
{
    const std::string name = _atlasQueue.front();
    Log::add("load atlas: " + name);
    _atlasQueue.pop_front();
    ++_maxPercents;
    // Asked for its effect, to have the atlas loaded before the game needs it; the result is
    // merely tested. Null with an .atf file present means that the file could not be used.
    if (Root3dAsset::getAtlas(name) == nullptr) {
        const std::string path = Root3dAsset::pathOf(name, ".atf");
        if (fileExists(path)) {
            failStart(path);
            return false;
        }
        Log::w("no such file " + path);
    }
    return true;
}

// Handles one file per call and comes back through a timer, so that frames can be drawn in
// between. With 39 descriptors and 10 atlases, the 50th call finds both queues empty and creates
// the controller.
void HarrowdellLauncherMobile::init()
{
    const bool goOn = !_xmlQueue.empty() ? readNextDescriptor() : !_atlasQueue.empty() ? loadNextAtlas() : false;
    if (goOn) {
        pf::Timer::after(STEP_MS, pf::weak(this, &HarrowdellLauncherMobile::init));
        return;
    }
    // A failure also ends up here. The queues alone do not show it when the last atlas was the one
    // that failed, hence the test for a requested exit.
    if (_xmlQueue.empty() && _atlasQueue.empty() && !pf::Runtime::instance().exitRequested()) {
        HarrowdellLauncher::init();
    }
}

void HarrowdellLauncherMobile::addPercent()
{
    // The sum is logged before it is capped.
    _maxPercents += PROGRESS_STEP;
    Log::add("\t\t\tadd max percent: " + std::to_string(_maxPercents));
    _maxPercents = std::min(_maxPercents, PROGRESS_MAX);
}

void HarrowdellLauncherMobile::preloaderFinish()
{
    // Repeated end events can each leave a retry pending; the first to find the bar full does the
    // work and the others stop here.
    if (_finished) {
        return;
    }
    if (_percents < PROGRESS_MAX) {
        // Opens the way to the end, then looks again after each pause until the frame handler has
        // brought the bar there.
        _maxPercents = PROGRESS_MAX;
        pf::Timer::after(FINISH_RETRY_MS, pf::weak(this, &HarrowdellLauncherMobile::preloaderFinish));
        return;
    }
    _finished = true;
    pf::Runtime& runtime = pf::Runtime::instance();
    runtime.removeEventListener(Main::PRELODER, this, &HarrowdellLauncherMobile::addPercent);
    runtime.removeEventListener(Main::PRELODER_END, this, &HarrowdellLauncherMobile::preloaderFinish);
    Root3dAsset::loadBitmapFont();
    Main::reportAppEvent(std::string(TRACKER_LAUNCH));
    // Has to precede the reset below, which drops this class's own reference.
    LevelLoadingPanel::getInstance().loadingTextField = _preloaderPersentBig;
    stopAll();
    _preloaderPersentBig.reset();
    pf::Timer::after(FADE_PAUSE_MS, pf::weak(this, &HarrowdellLauncherMobile::finish));
}

void HarrowdellLauncherMobile::finish()
{
    if (_preloader) {
        // Done before fadeToGame, which clears _preloader and would leave no way to reach the
        // listener.
        _preloader->removeEventListener(pf::Event::ENTER_FRAME, this, &HarrowdellLauncherMobile::onLayoutFrame);
    }
    // Draws the layout one last time for the picture, so the layout's atlas has to stay loaded
    // until this returns.
    fadeToGame();
    // The launch screen is gone, drawn into the picture that fades over the title; its art is not shown again.
    Root3dAsset::unloadAsset(LAYOUT_ATLAS);
}

} // namespace hd
