/*
 * Fills the hooks through which the server replies, the map panel and the start-window scheduler
 * reach the promotion dialogs, so that those callers need not know the dialog classes. install()
 * sets the hooks, and each looks its dialog up when it is called, not when it is installed.
 * forget() resets the dialogs and clears the data behind them.
 */
#include "ui/dialogs/PromotionLinks.h"

#include "data/RecordLinks.h"
#include "data/ViralAction.h"
#include "data/WheelOfFortuneManager.h"
#include "managers/StartWindowsManager.h"
#include "net/ConnectionLinks.h"
#include "ui/dialogs/promo/CompetitionDialog.h"
#include "ui/dialogs/promo/ViralityDialog.h"
#include "ui/dialogs/requests/SendInvitesToFriendsDialog.h"
#include "ui/dialogs/wheel/WheelDialog.h"
#include "ui/dialogs/wheel/WheelOfFortunePopup.h"
#include "ui/panels/MapPanelLinks.h"
#include "utils/Log.h"

namespace hd {

void PromotionLinks::install()
{
    RecordLinks::setWheelPrize = [](int prizeIndex) {
        // Asking exists() first means a prize that arrives after the wheel has closed is logged
        // and dropped.
        if (!WheelDialog::exists()) {
            Log::w("wheel of fortune: a prize with no wheel open");
            return;
        }
        WheelDialog::instance()->setPrize(prizeIndex);
    };
    ConnectionLinks::setWheelDelayShow = [] { WheelDialog::delayShow = true; };
    ConnectionLinks::setCompetition = [](const CompetitionNotice& notice) { CompetitionDialog::setParam(notice); };
    MapPanelLinks::showWheel = [] { WheelDialog::showWheel(); };
    MapPanelLinks::showVirality = [] { ViralityDialog::getInstance()->show(); };
    MapPanelLinks::viralActionButton = [] { return ViralAction::instance().showActionButton(); };
    // Invites sent or given up from the invite picker change the viral tasks on show.
    SendInvitesToFriendsDialog::rebuildViralTasks = [] {
        if (ViralityDialog::exists()) {
            ViralityDialog::getInstance()->refresh();
        }
    };
    // The entries are keyed by dialog name, so a repeated install() replaces them and adds no
    // second one.
    StartWindowsManager::Links::showers["WheelDialog"] = [] { WheelDialog::instance()->showNow(); };
    StartWindowsManager::Links::showers["CompetitionDialog"] = [] { CompetitionDialog::showDialog(); };
    StartWindowsManager::Links::showers["ViralityDialog"] = [] { ViralityDialog::getInstance()->show(); };
}

void PromotionLinks::forget()
{
    WheelOfFortunePopup::resetForTests();
    WheelDialog::resetForTests();
    ViralityDialog::resetForTests();
    // The one hook emptied directly here; install() has to run again before invites refresh the
    // viral tasks.
    SendInvitesToFriendsDialog::rebuildViralTasks = {};
    CompetitionDialog::resetForTests();
    WheelOfFortuneManager::instance().clear();
    ViralAction::instance().clear();
}

} // namespace hd
