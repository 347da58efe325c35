#pragma once

#include "IMain.h"
#include "platform/display/Sprite.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pf {
class Event;
class ITracker;
class IWebView;
class Timer;
class Runtime;
} // namespace pf

namespace hd {

class Map;
class SettingsPanelMobile;
class SocNetworkButtonMobile;
class SocNetworkPanelMobile;
class User;

/// The application controller: the one object that lives from the end of the launcher's loading to the end of the
/// run. It runs the start chain that takes the game from the launch screen to the title (network registry, texts,
/// sound switches, connectivity check, server login), keeps the player's record in step with the server's replies,
/// and answers the device: suspend and resume, the back and menu keys, resizes and the debug shortcuts.
class Main : public pf::Sprite, public IMain {
public:
    static constexpr std::string_view RESIZE_RECALCULATION_COMPLETE = "resize_recalculation_complete";
    /// The launcher's progress events, sent on the native stage.
    static constexpr std::string_view PRELODER = "preloder";
    static constexpr std::string_view PRELODER_END = "preloder_end";
    static constexpr bool NEED_TRACE = false;
    /// The local store that tells a first run.
    static constexpr std::string_view UINFO_STORE = "as/uinfo";
    static constexpr int DEFAULT_LIFE_REFILL_TIME = 1800;
    static constexpr double RESIZE_FOLLOW_UP_MS = 30;

    /// The runtime's first frame: shows the logo and hands over to the launcher.
    static void start(pf::Runtime& runtime);

    Main();
    ~Main() override;

    /// The one controller; null before the launcher made it.
    static Main* instance();
    /// The native stage (the runtime); set at set-up.
    static pf::Runtime* stg;
    /// The highest level and location, from the embedded files.
    static inline unsigned MAX_LVL_AVAILABLE = 0;
    static inline unsigned MAX_LOC_AVAILABLE = 0;
    /// True on a first run: the store "as/uinfo" had no "uid".
    static inline bool isInstall = false;
    static inline std::optional<std::string> test_group_from_flashvars;
    /// The install tracker's client id, sent with every tracker event: the deployment's "tracker_client_id". The
    /// desktop has no tracker.
    static inline std::string ADX_CLIENTID;
    /// The one player record.
    static User& player();
    /// The map screen object, taken once the title is up.
    static pf::Ref<Map> map;
    /// The current settings strip: the title, the map panel and the in-level panel each make their own current.
    static inline pf::Ref<SettingsPanelMobile> settingsPanelInstance;
    /// The network chooser that the title and the map panel show, made at set-up before the start chain.
    static inline pf::Ref<SocNetworkPanelMobile> socNetworkPanelInstance;
    /// The connect-a-network button that dialogs lay over one of their buttons, and the one of the friends' top lists.
    static inline pf::Ref<SocNetworkButtonMobile> socNetworkButtonInstance;
    static inline pf::Ref<SocNetworkButtonMobile> socNetworkTopInstance;

    void fadeInFromScreen(pf::Ref<pf::Texture> picture) override;

    /// The handler of the server link's UPDATE_USER, for the whole run.
    void update_user(pf::Event& event);
    /// After the player switched social network: dialogs down, the login again, the map refreshed.
    static void updateGameState();
    /// Refreshes the network chooser's buttons on the title when it is built, else on the map panel.
    static void refreshNetworkChooser();

    /// The bar above a full-screen page, in stage pixels, and the place of its close button's centre from the right.
    static constexpr std::string_view LIGHT_BOX_BAR = "btnCloseFB";
    static constexpr double LIGHT_BOX_BAR_HEIGHT = 50;
    static constexpr double LIGHT_BOX_BUTTON_INSET = 25;
    /// Closes the full-screen page opened before, if any; with true opens a new web view over the stage below a bar
    /// whose button closes it. Where the device has no web view nothing opens.
    static void lightBox(bool show = true);
    /// The web view that lightBox() opened, or null; callers listen to its address changes and load their page.
    static inline pf::Ref<pf::IWebView> _swv;
    /// Schedules the away reminders and quits; a failure on the way is ignored.
    void close();

    /// The turn of the random start windows.
    static constexpr double TIMER_MILISECOND = 300000;
    /// Every TIMER_MILISECOND asks the start windows for a random one, when the map shows under no dialog, neither
    /// the gold bank nor the tutorial being up. Nothing in the game starts it.
    void startTimer();
    /// The state text of the support report.
    std::string getApplicationDump() const;

    /// The resize handler: the metrics, every screen's layout, then RESIZE_RECALCULATION_COMPLETE on this object.
    void onResize();
    void onActivate();
    void onDeactivate();
    void onKeys(pf::Event& event);
    /// A click on the native stage: the nearest sprite from the clicked object up that is in button mode plays the
    /// click sound, once. The game's own buttons play theirs themselves and are in no button mode.
    void onGlobalClick(pf::Event& event);
    /// The sprite in button mode that a click on that object belongs to, or null.
    static const pf::Sprite* clickedButton(const pf::DisplayObject* clicked);

    /// Whether the start chain has built the title; keys that act on screens wait for it.
    bool titleBuilt() const { return _titleBuilt; }

    /// Lives refilled by time away: one for each started refill period beyond the time that was left, never above
    /// maxLife, the overshoot carried into the next wait. True when a life was credited or the wait wrapped.
    static bool creditLives(int& life, int maxLife, int& timeLeftForNewLife, double awayMs);
    /// Credits the player's lives for the time away from the game.
    static void creditTimeAway(double awayMs);
    /// The A/B group as the game knows them; any other becomes "0".
    static std::string normalizedTestGroup(std::string_view group);

    /// The install tracker when the device has one, else null.
    static pf::ITracker* tracker();
    /// Reports one app event to the install tracker with the tracker's client id; nothing without a tracker.
    static void reportAppEvent(const std::string& name, const std::string& value = {},
                               const std::string& currency = {});

    /// Forgets the controller's class-level state; for tests.
    static void resetForTests();

protected:
    void construct() override;

private:
    void init();
    void start();
    void onApiInitOk();
    void getLangText();
    void connectionAuth();
    void auth_ok();
    void loadRes_MENU_Loaded();
    void sendPreloader(std::string_view type);
    bool onBackKey();
    void onMenuKey();
    void onShortcut(char letter);
    void saveLog();
    void onRandomWindowTurn();

    bool _titleBuilt = false;
    bool _initDone = false;
    /// The runtime's millisecond counter at the last suspension; 0 when none is pending.
    double _timeDeactivate = 0;
    pf::Ref<pf::Object> _timeoutUtil;
    pf::Ref<pf::Timer> _randomWindowTimer;
};

} // namespace hd
