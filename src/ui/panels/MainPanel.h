#pragma once

#include "ui/Container.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pf {
class Event;
class Sprite;
class Timer;
} // namespace pf

namespace hd {

class Button;

/// The logic of the panel over the map: the lives with their refill clock, the gold, the shop, the mailbox and the
/// settings buttons, the New Year amulet, and the static accessors the rest of the game uses. The phone panel
/// (MainPanelMobile) brings its own layout, set-up and placement; what stands here beside it was written for a wider
/// panel with a user bar and a column of promotion buttons, which only the gallery builds.
///
/// The lives clock is one 1000 ms timer for the whole run. It counts on every screen while lives are below the
/// maximum, so no life is lost on the title or in a level; each life it gives is written into the local save with the
/// moment its period ended, so that the save's own refill does not give it again. A server reply's lives and wait
/// replace the count, and time spent away is credited by the controller.
class MainPanel : public Container {
public:
    static constexpr std::string_view WIDE_LAYOUT = "MainPanel";
    static constexpr double REFILL_TICK_MS = 1000;
    static constexpr double LIVES_BOUNCE_SCALE = 1.4;
    static constexpr double LIVES_BOUNCE_UP = 0.2;
    static constexpr double LIVES_BOUNCE_DOWN = 0.1;
    static constexpr double FADE_TIME = 0.5;
    static constexpr double DUST_TICK_MS = 200;
    static constexpr int DUST_TICKS = 20;

    /// The panel on screen, or null.
    static pf::Ref<MainPanel> instance();
    static void updateHintNewYearAmulet();
    static void updateGraphNewYearAmulet();
    static void showInviteDialog();
    static inline bool needSuperAction = false;

    /// Starts the lives clock when it is stopped; it stops itself at full lives.
    static void startRefillTimer();
    static void stopRefillTimer();
    static bool refillTimerRunning();
    /// One step of the lives clock: a life when the wait is over, else a second off the wait; then the panel on
    /// screen, if any, shows the new count.
    static void refillTick();
    /// Writes the player's lives into the local save, with the moment from which the running wait counts; without
    /// a social network the save then goes to the mobile backend when the probe answers online.
    static void storeLives();
    /// Restarts the lives clock at every player update, for the whole run; once is enough.
    static void installLivesClock();

    /// "29:07", "0:05"; a wait of zero or less is "0:00".
    static std::string formatCountdown(int seconds);

    MainPanel();
    ~MainPanel() override;

    /// Refreshes the gold and the mail counter.
    virtual void updateButtons();
    /// Runs one step of the lives clock at once.
    void updatePanels();
    pf::Ref<Button> getWheelBtn() const;
    virtual void onResize();
    virtual void addListenerFromBtn();
    virtual void removeListenerFromBtn();
    /// The lives count shows its change.
    virtual void addMagicToLivesPanel();
    void updatePanelLife();

    // The wider layout's members.
    void checkViralAction();
    pf::Ref<pf::DisplayObject> getFullScreenButton() const;
    pf::Ref<pf::DisplayObject> getSeedsPanel() const;
    void hideFade(pf::BoundCall<void()> callback);
    void checkAmuletFrozenHeart();
    void freeze();
    void unfreeze();
    bool frozenHeart() const { return _frozenHeart; }

    // The handlers that both panels attach.
    void onUpdateUser();
    void onShop();
    void onMail();
    void onAddLife();
    void onAddSeeds();

    /// The gold widget of the wider layout; nothing assigns it.
    pf::Ref<Container> goldBalance;
    bool addedAmuletNewYear() const { return _addedAmuletNewYear; }

protected:
    void construct() override;
    std::string_view parseUIClass() const override { return WIDE_LAYOUT; }
    /// The set-up, run once the layout is built.
    virtual void init();
    /// Runs when the panel leaves the stage.
    virtual void destructor();

    void checkNewYearAmulet();
    void refreshLivesPanel(Container& panelLife);

    void onMusic();
    void onSound();
    void onSaleAction();
    void onBonus();
    void onVantle() {}
    void breakIce();

    /// The column of promotion buttons of the wider layout, in slot order; nothing fills it.
    static inline std::vector<pf::Ref<pf::DisplayObject>> rightColumn;
    static const std::array<pf::Point, 5> RIGHT_COLUMN_SLOTS;
    static constexpr pf::Point GOLD_BALANCE_SLOT{220, 10};

    bool _addedAmuletNewYear = false;
    bool _frozenHeart = false;
    bool _frozen = false;
    std::string _frozenHint;
    pf::Ref<pf::Timer> _dustTimer;
    pf::Ref<pf::Sprite> _dustHolder;
    bool _destroyed = false;

private:
    void onRemovedFromStage();
};

} // namespace hd
