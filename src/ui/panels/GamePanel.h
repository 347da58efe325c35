#pragma once

#include "ui/Container.h"

#include <any>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pf {
class Event;
class Image;
class MovieClip;
class Sprite;
class TextField;
class Timer;
class Tween;
} // namespace pf

namespace hd {

class Booster;
class Button;
class CounterPanel;
class IBubbleCell;
class VegetablesPanel;

/// The heads-up panel of a level: the score gauge (a boiler that fills with broth) with the level score, its three
/// stars and the avatars riding along it, the moves or seconds left, the goal counters on their plate, the five-moves
/// offer, the settings button and the booster bar. One panel stands beside the board for the whole of a level; the
/// screen switcher makes it after the session, scales it so that the screen's short side is 650 panel units, and
/// removes it with the level screen, upon which it tears itself down.
///
/// It follows the GUI bus and reads the level's record; it changes the game only through the five-moves offer and
/// the booster bar, which chooses, buys, aims and accounts for boosters and leaves their effects to the board.
class GamePanel : public Container {
public:
    /// One entry of a level's friends' top list: the friend's network id and score in percent.
    struct TopEntry {
        std::string user_id;
        int score = 0;
    };

    /// The avatars' travel along the gauge and their y at an empty gauge.
    static constexpr int _progressbarHeight = 130;
    static constexpr int _progressbarY = 95;
    /// The five-moves offer shows on levels above this one.
    static constexpr int _levelShowPlatePlusFIVEMOVES = 2;
    /// Moves left below this start the blinking and the offer.
    static constexpr int FEW_MOVES = 6;
    static constexpr double BOOSTER_ITEM_STEP = 120;
    static constexpr double BOOSTER_ITEM_SCALE = 0.5;

    GamePanel();
    ~GamePanel() override;

    /// The level has ended; the panel, the bar, the board and the boss refuse actions while it is set.
    static inline bool stopGame = false;
    /// The level's friends' top list, set by the level-start dialogs before the panel is made; read once.
    static inline std::vector<std::optional<TopEntry>> top;

    static GamePanel* instance() { return _instance; }
    static GamePanel* exist() { return _instance; }

    /// The gauge function: the share of the gauge that a score fills against the three ascending targets.
    static double getProgress(double score, const std::array<int, 3>& targets);

    /// The score gauge's position in the panel; the screen switcher lays the board out beside it.
    pf::Point panelPoints() const;

    // The tutorial's hot spots.
    static pf::Ref<pf::DisplayObject> returnPus_5_Moves();
    static pf::Ref<pf::DisplayObject> returnMovePanel();
    static pf::Ref<pf::DisplayObject> returnVegetablesBg();
    static pf::Ref<pf::DisplayObject> returnVegetableFirst();
    static pf::Ref<pf::DisplayObject> returnVegetableTwo();
    /// The hot spot of the bar's item named like the booster, or null.
    static pf::Ref<pf::DisplayObject> returnBooster(const std::string& name);
    static pf::Ref<pf::DisplayObject> returnAcceptBoosterBtn();
    std::vector<pf::Ref<pf::DisplayObject>> returnScoreDisplayObject() const;
    static void onMenu() {}
    static void updateButtons();

    /// The centre of the moves plate in stage coordinates.
    pf::Point getClockPosition() const;
    const pf::Ref<Button>& btnSettings() const { return _btnSettings; }
    bool isBossMode() const { return _isBossMode; }
    const pf::Ref<CounterPanel>& counterPanel() const { return _counterPanel; }

    /// The five-moves offer's tap.
    void onBuyMoves(pf::Event& event);

    // Members no flow of the level calls.
    void onClose();
    void onMusic();
    void onSound();
    void fluidLevelLow(int score) { starsBlockUpdate(score, true); }
    pf::Point returnGlobalPointBoiler() const;
    pf::Point returnGlobalPointMoves() const;
    pf::Ref<pf::DisplayObject> returnBossStand() const;
    bool hit(pf::Point stagePoint) const;

    // The booster bar.
    /// Refreshes every item from the player's stock.
    void updateBoosters();
    /// Takes the cell under a stage point as the chosen booster's target.
    void selectBoosterTarget(pf::Point stagePoint, bool isLocust = false);
    void unselectBoosterTarget();
    /// Drops the chosen booster; with giveBack a waiting unit bought in the level goes back to the stock.
    void deactivateManualBooster(bool giveBack = false);
    void onBoosterDeclineBtn(pf::Event& event);
    void onBoosterAcceptBtn(pf::Event& event);
    /// The board accepted a target: the cursor goes and the use is reported.
    static void useBoosterComplete();
    const pf::Ref<pf::DisplayObject>& getCursor() const { return _boosterCursor; }
    /// A tap on an item, as the item's touch handling sends it.
    void onTouchBooster(const pf::Ref<Container>& item);

    // Members of the bar no flow of the level calls: a nag that points at a booster, its fade-out, a pulse of an
    // item, the reset of an item's back, and the use of a bought unit on the current target.
    void addHintToBooster();
    void hideInfernalHintBooster();
    static void pulseBooster(const std::string& name);
    void onCompleteHideHintToBooster(const pf::Ref<Container>& item);
    void afterBuyLevelBooster();
    const pf::Ref<Container>& nagItem() const { return _nagItem; }

    const std::vector<pf::Ref<Container>>& boostersArray() const { return _boostersArray; }
    const pf::Ref<Booster>& currentBooster() const { return _currentBooster; }
    const pf::Ref<Booster>& levelBooster() const { return _LevelBooster; }
    IBubbleCell* targetCell() const { return _cell; }
    bool boosterIslelected = false;
    bool boosterTargetWasChosen = false;
    bool acceptBoosterBtnAvailable = true;
    pf::Ref<Container> selectedButtonBooster;

    // Seen by tests and the gallery.
    bool platePlusFiveShown() const;
    bool movesBlinking() const { return _blinking; }
    double liquidY() const;
    double boilerMaskHeight() const { return _boilerMaskHeight; }
    const std::vector<pf::Ref<pf::DisplayObject>>& avatars() const { return _avatarFrames; }

protected:
    void construct() override;
    std::string_view parseUIClass() const override;

private:
    friend struct GamePanelTestAccess;

    void recalculateVeg_BG_Scale();
    void initView();
    void initLiquid();
    void onResize();
    void layoutGoalsNormal(bool landscape, double F);
    void layoutGoalsBoss(bool landscape, double F);
    void starsBlockUpdate(int score, bool keepAvatar = false);
    void setPointsText(int score, bool pulse);
    void updateScoreHandler(pf::Event& event);
    void onEnterFrame(pf::Event& event);
    void onUpdateDialog(pf::Event& event);
    void updateMovesHandler(pf::Event& event);
    void updateTimeHandler(pf::Event& event);
    void onUpdateUser(pf::Event& event);
    void onShowBtnClose(pf::Event&) {}
    void onSettings(pf::Event& event);
    void onDimensionResize(pf::Event& event);
    void onRemoved(pf::Event& event);
    void blinkMoves(pf::Event& event);
    void startBlinking();
    void stopBlinking();
    void showAdd_5_Moves();
    void hideAdd_5_Moves();
    void addFriendsAvatars();
    void loadAva(const pf::Ref<Container>& frame, const std::string& url, bool isMe);
    void teardown();

    // The booster bar.
    void initBoosters();
    void layoutBoosters(bool landscape, double F);
    void proceedTouch(const pf::Ref<Booster>& booster);
    bool tryUseInstantBooster(const pf::Ref<Booster>& booster);
    void activateManualBooster();
    void setBoosterButtonSelected(const std::string& name, bool on);
    void wireBoosterButtons(bool on);
    void onBoosterUp(pf::Event& event);
    void listenStageTouches(bool on);
    void cancelAddTouchListener();
    void onBoosterItemTouch(pf::Event& event);
    void afterUseReported();
    pf::Ref<Container> itemNamed(const std::string& name) const;
    void destroyBoosters();

    static inline GamePanel* _instance = nullptr;

    bool _isBossMode = false;
    std::array<int, 3> _scoreTargets{};
    std::vector<pf::Ref<Container>> _counterElements;
    pf::Ref<CounterPanel> _counterPanel;
    int _counterPanelHorizOffset = 0;
    pf::Ref<pf::MovieClip> _liquidInBoiler;
    pf::Ref<pf::Sprite> _maskedDisplayObject;
    pf::Ref<pf::Image> _boilerMask;
    double _boilerMaskHeight = 0;
    bool _boilerAnimation = false;
    pf::Ref<pf::Tween> _twAva;
    pf::Ref<pf::Tween> _twLiquid;
    std::vector<pf::Ref<pf::Image>> _avatars;
    std::vector<pf::Ref<pf::DisplayObject>> _avatarFrames;
    pf::Point _pointAddMoves;
    bool _invalid = false;
    bool _blinking = false;
    bool _tornDown = false;
    pf::Ref<pf::Sprite> _settingsStrip;
    pf::Ref<Button> _btnSettings;
    pf::Ref<VegetablesPanel> _vegBg;

    // The booster bar.
    std::vector<pf::Ref<Container>> _boostersArray;
    pf::Ref<Booster> _currentBooster;
    pf::Ref<Booster> _LevelBooster;
    pf::Ref<pf::DisplayObject> _boosterCursor;
    IBubbleCell* _cell = nullptr;
    bool _stageTouches = false;
    /// The pending 50 ms wait after a booster is chosen before touches on the stage pick its target.
    pf::Ref<pf::Timer> _timeoutAddTouchListener;
    /// Counts the taps on the bar, so that a delayed step of an older tap does nothing.
    std::uint64_t _boosterGeneration = 0;
    pf::Ref<Container> _nagItem;
    int _movesSinceNag = 0;
    int _movesWithNag = 0;
    bool _nagShownOnce = false;
};

} // namespace hd
