#pragma once

#include "platform/core/EventDispatcher.h"
#include "platform/core/Geometry.h"
#include "platform/core/Object.h"

#include <any>
#include <optional>
#include <string_view>

namespace pf {
class Event;
class Sprite;
} // namespace pf

namespace hd {

class BubbleMain;
class GamePanel;
class MenuPanel;
class MainPanelMobile;
class Map;

/// The one screen controller: the title, the level map and a level being played. It takes down what the old screen
/// showed, releases that screen's atlases and brings the new screen up after a delay counted in frames, behind the
/// loading curtain that the caller has put up. It also owns the screens' event bus, the holder of the map with its
/// pinch zoom, the level screen's layout, the freezing of screens under overlays and the map refresh after dialogs.
class Display : public pf::Object {
public:
    static constexpr int MENU_SCREEN = 0;
    static constexpr int MAP_SCREEN = 1;
    static constexpr int GAME_SCREEN = 2;

    /// What a switch may carry: the frames to wait before the new screen's entry step, and for a level its entry of
    /// the levels file and the chosen amulets, handed unchanged to the level session.
    struct Params {
        int timeout = 0;
        std::any level;
        std::any amulets;
    };

    /// The level screen's layout for the current metrics.
    struct LevelLayoutInput {
        bool portrait = true;
        double W = 0;
        double H = 0;
        int W_S = 0;
        int H_S = 0;
        double rootScale = 1;
        double fitScale = 1;
        double backdropWidth = 0;
        double backdropHeight = 0;
        int emptyRow = 0;
        int emptyCol = 0;
        pf::Point panelPoints;
    };
    struct LevelLayout {
        double panelScale = 1;
        double sessionScale = 1;
        double sessionX = 0;
        double sessionY = 0;
    };
    /// The map's first zoom and its limits.
    struct MapZoom {
        double scale = 1;
        double min = 1;
        double max = 2;
    };

    static Display& getInstance();
    /// The screens' bus, there from the start of the run.
    static pf::EventDispatcher& GLOBAL_DISPATCHER();
    /// Sends a GuiEvent; after END_GAME the level-end analytics follow.
    static void dispEvent(std::string_view type, std::any param = {});

    static void switchScreen(int screen, std::optional<Params> params = std::nullopt);
    static void initSplash();
    static void initLayers();
    static void freezeAll();
    static void unfreezeAll();
    /// The start-up chain for the first showing of the map, once its resources have loaded: the end of loading for
    /// analytics; for a player who has started, the mailbox when friends' requests wait, the running sales and gold
    /// offers, and the mailbox and competition entries of the start windows; for a new player, the first level; and
    /// the notice that a friend opened the road when a reply announced one. No screen change starts it.
    static void afterInit();
    static constexpr int FIRST_LEVEL = 1;

    void setNeedUpdateMap(bool value) { _needUpdateMap = value; }
    void startLoadingLevel();
    void hideMainGame();
    void onResize();
    /// 0 for a player whose profile says "2", else 1.
    static int getSex(std::string_view sex);

    static LevelLayout layoutLevel(const LevelLayoutInput& input);
    /// From the screen's shorter side in pixels and its density.
    static MapZoom mapZoomFor(double shorterSidePixels, double dpi);

    int screen() const { return _screen; }
    int previousScreen() const { return _old; }
    const pf::Ref<BubbleMain>& game() const { return _game; }
    const pf::Ref<GamePanel>& gamePanel() const { return _gamePanel; }
    const pf::Ref<MenuPanel>& mainSplash() const { return _mainSplash; }
    /// The map panel while it exists, made from mainPanelClass.
    const pf::Ref<pf::Sprite>& mainMenu() const { return _mainMenu; }
    using mainPanelClass = MainPanelMobile;
    const pf::Ref<pf::Sprite>& mapSprite() const { return _mapSprite; }
    bool isZoom() const { return _isZoom; }
    double game_start_pos() const { return _gameStartPos; }
    static inline double additionalScale = 1;

    Display();

    /// Drops the instance; for tests.
    static void resetForTests();

protected:
    void construct() override;

private:
    void runSwitch(int screen, std::optional<Params> params);
    void showMenu();
    void showMap();
    void showGame();
    void initMap();
    void clearMap();
    void initGame();
    void startGame();
    void onPinch(pf::Event& event);
    void updateMap(pf::Event& event);
    static void levelEndAnalytics(const std::any& param);

    int _screen = MENU_SCREEN;
    int _old = MENU_SCREEN;
    std::optional<Params> _param;
    pf::Ref<BubbleMain> _game;
    pf::Ref<GamePanel> _gamePanel;
    pf::Ref<MenuPanel> _mainSplash;
    pf::Ref<pf::Sprite> _mainMenu;
    pf::Ref<Map> _map;
    pf::Ref<pf::Sprite> _mapSprite;
    bool _pinchWired = false;
    bool _needUpdateMap = false;
    bool _gameFinish = true;
    bool _isZoom = false;
    double _gameStartPos = 0;
};

} // namespace hd
