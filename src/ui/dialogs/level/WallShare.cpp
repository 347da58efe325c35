/*
 * Serves the dialogs that post to the player's wall with static helpers that keep no state of
 * their own. They work on the dialog passed in, the current player and the active network. Dialogs
 * check the connection through whenChecked, which wraps the private check and ties the answer
 * weakly to the dialog.
 */
#include "ui/dialogs/level/WallShare.h"

#include "data/User.h"
#include "net/mobile/NetworkChecker.h"
#include "net/socialapi/Networks/SocApiNetwork.h"
#include "net/socialapi/Networks/WallPostImageType.h"
#include "net/socialapi/SocApiUser.h"
#include "net/socialapi/ZelSocApi.h"
#include "platform/display/DisplayObjectContainer.h"
#include "ui/ImageLoaderA.h"
#include "ui/ToolkitHooks.h"
#include "ui/dialogs/Dialog.h"
#include "utils/LangManager.h"
#include "utils/Log.h"

namespace hd {

void WallShare::check(std::function<void(bool)> answer)
{
    NetworkChecker::getInstance().checkNetwork(std::move(answer), true);
}

bool WallShare::withoutNetwork()
{
    return ZelSocApi::network == ZelSocApi::NO;
}

bool WallShare::playerIsMale()
{
    const pf::Ref<SocApiUser>& profile = User::player().socData;
    // A player without a profile counts as not male, so bySex then takes womanKey.
    return profile && profile->sex == SocApiUser::MALE;
}

std::string WallShare::bySex(std::string_view manKey, std::string_view womanKey)
{
    return LangManager::get(playerIsMale() ? manKey : womanKey);
}

bool WallShare::post(const std::string& message, const WallPostImageType& picture, std::function<void()> onSuccess)
{
    const pf::Ref<SocApiNetwork>& network = ZelSocApi::api();
    if (!network) {
        Log::w("WallShare: no network to post with");
        return false;
    }
    // An empty onSuccess is replaced by a function that does nothing, because calling an empty
    // std::function throws.
    network->sendNoticeOnWall(
        ZelSocApi::network_user_id(), message, picture.id, 0, onSuccess ? std::move(onSuccess) : [] {});
    // True says only that the request was handed to the network; a finished post is reported
    // through onSuccess.
    return true;
}

void WallShare::coverWithConnectButton(Dialog& dialog, std::string_view button, bool open)
{
    if (!withoutNetwork()) {
        return;
    }
    // The hook may be unset, and then the dialog's button stays uncovered.
    if (ToolkitHooks::coverWithSocNetworkButton) {
        ToolkitHooks::coverWithSocNetworkButton(dialog, button, open);
    }
}

void WallShare::clearPicture(const Dialog& dialog, std::string_view holder)
{
    // The holder's first child is the box that gives it its size.
    if (auto box = dialog.child<pf::DisplayObjectContainer>(holder)) {
        // Starting at 1 spares that box, without which the holder would lose its size.
        box->removeChildren(1);
    }
}

void WallShare::showPicture(const Dialog& dialog, std::string_view holder, const std::string& url)
{
    // Cleared before the url is tested, so an empty url empties the holder and does not leave the
    // former picture standing.
    clearPicture(dialog, holder);
    if (auto box = dialog.child<pf::DisplayObjectContainer>(holder); box && !url.empty()) {
        ImageLoaderA::loadAva(url, {}, box);
    }
}

} // namespace hd
