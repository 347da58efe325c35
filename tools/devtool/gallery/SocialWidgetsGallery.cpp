// The network chooser on the title, with its strip out and with a network active; the connect button over the share
// button of the boss results; the connection spinner.

#include "../Gallery.h"
#include "../GameGalleryScenes.h"
#include "Main.h"
#include "data/Game.h"
#include "games/bubble/BubbleMain.h"
#include "modules/Root3d.h"
#include "net/socialapi/ZelSocApi.h"
#include "platform/desktop/Runtime.h"
#include "ui/dialogs/level/BossLevelCompletedResultsDialog.h"
#include "ui/social/NetCheckLoading.h"
#include "ui/social/SocNetworkButtonMobile.h"
#include "ui/social/SocNetworkPanelMobile.h"
#include "utils/Dim.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace {

/// The strip's slide out, and the chooser's refresh 30 frames after the title.
constexpr int SETTLE_FRAMES = 40;
// Goes into the game twice below, as the number 30 in game->level and as the text "30" in the
// level object's id, so that the two agree when the results are shown.
constexpr int BOSS_LEVEL = 30;
constexpr int BOSS_SCORE = 212;

// Runs the title's settle frames before returning, so an entry acts on a title that already
// stands.
void titleWithChooser(pf::Runtime& runtime)
{
    devtool::scenes::startToTitle(runtime);
    runtime.advanceFrames(devtool::scenes::TITLE_SETTLE_FRAMES);
}

// The lambda runs once, when the statics of this file are initialised, and the bool is there to
// give it something to initialise. The scenes inside are only stored at that point; each runs when
// its entry is opened with a runtime.
const bool REGISTERED = [] {
    devtool::registerGalleryEntry({"SocNetworkPanelMobile",
                                   [](pf::Runtime& runtime) {
                                       titleWithChooser(runtime);
                                       hd::Main::socNetworkPanelInstance->show();
                                   },
                                   SETTLE_FRAMES});
    devtool::registerGalleryEntry({"SocNetworkPanelMobile.connected",
                                   [](pf::Runtime& runtime) {
                                       titleWithChooser(runtime);
                                       // The refresh takes no argument, so the network has to be
                                       // stored before it is called.
                                       hd::ZelSocApi::network = std::string(hd::ZelSocApi::VKMOBILE);
                                       hd::Main::refreshNetworkChooser();
                                   },
                                   SETTLE_FRAMES});
    devtool::registerGalleryEntry(
        {"SocNetworkButtonMobile",
         [](pf::Runtime& runtime) {
             // A level open to moves stands for the boss level 30 won, as the results show it.
             hd::BubbleMain& session = devtool::scenes::startLevel(runtime, 2);
             std::shared_ptr<hd::Game> game = session.gdata();
             game->level = BOSS_LEVEL;
             // The level object may be null, and then only game->level carries the boss level.
             if (game->currentLevelObj) {
                 (*game->currentLevelObj)["id"] = std::to_string(BOSS_LEVEL);
             }
             game->setScore(BOSS_SCORE);
             const pf::Ref<hd::BossLevelCompletedResultsDialog>& dialog =
                 hd::BossLevelCompletedResultsDialog::getInstance();
             // Level and score must be set by now, since the game is handed over here. The button
             // then gets this same dialog and its btnShare child.
             dialog->showAtEnd(0, game);
             hd::Main::socNetworkButtonInstance->init({dialog.get(), dialog->child("btnShare"), nullptr});
         },
         SETTLE_FRAMES});
    devtool::registerGalleryEntry({"NetCheckLoading",
                                   [](pf::Runtime& runtime) {
                                       titleWithChooser(runtime);
                                       auto spinner = pf::make<hd::NetCheckLoading>();
                                       // Half of each screen size; dividing by 2.0 keeps the half
                                       // of an odd one, so 1001 gives 500.5.
                                       spinner->setPosition(hd::Dim::W_S / 2.0, hd::Dim::H_S / 2.0);
                                       hd::Root3d::instance().addChild(spinner);
                                       spinner->show();
                                   },
                                   devtool::scenes::DIALOG_SETTLE_FRAMES});
    return true;
}();

} // namespace
