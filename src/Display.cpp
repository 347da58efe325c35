/*
 * Moves the game between its title, map and level screens through one shared Display. A switch
 * records the screen left and the parameters given, then builds the new screen, either at once or
 * after a number of frames under the loading curtain. The map is kept between screens and only
 * taken off the stage, while the level's session and panel are made anew for each start. Events
 * travel over a global dispatcher, and flags set by the switches decide whether a dialog's update
 * may refresh the map. The zoom and board layout are worked out from plain numbers, apart from the
 * objects they are applied to.
 */
#include "Display.h"

#include "Main.h"
#include "data/Actions.h"
#include "data/SeedPacksList.h"
#include "data/User.h"
#include "data/UserMail.h"
#include "games/bubble/BubbleFieldMask.h"
#include "games/bubble/BubbleMain.h"
#include "managers/StartWindowsManager.h"
#include "modules/Root3d.h"
#include "modules/Root3dAsset.h"
#include "net/Connection.h"
#include "net/mobile/RateBoxApp.h"
#include "platform/core/Timer.h"
#include "platform/display/Juggler.h"
#include "platform/display/PinchEvent.h"
#include "platform/display/Tween.h"
#include "statistics/AnalyticsEvents.h"
#include "statistics/CustomEventsController.h"
#include "statistics/VexiloApiWrapperMobile.h"
#include "ui/Map.h"
#include "ui/dialogs/Dialog.h"
#include "ui/dialogs/mail/MailDialog.h"
#include "ui/dialogs/roadblock/RoadBlockDialogFriend.h"
#include "ui/event/GuiEvent.h"
#include "ui/map/MapAnimatorQX.h"
#include "ui/panels/GamePanel.h"
#include "ui/panels/LevelLoadingPanel.h"
#include "ui/panels/MainPanelMobile.h"
#include "ui/panels/MenuPanel.h"
#include "ui/panels/SettingsPanelMobile.h"
#include "ui/social/SocNetworkPanelMobile.h"
#include "utils/Dim.h"
#include "utils/DimensionManager.h"
#include "utils/Log.h"
#include "utils/MSound.h"
#include "utils/SoundManager.h"
#include "utils/TimeoutUtil.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace hd {

namespace {

/// The loading curtain, when it is on the display, goes back on top of what a screen change added.
void curtainOnTop()
{
    LevelLoadingPanel& curtain = LevelLoadingPanel::getInstance();
    if (curtain.parent() != nullptr && Root3d::exists()) {
        Root3d::instance().addChild(curtain.self<LevelLoadingPanel>());
    }
}

/// The new screen is up: the curtain goes, whoever held it.
void lowerCurtain()
{
    LevelLoadingPanel& curtain = LevelLoadingPanel::getInstance();
    curtain.canBeHidden = true;
    curtain.hide();
}

constexpr double MAP_ATLAS_DELAY_MS = 500;
constexpr int SHOW_GAME_FRAMES = 30;
constexpr int HELPER_FRAMES = 2;
constexpr double SLIDE_SECONDS = 0.3;
// The session slides from 0.4 to 0.7 seconds and the panel from 0.8 to 1.1, so the board is in
// place before the panel moves. The helper in startGame hangs on the end of the panel's slide,
// which therefore has to stay the later one.
constexpr double SESSION_SLIDE_DELAY = 0.4;
constexpr double PANEL_SLIDE_DELAY = 0.8;
constexpr double OFF_SCREEN = 1.5;
constexpr double PANEL_DESIGN_SIDE = 650;
constexpr double CELL_SIZE = 71;
constexpr double BOARD_SPAN = 585;
constexpr double CM_PER_INCH = 2.54;
// Works out at 9.405. mapZoomFor divides it by the shorter side in whole centimetres, so a side of
// 9 or less gives a scale above 1.
constexpr double ZOOM_BASE = 0.9 / (1 / 1.1) * 9.5;
constexpr double ZOOM_HALF_RANGE = 0.5;
constexpr int END_GAME_WIN = 0;
constexpr int END_GAME_SURRENDER = 4;
constexpr std::string_view TRACKER_LEVEL_UP = "LevelUp";
/// The map, the map panel, then the dialogs above both.
constexpr int DIALOG_LAYER_INDEX = 2;

// Empty until getInstance fills it, and empty again after resetForTests. Code that only asks
// whether a Display exists looks here, since getInstance would make one.
pf::Ref<Display>& current()
{
    static pf::Ref<Display> display;
    return display;
}

int truncated(double value)
{
    // Cuts toward zero, so 5.84 gives 5 and -2.7 gives -2, not -3.
    return static_cast<int>(value);
}

} // namespace

Display::Display() = default;

void Display::construct()
{
    pf::Object::construct();
    _mapSprite = pf::make<pf::Sprite>();
    _mapSprite->setName("mapSprite");
    GLOBAL_DISPATCHER().addEventListener(GuiEvent::UI_UPDATE_DIALOG, this, &Display::updateMap);
    // The hook captures nothing and tests current() first, so it can still be called after the
    // Display is reset, and asking does not create one.
    LevelLoadingPanel::titleShown = [] { return current() && current()->screen() == MENU_SCREEN; };
}

Display& Display::getInstance()
{
    if (!current()) {
        current() = pf::make<Display>();
    }
    return *current();
}

pf::EventDispatcher& Display::GLOBAL_DISPATCHER()
{
    // The bus outlives the Display, so listeners bound to a Display have to come off before it
    // goes, as resetForTests does.
    static const pf::Ref<pf::EventDispatcher> bus = pf::make<pf::EventDispatcher>();
    return *bus;
}

void Display::dispEvent(std::string_view type, std::any param)
{
    GuiEvent event{std::string(type), param};
    // Listeners run before the analytics, so levelEndAnalytics finds the session as they left it.
    GLOBAL_DISPATCHER().dispatchEvent(event);
    if (type == GuiEvent::END_GAME) {
        levelEndAnalytics(param);
    }
}

void Display::levelEndAnalytics(const std::any& param)
{
    // The pointer form of any_cast gives null instead of throwing when the parameter is empty or
    // holds something other than an int. Such an end counts as a loss, as does any code but 0 and
    // 4. Without a session the level is reported as 0.
    const int* code = std::any_cast<int>(&param);
    BubbleMain* session = BubbleMain::getInstance();
    const int level = session != nullptr ? session->level() : 0;
    if (code != nullptr && *code == END_GAME_SURRENDER) {
        AnalyticsEvents::levelExit(level);
    } else if (code != nullptr && *code == END_GAME_WIN) {
        RateBoxApp::incrementEventCounter();
        // The tracker is given the player's own level, the analytics call after it the level just
        // played.
        Main::reportAppEvent(std::string(TRACKER_LEVEL_UP), std::to_string(Main::player().level()));
        AnalyticsEvents::levelWin(level);
    } else {
        AnalyticsEvents::levelLose(level);
    }
}

void Display::switchScreen(int screen, std::optional<Params> params)
{
    getInstance().runSwitch(screen, std::move(params));
}

void Display::initSplash()
{
    switchScreen(MENU_SCREEN);
}

void Display::initLayers()
{
    switchScreen(MAP_SCREEN, Params{SHOW_GAME_FRAMES, {}, {}});
}

void Display::runSwitch(int screen, std::optional<Params> params)
{
    Log::n("switchScr: " + std::to_string(screen));
    // The old screen and the parameters are stored before the new screen's method runs, because
    // steps that wait some frames take no arguments and read these fields when their time comes:
    // initGame the level and amulets, initMap the screen that was left.
    _old = _screen;
    _param = std::move(params);
    _screen = screen;
    // The strip and the chooser are shared instances that may still hang on the old screen. They
    // are taken off but kept, and the strip's inner scale returns to 1 so that no earlier scaling
    // carries over.
    if (const pf::Ref<SettingsPanelMobile>& strip = Main::settingsPanelInstance) {
        strip->removeFromParent();
        strip->inner().setScale(1);
    }
    if (const pf::Ref<SocNetworkPanelMobile>& chooser = Main::socNetworkPanelInstance) {
        chooser->removeFromParent();
    }
    switch (screen) {
    case MENU_SCREEN:
        showMenu();
        break;
    case MAP_SCREEN:
        showMap();
        break;
    case GAME_SCREEN:
        showGame();
        break;
    // An unknown number is still recorded as the current screen, but no screen is built for it.
    default:
        break;
    }
}

void Display::showMenu()
{
    Log::i("Display::switchScreen: MENU_SCREEN");
    SoundManager::playMusic(MSound::MUSIC_LOBBY);
    Root3dAsset::unloadRes_MAP();
    _mainSplash = pf::make<MenuPanel>();
    Root3d::instance().addChild(_mainSplash);
    // Added after the menu so that dialogs stand above it; the curtain is raised after both to
    // cover them until it is lowered.
    Root3d::instance().addChild(Dialog::layer());
    curtainOnTop();
    lowerCurtain();
    if (Map::exists()) {
        Map::getInstance()->removeFromParent();
        _mapSprite->removeFromParent();
    }
    if (_mainMenu) {
        _mainMenu->removeFromParent();
        _mainMenu.reset();
    }
    // The callback captures nothing, so it does not depend on this Display still being there half
    // a second later.
    pf::Timer::after(MAP_ATLAS_DELAY_MS, [] { Root3dAsset::getAtlas(Root3dAsset::ATLAS_MAP); });
}

void Display::showMap()
{
    Log::i("Display::switchScreen: MAIN_SCREEN");
    const int frames = _param ? _param->timeout : 0;
    if (frames != 0) {
        TimeoutUtil::timeout(frames, this, &Display::initMap);
    } else {
        initMap();
    }
    // Has to be read before the splash is reset below. Coming from the title, the lobby music was
    // already started by showMenu and is not started again.
    const bool fromTitle = _mainSplash != nullptr;
    curtainOnTop();
    if (_mainSplash) {
        _mainSplash->removeFromParent(true);
        _mainSplash->destruct();
        _mainSplash.reset();
    }
    hideMainGame();
    Root3dAsset::unloadRes_MENU();
    LevelLoadingPanel::getInstance().titleLeft();
    SoundManager::stopSound(MSound::MUSIC_MAGAHARVESTER);
    SoundManager::stopSound(MSound::MUSIC_GAMEPLAY);
    if (!fromTitle) {
        SoundManager::playMusic(MSound::MUSIC_LOBBY);
    }
}

void Display::showGame()
{
    Log::i("Display::switchScreen: GAME_SCREEN");
    AnalyticsEvents::fpsSample();
    curtainOnTop();
    // The map and its panel stay under the curtain until halfway, but the level's screen is chosen: they take no
    // more taps, or a dialog of the map would open over the level.
    _mapSprite->setTouchable(false);
    if (_mainMenu) {
        _mainMenu->setTouchable(false);
    }
    const int frames = _param ? _param->timeout : 0;
    Log::add("_param.timeout " + std::to_string(frames));
    // With 30 frames the map leaves at frame 15 and the level is built at frame 30, so the map's
    // resources are let go before the level's are loaded. With no parameters or a timeout of 0
    // both steps run at once, the level first.
    if (frames != 0) {
        // The map goes halfway through, on a whole frame.
        const int halfway = frames / 2;
        TimeoutUtil::timeout(frames, this, &Display::initGame);
        TimeoutUtil::timeout(halfway, this, &Display::clearMap);
    } else {
        initGame();
        clearMap();
    }
    // From here on dialog updates leave the map alone, until hideMainGame puts the session away.
    _gameFinish = false;
    // The dialogs that waited are forgotten, not closed: the level starts behind the curtain.
    Dialog::queue().clear();
    SoundManager::stopSound(MSound::MUSIC_LOBBY);
    SoundManager::stopSound(MSound::MUSIC_WIN);
    SoundManager::stopSound(MSound::MUSIC_LOSE);
}

void Display::clearMap()
{
    if (Map::exists()) {
        const pf::Ref<Map>& map = Map::getInstance();
        // A map frozen under a dialog is shown as one picture of the screen; off the stage nobody sees it, and
        // keeping it would hold a copy of it in memory through the whole level. Shown again, it is drawn anew.
        map->unflatten();
        map->removeFromParent();
        map->unloadData();
        _mapSprite->removeFromParent();
    }
    MapAnimatorQX::deleteAllAnimation();
    if (_mainMenu) {
        _mainMenu->removeFromParent(true);
        _mainMenu.reset();
    }
    if (_mainSplash) {
        _mainSplash->removeFromParent(true);
        _mainSplash->destruct();
        _mainSplash.reset();
    }
    // Comes last, once the map, its panel and the splash are off the stage and nothing there draws
    // with these resources.
    Root3dAsset::unloadRes_MAP();
}

// Gives a zoom range exactly 1 wide, with the starting scale a quarter of the way up. For 750
// pixels at 326 dpi, 5.84 is cut to 5 centimetres and 9.405 / 5 = 1.881, so the range is 1.381 to
// 2.381 and the start 1.631.
Display::MapZoom Display::mapZoomFor(double shorterSidePixels, double dpi)
{
    const int centimetres = truncated(shorterSidePixels / dpi * CM_PER_INCH);
    MapZoom zoom;
    zoom.scale = std::max(1.0, ZOOM_BASE / std::max(1, centimetres));
    zoom.max = zoom.scale + ZOOM_HALF_RANGE;
    zoom.min = zoom.scale - ZOOM_HALF_RANGE;
    // The range is moved up, not cut, when its lower end falls under 1. For 1536 pixels at 264
    // dpi, 14 centimetres hold the scale at 1, the range 0.5 to 1.5 becomes 1 to 2, and the start
    // is 1.25.
    if (zoom.min < 1) {
        zoom.max += 1 - zoom.min;
        zoom.min = 1;
    }
    zoom.scale = (zoom.max - zoom.min) / 4 + zoom.min;
    return zoom;
}

void Display::initMap()
{
    Log::add("initMap!!!!!!!!");
    // A level's board backdrop that outlived its session goes now.
    if (BubbleFieldMask::instanse) {
        BubbleFieldMask::instanse->destructor();
    }
    _map = Map::getInstance();
    _mapSprite->addChild(_map);
    // Zero means that no zoom has been worked out yet. Later visits skip this block, so the zoom
    // the player pinched to, which onPinch writes back to Dim::mapScale, survives a level.
    if (Dim::mapScale == 0) {
        const MapZoom zoom = mapZoomFor(std::min(Dim::W, Dim::H), Dim::DPI);
        Dim::mapScale = zoom.scale;
        Dim::minMapScale = zoom.min;
        Dim::maxMapScale = zoom.max;
        // A second listener would apply every pinch twice.
        if (!_pinchWired) {
            _mapSprite->addEventListener(pf::PinchEvent::PINCH, this, &Display::onPinch);
            _pinchWired = true;
        }
    }
    _mapSprite->setScale(Dim::mapScale);
    // Gives back the taps that showGame took away.
    _mapSprite->setTouchable(true);
    Root3d::instance().addChildAt(_mapSprite, 0);
    if (!_map->isInited()) {
        _map->init();
    }
    _map->onResize(true);
    _map->redrawTextures();
    if (!_mainMenu) {
        _mainMenu = pf::make<mainPanelClass>();
    }
    Root3d& root = Root3d::instance();
    // The index is held to the number of children because the root may have nothing but the map
    // yet. Map, panel and dialogs take places 0, 1 and 2, and whatever else is on the root stays
    // above them.
    root.addChildAt(_mainMenu, std::min(1, root.numChildren()));
    root.addChildAt(Dialog::layer(), std::min(DIALOG_LAYER_INDEX, root.numChildren()));
    lowerCurtain();
    if (_old != GAME_SCREEN) {
        _map->startFromMenu();
    }
    Connection::getSocialMail();
}

void Display::onPinch(pf::Event& event)
{
    auto& pinch = static_cast<pf::PinchEvent&>(event);
    if (pinch.phase() == pf::PinchEvent::Phase::Ended) {
        _isZoom = false;
        return;
    }
    if (pinch.phase() != pf::PinchEvent::Phase::Changed || !_mapSprite->parent()) {
        return;
    }
    _isZoom = true;
    const pf::Point centre = _mapSprite->parent()->globalToLocal(pinch.center());
    const double before = Dim::mapScale;
    double scale = _mapSprite->scaleX() * pinch.scale();
    // Works out where the sprite would have to move for the point between the fingers to stay
    // still. The sprite itself stays at 0, 0 and the map inside it takes the shift. With the
    // sprite at 0, a centre at 400 and a pinch of 1.25, x is -100; if the scale goes from 1.6 to
    // 2, the map moves by -100 / 2 = -50, and the point 250 / 1.6-scale units in still lies under
    // the fingers.
    const double x = centre.x + (_mapSprite->x() - centre.x) * pinch.scale();
    const double y = centre.y + (_mapSprite->y() - centre.y) * pinch.scale();
    _mapSprite->setPosition(0, 0);
    scale = std::clamp(scale, Dim::minMapScale, Dim::maxMapScale);
    _mapSprite->setScale(scale);
    Dim::mapScale = scale;
    if (scale != before && _map) {
        // mapGo takes y before x. Dividing by the new scale turns the parent's units into the
        // map's own.
        _map->mapGo(truncated(_map->y() + y / scale), truncated(_map->x() + x / scale), true);
    }
    if (_map) {
        _map->updateMapBounds();
    }
}

void Display::initGame()
{
    Log::add("initGame!!!!!!!!");
    SoundManager::playMusic(MSound::MUSIC_GAMEPLAY);
    Root3dAsset::loadGameBitmapFont();
    // A level started again over its own screen: the old session and panel go first.
    if (_gamePanel) {
        _gamePanel->removeFromParent();
        _gamePanel.reset();
    }
    if (_game) {
        _game->removeFromParent();
        _game.reset();
    }
    _game = pf::make<BubbleMain>(_param ? _param->level : std::any{}, _param ? _param->amulets : std::any{});
    // The level's id is known once the session has read its record, whatever form the screen was given it in.
    AnalyticsEvents::levelStart(_game->level());
    _gamePanel = pf::make<GamePanel>();
    Root3d& root = Root3d::instance();
    root.addChild(_game);
    root.addChild(_gamePanel);
    root.addChild(Dialog::layer());
    // Must run before the two moves off screen: it puts the session in its final place, and the y
    // read next is where startGame slides it to.
    onResize();
    _gameStartPos = _game->y();
    // One and a half heights up, so a session 800 high waits at -1200.
    _game->setY(-(_game->height() * OFF_SCREEN));
    _gamePanel->setX(-(_gamePanel->width() * OFF_SCREEN));
    curtainOnTop();
    lowerCurtain();
    TimeoutUtil::timeout(SHOW_GAME_FRAMES, this, &Display::startGame);
}

void Display::startGame()
{
    Log::add("!!!!showGame");
    // Frames have passed since initGame, and a screen change in between may have taken the session
    // or the panel away.
    if (!_game || !_gamePanel) {
        return;
    }
    _game->canShowHelperNow = false;
    _game->init();
    pf::Juggler::main().tween(_game, SLIDE_SECONDS, {{"y", _gameStartPos}}, pf::Transitions::LINEAR,
                              SESSION_SLIDE_DELAY);
    // The callback holds this session instead of reading _game later, so the helper goes to the
    // session that slid in even if another has replaced it.
    pf::Ref<BubbleMain> session = _game;
    pf::Juggler::main().tween(_gamePanel, SLIDE_SECONDS, {{"x", 0.0}}, pf::Transitions::LINEAR, PANEL_SLIDE_DELAY,
                              pf::weak(this, [session] {
                                  TimeoutUtil::timeout(HELPER_FRAMES, pf::keep(session, [](BubbleMain& game) {
                                                           game.canShowHelperNow = true;
                                                           game.initHelper();
                                                       }));
                              }));
}

void Display::hideMainGame()
{
    if (_gamePanel) {
        _gamePanel->removeFromParent();
        _gamePanel.reset();
    }
    if (_game) {
        _game->removeFromParent();
        _game.reset();
        // Set only when a session was really put away, so arriving from the title does not open
        // the way for updateMap.
        _gameFinish = true;
    }
    Root3dAsset::unloadRes_GAME();
}

// Scales the session so its backdrop fills the stage's shorter side, centres the board across that
// side, and along the longer side centres it in the room left beside the panel. The negative
// FIELD_X and FIELD_Y terms cancel the field's own offset inside the session.
Display::LevelLayout Display::layoutLevel(const LevelLayoutInput& in)
{
    LevelLayout out;
    const double additional = (in.portrait ? in.W_S : in.H_S) / PANEL_DESIGN_SIDE;
    out.panelScale = additional;
    int span = truncated(BOARD_SPAN + CELL_SIZE * (in.portrait ? in.emptyCol : in.emptyRow));
    out.sessionScale = in.portrait ? in.W_S / in.backdropWidth : in.H_S / in.backdropHeight;
    // Has to come before span and extent, which are measured with the reduced scale. A fit of 1 or
    // more changes nothing.
    if (in.fitScale < 1) {
        out.sessionScale *= in.fitScale;
        out.panelScale *= in.fitScale;
    }
    span = truncated(span * out.sessionScale);
    const int extent =
        truncated(CELL_SIZE * (8 + (in.portrait ? in.emptyRow : in.emptyCol)) * in.rootScale * out.sessionScale);
    if (!in.portrait) {
        out.sessionY = -BubbleMain::FIELD_Y * out.sessionScale + (in.H_S - span + 20) / 2.0;
        const int margin = truncated(in.W - 880 * (in.W / 960) + 10);
        const int start = truncated(in.panelPoints.x + 210 * in.rootScale);
        const int room = truncated(in.W - (margin + start));
        const int position = truncated(start + (room - extent) / 2.0 - 5);
        out.sessionX = -BubbleMain::FIELD_X * out.sessionScale + position / in.rootScale;
        return out;
    }
    // With a stage width of 650, a session scale of 1 and no empty columns, span is 585 and the
    // field starts at (650 - 585 + 20) / 2 = 42.5.
    out.sessionX = -BubbleMain::FIELD_X * out.sessionScale + (in.W_S - span + 20) / 2.0;
    // This side is reckoned in screen pixels and divided by rootScale at the end. With H 960, both
    // scales 1, the panel point at 0 and no empty rows, margin is 95, start 235, room 630 and
    // extent 568, which puts the field at 235 + 31 - 5 = 261.
    const int margin = truncated(in.H - 880 * (in.H / 960) + 15);
    const int start = truncated(in.panelPoints.y + 235 * in.rootScale);
    const int room = truncated(in.H - (margin + start));
    const int position = truncated(start + (room - extent) / 2.0 - 5);
    out.sessionY = -BubbleMain::FIELD_Y * out.sessionScale + position / in.rootScale;
    return out;
}

void Display::onResize()
{
    Log::i("onResize + game + gamePanel");
    additionalScale = 1;
    if (_game) {
        Log::add("Dim.fitScale " + textOf(Dim::fitScale));
        LevelLayoutInput in;
        in.portrait = Dim::isPortrait();
        in.W = Dim::W;
        in.H = Dim::H;
        in.W_S = Dim::W_S;
        in.H_S = Dim::H_S;
        in.rootScale = Root3d::exists() ? Root3d::instance().scaleX() : 1;
        in.fitScale = Dim::fitScale;
        in.backdropWidth = _game->fieldBackdropWidth();
        in.backdropHeight = _game->fieldBackdropHeight();
        in.emptyRow = _game->emptyRow();
        in.emptyCol = _game->emptyCol();
        in.panelPoints = _gamePanel ? _gamePanel->panelPoints() : pf::Point{};
        const LevelLayout layout = layoutLevel(in);
        // Leaves out fitScale, unlike the panel's scale from layoutLevel.
        additionalScale = (in.portrait ? in.W_S : in.H_S) / PANEL_DESIGN_SIDE;
        // A slide still under way would carry the session on to its old target and undo the new
        // place.
        pf::Juggler::main().removeTweens(_game);
        if (_gamePanel) {
            _gamePanel->setScale(layout.panelScale);
        }
        _game->setScale(layout.sessionScale);
        _game->setPosition(layout.sessionX, layout.sessionY);
        _gameStartPos = _game->y();
        _game->redrawBubbleFieldMask();
    }
    if (_gamePanel) {
        _gamePanel->setPosition(0, 0);
    }
}

void Display::freezeAll()
{
    Log::i(" Display::freezeAll() ");
    if (getInstance()._screen == MAP_SCREEN && Map::exists()) {
        Map::getInstance()->freezeMap();
    }
}

void Display::unfreezeAll()
{
    Log::i(" Display::unfreezeAll() ");
    Display& display = getInstance();
    if (display._screen == MAP_SCREEN && Map::exists()) {
        Map::getInstance()->unfreezeMap();
    }
    // The level's panel and session get their touch back whatever the screen, although freezeAll
    // itself only freezes the map.
    if (display._gamePanel) {
        display._gamePanel->setTouchable(true);
    }
    if (display._game) {
        display._game->setTouchable(true);
    }
    MainPanelMobile::unfreeze();
}

void Display::startLoadingLevel()
{
    // Order only: the curtain, when it is up, and then the dialogs above everything else.
    LevelLoadingPanel& curtain = LevelLoadingPanel::getInstance();
    if (curtain.parent() == &Root3d::instance()) {
        Root3d::instance().addChild(curtain.self<LevelLoadingPanel>());
    }
    Root3d::instance().addChild(Dialog::layer());
}

int Display::getSex(std::string_view sex)
{
    // Every text but "2" gives 1, the empty one included.
    return sex == "2" ? 0 : 1;
}

void Display::updateMap(pf::Event& event)
{
    if (!_map) {
        _map = Map::getInstance();
    }
    const bool asked = event.dataAs<GuiEvent::DialogUpdate>().updateMap;
    // The map is refreshed only after a level has been put away, while no dialog waits in the
    // queue and once the map has been set up. The event must carry a DialogUpdate.
    if (_gameFinish && (_needUpdateMap || asked) && Dialog::queue().empty() && _map->isInited()) {
        _map->updateMap();
        _needUpdateMap = false;
    }
}

void Display::afterInit()
{
    VexiloApiWrapperMobile::instance().customEventsController().trackMainModuleLoadComplete();
    const User& player = Main::player();
    if (player.hero != 0) {
        if (UserMail::hasMail() > 0) {
            MailDialog::getInstance()->show();
        }
        Actions::checkActions();
        SeedPacksList::checkAction();
        StartWindowsManager& windows = StartWindowsManager::instance();
        if (UserMail::hasMail() > 0) {
            windows.add_to_show("MailDialog");
        }
        if (windows.showCompetitionDialog) {
            windows.add_to_show("CompetitionDialog");
        }
    } else if (Map::exists()) {
        // A player who has not started yet begins at the first level.
        Map::getInstance()->showLevelInfo(std::to_string(FIRST_LEVEL));
    }
    if (RoadBlockDialogFriend::delayShow) {
        // Cleared before the dialog is shown, so one postponed request opens it once.
        RoadBlockDialogFriend::delayShow = false;
        RoadBlockDialogFriend::getInstance()->initAndShow();
    }
}

void Display::resetForTests()
{
    if (current()) {
        // Comes before the reset, while the pointer is still valid; otherwise the bus would keep
        // listeners of a Display that is gone.
        GLOBAL_DISPATCHER().removeListenersOf(current().get());
    }
    current().reset();
    additionalScale = 1;
}

} // namespace hd
