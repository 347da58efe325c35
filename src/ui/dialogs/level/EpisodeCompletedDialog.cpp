/*
 * Fills the dialog that marks a finished location, posts the news of it and takes the dialog down
 * again. Texts, picture and achievement follow from the player's level through
 * completedLocation(); postAndHide() also stores that number in _location. On the phone form a tap
 * first waits for a connection check, then sets the player's status and joins the common path in
 * postAndHide(). One instance is kept in a slot; when hiding has ended the slot is emptied and the
 * dialog destructed, so the next getInstance() makes a new one.
 */
#include "ui/dialogs/level/EpisodeCompletedDialog.h"

#include "Main.h"
#include "data/LocationList.h"
#include "data/User.h"
#include "net/mobile/MobileNetworkingManager.h"
#include "net/mobile/gameServices/IGameService.h"
#include "net/socialapi/Networks/SocApiNetwork.h"
#include "net/socialapi/Networks/WallPostImageType.h"
#include "net/socialapi/ZelSocApi.h"
#include "platform/core/Random.h"
#include "platform/display/TextField.h"
#include "statistics/ZelStatistics.h"
#include "ui/Container.h"
#include "ui/buttons/Button.h"
#include "ui/buttons/DialogHeader.h"
#include "ui/dialogs/level/WallShare.h"
#include "utils/Dim.h"
#include "utils/LangManager.h"

#include <vector>

namespace hd {

namespace {

// The slot is a function-local static, built at its first use and shared by getInstance() and
// onHideCompleteHandler().
pf::Ref<EpisodeCompletedDialog>& instanceSlot()
{
    static pf::Ref<EpisodeCompletedDialog> instance;
    return instance;
}

/// Two levels below the player's: the same location before and after the report raises the level by one.
constexpr int COMPLETED_LEVEL_OFFSET = 2;
// The location's number is appended to form the picture's name: location 7 gives
// COMPLETE_LOCATION_7.
constexpr std::string_view LOCATION_PICTURE_PREFIX = "COMPLETE_LOCATION_";

std::string locationName(int location)
{
    return LangManager::get("location_name_" + std::to_string(location));
}

} // namespace

pf::Ref<EpisodeCompletedDialog> EpisodeCompletedDialog::getInstance()
{
    pf::Ref<EpisodeCompletedDialog>& instance = instanceSlot();
    // A stored dialog that no longer counts as created is replaced instead of being shown again.
    if (!instance || !Dialog::isCreated(*instance)) {
        instance = pf::make<EpisodeCompletedDialogMobile>();
    }
    return instance;
}

EpisodeCompletedDialogMobile::EpisodeCompletedDialogMobile()
{
    setName("EpisodeCompletedDialog");
}

int EpisodeCompletedDialog::completedLocation()
{
    // A player who wins level 15 while standing on it looks up 13 before the report and 14 after
    // it. Both lie in the location that level 15 closes as long as that location has at least
    // three levels.
    return LocationList::getInstance().levelOfLocation(User::player().level() - COMPLETED_LEVEL_OFFSET);
}

bool EpisodeCompletedDialog::onLastLevel()
{
    return User::player().level() == static_cast<int>(Main::MAX_LVL_AVAILABLE);
}

std::string EpisodeCompletedDialog::postText(int location)
{
    // The last level has one text for the whole game, so the location passed in is not used.
    if (onLastLevel()) {
        return LangManager::get("all_loc_complete_post");
    }
    const char* key =
        WallShare::playerIsMale() ? "posting_i_complete_lockation_man" : "posting_i_complete_lockation_woman";
    return LangManager::getText(key, locationName(location));
}

const WallPostImageType& EpisodeCompletedDialog::postPicture(int location)
{
    const WallPostImageType* kind =
        WallPostImageType::byName(std::string(LOCATION_PICTURE_PREFIX) + std::to_string(location));
    return kind ? *kind : WallPostImageType::COMPLETE_LOCATION_1;
}

void EpisodeCompletedDialog::initDialog()
{
    Dialog::initDialog();
    fill();
}

void EpisodeCompletedDialog::fill()
{
    if (auto share = child<Button>("play_button")) {
        share->setLabel(LangManager::get("button_share"));
        // Cleared first, so that filling again leaves one listener and a tap is handled once.
        share->removeEventListeners(pf::Event::TRIGGERED);
        share->addEventListener(pf::Event::TRIGGERED, this, &EpisodeCompletedDialog::onButtonTriggeredHandler);
    }
    const int location = completedLocation();
    if (auto completed = child<Container>("completed_text")) {
        if (auto text = completed->child<pf::TextField>("complex_filters_text_50")) {
            text->setText(LangManager::getText("message_episode_completed", location));
        }
    }
    auto header = child<DialogHeader>("header");
    auto congratulation = child<pf::TextField>("congratulation_text");
    // The last level returns from this branch, so neither the tutorial report nor the location's
    // congratulation below is reached.
    if (onLastLevel()) {
        if (header) {
            header->setLabel(LangManager::get("see_you_soon"));
        }
        if (congratulation) {
            congratulation->setText(LangManager::get("congratulation_text_last_level"));
        }
        return;
    }
    if (header) {
        header->setLabel(LangManager::get("congrats"));
    }
    if (location == 1) {
        Main::reportAppEvent(std::string(TRACKER_TUTOR_FINISH), "1");
    }
    if (congratulation) {
        congratulation->setText(LangManager::getText("congratulation_text_no_yellow", locationName(location)));
    }
}

void EpisodeCompletedDialog::onButtonTriggeredHandler()
{
    postAndHide();
}

void EpisodeCompletedDialog::postAndHide()
{
    // A dialog already on its way out must not post a second time.
    if (!onScreen() || hiding()) {
        return;
    }
    const int completed = completedLocation();
    // Location 0 is posted as 1, so text and picture are built for a numbered location.
    _location = completed == 0 ? 1 : completed;
    const WallPostImageType& picture = postPicture(_location);
    wallPost = &picture;
    const std::string name(picture.name);
    // The callback carries its own copy of the picture's name and calls a static method, so it
    // does not depend on the dialog, which starts to hide right after this call.
    WallShare::post(postText(_location), picture, [name] { onPostSuccess(name); });
    if (auto share = child<Button>("play_button")) {
        share->removeEventListeners(pf::Event::TRIGGERED);
    }
    hide();
}

void EpisodeCompletedDialog::onPostSuccess(const std::string& picture)
{
    ZelStatistics::trackPost(picture);
}

void EpisodeCompletedDialog::onHideCompleteHandler()
{
    // Keeps the dialog alive to the end of this method, even when the slot held the last other
    // reference.
    pf::Ref<EpisodeCompletedDialog> me = self<EpisodeCompletedDialog>();
    if (auto share = child<Button>("play_button")) {
        share->removeEventListeners(pf::Event::TRIGGERED);
    }
    // The slot is emptied only while it still holds this dialog; a newer instance stays in place.
    if (instanceSlot() == me) {
        instanceSlot() = nullptr;
    }
    Dialog::onHideCompleteHandler();
    destruct();
}

std::string_view EpisodeCompletedDialogMobile::parseUIClass() const
{
    return Dim::isPortrait() ? LAYOUT_PORTRAIT : LAYOUT;
}

void EpisodeCompletedDialogMobile::beforeShow()
{
    EpisodeCompletedDialog::beforeShow();
    // The provider does nothing while the player is not signed in or the location has no achievement.
    if (const pf::Ref<IGameService>& service = MobileNetworkingManager::gameService) {
        service->unlockAchievement(completedLocation());
    }
}

void EpisodeCompletedDialogMobile::onButtonTriggeredHandler()
{
    // Tested before the connection check, and again in onChecked(), since the dialog may have
    // begun to hide by the time the answer arrives.
    if (!onScreen() || hiding()) {
        return;
    }
    WallShare::whenChecked<EpisodeCompletedDialogMobile>(
        *this, [](EpisodeCompletedDialogMobile& self, bool online) { self.onChecked(online); });
}

void EpisodeCompletedDialogMobile::onChecked(bool online)
{
    if (!online || !onScreen() || hiding()) {
        return;
    }
    // Without a network the connect button covers the share button, and the dialog stays up with
    // nothing posted.
    if (WallShare::withoutNetwork()) {
        WallShare::coverWithConnectButton(*this, "play_button", true);
        return;
    }
    setStatus();
    postAndHide();
}

void EpisodeCompletedDialogMobile::setStatus()
{
    // Three texts suit any player and two more depend on gender, so the draw is among five keys,
    // with indexes 0 to 4.
    std::vector<std::string_view> keys = {"posting_i_begin_explore", "posting_i_begin_explore_2",
                                          "posting_i_begin_explore_3"};
    if (WallShare::playerIsMale()) {
        keys.insert(keys.end(), {"posting_i_begin_explore_man", "posting_i_begin_explore_1_m"});
    } else {
        keys.insert(keys.end(), {"posting_i_begin_explore_woman", "posting_i_begin_explore_1_f"});
    }
    const std::string_view key =
        keys[static_cast<std::size_t>(pf::Random::decor().nextInt(static_cast<int>(keys.size())))];
    if (const pf::Ref<SocApiNetwork>& network = ZelSocApi::api()) {
        network->setUserStatus(LangManager::get(key), [](bool) {});
    }
}

} // namespace hd
