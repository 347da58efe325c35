// The map's scroll: the target and its easing, dragging, the visible window of strips and level buttons, the bounds,
// the cloud band and the size test of the level numbers.

#include "ui/Map.h"

#include "Display.h"
#include "Main.h"
#include "data/LocationList.h"
#include "data/User.h"
#include "modules/Root3d.h"
#include "modules/Root3dAsset.h"
#include "ui/Container.h"
#include "ui/map/Chip3d.h"
#include "ui/map/MapAnimatorQX.h"
#include "ui/map/MapLevel.h"
#include "utils/Dim.h"
#include "utils/DimensionManager.h"
#include "utils/Log.h"

#include "platform/core/Event.h"
#include "platform/core/Timer.h"
#include "platform/display/BlendMode.h"
#include "platform/display/Image.h"
#include "platform/display/Juggler.h"
#include "platform/display/TextField.h"
#include "platform/display/Texture.h"
#include "platform/display/TextureAtlas.h"
#include "platform/display/TouchEvent.h"
#include "platform/display/Transitions.h"
#include "platform/display/Tween.h"

#include <algorithm>
#include <cmath>

namespace hd {

namespace {

/// A sixth of the way each frame.
constexpr int EASE_DIVISOR = 6;
/// How far the view may go above the player's location: after a zoom step, and as the clouds place it.
constexpr double ZOOM_TOP_MARGIN = 280;
// About 169 map units: updateClouds uses this smaller margin to end the view's range, where
// updateMapBounds allows 280.
constexpr double CLOUD_TOP_MARGIN = 200 * Map::ART_SCALE;
/// The cloud stands this far above the top of the player's location.
constexpr double CLOUD_RISE = 350 * Map::ART_SCALE;
// Spare cloud on either side, in art units. CLOUD_SCALE turns it into 40 * 760 / 900, about 34 map
// units, which is more than the 20 units of sway, so a picture ART_WIDTH wide does not bare a side
// edge of the strip while it drifts.
constexpr double CLOUD_SIDE = 40;
constexpr double CLOUD_SCALE = (Map::ART_WIDTH + 2 * CLOUD_SIDE) / Map::ART_WIDTH * Map::ART_SCALE;
constexpr double CLOUD_PIVOT_X = 750;
constexpr double CLOUD_SWAY = 20;
constexpr double CLOUD_SWAY_SECONDS = 5;
constexpr double MM_PER_INCH = 25.4;
/// The map panel's bottom bar (shop, network and settings buttons), in the panel's design units.
constexpr double BOTTOM_BAR_HEIGHT = 190;

// Turns the map's y into the number of the location at the top of the view: 760 gives 1, 761 gives
// 2, and 0 or a little less gives 0, which has no strip.
int ceilDiv760(double y)
{
    return static_cast<int>(std::ceil(y / Map::STRIP));
}

} // namespace

double Map::zoom() const
{
    // Callers divide by the result, so a scale that is zero or negative counts as 1.
    return Dim::mapScale > 0 ? Dim::mapScale : 1;
}

int Map::playerLocation() const
{
    int location = LocationList::getInstance().levelOfLocation(Main::player().level());
    // A location past the last available one steps back by one, so that the bounds and the clouds
    // stand at a location that is open. A limit of 0 switches this off.
    if (location > static_cast<int>(Main::MAX_LOC_AVAILABLE) && Main::MAX_LOC_AVAILABLE > 0) {
        --location;
    }
    return location;
}

// Sets the target and lets onEnterFrame move the map towards it. A jump places the map at once and
// rebuilds the window even when the location is the same; the frame handler then finds no distance
// left and detaches itself. With keepTarget the two coordinates are ignored and the call serves
// just to refresh the window. The clamp reads _mapBounds, so updateMapBounds has to run before a
// target is set.
void Map::mapGo(int targetY, int targetX, bool jump, bool keepTarget)
{
    if (!_easing) {
        addEventListener(pf::Event::ENTER_FRAME, this, &Map::onEnterFrame);
        _easing = true;
    }
    if (!keepTarget) {
        const double top = std::trunc(_mapBounds.top());
        const double bottom = _mapBounds.bottom();
        const double left = _mapBounds.left();
        const double right = _mapBounds.right();
        _mapTY = static_cast<int>(std::min(std::max(static_cast<double>(targetY), top), bottom));
        // The right bound is applied last and wins when the view is wider than the map: for 1400
        // units of view the left bound is 134 and the right one 0, and the map stays at 0.
        _mapTX = static_cast<int>(std::min(std::max(static_cast<double>(targetX), left), right));
    }
    if (jump) {
        setY(std::round(_mapTY));
        setX(std::round(_mapTX));
    }
    // The window follows where the map stands now, not where it is heading; during easing
    // onEnterFrame calls back here as the strips are crossed.
    const int location = ceilDiv760(y());
    if (location != _visLoc || jump) {
        rebuildVisibleWindow(location, jump);
    }
}

// Replaces the strips, then derives from the same window the active levels, the atlases to keep
// and the buttons to refresh. With a long side of 1280 at zoom 1 the window holds ceil(1.68) + 1 =
// 3 strips; at location 5 the top is 5, the bottom 2, and strips 5, 4 and 3 are built.
void Map::rebuildVisibleWindow(int location, bool jump)
{
    _visLoc = location;
    updateClouds(jump);
    const double z = zoom();
    const int count = static_cast<int>(LocationList::getInstance().locations().size());
    _topLocInScreen = std::max(2, location);
    // The longer side is used, so the number of strips is the same in portrait and landscape.
    _maxLocInScreen = std::max(1, static_cast<int>(std::ceil(std::max(Dim::H_S, Dim::W_S) / (STRIP * z))) + 1);
    _bottomLocInScreen = std::max(1, _topLocInScreen - _maxLocInScreen);

    clearStrips();
    int made = 0;
    int steps = 0;
    int lowest = 0;
    int highest = 0;
    const int locations = std::max(LOCNUM, count);
    for (int n = location; n >= 1 && steps < locations + 1 && made < _maxLocInScreen; --n, ++steps) {
        if (n > _topLocInScreen || n < _bottomLocInScreen) {
            continue;
        }
        const std::string name = std::string(Root3dAsset::TEXTURE_MAP_) + std::to_string(n);
        pf::Ref<pf::TextureAtlas> atlas = Root3dAsset::getAtlas(name);
        auto strip = pf::make<pf::Image>(atlas ? atlas->getTexture(name) : nullptr);
        strip->setScale(ART_SCALE);
        // One extra unit reaches under the strip below, which is added later and drawn over it, so
        // that no gap shows between the two when the map is scaled.
        strip->setHeight(strip->height() + 1);
        strip->setBlendMode(pf::BlendMode::None);
        // Touches on the map's ground land on its hit area, which stays while the strips come and go.
        strip->setTouchable(false);
        auto holder = pf::make<pf::Sprite>();
        holder->setY(-STRIP * n);
        holder->addChild(strip);
        if (pf::Ref<pf::Sprite> decorations = MapAnimatorQX::returnAnimationToLocation(n)) {
            // The decorations are laid out on the 760 unit level layer; pivot and x together put
            // its middle on the middle of the wider strip, at about 633.
            decorations->setPivotX(LEVEL_LAYER_WIDTH / 2);
            decorations->setX(ART_WIDTH * ART_SCALE / 2);
            holder->addChild(decorations);
        }
        _mapBG->addChild(holder);
        ++made;
        lowest = n;
        highest = std::max(highest, n);
    }
    if (made > 0) {
        // The ground spans the strips that exist, so that a frozen map's cached copy stays as small as they are.
        _ground->setY(-STRIP * highest);
        _ground->setHeight(STRIP * (highest - lowest + 1));
    }
    MapAnimatorQX::removeAnimationExceptLocation(_bottomLocInScreen, _topLocInScreen);

    const std::vector<Location>& list = LocationList::getInstance().locations();
    if (!list.empty()) {
        if (std::max(1, _bottomLocInScreen) == 1) {
            _minActiveLevel = 1;
        } else {
            // The bottom location itself gets no strip when it is above 1, so the active levels
            // start one location higher: for a bottom of 2 the index is 2, the third entry of the
            // list.
            const std::size_t index = static_cast<std::size_t>(std::max(1, _bottomLocInScreen + 1) - 1);
            _minActiveLevel = list[std::min(index, list.size() - 1)].from;
        }
        const std::size_t top = static_cast<std::size_t>(std::max(0, _topLocInScreen - 1));
        _maxActiveLevel = list[std::min(list.size() - 1, top)].to;
    }

    const int last = static_cast<int>(list.size());
    // In HD one more location is kept at either end, so that a short scroll back finds its atlas
    // still loaded: for a window of 2 to 5 that is 1 to 6. Unloading waits until the old strips
    // are gone, since they draw from these atlases.
    const int keepFrom = Dim::HD ? std::max(_bottomLocInScreen - 1, 1) : std::max(_bottomLocInScreen, 1);
    const int keepTo = Dim::HD ? std::min(last, _topLocInScreen + 1) : std::min(last, _topLocInScreen);
    for (int n = 1; n <= last; ++n) {
        if (n < keepFrom || n > keepTo) {
            Root3dAsset::unloadAsset(std::string(Root3dAsset::TEXTURE_MAP_) + std::to_string(n));
        }
    }
    // Has to come after the active level range is set, because the buttons and chips are switched
    // by it.
    updateMapElements(jump);
}

void Map::clearStrips()
{
    // Child 0 is the ground and stays. Each removal moves the others down, so index 1 is the next
    // strip until the ground is left alone.
    while (_mapBG->numChildren() > 1) {
        pf::Ref<pf::DisplayObject> holder = _mapBG->getChildAt(1);
        // The decorations belong to their registry: they are taken out, not disposed.
        if (auto strip = std::dynamic_pointer_cast<pf::Sprite>(holder); strip && strip->numChildren() > 1) {
            // Index 1 relies on rebuildVisibleWindow adding the strip's picture first and the
            // decorations second.
            strip->removeChildAt(1);
        }
        _mapBG->removeChildAt(1, true);
    }
}

void Map::updateMapElements(bool instant)
{
    (void)instant;
    for (std::size_t i = 0; i < _levels.size(); ++i) {
        // Levels are stored in order from level 1, so the index is the level less one.
        const int level = static_cast<int>(i) + 1;
        MapLevel& button = *_levels[i];
        if (level >= _minActiveLevel && level <= _maxActiveLevel) {
            if (!button.updated()) {
                button.update(true);
            }
            button.addEventListener(pf::Event::TRIGGERED, this, &Map::onLevelTriggered);
            button.addEventListener(pf::TouchEvent::TOUCH, this, &Map::onLevelTouch);
        } else {
            if (!button.cleaned()) {
                button.clean();
            }
            button.removeEventListener(pf::Event::TRIGGERED, this, &Map::onLevelTriggered);
            button.removeEventListener(pf::TouchEvent::TOUCH, this, &Map::onLevelTouch);
        }
    }
    for (const pf::Ref<Chip3d>& chip : _friendsIcon) {
        if (chip->number >= _minActiveLevel && chip->number <= _maxActiveLevel) {
            chip->update();
        } else {
            chip->clean();
        }
    }
    // The flattened layer draws from a copy, which has to be made anew or it would go on showing
    // the icons of the previous window.
    if (_lvlIcons) {
        _lvlIcons->unflatten();
        _lvlIcons->flatten();
    }
}

void Map::onEnterFrame(pf::Event&)
{
    const double dy = _mapTY - y();
    const double dx = _mapTX - x();
    if (std::abs(dy) < 1 && std::abs(dx) < 1) {
        removeEventListener(pf::Event::ENTER_FRAME, this, &Map::onEnterFrame);
        _easing = false;
        return;
    }
    // Rounding away from zero keeps the step at one unit or more, so the map reaches its target
    // instead of creeping: a distance of 20 gives steps of 4, 3, 3, 2 and so on, and -20 starts
    // with -4.
    setY(y() + (dy > 0 ? std::ceil(dy / EASE_DIVISOR) : std::floor(dy / EASE_DIVISOR)));
    setX(x() + (dx > 0 ? std::ceil(dx / EASE_DIVISOR) : std::floor(dx / EASE_DIVISOR)));
    // The target is kept here; clamping the present position into it would end the scroll at the
    // first strip crossed.
    if (ceilDiv760(y()) != _visLoc) {
        mapGo(static_cast<int>(y()), static_cast<int>(x()), false, true);
    }
}

void Map::onTouch(pf::Event& event)
{
    if (Display::getInstance().isZoom() || _mapLocked) {
        return;
    }
    auto& touches = static_cast<pf::TouchEvent&>(event);
    if (touches.touches().empty()) {
        return;
    }
    const pf::Touch& touch = touches.touches().front();
    switch (touch.phase) {
    case pf::TouchPhase::Began:
        // Making the present position the target stops a scroll still under way, so the map halts
        // under the finger.
        mapGo(static_cast<int>(std::trunc(y())), static_cast<int>(std::trunc(x())));
        break;
    case pf::TouchPhase::Moved: {
        const pf::Point movement = touch.getMovement(*Root3d::instance().gameContainer());
        // The movement is added to the target rather than to the position, which lags behind it
        // while easing; otherwise part of a fast drag would be lost.
        mapGo(static_cast<int>(std::trunc(_mapTY + movement.y)), static_cast<int>(std::trunc(_mapTX + movement.x)));
        // A drag that starts or ends on a level button must not press it, so the buttons take no
        // touches until shortly after the release.
        _lvlBacks->setTouchable(false);
        _dragBack = true;
        break;
    }
    case pf::TouchPhase::Ended:
        // A release soon after another replaces the pending timer, so the pause counts from the
        // latest one.
        if (_dragTimer) {
            _dragTimer->stop();
        }
        _dragTimer = pf::Timer::after(DRAG_RELEASE_MS, pf::weak(this, [](Map& map) {
                                          map._lvlBacks->setTouchable(true);
                                          map._dragBack = false;
                                      }));
        break;
    default:
        break;
    }
}

// Looks for the button by name among those on display, then by number. An id starting with 'u'
// stands for the player's own level. A button without a parent is put back on the layer, and when
// none is found the present target is returned, so the map stays where it is heading. The result
// is not clamped; mapGo does that.
std::pair<int, int> Map::getLevelPosition(std::string_view id)
{
    pf::Ref<pf::DisplayObject> found = _lvlBacks->getChildByName(id);
    auto button = std::dynamic_pointer_cast<MapLevel>(found);
    if (!button) {
        const int level =
            !id.empty() && id.front() == 'u' ? Main::player().level() : std::atoi(std::string(id).c_str());
        button = levelRef(level);
        if (button && !button->parent()) {
            _lvlBacks->addChild(button);
        }
    }
    if (!button) {
        return {_mapTY, _mapTX};
    }
    const double z = zoom();
    const double bx = button->x() + button->drawnWidth();
    const double by = button->y() + button->drawnHeight();
    // Half the view in map units brings the point to the middle of the screen: with by at -1900, a
    // height of 1280 and zoom 2, y becomes 1900 + 320 = 2220, and (2220 - 1900) * 2 is 640.
    return {static_cast<int>(std::trunc(-by + Dim::H_S / z / 2)), static_cast<int>(std::trunc(-bx + Dim::W_S / z / 2))};
}

void Map::mapGoToCurrentLevel(bool jump)
{
    if (!getMapLevelByID(Main::player().level())) {
        return;
    }
    const auto [ty, tx] = getLevelPosition(std::to_string(Main::player().level()));
    // The level layer stands further right in landscape, so the target moves left by the same
    // amount.
    const int d = Dim::orientation == DimensionManager::LANDSCAPE ? LANDSCAPE_SHIFT : 0;
    mapGo(ty, tx + d, jump);
}

void Map::mapGoToCurrentBoss(bool jump)
{
    constexpr int BOSS_LEVEL = 7;
    const auto [ty, tx] = getLevelPosition(std::to_string(BOSS_LEVEL));
    const int d = Dim::orientation == DimensionManager::LANDSCAPE ? LANDSCAPE_SHIFT : 0;
    mapGo(ty, tx + d, jump);
}

// Works out the range of the map's own x and y, not an area of the map, and must run again when
// the screen size, zoom or player's location changes. For a 720 by 1280 view at zoom 1, without
// lift and at location 3, x runs from -293 to 253 and y from 1280 to 2560.
void Map::updateMapBounds()
{
    const double z = zoom();
    const int locations = static_cast<int>(LocationList::getInstance().locations().size());
    if (!_hasBounds) {
        _mapBounds = pf::Rectangle{0, 0, 0, STRIP * locations};
        _hasBounds = true;
    }
    const double lift = bottomLift();
    if (_lawnBelow) {
        _lawnBelow->setVisible(lift > 0);
        _lawnBelow->setHeight(std::max(lift, 1.0));
    }
    if (_footBelow) {
        _footBelow->setVisible(lift > 0);
    }
    // At H_S / z the map's lower edge lies on the screen's lower edge; the lift lets the map go
    // that much higher and bare the lawn below.
    const double top = Dim::H_S / z - lift;
    const double right = Dim::W_S >= calcWidthMap ? 0 : -LANDSCAPE_SHIFT;
    const double left = -calcWidthMap + right + Dim::W_S / z;
    const int location = playerLocation();
    double bottom = location * STRIP + ZOOM_TOP_MARGIN;
    _cloudsYDelta = 0;
    double cloudY = -location * STRIP - CLOUD_RISE;
    // The open part of the map is shorter than the view, so the range closes to one value and the
    // clouds rise by what is missing. At location 1 with a view of 1280, bottom is 1040, the delta
    // -240 and the clouds go 240 units higher.
    if (bottom < top) {
        cloudY -= top - bottom;
        _cloudsYDelta = bottom - top;
        bottom = top;
    }
    if (_clouds) {
        _clouds->setY(cloudY);
    }
    _mapBounds = pf::Rectangle{left, top, right - left, bottom - top};
    const double centre = Dim::W_S / 2.0;
    // The sway stays within CLOUD_SWAY of the centre, so a larger distance means the screen's
    // width has changed. The running tween is removed first, or it would pull the clouds back to
    // the old centre.
    if (_clouds && std::abs(_clouds->x() - centre) > CLOUD_SWAY) {
        if (juggler()) {
            juggler()->removeTweens(_clouds.get());
        }
        _clouds->setX(centre);
        startCloudsSway();
    }
    checkSizeTextField();
}

double Map::bottomLift() const
{
    // Turned, the bar's buttons stand in the corners, left and right of level 1, and the view is short: raising it
    // would only push the top of the first location under the lives and gold counters.
    const MapLevel* first = getMapLevelByID(1);
    if (!first || !Dim::isPortrait()) {
        return 0;
    }
    // Converts the bar from design units to screen units and then to map units. With the long side
    // equal to MOB_GUI_WIDTH and zoom 1 it is 190; a button whose lower edge lies at -50 then
    // needs a lift of 140, and one at -200 needs none.
    const double bar = BOTTOM_BAR_HEIGHT * std::max(Dim::W_S, Dim::H_S) / Dim::MOB_GUI_WIDTH / zoom();
    const double clearance = -(first->y() + first->drawnHeight());
    return std::max(0.0, bar - clearance);
}

// Sets the height of the bounds and leaves their other sides to updateMapBounds. It runs after
// mapGo has clamped its target, so a new height counts from the next target on.
void Map::updateClouds(bool jump)
{
    (void)jump;
    if (!_hasBounds) {
        updateMapBounds();
    }
    const double top = _mapBounds.top();
    const int location = playerLocation();
    if (cloudsVisible()) {
        double bottom = location * STRIP + CLOUD_TOP_MARGIN;
        _cloudsYDelta = 0;
        double cloudY = -location * STRIP - CLOUD_RISE;
        if (bottom < top) {
            cloudY -= top - bottom;
            _cloudsYDelta = bottom - top;
            bottom = top;
        }
        _clouds->setY(cloudY);
        _mapBounds.height = bottom - top;
    } else {
        // Without clouds the player's location no longer limits the scroll, and the range follows
        // from the number of locations.
        _mapBounds.height = LocationList::getInstance().locations().size() * static_cast<double>(LOCATION_HEIGHT);
    }
}

void Map::initClouds()
{
    if (_clouds) {
        if (juggler()) {
            juggler()->removeTweens(_clouds.get());
        }
        _clouds->removeFromParent(true);
    }
    pf::Ref<pf::TextureAtlas> atlas = Root3dAsset::getAtlas(Root3dAsset::TEXTURE_CLOUDS);
    _clouds = pf::make<pf::Image>(atlas ? atlas->getTexture(Root3dAsset::TEXTURE_CLOUDS) : nullptr);
    _clouds->setScale(CLOUD_SCALE);
    _clouds->setPivotX(CLOUD_PIVOT_X);
    _clouds->setX(Dim::W_S / 2.0);
    _clouds->setTouchable(false);
    _clouds->setVisible(true);
    _cloudsShown = true;
    // The clouds hide the levels still closed, never the player's or the friends' markers over them.
    const int chips = _mapChips ? getChildIndex(_mapChips.get()) : -1;
    // Taking the chips' index puts the clouds directly beneath them and moves the chips up by one.
    if (chips >= 0) {
        addChildAt(_clouds, chips);
    } else {
        addChild(_clouds);
    }
    startCloudsSway();
}

// Runs one leg of the sway and calls itself when the leg ends, so the target alternates: for a
// width of 720, between 340 and 360. Older tweens are removed first, so that a restart does not
// leave two loops pulling at the clouds.
void Map::startCloudsSway()
{
    if (!_clouds || !juggler()) {
        return;
    }
    juggler()->removeTweens(_clouds.get());
    const double centre = Dim::W_S / 2.0;
    const double to = _clouds->x() == centre - CLOUD_SWAY ? centre : centre - CLOUD_SWAY;
    auto sway = juggler()->tween(_clouds, CLOUD_SWAY_SECONDS, {{"x", to}}, pf::Transitions::EASE_IN_OUT, 0,
                                 pf::weak(this, [](Map& map) { map.startCloudsSway(); }));
    // The band steps a whole unit at a time: it drifts as smoothly to the eye, and the frames between its steps
    // leave the wide band under it unpainted.
    sway->setRoundToInt(true);
}

bool Map::cloudsVisible() const
{
    return _clouds && _clouds->visible();
}

void Map::setCloudsVisible(bool visible)
{
    // Returning when nothing changes keeps the map update below for a real switch.
    if (!_clouds || visible == cloudsVisible()) {
        return;
    }
    _clouds->setVisible(visible);
    _cloudsShown = visible;
    updateMap();
}

// Measures the number on the first active level as a sample for all of them, once for each new
// zoom.
void Map::checkSizeTextField()
{
    if (!_inited || zoom() == _oldSizeScale) {
        return;
    }
    _oldSizeScale = zoom();
    MapLevel* button = getMapLevelByID(_minActiveLevel);
    const pf::Ref<pf::TextField>& text = button ? button->getTextField() : nullptr;
    if (!text || !text->stage()) {
        showSmallElements();
        return;
    }
    try {
        const pf::Rectangle bounds = text->getBounds(Root3d::instance().gameContainer().get());
        // A text 20 units high at 160 DPI is 3.2 mm and stays; at 18 units it is 2.9 mm, under
        // MIN_SIZE_TF, and the numbers are hidden.
        const double millimetres = bounds.height / Dim::DPI * MM_PER_INCH;
        if (millimetres < MIN_SIZE_TF) {
            hideSmallElements();
        } else {
            showSmallElements();
        }
    } catch (const std::exception&) {
        // When the text can't be measured, the numbers are shown rather than left hidden.
        showSmallElements();
    }
}

void Map::hideSmallElements()
{
    if (!exists() || Display::getInstance().screen() != Display::MAP_SCREEN || _hideSmallElements) {
        return;
    }
    if (const pf::Ref<pf::Sprite>& numbers = getInstance()->_lvlNums) {
        numbers->setVisible(false);
    }
    // The flag mirrors the layer's state, so repeated calls end early and showSmallElements acts
    // after a real hide.
    _hideSmallElements = true;
}

void Map::showSmallElements()
{
    if (!exists() || Display::getInstance().screen() != Display::MAP_SCREEN || !_hideSmallElements) {
        return;
    }
    if (const pf::Ref<pf::Sprite>& numbers = getInstance()->_lvlNums) {
        numbers->setVisible(true);
    }
    _hideSmallElements = false;
}

} // namespace hd
