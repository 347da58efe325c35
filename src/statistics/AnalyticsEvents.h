#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hd {

/// Every event, sample and error that the game reports, one function each, so that the screens, dialogs and the
/// server link name a moment of play and this class knows how it goes out. All go through the analytics facade and
/// return at once.
class AnalyticsEvents {
public:
    static constexpr std::string_view LEVEL_OPEN = "levelopen/";
    static constexpr std::string_view LEVEL_START = "levelstart/";
    static constexpr std::string_view LEVEL_WIN = "levelwin/";
    static constexpr std::string_view LEVEL_UP = "LEVEL_UP";
    static constexpr std::string_view LEVEL_EXIT = "levelexit/";
    static constexpr std::string_view LEVEL_LOSE = "levellose/";
    static constexpr std::string_view TUTORIAL_STEP = "tutorial/step";
    static constexpr std::string_view SHOP_FROM_MAP = "shop/from_map";
    static constexpr std::string_view SHOP_INGAME_BOOSTER_POPUP = "shop/ingame_booster_popup";
    static constexpr std::string_view SHOP_BUY = "shop/buy";
    static constexpr std::string_view SHOP_BOOSTER_POPUP = "shop/booster_popup";
    static constexpr std::string_view BOOSTER_POPUP_SHOW = "boosterpopup/show";
    static constexpr std::string_view BOOSTER_POPUP_BUY = "boosterpopup/buy";
    static constexpr std::string_view BANK_BUY = "bank/buy";
    static constexpr std::string_view BANK_BUY_DONE = "bank/buydone";
    static constexpr std::string_view RATING_SHOWN = "action_rating_dialog/show_rating_dialog";
    static constexpr std::string_view RATING_NOT_SHOWN = "action_rating_dialog/not_show_rating_dialog";
    static constexpr std::string_view RATING_DID_RATE = "action_rating_dialog/did_rate";
    static constexpr std::string_view RATING_DECLINED = "action_rating_dialog/declined_to_rate";
    static constexpr std::string_view RATING_NEVER = "action_rating_dialog/will_never_rate";
    static constexpr std::string_view FPS_SAMPLE = "fps";
    static constexpr std::string_view SERVER_RESPONSE = "server_response";
    static constexpr std::string_view PING_TIMEOUT = "ping_timeout";

    /// The player tapped a level on the map with lives left, and its top list is being asked for.
    static void levelOpen(int levelId);
    /// The level screen is being built; the value is the player's lives.
    static void levelStart(int levelId);
    /// A won level's results dialog has been shown: "levelwin/" with the level, then "LEVEL_UP" with the player's
    /// level + 1, also when an earlier level was won again.
    static void levelWin(int level);
    /// The player confirmed leaving the level, and again when the level then ends surrendered.
    static void levelExit(int level);
    /// A level ended neither won nor surrendered.
    static void levelLose(int level);
    /// The tutorial overlay shows a step; stepCount is the number of steps of the tutorial under way, the same for
    /// each of its steps.
    static void tutorialStep(int stepCount);
    /// The map panel's shop button.
    static void shopFromMap();
    /// In a level, a booster of which none is left was picked, just before its purchase confirmation opens.
    static void shopIngameBoosterPopup();
    /// A shop item's buy button: "shop/buy", then "shop/booster_popup".
    static void shopBuy();
    /// The purchase confirmation is set up to sell a booster.
    static void boosterPopupShow();
    /// The purchase confirmation's buy button.
    static void boosterPopupBuy();
    /// A gold pack's buy button, before the connectivity check.
    static void bankBuy();
    /// A gold pack's order completed.
    static void bankBuyDone();

    // The rating prompt.
    static void ratingDialogShown();
    /// Asked for but not shown: offline, or its conditions not met.
    static void ratingDialogNotShown();
    static void ratingDidRate();
    static void ratingDeclinedToRate();
    static void ratingWillNeverRate();

    /// The frame-rate sample of every activation and of each switch to the level screen.
    static void fpsSample();
    /// A game-server exchange or the log upload failed: "ping_timeout" at its time limit, the HTTP layer's name of
    /// the failure after the last try, or the type of the error that a reply handler raised.
    static void serverResponseError(std::string_view name);

private:
    static void event(std::string_view name, std::int64_t value = 1);
    static std::string numbered(std::string_view name, int number);
};

} // namespace hd
