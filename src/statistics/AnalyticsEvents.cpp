/*
 * Turns moments of play into event names and hands them to the analytics wrapper. Plain events go
 * through one private helper, with the value 1 unless the caller gives another, while frame-rate
 * samples and server errors use the wrapper's own calls for them. Nothing is stored here, so
 * lives, level and frame rate are read at the moment of the call.
 */
#include "statistics/AnalyticsEvents.h"

#include "data/User.h"
#include "statistics/VexiloApiWrapperMobile.h"
#include "utils/FPSCounter.h"

namespace hd {

void AnalyticsEvents::levelOpen(int levelId)
{
    event(numbered(LEVEL_OPEN, levelId));
}

void AnalyticsEvents::levelStart(int levelId)
{
    event(numbered(LEVEL_START, levelId), User::player().life());
}

void AnalyticsEvents::levelWin(int level)
{
    event(numbered(LEVEL_WIN, level));
    // The value comes from the player's record, not from the level just won: winning level 3 again
    // with the record at 12 sends "levelwin/3" and then 13.
    event(LEVEL_UP, User::player().level() + 1);
}

void AnalyticsEvents::levelExit(int level)
{
    event(numbered(LEVEL_EXIT, level));
}

void AnalyticsEvents::levelLose(int level)
{
    event(numbered(LEVEL_LOSE, level));
}

void AnalyticsEvents::tutorialStep(int stepCount)
{
    event(numbered(TUTORIAL_STEP, stepCount));
}

void AnalyticsEvents::shopFromMap()
{
    event(SHOP_FROM_MAP);
}

void AnalyticsEvents::shopIngameBoosterPopup()
{
    event(SHOP_INGAME_BOOSTER_POPUP);
}

void AnalyticsEvents::shopBuy()
{
    event(SHOP_BUY);
    event(SHOP_BOOSTER_POPUP);
}

void AnalyticsEvents::boosterPopupShow()
{
    event(BOOSTER_POPUP_SHOW);
}

void AnalyticsEvents::boosterPopupBuy()
{
    event(BOOSTER_POPUP_BUY);
}

void AnalyticsEvents::bankBuy()
{
    event(BANK_BUY);
}

void AnalyticsEvents::bankBuyDone()
{
    event(BANK_BUY_DONE);
}

void AnalyticsEvents::ratingDialogShown()
{
    event(RATING_SHOWN);
}

void AnalyticsEvents::ratingDialogNotShown()
{
    event(RATING_NOT_SHOWN);
}

void AnalyticsEvents::ratingDidRate()
{
    event(RATING_DID_RATE);
}

void AnalyticsEvents::ratingDeclinedToRate()
{
    event(RATING_DECLINED);
}

void AnalyticsEvents::ratingWillNeverRate()
{
    event(RATING_NEVER);
}

void AnalyticsEvents::fpsSample()
{
    VexiloApiWrapperMobile::instance().trackPrf(FPS_SAMPLE, FPSCounter::fps());
}

void AnalyticsEvents::serverResponseError(std::string_view name)
{
    VexiloApiWrapperMobile::instance().trackError(SERVER_RESPONSE, name);
}

void AnalyticsEvents::event(std::string_view name, std::int64_t value)
{
    VexiloApiWrapperMobile::instance().trackEvent(name, value);
}

// Puts no separator between name and number, so the constant must end with its own: "levelopen/"
// and 7 give "levelopen/7", while "tutorial/step" and 3 give "tutorial/step3".
std::string AnalyticsEvents::numbered(std::string_view name, int number)
{
    return std::string(name) + std::to_string(number);
}

} // namespace hd
