#pragma once

#include <string_view>

namespace pf {
class Event;
}

namespace hd {

/// Asks the player to rate the game in the store: at most once every ten won levels, from level 10 on, through the
/// device's own prompt. Its two counters outlive the run in the settings "currCountTillNextShow" and "canRate";
/// each answer goes to analytics. All static.
class RateBoxApp {
public:
    RateBoxApp() = delete;

    static constexpr int MIN_PLAYER_LVL_TO_PROMPT = 10;
    static constexpr int SHOW_FREQUENCY = 10;
    static constexpr int MIN_LAUNCHES_TIL_PROMPT_AFTER_DECLINE = 0;
    static constexpr int MIN_DAYS_TIL_PROMPT_AFTER_DECLINE = 0;
    static constexpr int COOLDOWN_DAYS_DEFAULT = 0;
    static constexpr std::string_view APP_ID = "";

    static constexpr std::string_view COUNT_SETTING = "currCountTillNextShow";
    static constexpr std::string_view CAN_RATE_SETTING = "canRate";

    static constexpr std::string_view EVENT_SHOWN = "action_rating_dialog/show_rating_dialog";
    static constexpr std::string_view EVENT_NOT_SHOWN = "action_rating_dialog/not_show_rating_dialog";
    static constexpr std::string_view EVENT_RATED = "action_rating_dialog/did_rate";
    static constexpr std::string_view EVENT_LATER = "action_rating_dialog/declined_to_rate";
    static constexpr std::string_view EVENT_NEVER = "action_rating_dialog/will_never_rate";

    /// Sets the device's prompt up, once; where the device has none it tries again on the next call.
    static void init();
    /// Counts one won level.
    static void incrementEventCounter();
    /// Shows the prompt when the player is online, at level 10 or above, has not said never, and has won ten levels
    /// since it last showed.
    static void showRatingDialog(int level);
    static void resetRateBox();

    static int currCountTillNextShow() { return _currCountTillNextShow; }
    static bool canRate() { return _canRate; }
    static bool isShown() { return _isShown; }
    static bool isInited() { return _isInited; }

    /// Back to a fresh run; for tests.
    static void reset();

private:
    /// Reads the two counters from the settings, once a run.
    static void load();
    static void setCount(int count);
    static void setCanRate(bool value);
    static void notShown();
    static void onActivate(pf::Event& event);
    static void onRate(pf::Event& event);
    static void onLater(pf::Event& event);
    static void onNever(pf::Event& event);
    static void onNoNetwork(pf::Event& event);
    static void onDisplayed(pf::Event& event);

    static inline int _currCountTillNextShow = 0;
    static inline bool _canRate = true;
    static inline bool _isShown = false;
    static inline bool _isInited = false;
    static inline bool _loaded = false;
};

} // namespace hd
