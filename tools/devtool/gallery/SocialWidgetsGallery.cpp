// The network chooser on the title, with its strip out and with a network active; the connect button over the share
// button of the boss results; the connection spinner.

#include "../Gallery.h"
#include "../GameGalleryScenes.h"
#include "Main.h"
#include "modules/Root3d.h"
#include "net/socialapi/ZelSocApi.h"
#include "platform/desktop/Runtime.h"
#include "ui/dialogs/level/BossLevelCompletedResultsDialog.h"
#include "ui/social/NetCheckLoading.h"
#include "ui/social/SocNetworkButtonMobile.h"
#include "ui/social/SocNetworkPanelMobile.h"
#include "utils/Dim.h"

namespace {

/// The strip's slide out, and the chooser's refresh 30 frames after the title.
constexpr int SETTLE_FRAMES = 40;

void titleWithChooser(pf::Runtime& runtime)
{
    devtool::scenes::startToTitle(runtime);
    runtime.advanceFrames(devtool::scenes::TITLE_SETTLE_FRAMES);
}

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
                                       hd::ZelSocApi::network = std::string(hd::ZelSocApi::VKMOBILE);
                                       hd::Main::refreshNetworkChooser();
                                   },
                                   SETTLE_FRAMES});
    devtool::registerGalleryEntry(
        {"SocNetworkButtonMobile",
         [](pf::Runtime& runtime) {
             devtool::scenes::startLevel(runtime, 2);
             const pf::Ref<hd::BossLevelCompletedResultsDialog>& dialog =
                 hd::BossLevelCompletedResultsDialog::getInstance();
             dialog->showAtEnd(0, nullptr);
             hd::Main::socNetworkButtonInstance->init({dialog.get(), dialog->child("btnShare"), nullptr});
         },
         SETTLE_FRAMES});
    devtool::registerGalleryEntry({"NetCheckLoading",
                                   [](pf::Runtime& runtime) {
                                       titleWithChooser(runtime);
                                       auto spinner = pf::make<hd::NetCheckLoading>();
                                       spinner->setPosition(hd::Dim::W_S / 2, hd::Dim::H_S / 2);
                                       hd::Root3d::instance().addChild(spinner);
                                       spinner->show();
                                   },
                                   devtool::scenes::DIALOG_SETTLE_FRAMES});
    return true;
}();

} // namespace
