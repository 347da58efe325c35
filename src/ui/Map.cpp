/*
 * Builds and runs the scrolling level map: stacked layers for ground, level buttons, pulse rings
 * and player chips, with locations piled upwards one STRIP apart. init reads the locations, makes
 * the layers, places the buttons from layout points, then adds the chips, which need the buttons'
 * positions, and ends with onResize to centre it all. Buttons are kept in level order, and the
 * lookups by level number depend on that. The pulse rings and the clouds' sway run on the map's
 * own juggler, so taking it off the main one halts them together; freezeMap, fullAnimationStop and
 * their counterparts work this way.
 */
#include "ui/Map.h"
#include "ui/tutorial/HelperQX.h"

#include "Display.h"
#include "Main.h"
#include "Res.h"
#include "data/LocationList.h"
#include "data/User.h"
#include "modules/Root3dAsset.h"
#include "net/Connection.h"
#include "net/NetworkEvent.h"
#include "net/mobile/NetworkChecker.h"
#include "net/socialapi/FriendsAppList.h"
#include "net/socialapi/SocApiUser.h"
#include "net/socialapi/ZelSocApi.h"
#include "ui/Container.h"
#include "ui/UIParser.h"
#include "ui/map/Chip3d.h"
#include "ui/map/MapAnimatorQX.h"
#include "ui/map/MapLevel.h"
#include "utils/Dim.h"
#include "utils/JsonRead.h"
#include "utils/Log.h"

#include "platform/core/Event.h"
#include "platform/core/Timer.h"
#include "platform/display/Image.h"
#include "platform/display/Juggler.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Quad.h"
#include "platform/display/Texture.h"
#include "platform/display/TextureAtlas.h"
#include "platform/display/TouchEvent.h"
#include "platform/display/Transitions.h"
#include "platform/display/Tween.h"
#include "platform/vector/SvgDocument.h"
#include "platform/vector/VectorSymbol.h"

#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>

namespace hd {

namespace {

// Holds the shared reference to the one map. It is empty until getInstance makes the map and again
// after resetForTests.
pf::Ref<Map>& current()
{
    static pf::Ref<Map> map;
    return map;
}

// A prefix: the location's number is appended, so location 3 reads "Location_3".
constexpr std::string_view LOCATION_LAYOUT = "Location_";
constexpr std::string_view DUMMY_LAYOUT = "Location_dummy";
constexpr std::string_view LEVELS = "levels";
constexpr std::string_view LEVELS_MOB = "levels_mob";
/// From this location on the phone reads its points from "levels_mob".
constexpr int FIRST_MOBILE_LOCATION = 3;
constexpr std::string_view HARDCORE_LAYOUT = "hardcore_level_";
constexpr std::string_view HARDCORE_DUMMY = "hardcore_level_dimmy";
constexpr std::string_view HARDCORE_POINT = "level";
constexpr std::string_view UNLOCKERS_LAYOUT = "level_unlockers";

constexpr std::string_view SMOKE = "smoke";
/// The first location's lawn at its bottom edge.
constexpr std::uint32_t LAWN_COLOUR = 0x6cbc3e;
constexpr std::string_view FOOT_LAYOUT = "MapFoot";
// Three rings started 0.8 s apart fill the 2.4 s of one cycle, so the rings follow each other
// evenly. Changing one of count, step or seconds alone breaks that spacing.
constexpr int PULSE_RINGS = 3;
constexpr double PULSE_SCALE = 0.6;
constexpr double PULSE_END_SCALE = 1.6;
constexpr double PULSE_SECONDS = 2.4;
constexpr double PULSE_STEP = 0.8;

/// The layout's points of one location, l1 upwards.
struct LocationPoints {
    std::shared_ptr<pf::VectorSymbol> symbol;
};

// A location without a layout of its own gets the dummy one, with a line in the log. The dummy
// must exist: its lookup stands outside the try, so a ResError from it reaches the caller.
std::shared_ptr<pf::VectorSymbol> locationSymbol(int location)
{
    const std::string name = std::string(LOCATION_LAYOUT) + std::to_string(location);
    AssetClass found;
    try {
        found = Res::get(name);
    } catch (const ResError&) {
        Log::e("not_found: " + name);
        found = Res::get(DUMMY_LAYOUT);
    }
    return std::make_shared<pf::VectorSymbol>(found.document, found.document->findClass(found.name));
}

/// The point "l" + i of the group, in the location layout's coordinates; none when either is missing.
std::optional<pf::Point> levelPoint(const pf::VectorSymbol& layout, std::string_view group, int i)
{
    const pf::VectorPart* holder = layout.part(group);
    if (!holder) {
        return std::nullopt;
    }
    // A part may have no symbol behind it; that counts as a missing point, like an absent group.
    std::shared_ptr<pf::VectorSymbol> inner = holder->symbol();
    const pf::VectorPart* point = inner ? inner->part("l" + std::to_string(i)) : nullptr;
    if (!point) {
        return std::nullopt;
    }
    // The point's coordinates are relative to its group, so the group's matrix is applied to bring
    // in the group's own offset and scale.
    return holder->matrix().transformPoint({point->x(), point->y()});
}

} // namespace

// Null until init makes it and after resetForTests, which is why callers test it before use.
pf::Ref<pf::Juggler>& Map::juggler()
{
    static pf::Ref<pf::Juggler> clock;
    return clock;
}

const pf::Ref<Map>& Map::getInstance()
{
    if (!current()) {
        current() = pf::make<Map>();
        current()->setName("Map");
    }
    return current();
}

bool Map::exists()
{
    return current() != nullptr;
}

// The comparisons are strict, so a score equal to a target does not reach it. With targets 1000,
// 2000 and 3000, a score of 2000 gives one star, 2001 gives two and 3001 gives three. Zero gives
// none, and any other score up to the second target gives one, as the first target is not read.
int Map::getStar(int score, const std::array<int, 3>& targets)
{
    if (score == 0) {
        return 0;
    }
    if (score > targets[2]) {
        return 3;
    }
    if (score > targets[1]) {
        return 2;
    }
    return 1;
}

void Map::init()
{
    // Set before buildLevels runs, since it decides there whether the later locations take their
    // points from the mobile group.
    need_unlocer = false;
    _inited = true;
    LocationList& locations = LocationList::getInstance();
    if (locations.locations().empty() && Res::locations()) {
        // The session manager reads the locations at start; the map cannot be laid out without them.
        locations.initList(JsonRead::parse(*Res::locations()));
    }
    unlockersList = locations.getUnlockers();
    (void)FriendsAppList::getFullFriendsInfo();
    LOCATION_HEIGHT = static_cast<int>(mapSize.height);
    LVLNUM = locations.maxlevel();
    LOCNUM = static_cast<int>(locations.locations().size());

    // On a repeated init the former clock has to leave the main juggler first, or it would go on
    // advancing the old tweens beside the new clock.
    if (juggler()) {
        pf::Juggler::main().remove(juggler().get());
    }
    juggler() = pf::make<pf::Juggler>();
    pf::Juggler::main().add(juggler());
    // One slot per level. The lower bound of 0 matters because a negative count cast to size_t
    // would ask for a huge vector.
    starsOnLevel.assign(static_cast<std::size_t>(std::max(LVLNUM, 0)), 0);

    MapAnimatorQX::init();

    _mapBG = pf::make<pf::Sprite>();
    _mapLvls = pf::make<pf::Sprite>();
    _levelPulseContainer = pf::make<pf::Sprite>();
    _lvlBacks = pf::make<pf::Sprite>();
    _lvlIcons = pf::make<pf::Sprite>();
    _lvlShines = pf::make<pf::Sprite>();
    _lvlNums = pf::make<pf::Sprite>();
    _lvlStars = pf::make<pf::Sprite>();
    _mapChips = pf::make<pf::Sprite>();
    _mapBG->setName("mapBG");
    _mapLvls->setName("mapLvls");
    _levelPulseContainer->setName("levelPulseContainer");
    _lvlBacks->setName("lvlBacks");
    _lvlIcons->setName("lvlIcons");
    _lvlShines->setName("lvlShines");
    _lvlNums->setName("lvlNums");
    _lvlStars->setName("lvlStars");
    _mapChips->setName("mapChips");
    // These layers lie above or below the buttons in _lvlBacks and take no touches, so a tap on an
    // icon, number or star falls through to the button.
    for (const pf::Ref<pf::Sprite>& layer : {_levelPulseContainer, _lvlIcons, _lvlShines, _lvlNums, _lvlStars}) {
        layer->setTouchable(false);
    }
    // The order of adding is the order of drawing: the pulse lies under the buttons, and the
    // icons, shines, numbers and stars lie over them.
    for (const pf::Ref<pf::Sprite>& layer :
         {_levelPulseContainer, _lvlBacks, _lvlIcons, _lvlShines, _lvlNums, _lvlStars}) {
        _mapLvls->addChild(layer);
    }
    // A see-through ground under the strips, moved to span them at each rebuild: a drag or a pinch that begins on it
    // keeps its target while the strips are rebuilt.
    _ground = pf::make<pf::Quad>(std::ceil(ART_WIDTH * ART_SCALE), STRIP);
    _ground->setName("ground");
    _ground->setAlpha(0);
    // Locations grow upwards from y 0, so the first one spans -STRIP to 0 and this quad starts out
    // covering it.
    _ground->setY(-STRIP);
    _mapBG->addChild(_ground);
    _lawnBelow = pf::make<pf::Quad>(std::ceil(ART_WIDTH * ART_SCALE), 1, LAWN_COLOUR);
    _lawnBelow->setName("lawnBelow");
    _lawnBelow->setTouchable(false);
    addChild(_lawnBelow);
    // The path's start and the lawn drawn over the top of that plain ground.
    _footBelow = pf::make<Container>(LayoutConfig(UIParser::parse(FOOT_LAYOUT)));
    _footBelow->setName("footBelow");
    _footBelow->setTouchable(false);
    _footBelow->setScale(ART_SCALE);
    addChild(_footBelow);
    addChild(_mapBG);
    addChild(_mapLvls);
    addChild(_mapChips);

    initPulse();
    buildLevels();
    if (NEED_HARDCORE) {
        buildHardcorePoints();
    }
    if (need_unlocer) {
        buildUnlockerPoints();
    }
    // Must follow buildLevels, because a friend's chip copies the position and type of its level's
    // button.
    initAvatars();

    _mapTY = static_cast<int>(y());
    _mapTX = static_cast<int>(x());
    initClouds();
    Log::add("init");
    attachTouchHandlers();
    ZelSocApi::GLOBAL_DISPATCHER().addEventListener(NetworkEvent::FRIENDS_LIST_LOADED, this,
                                                    [](Map& map, pf::Event&) { map.onFriendsLoaded(); });
    // Comes last, since it sets pivots and positions on the layers, lawn and foot made above.
    onResize();
}

// May be called again, as redrawTextures does: the old rings lose their tweens and are removed
// before new ones are made, so they do not pile up.
void Map::initPulse()
{
    if (!_levelPulseContainer) {
        return;
    }
    for (const pf::Ref<pf::DisplayObject>& ring : _levelPulseContainer->children()) {
        if (juggler()) {
            juggler()->removeTweens(ring.get());
        }
    }
    _levelPulseContainer->removeChildren(0, -1, true);
    pf::Ref<pf::TextureAtlas> atlas = Root3dAsset::getAtlas(Root3dAsset::ATLAS_MAP);
    pf::Ref<pf::Texture> smoke = atlas ? atlas->getTexture(SMOKE) : nullptr;
    for (int i = 0; i < PULSE_RINGS; ++i) {
        auto ring = pf::make<pf::Image>(smoke);
        // With the pivot in its middle the ring grows evenly outwards. It is read before setScale,
        // while the width is still unscaled.
        ring->setPivotX(ring->width() / 2);
        ring->setPivotY(ring->height() / 2);
        ring->setScale(PULSE_SCALE);
        _levelPulseContainer->addChild(ring);
        if (juggler()) {
            // The rings start after 0, 0.8 and 1.6 seconds, each growing from 0.6 to 1.6 while it
            // fades out; a repeat count of 0 makes this endless.
            pf::Ref<pf::Tween> grow = juggler()->tween(
                ring, PULSE_SECONDS, {{"scaleX", PULSE_END_SCALE}, {"scaleY", PULSE_END_SCALE}, {"alpha", 0.0}},
                pf::Transitions::LINEAR, PULSE_STEP * i);
            grow->setRepeatCount(0);
        }
    }
}

// Numbers the levels through all locations: if location 1 has 10 levels, point l1 of location 2
// becomes level 11. A button is added even when its point is missing, so level n stays at index n
// - 1 of _levels, as getMapLevelByID expects.
void Map::buildLevels()
{
    _levels.clear();
    int counter = 0;
    LocationList& locations = LocationList::getInstance();
    for (int j = 1; j <= locations.maxLocation(); ++j) {
        std::shared_ptr<pf::VectorSymbol> layout = locationSymbol(j);
        const int count = locations.numLevelOfLocation(j);
        for (int i = 1; i <= count; ++i) {
            // From the third location on the mobile group is tried first, then the general group,
            // and the middle of the strip is the last resort.
            std::optional<pf::Point> point;
            // The phone's points leave room for the road blocks, which it does not show.
            if (j >= FIRST_MOBILE_LOCATION && !need_unlocer) {
                point = levelPoint(*layout, LEVELS_MOB, i);
                if (!point) {
                    Log::e("not_found: ", "levels_", i, "_mob, use default config level ", counter);
                }
            }
            if (!point) {
                point = levelPoint(*layout, LEVELS, i);
            }
            if (!point) {
                // A layout without the point: the button stands in the middle of its location, where it can still
                // be found and tapped.
                Log::e("not_found: ", "levels.l", i, " of location ", j);
                point = pf::Point{LEVEL_LAYER_WIDTH / 2, -STRIP / 2};
            }
            ++counter;
            auto button = pf::make<MapLevel>(std::to_string(counter));
            // Each location is shifted up by one STRIP for every location below it: a point at y
            // -200 in location 3 lands at -200 - 2 * STRIP. Rounding keeps buttons on whole units.
            button->setPosition(std::round(point->x), std::round(point->y - STRIP * (j - 1)));
            // Inserted at the bottom, so where buttons overlap, the lower level is drawn over the
            // higher one.
            _lvlBacks->addChildAt(button, 0);
            _levels.push_back(button);
        }
    }
}

// Hardcore points begin at location 2, and the button's number is the location's number. A layout
// without the point is skipped, so positions in _hardcoreLevels do not match location numbers and
// must not be used as an index.
void Map::buildHardcorePoints()
{
    _hardcoreLevels.clear();
    // The sprite is made and added once; a later call reuses it.
    if (!_hardcoreLevel) {
        _hardcoreLevel = pf::make<pf::Sprite>();
        _hardcoreLevel->setName("hardcoreLevel");
        _hardcoreLevel->setTouchable(false);
        _mapLvls->addChild(_hardcoreLevel);
    }
    const int last = LocationList::getInstance().maxLocation();
    for (int n = 2; n <= last; ++n) {
        const std::string name = std::string(HARDCORE_LAYOUT) + std::to_string(n);
        AssetClass found;
        try {
            found = Res::get(name);
        } catch (const ResError&) {
            Log::e("not_found: " + name);
            found = Res::get(HARDCORE_DUMMY);
        }
        pf::VectorSymbol layout(found.document, found.document->findClass(found.name));
        const pf::VectorPart* point = layout.part(HARDCORE_POINT);
        if (!point) {
            Log::e("not_found: ", found.name, ".", HARDCORE_POINT);
            continue;
        }
        auto button = pf::make<MapLevel>(std::to_string(n), true);
        button->setPosition(std::round(point->x()), std::round(point->y() - STRIP * (n - 1)));
        button->addEventListener(pf::Event::TRIGGERED, this, &Map::onHardcoreTriggered);
        _lvlBacks->addChildAt(button, 0);
        _hardcoreLevels.push_back(button);
    }
}

// Part k of the layout is named "u" plus k, counted from 1, and belongs to the k-th unlocker.
// LocationList tells which location that one stands in, and so by how many strips its point is
// moved up.
void Map::buildUnlockerPoints()
{
    _unlockers.clear();
    if (unlockersList.empty()) {
        return;
    }
    AssetClass found = Res::get(UNLOCKERS_LAYOUT);
    pf::VectorSymbol layout(found.document, found.document->findClass(found.name));
    for (std::size_t k = 1; k <= unlockersList.size(); ++k) {
        const std::string id = "u" + std::to_string(k);
        const pf::VectorPart* point = layout.part(id);
        if (!point) {
            Log::e("not_found: ", UNLOCKERS_LAYOUT, ".", id);
            continue;
        }
        const int location = LocationList::getInstance().getNumberLocationUnlockers(static_cast<int>(k));
        auto button = pf::make<MapLevel>(id);
        button->setPosition(point->x(), point->y() - STRIP * (location - 1));
        button->addEventListener(pf::Event::TRIGGERED, this, &Map::onUnlockerTriggered);
        _lvlBacks->addChildAt(button, 0);
        _unlockers.push_back(button);
        button->update(true);
    }
}

// Searches by number, because skipped locations leave gaps in the list. The pointer is borrowed
// from the list, and null means that no such button was built.
MapLevel* Map::getMapLevelHardcoreFromID(int id) const
{
    for (const pf::Ref<MapLevel>& button : _hardcoreLevels) {
        if (button->numberLevel() == id) {
            return button.get();
        }
    }
    return nullptr;
}

// Rebuilds the player's chip and the friends' chips from nothing. Friends on the same level share
// one Chip3d, found through byLevel; three friends on level 12 make one chip holding three users.
void Map::initAvatars(bool showLevelAfterWalk)
{
    playerAvaIsMoving = false;
    _showLevelAfterAvaMoveComplete = showLevelAfterWalk;
    _mapChips->removeChildren(0, -1, true);
    _friendsIcon.clear();
    pf::Point remembered{0, 0};
    // The old chip gives up its touch listener and its tweens before it is replaced. Its place,
    // cut to whole units, is handed to the new chip so that the player does not jump.
    if (_mapMyChip) {
        _mapMyChip->removeEventListener(pf::TouchEvent::TOUCH, this, &Map::onMyChipTouch);
        pf::Juggler::main().removeTweens(_mapMyChip.get());
        remembered = {std::trunc(_mapMyChip->x()), std::trunc(_mapMyChip->y())};
    }
    _mapMyChip = pf::make<pf::Sprite>();
    _mapMyChip->setName("mapMyChip");
    _mapMyChip->addEventListener(pf::TouchEvent::TOUCH, this, &Map::onMyChipTouch);
    loadMe();

    const int last = LocationList::getInstance().maxlevel();
    std::map<int, pf::Ref<Chip3d>> byLevel;
    for (const pf::Ref<SocApiUser>& user : FriendsAppList::getFullFriendsInfo()) {
        // Levels outside 1 to the last one have no button to stand on, so those friends get no
        // chip.
        if (!user || user->level < 1 || user->level > last) {
            continue;
        }
        pf::Ref<Chip3d>& chip = byLevel[user->level];
        if (!chip) {
            MapLevel* button = getMapLevelByID(user->level);
            if (!button) {
                continue;
            }
            chip = pf::make<Chip3d>();
            chip->setPosition(button->x(), button->y());
            chip->game_type = button->typeLevel();
            chip->number = user->level;
            _friendsIcon.push_back(chip);
            _mapChips->addChild(chip);
        }
        chip->addFriend(user);
    }
    // A second pass, so that onFriend runs once per chip, after its whole group of friends has
    // been added.
    for (const pf::Ref<Chip3d>& chip : _friendsIcon) {
        chip->onFriend();
    }
    _mapMyChip->setPosition(remembered.x, remembered.y);
    // Added after the friends' chips, so the player's own chip is drawn on top of them.
    _mapChips->addChild(_mapMyChip);
    // Once an active range is known, chips inside it are updated and the rest cleaned. With levels
    // 11 to 25 active, a chip on 12 is updated and one on 30 is cleaned.
    if (_maxActiveLevel > 0) {
        for (const pf::Ref<Chip3d>& chip : _friendsIcon) {
            if (chip->number >= _minActiveLevel && chip->number <= _maxActiveLevel) {
                chip->update();
            } else {
                chip->clean();
            }
        }
    }
}

// Does nothing offline. The saved friends' levels go in before initAvatars, which places chips by
// level. As initAvatars replaces the player's chip and drops its tweens, meGo is called again when
// a new level is still set.
void Map::onFriendsLoaded()
{
    NetworkChecker::getInstance().checkNetwork(pf::weak(this, [](Map& map, bool online) {
        if (!online) {
            return;
        }
        const Json& save = Connection::load();
        if (const Json* rows = JsonRead::find(save, "friends_level")) {
            FriendsAppList::initFriendsLevel(*rows);
        }
        map.initAvatars(false);
        if (map._newLevel) {
            map.meGo(map._newLevel, false);
        }
    }));
}

// Takes the map's clock off the main juggler, flattens the picture and stops touches. It acts just
// when the map screen is showing and the map is not yet frozen, so a second call changes nothing.
void Map::freezeMap()
{
    if (!exists() || Display::getInstance().screen() != Display::MAP_SCREEN || freeze) {
        return;
    }
    if (juggler()) {
        pf::Juggler::main().remove(juggler().get());
    }
    setTouchable(false);
    flatten();
    detachTouchHandlers();
    freeze = true;
}

// Undoes freezeMap step by step, under the same screen condition. The clock is added just when it
// is absent, since fullAnimationPlay may have put it back already.
void Map::unfreezeMap()
{
    if (!exists() || Display::getInstance().screen() != Display::MAP_SCREEN || !freeze) {
        return;
    }
    if (juggler() && !pf::Juggler::main().contains(juggler().get())) {
        pf::Juggler::main().add(juggler());
    }
    setTouchable(true);
    unflatten();
    attachTouchHandlers();
    freeze = false;
}

// Registers the map and the player's chip separately. The chip's listener goes with the chip, so
// initAvatars has to register it anew on each replacement.
void Map::attachTouchHandlers()
{
    addEventListener(pf::TouchEvent::TOUCH, this, &Map::onTouch);
    if (_mapMyChip) {
        _mapMyChip->addEventListener(pf::TouchEvent::TOUCH, this, &Map::onMyChipTouch);
    }
}

void Map::detachTouchHandlers()
{
    removeEventListener(pf::TouchEvent::TOUCH, this, &Map::onTouch);
    if (_mapMyChip) {
        _mapMyChip->removeEventListener(pf::TouchEvent::TOUCH, this, &Map::onMyChipTouch);
    }
}

// Centres the layers by putting their pivots at half their width and their x at half the stage
// width, then refreshes bounds, content and scroll position in that order.
void Map::onResize(bool jump)
{
    const double centre = Dim::W_S / 2.0;
    _mapLvls->setPivotX(LEVEL_LAYER_WIDTH / 2);
    _mapLvls->setX(centre);
    _mapChips->setPivotX(LEVEL_LAYER_WIDTH / 2);
    _mapChips->setX(centre);
    _mapBG->setPivotX(std::trunc(calcWidthMap / 2));
    _mapBG->setX(centre);
    _lawnBelow->setPivotX(std::trunc(calcWidthMap / 2));
    _lawnBelow->setX(centre);
    // The foot is scaled by ART_SCALE and its pivot counts in unscaled units, hence the division.
    // For a map 1000 wide and a scale of 2 the pivot is 250, which is drawn 500 from the left
    // edge.
    _footBelow->setPivotX(std::trunc(calcWidthMap / 2) / ART_SCALE);
    _footBelow->setX(centre);
    if (_clouds) {
        // The running sway would move the clouds away from the new centre, so its tween goes first
        // and a fresh one starts from there.
        if (juggler()) {
            juggler()->removeTweens(_clouds.get());
        }
        _clouds->setX(centre);
        _clouds->setVisible(true);
        _cloudsShown = true;
        startCloudsSway();
    }
    updateMapBounds();
    updateMap(jump);
    mapGoToCurrentLevel(true);
}

// Makes the clouds, pulse and avatar anew. The pulse layer is then put at the middle of the
// player's level button, 2 units lower: a button at x 100 drawn 60 wide puts it at x 130.
void Map::redrawTextures()
{
    Log::add("redrawTextures");
    initClouds();
    updateClouds(true);
    initPulse();
    if (MapLevel* button = getMapLevelByID(Main::player().level())) {
        _levelPulseContainer->setPosition(button->x() + button->drawnWidth() / 2,
                                          button->y() + button->drawnHeight() / 2 + 2);
    }
    rebuildAvatar();
    attachTouchHandlers();
}

void Map::startFromMenu()
{
    mapGoToCurrentLevel(true);
    if (Main::player().level() == 1) {
        HelperQX::getInstance().onMapShowHelper();
    }
}

// Lets go of the strips, clouds, listeners and map font, but keeps the buttons in _levels: they
// are cleaned and stay available to the lookups by level.
void Map::unloadData()
{
    _visLoc = -10;
    clearStrips();
    if (_clouds) {
        if (juggler()) {
            // The juggler must drop the sway before the clouds are released, or it would go on
            // animating a sprite that is off the map.
            juggler()->removeTweens(_clouds.get());
        }
        _clouds->removeFromParent(true);
        _clouds.reset();
    }
    for (const pf::Ref<MapLevel>& button : _levels) {
        button->clean();
        button->removeEventListener(pf::Event::TRIGGERED, this, &Map::onLevelTriggered);
        button->removeEventListener(pf::TouchEvent::TOUCH, this, &Map::onLevelTouch);
    }
    detachTouchHandlers();
    removeEventListener(pf::Event::ENTER_FRAME, this, &Map::onEnterFrame);
    _easing = false;
    Root3dAsset::unloadMapBitmapFont();
}

// Levels count from 1 and the vector from 0, so level 1 is entry 0. Numbers out of range give
// null. The test below 1 comes first, so the cast to an unsigned size never sees a negative
// number. The pointer is borrowed; levelRef gives a reference that keeps the button alive.
MapLevel* Map::getMapLevelByID(int level) const
{
    if (level < 1 || static_cast<std::size_t>(level) > _levels.size()) {
        return nullptr;
    }
    return _levels[static_cast<std::size_t>(level - 1)].get();
}

pf::Ref<MapLevel> Map::levelRef(int level) const
{
    if (level < 1 || static_cast<std::size_t>(level) > _levels.size()) {
        return nullptr;
    }
    return _levels[static_cast<std::size_t>(level - 1)];
}

pf::Ref<pf::DisplayObject> Map::returnImageLevels(int level) const
{
    return levelRef(level);
}

// Stops the map's clock and discards both shine clips. fullAnimationPlay brings back the clock
// alone, so the shines have to be made again by other means.
void Map::fullAnimationStop()
{
    if (juggler()) {
        pf::Juggler::main().remove(juggler().get());
    }
    // Goes through pointers to the two members, so that the reset clears the members themselves
    // and not copies.
    for (pf::Ref<pf::MovieClip>* clip : {&_currentShine, &_selectedLevelShine}) {
        if (*clip) {
            if (juggler()) {
                juggler()->remove(clip->get());
            }
            (*clip)->removeFromParent(true);
            clip->reset();
        }
    }
    _currentLevelWithShine = nullptr;
}

// Tweens left on the clock carry on from where they stood, since no time passed for them while it
// was off the main juggler.
void Map::fullAnimationPlay()
{
    if (juggler() && !pf::Juggler::main().contains(juggler().get())) {
        pf::Juggler::main().add(juggler());
    }
}

void Map::traceFullMapInfo() const
{
    Log::add("Map: levels", LVLNUM, "locations", LOCNUM, "player level", Main::player().level(), "visLoc", _visLoc,
             "window", _bottomLocInScreen, _topLocInScreen, "active", _minActiveLevel, _maxActiveLevel);
}

// Listeners and the clock are taken off while the map and juggler can still be reached; just then
// are the references dropped. The shared values are put back as well, because they would otherwise
// carry over from one test to the next.
void Map::resetForTests()
{
    if (current()) {
        ZelSocApi::GLOBAL_DISPATCHER().removeListenersOf(current().get());
        if (juggler()) {
            pf::Juggler::main().remove(juggler().get());
        }
    }
    current().reset();
    juggler().reset();
    IS_LEVEL_INFO_SHOWN = false;
    freeze = false;
    LOCATION_HEIGHT = 900;
    LVLNUM = 0;
    LOCNUM = 0;
    unlockersList.clear();
    starsOnLevel.clear();
    need_unlocer = true;
    playerAvaIsMoving = false;
    oldl = 0;
    _hideSmallElements = false;
    _oldSizeScale = 1;
    MapLevel::mobileScale = 1;
    MapAnimatorQX::init();
}

} // namespace hd
