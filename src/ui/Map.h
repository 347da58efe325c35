#pragma once

#include "platform/core/Geometry.h"
#include "platform/display/Sprite.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pf {
class Bitmap;
class Event;
class Image;
class Juggler;
class MovieClip;
class Quad;
class Timer;
class TouchEvent;
} // namespace pf

namespace hd {

class Chip3d;
class Container;
class MapLevel;

/// The scrolling map of locations and levels, one instance for the run. Location strips stand one above the other,
/// location 1 at the bottom (location n covers y from -760 n to -760 (n - 1)); over them lie the level buttons, the
/// friends' chips, the player's avatar, a pulse on the current level and a band of clouds over what is not reached.
///
/// Only the strips near the view exist and only their atlases stay loaded; only the buttons of the locations on
/// screen are drawn. Under a dialog the map is frozen: its clock stops, it takes no touches and draws from a cache.
class Map : public pf::Sprite {
public:
    /// A strip's height in map units, and the design size of one location's art.
    static constexpr double STRIP = 760;
    static constexpr double ART_WIDTH = 1500;
    static constexpr double ART_HEIGHT = 900;
    static constexpr double ART_SCALE = STRIP / ART_HEIGHT;
    /// The level layer's design width.
    static constexpr double LEVEL_LAYER_WIDTH = 760;
    /// What the level layer stands further right in landscape.
    static constexpr int LANDSCAPE_SHIFT = -253;

    /// A level's info is being requested or shown.
    static inline bool IS_LEVEL_INFO_SHOWN = false;
    /// The map's own clock, run by the main one; detached while the map is frozen.
    static pf::Ref<pf::Juggler>& juggler();
    static inline bool freeze = false;
    static inline const pf::Rectangle mapSize{0, 0, ART_WIDTH, ART_HEIGHT};
    static constexpr double calcWidthMap = 1266;
    static inline int LOCATION_HEIGHT = 900;
    static inline int LVLNUM = 0;
    static inline int LOCNUM = 0;
    static inline std::vector<int> unlockersList;
    static inline std::vector<int> starsOnLevel;
    static constexpr bool NEED_HARDCORE = false;
    static inline bool need_unlocer = true;
    static inline bool playerAvaIsMoving = false;
    static constexpr double MIN_SIZE_TF = 3;
    static inline int oldl = 0;
    static inline bool _hideSmallElements = false;
    static inline double _oldSizeScale = 1;
    /// Opens the road block after the k-th unlocker's level, with the friends who helped; filled by whoever owns
    /// that dialog.
    static inline std::function<void(int k)> openRoadBlock;

    /// The pause before the avatar walks, its walk, and the rest of its timings.
    static constexpr double WALK_DELAY_MS = 500;
    static constexpr double WALK_SECONDS = 2;
    static constexpr int ORIENT_HOLD_FRAMES = 300;
    static constexpr int REMARK_FRAMES = 15;
    static constexpr double DRAG_RELEASE_MS = 100;

    static const pf::Ref<Map>& getInstance();
    static bool exists();

    /// The stars of a score against a level's three targets: 0 for 0, else 3 above the third, 2 above the second,
    /// 1 otherwise.
    static int getStar(int score, const std::array<int, 3>& targets);

    // Building, entering and leaving.
    bool isInited() const { return _inited; }
    void init();
    void initAvatars(bool showLevelAfterWalk = true);
    void onFriendsLoaded();
    void freezeMap();
    void unfreezeMap();
    void onResize(bool jump = true);
    void redrawTextures();
    void startFromMenu();
    void unloadData();
    MapLevel* getMapLevelByID(int level) const;
    pf::Ref<MapLevel> levelRef(int level) const;
    pf::Ref<pf::DisplayObject> returnImageLevels(int level = 2) const;
    MapLevel* getMapLevelHardcoreFromID(int id) const;
    /// The points of the switched-off features: a hard level in every location from the second on, and a road
    /// block after the last level of every locked location but the last. init builds them only under NEED_HARDCORE
    /// and need_unlocer.
    void buildHardcorePoints();
    void buildUnlockerPoints();
    /// A hard level's info: the no-lives dialog without lives, else the loading curtain.
    void showHardcoreLevelInfo(const std::string& id, bool force = false);
    const std::vector<pf::Ref<MapLevel>>& hardcoreLevels() const { return _hardcoreLevels; }
    const std::vector<pf::Ref<MapLevel>>& unlockers() const { return _unlockers; }
    const pf::Ref<pf::Sprite>& hardcoreLevel() const { return _hardcoreLevel; }
    void fullAnimationStop();
    void fullAnimationPlay();

    // Scrolling, bounds and clouds.
    void mapGo(int targetY, int targetX, bool jump = false, bool keepTarget = false);
    void mapGoToCurrentLevel(bool jump = false);
    void mapGoToCurrentBoss(bool jump = false);
    void updateMapElements(bool instant = false);
    void updateMapBounds();
    void initClouds();
    bool cloudsVisible() const;
    void setCloudsVisible(bool visible);
    static void hideSmallElements();
    static void showSmallElements();

    // Level selection and the return to the map.
    void showLevelInfo(const std::string& levelId, bool force = false);
    /// Asks for the level's top list under the loading curtain; for a hard level's button (hardcore) the hard
    /// level's top list instead.
    void startLevelInfo(const std::string& levelId, bool hardcore = false);
    /// The road block that the avatar goes to instead of the level: the one after the level when the level is the
    /// last of a locked location and the player has played it, and its point is built; else null.
    MapLevel* roadBlockAfter(int level) const;
    void updateMap(bool jump = false);
    void setNewStatusLevels(bool instant = false);
    void mapOpen(bool jump = false);
    void addlvlShineToCurrentLevel(MapLevel* button);
    void loadMe(bool fromStore = false);
    void showCurLevelType(MapLevel* button) { _curLevel = button; }
    void destroyTimer() {}
    /// Clears the guard and lifts the wait overlay (and the curtain) when a level request ended without a dialog.
    void levelRequestEnded();
    /// The reply to the level request is opening the level's dialog.
    void levelDialogComing();

    // The layers.
    const pf::Ref<pf::Sprite>& mapBG() const { return _mapBG; }
    const pf::Ref<pf::Sprite>& mapLvls() const { return _mapLvls; }
    const pf::Ref<pf::Sprite>& levelPulseContainer() const { return _levelPulseContainer; }
    const pf::Ref<pf::Sprite>& lvlBacks() const { return _lvlBacks; }
    const pf::Ref<pf::Sprite>& lvlIcons() const { return _lvlIcons; }
    const pf::Ref<pf::Sprite>& lvlShines() const { return _lvlShines; }
    const pf::Ref<pf::Sprite>& lvlNums() const { return _lvlNums; }
    const pf::Ref<pf::Sprite>& lvlStars() const { return _lvlStars; }
    const pf::Ref<pf::Sprite>& mapChips() const { return _mapChips; }
    const pf::Ref<pf::Sprite>& mapMyChip() const { return _mapMyChip; }
    const pf::Ref<pf::Image>& clouds() const { return _clouds; }

    // What the scroll, the walk and the tests read.
    const std::vector<pf::Ref<MapLevel>>& levels() const { return _levels; }
    const std::vector<pf::Ref<Chip3d>>& friendsIcon() const { return _friendsIcon; }
    int minActiveLevel() const { return _minActiveLevel; }
    int maxActiveLevel() const { return _maxActiveLevel; }
    int visLoc() const { return _visLoc; }
    int topLocInScreen() const { return _topLocInScreen; }
    int bottomLocInScreen() const { return _bottomLocInScreen; }
    int maxLocInScreen() const { return _maxLocInScreen; }
    int mapTY() const { return _mapTY; }
    int mapTX() const { return _mapTX; }
    const pf::Rectangle& mapBounds() const { return _mapBounds; }
    /// How far, in map units, the view may rise above the map's bottom edge: enough for level 1's button to stand
    /// clear of the panel's bottom bar, which grows with the screen's long side.
    double bottomLift() const;
    double cloudsYDelta() const { return _cloudsYDelta; }
    bool dragBack() const { return _dragBack; }
    bool mapLocked() const { return _mapLocked; }
    bool easing() const { return _easing; }
    MapLevel* mePosLevel() const { return _mePosLevel; }
    MapLevel* curLevel() const { return _curLevel; }
    MapLevel* newLevel() const { return _newLevel; }
    bool showLevelAfterAvaMoveComplete() const { return _showLevelAfterAvaMoveComplete; }
    const pf::Ref<pf::MovieClip>& currentShine() const { return _currentShine; }
    const pf::Ref<pf::MovieClip>& selectedLevelShine() const { return _selectedLevelShine; }
    /// The target that centres a level's button: y then x.
    std::pair<int, int> getLevelPosition(std::string_view id);

    /// Drops the instance and the map's statics; for tests.
    static void resetForTests();

private:
    void buildLevels();
    void initPulse();
    void rebuildVisibleWindow(int location, bool jump);
    /// Removes the strips, keeping the decorations (their registry owns them) and the ground.
    void clearStrips();
    void onEnterFrame(pf::Event& event);
    void onTouch(pf::Event& event);
    void onLevelTriggered(pf::Event& event);
    void onLevelTouch(pf::Event& event);
    void onMyChipTouch(pf::Event& event);
    void onHardcoreTriggered(pf::Event& event);
    void onUnlockerTriggered(pf::Event& event);
    /// Opens the road block of the unlocker button the avatar stands at.
    void openRoadBlockAt(const MapLevel& unlocker);
    void updateClouds(bool jump);
    void startCloudsSway();
    void checkSizeTextField();
    int playerLocation() const;
    double zoom() const;
    void meGo(MapLevel* button, bool jump);
    void startWalk();
    void onWalkComplete();
    void startCurrentLevel();
    void onAvatarPicture(const pf::Bitmap& picture);
    void rebuildAvatar();
    void attachTouchHandlers();
    void detachTouchHandlers();
    void traceFullMapInfo() const;

    bool _inited = false;
    std::vector<pf::Ref<MapLevel>> _levels;
    std::vector<pf::Ref<Chip3d>> _friendsIcon;
    std::vector<pf::Ref<MapLevel>> _hardcoreLevels;
    std::vector<pf::Ref<MapLevel>> _unlockers;
    pf::Ref<pf::Sprite> _hardcoreLevel;
    pf::Ref<pf::Sprite> _mapBG;
    pf::Ref<pf::Quad> _ground;
    /// Lawn under the first location, where the view may go so that the map's bottom bar leaves level 1 free.
    pf::Ref<pf::Quad> _lawnBelow;
    pf::Ref<Container> _footBelow;
    pf::Ref<pf::Sprite> _mapLvls;
    pf::Ref<pf::Sprite> _levelPulseContainer;
    pf::Ref<pf::Sprite> _lvlBacks;
    pf::Ref<pf::Sprite> _lvlIcons;
    pf::Ref<pf::Sprite> _lvlShines;
    pf::Ref<pf::Sprite> _lvlNums;
    pf::Ref<pf::Sprite> _lvlStars;
    pf::Ref<pf::Sprite> _mapChips;
    pf::Ref<pf::Sprite> _mapMyChip;
    pf::Ref<pf::Image> _clouds;
    bool _cloudsShown = true;

    int _minActiveLevel = 1;
    int _maxActiveLevel = 0;
    int _visLoc = 0;
    int _topLocInScreen = 0;
    int _bottomLocInScreen = 0;
    int _maxLocInScreen = 0;
    int _mapTY = 0;
    int _mapTX = 0;
    pf::Rectangle _mapBounds;
    bool _hasBounds = false;
    double _cloudsYDelta = 0;
    bool _dragBack = false;
    bool _easing = false;
    pf::Ref<pf::Timer> _dragTimer;

    MapLevel* _mePosLevel = nullptr;
    MapLevel* _curLevel = nullptr;
    MapLevel* _newLevel = nullptr;
    bool _mapLocked = false;
    bool _showLevelAfterAvaMoveComplete = true;
    /// An arrival found a dialog up: the next map update walks again.
    bool _walkAgain = false;
    pf::Ref<pf::Timer> _walkTimer;
    pf::Ref<pf::MovieClip> _currentShine;
    pf::Ref<pf::MovieClip> _selectedLevelShine;
    MapLevel* _currentLevelWithShine = nullptr;
    bool _touchHandlers = false;
};

} // namespace hd
