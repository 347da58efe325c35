// The promotions over the map: the wheel of fortune at rest and turning, its prize with and without a friend to tell,
// the viral tasks and the competition notice in its two kinds.
#include "tools/devtool/Gallery.h"
#include "tools/devtool/GameGalleryScenes.h"

#include "data/User.h"
#include "data/ViralAction.h"
#include "data/WheelOfFortuneManager.h"
#include "net/socialapi/FriendsAllList.h"
#include "net/socialapi/SocApiUser.h"
#include "ui/buttons/Button.h"
#include "ui/dialogs/promo/CompetitionDialog.h"
#include "ui/dialogs/promo/ViralityDialog.h"
#include "ui/dialogs/wheel/WheelDialog.h"
#include "ui/dialogs/wheel/WheelOfFortunePopup.h"

#include "platform/desktop/Runtime.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <utility>
#include <vector>

namespace devtool {

namespace {

// The map level behind every scene in this file, whether opened through openWheel or directly.
constexpr int LEVEL = 14;
/// A good part of a turn: the wheel at speed, its pointer flicking.
constexpr int SPIN_FRAMES = 75;

/// A prize table as the server sends it, and two free spins.
void fillWheel()
{
    // The nested braces become a JSON object keyed "0" to "7", one key for each prize. The four
    // booster prizes, "1", "3", "5" and "7", also carry a text; the gold and vip prizes have none.
    const hd::Json prizes = {
        {"0", {{"image", "heap_of_seeds"}, {"hint", "wheel_prize_gold_hint"}, {"name", "wheel_prize_gold_1000"}}},
        {"1",
         {{"image", "icon2_pick"}, {"hint", "wheel_prize_booster_hint"}, {"name", "wheel_prize_pick"}, {"text", "3"}}},
        {"2", {{"image", "bag_of_seeds"}, {"hint", "wheel_prize_gold_hint"}, {"name", "wheel_prize_gold_5000"}}},
        {"3",
         {{"image", "icon2_locust"},
          {"hint", "wheel_prize_booster_hint"},
          {"name", "wheel_prize_locust"},
          {"text", "2"}}},
        {"4", {{"image", "vip_sign"}, {"hint", "wheel_prize_vip_hint"}, {"name", "wheel_prize_vip"}}},
        {"5",
         {{"image", "icon2_plus1"},
          {"hint", "wheel_prize_booster_hint"},
          {"name", "wheel_prize_plus1"},
          {"text", "1"}}},
        {"6", {{"image", "bags_of_seeds"}, {"hint", "wheel_prize_gold_hint"}, {"name", "wheel_prize_gold_25000"}}},
        {"7",
         {{"image", "icon_cat"}, {"hint", "wheel_prize_booster_hint"}, {"name", "wheel_prize_cat"}, {"text", "2"}}},
    };
    // The table, the free tries and the price go in with one call, so a scene that needs another
    // balance has to pass the prizes again.
    hd::WheelOfFortuneManager::instance().setData({{"prizes", prizes}, {"free_tries", 2}, {"price", 10}});
}

// Fills only the list of all friends. The list of playing friends is left alone, so this person is
// not added as a player.
void addStranger()
{
    auto stranger = std::make_shared<hd::SocApiUser>();
    stranger->network_id = "31";
    stranger->first_name = "Алёна";
    stranger->last_name = "Полевая";
    stranger->setPhoto(devtool::scenes::samplePhoto(stranger->network_id, stranger->first_name));
    hd::FriendsAllList::setAllFriends({stranger});
}

// The table is filled before the wheel is shown. The frames run here let the dialog settle, so
// callers can press its button or put the prize over it straight away.
void openWheel(pf::Runtime& runtime)
{
    scenes::startToMap(runtime, LEVEL);
    fillWheel();
    hd::WheelDialog::showWheel();
    runtime.advanceFrames(scenes::DIALOG_SETTLE_FRAMES);
}

// The index is a position in getPrizes and must be from 0 to 7 with the table above. It is cast to
// an unsigned type, so a negative value would become a huge position.
void showPrize(pf::Runtime& runtime, int index, bool withFriend)
{
    openWheel(runtime);
    if (withFriend) {
        addStranger();
    } else {
        // Empties the list explicitly, so the picture without a friend does not depend on what the
        // start or another scene left there.
        hd::FriendsAllList::clear();
    }
    // The prize is read back from the manager, which works only because openWheel has filled it.
    // Index 4 takes the fifth prize, index 1 the second.
    hd::WheelOfFortunePopup::getInstance()->setPrize(
        hd::WheelOfFortuneManager::instance().getPrizes()[static_cast<std::size_t>(index)], 1);
}

void viralAction()
{
    // Two conditions are ready and four are not, in keeping with complete being false. Only invite
    // carries counts, 2 of 5. The separate order array fixes the sequence, since the keys of a
    // JSON object are not a dependable one; a new condition needs an entry in both places.
    hd::ViralAction::instance().setAction({{"conditions",
                                            {{"install", {{"ready", true}}},
                                             {"status", {{"ready", true}}},
                                             {"group", {{"ready", false}}},
                                             {"like", {{"ready", false}}},
                                             {"share", {{"ready", false}}},
                                             {"invite", {{"ready", false}, {"have", 2}, {"need", 5}}}}},
                                           {"order", {"install", "status", "group", "like", "share", "invite"}},
                                           {"reward", 500},
                                           {"complete", false},
                                           {"payed", false}});
}

void announce(int kind)
{
    // Designated initialisers must follow the order in which the struct declares its fields, so
    // these cannot be shuffled freely.
    hd::CompetitionDialog::setParam(
        {.kind = kind, .minLevel = 4, .page = "https://example.invalid/contest", .time = 1700000000});
    // Takes no arguments: the notice depends on the parameters set just before.
    hd::CompetitionDialog::showDialog();
}

// Runs during static initialisation, before any scene is asked for, and the value itself carries
// no information.
const bool REGISTERED = [] {
    using Show = std::function<void(pf::Runtime&)>;
    // Lambdas each have their own type, so std::function gives them a common one for the array.
    const std::pair<const char*, Show> entries[] = {
        {"WheelDialog", [](pf::Runtime& runtime) { openWheel(runtime); }},
        {"WheelDialog-spin",
         [](pf::Runtime& runtime) {
             // Has to come first, because the roll button is reached through the dialog that this
             // opens.
             openWheel(runtime);
             // Starts the turn through the button's own click, the same path a player's press
             // takes.
             hd::WheelDialog::instance()->rollButton()->click();
             runtime.advanceFrames(SPIN_FRAMES);
         }},
        {"WheelPrizeDialog", [](pf::Runtime& runtime) { showPrize(runtime, 4, true); }},
        {"WheelPrizeDialog-alone", [](pf::Runtime& runtime) { showPrize(runtime, 1, false); }},
        {"ViralityDialog",
         [](pf::Runtime& runtime) {
             scenes::startToMap(runtime, LEVEL);
             // The tasks are stored before the dialog is fetched, as show receives none of them.
             viralAction();
             hd::ViralityDialog::getInstance()->show();
         }},
        {"CompetitionDialog",
         [](pf::Runtime& runtime) {
             scenes::startToMap(runtime, LEVEL);
             announce(hd::CompetitionDialog::COMPETITION);
         }},
        {"CompetitionDialog-interview",
         [](pf::Runtime& runtime) {
             scenes::startToMap(runtime, LEVEL);
             announce(hd::CompetitionDialog::INTERVIEW);
         }},
    };
    // The array is local and ends with this lambda, but the names are string literals and stay
    // valid for the whole run.
    for (const auto& [name, show] : entries) {
        // All the entries share one settle time; a scene that needs more frames, such as the
        // spinning wheel, advances them itself.
        registerGalleryEntry({name, show, scenes::DIALOG_SETTLE_FRAMES});
    }
    return true;
}();

} // namespace

} // namespace devtool
