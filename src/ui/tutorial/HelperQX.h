#pragma once

#include "platform/core/Geometry.h"
#include "platform/display/Sprite.h"

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pf {
class Event;
class Image;
class Texture;
class TouchEvent;
} // namespace pf

namespace hd {

class BubbleField;
class Container;
class Game;

/// The game's one tutorial overlay. While a step is up it lies over the whole screen on the display root: a dark
/// picture with soft holes over the step's items, the tutor with a text bubble, a small arrow that acts out a swap and
/// a big arrow that points at a control. It decides which touches reach the game below, and its flags hold back
/// dialogs, the pause and the back key and confine the board's moves. The instance lives from a tutorial's first step
/// to its end and drops itself at the end; the flags outlive it. It also owns the local store "Helper".
class HelperQX : public pf::Sprite {
public:
    static constexpr std::string_view STORE = "Helper";
    static constexpr std::string_view LAYOUT = "HelperPopupMoblie";
    static constexpr std::string_view ATLAS = "AtlasHelper";
    static constexpr double FADE_TIME = 0.4;
    static constexpr double LISTENER_DELAY_MS = 500;
    static constexpr double TAP_BLOCK_MS = 100;
    static constexpr double START_LEVEL_DELAY_MS = 100;
    /// From the boss hint's eased scroll to the overlay over the boss.
    static constexpr double BOSS_SHOW_DELAY_MS = 1000;
    static constexpr double ARROW_BOB_TIME = 0.8;
    static constexpr double ARROW_BOB = 5;
    static constexpr double SWAP_SLIDE_TIME = 1.5;
    static constexpr double SWAP_SLIDE = 66;
    static constexpr double CELL = 71;
    static constexpr double HINT_FONT_SIZE = 24;
    /// The least room between the hint's bubble and the screen's edge.
    static constexpr double BUBBLE_MARGIN = 8;
    static constexpr int BOOSTER_ARROW_FRAMES = 2;
    static constexpr int ACCEPT_ARROW_FRAMES = 4;

    // Flags read across the game.
    static inline bool onScreen = false;
    static inline bool onScreenSessionHelper = false;
    /// The board refuses every tap while it is set.
    static inline bool noNoGodPleasesNoNoooooClick = false;
    static inline bool onScreenFullScreen = false;
    static inline bool isRotating = false;
    static inline bool pickIsInRightPosition = false;
    static inline bool locustIsInRightPosition = false;
    static inline bool catIsInRightPosition = false;
    static inline bool pickInGameHintWasShown = false;
    static inline bool locustInGameHintWasShown = false;
    static inline bool catInGameHintWasShown = false;
    static inline bool plusOneInGameHintWasShown = false;
    /// Debug switch: level tutorials run on every start.
    static inline bool seeHelperNow = false;
    static inline bool megaHarvestShowed = false;
    static inline bool wasShowPlus_5_Helper = false;

    static HelperQX& getInstance();
    static bool exists();
    static bool seeHelper() { return seeHelperNow; }
    /// Hides the overlay and draws it again for the new screen size.
    static void onResize();
    static void savePropertyToSO(std::string_view key, bool value);
    /// The stored value, or none for an absent key.
    static std::optional<bool> getPropertyFromSO(std::string_view key);
    /// Points the board's links of the overlay at the level's board.
    static void installBoardLinks();
    /// Drops the instance and every flag; for tests.
    static void resetForTests();

    HelperQX();
    ~HelperQX() override;

    void init();
    /// Builds the lesson's layers for a lesson of one step, on the map or on the level screen.
    void initSingleStep(bool onMap);
    void show();
    void animateHide();
    void destroyHelper(bool force = false);

    bool inHotItems(const pf::DisplayObject* picture) const;
    bool onTouchHotItems(const pf::DisplayObject* piecePicture) const;
    void upInParent();
    void clearShadowMask();

    // Drawing.
    /// The dark picture with rectangular holes over the items; a plain dark quad without items.
    static pf::Ref<pf::DisplayObject> createBGforObject(const std::vector<pf::Ref<pf::DisplayObject>>& items);
    static void cleanTexturesBG();
    pf::Ref<pf::DisplayObject> createBG_Circle(const std::vector<pf::Ref<pf::DisplayObject>>& items, int step);
    void positionHelper(std::string_view kind = "cat", std::optional<pf::Point> point = std::nullopt);
    void setFrameMobile(int pose);
    void createHint(const std::string& text);
    /// Moves the tutor so that she and her bubble lie wholly on the screen and, where there is room, clear of what
    /// the step uncovers.
    void keepBubbleOnScreen();
    void initBigArrow(const pf::Ref<pf::DisplayObject>& object);
    void initBigArrowForMapLevel(pf::Point point);
    void hideBigArrow();
    void hideCat();

    // The board tutorial.
    bool absenceHelper(const Game& record);
    void learnGame(BubbleField* field, const Game& record);
    bool canMoveTo(int x, int y) const;
    void addHintToVegForBoosterTut();
    void addHintToAcceptBoosterBtn();
    void addHotMushrooms() {}
    void addAllElementsOnField();
    /// The board's refusals of a touch on the piece at (x, y); with a swipe, the cell it is swiped to.
    static bool refusesTouch(int x, int y, std::optional<pf::Point> swipeTarget);

    // The map and the other hints.
    void onMapShowHelper();
    void onSelectLevelDialogBooster(const pf::Ref<pf::DisplayObject>& item = nullptr);
    bool onHarvestMode(const std::function<void()>& callback = {});
    void onMapAfter_2_Level_ShowHelper();
    void showNextStepOnMap();
    void onStartLevelInfo(const pf::Ref<pf::DisplayObject>& panel = nullptr);
    void tutorFullScreen(const pf::Ref<pf::DisplayObject>& fullScreenButton = nullptr);
    void onStartLevelInfoBoosterPick(const pf::Ref<pf::DisplayObject>& panel = nullptr, int pickPrice = 0);
    void onStartLevelInfoBoosterPick_Step_2(const pf::Ref<pf::DisplayObject>& buyButton = nullptr);
    void onPlus_5_ShowHelper(const pf::Ref<pf::DisplayObject>& plate = nullptr);
    void onSelectBossDamage();
    void onPlayerLoose(const pf::Ref<pf::DisplayObject>& panel = nullptr);

    // What tests and the gallery read.
    int currentStep() const { return _currentStep; }
    int numSteps() const { return _numSteps; }
    const std::string& currentHint() const { return _currentHint; }
    const std::vector<pf::Ref<pf::DisplayObject>>& hotItems() const { return _hotItems; }
    const std::vector<pf::Ref<pf::DisplayObject>>& activeHotItems() const { return _activeHotItems; }
    const std::vector<int>& arrayNeedHint() const { return _arrayNeedHint; }
    const pf::Ref<Container>& layout() const { return _layout; }
    const pf::Ref<pf::Sprite>& shadowMask() const { return _shadowMask; }

private:
    using Grid = std::array<std::array<int, 8>, 8>;

    // Steps.
    void initArrays(const std::optional<Grid>& grid);
    void defineCellHint(int column, int row, int code);
    void addingToHotItems(int step);
    static bool emptyStep(const std::optional<Grid>& grid);
    bool hasActiveCell() const;
    void showNextStepHelper();
    void moveBallHandler();
    void onStepMoveEnded();
    void finDoStep();
    void onLevelEnded();
    void endSpoiledStep();
    void onDialogUpdated();
    int unlockLevel(int boosterId) const;
    void rebuildDim(bool circles, int step = 0);
    /// The boss hint's timed continuations: the eased scroll to the boss, then the overlay over his picture.
    void mapGoBoss();
    void createBgForBoss();

    // Touches and timing.
    void onClickRoot3dMap(pf::Event& event);
    void onTouchRoot3d(pf::Event& event);
    void addListenefAfterTimeout();
    void addEventListenerForHide();
    void removeRootListeners();
    void onShowCompleteHandler();
    void onHideCompleteHandler();
    static void startLevelAfterTimeout();
    void clickAfterTimeout();
    void preparePoses();
    /// Puts the tutor at that spot, at that size, facing the other way when mirrored.
    void standTutor(pf::Point spot, bool mirrored, double scale);
    pf::Ref<pf::DisplayObject> helperPart(std::string_view name) const;
    pf::Ref<Container> figure() const;
    void showBigArrowPerFrames();
    void redraw();
    void clean();
    void listenToBoard(bool listen);

    pf::Ref<pf::Sprite> _shadowMask;
    pf::Ref<Container> _layout;

    int _currentStep = 0;
    int _numSteps = 0;
    std::vector<pf::Ref<pf::DisplayObject>> _hotItems;
    std::vector<pf::Ref<pf::DisplayObject>> _activeHotItems;
    std::vector<pf::Ref<pf::DisplayObject>> _passiveHotItems;
    std::vector<int> _arrayNeedHint;
    std::string _currentHint;

    bool omMap = false;
    bool _needButton = false;
    bool needListenerClick = false;
    double _timeoutBefoListenerAdd = LISTENER_DELAY_MS;
    bool _stepMoveEnded = false; ///< The move of a step ended before its overlay had faded.
    bool _needStart2Level = false;
    bool _needReturnToCurrentLevel = false;
    bool _needDispatchEvent = false;
    bool _noBooster = false;
    bool _needCatToLeftDown = false;
    bool _needWitchToLeft = false;
    bool _isLeperFirstLevelStep3 = false;
    bool _isBossMapHint = false;
    bool _endsOnDialogUpdate = false;
    bool _endsOnResize = false;
    /// The level-start test answered false: whatever ends the tutorial must tell the session.
    bool _prepared = false;
    bool _listeningBoard = false;
    bool _listeningTap = false;
    bool _listeningPass = false;

    // Redraw memory.
    bool _redrawBg = false;
    bool _redrawCircles = false;
    int _redrawCircleStep = 0;
    bool _redrawHelper = false;
    std::string _redrawKind = "cat";
    std::optional<pf::Point> _redrawPoint;

    // Where the rules put the tutor, before she stands clear of the step.
    pf::Point _tutorSpot;
    bool _tutorMirrored = false;
    /// Her pose follows the half of the screen she stands in.
    bool _tutorPoseByHalf = false;
    bool _redrawArrow = false;
    pf::Ref<pf::DisplayObject> _redrawArrowTarget;

    // The level being taught.
    int _level = 0;
    std::string _levelType;
    std::array<std::optional<Grid>, 4> _grids;
    std::array<std::optional<std::string>, 4> _texts;
    std::optional<std::map<int, std::vector<std::string>>> _elementsGUI;
    std::optional<std::map<int, int>> _cat;
    std::vector<std::string> _pendingArrowBooster;
    pf::Ref<pf::DisplayObject> _arrowTarget;
};

} // namespace hd
