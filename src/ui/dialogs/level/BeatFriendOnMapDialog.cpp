/*
 * Shows that the player has passed a friend on the map and offers to post it. showBeat stores the
 * friend's profile and calls show, which attaches the share button, sets the texts and pictures
 * and hands over to the base dialog. The texts come from a virtual setTexts, so the phone form
 * puts in its own. A tap leads through a connectivity check to share, which posts and hides; the
 * hide completion clears the pictures and the instance.
 */
#include "ui/dialogs/level/BeatFriendOnMapDialog.h"

#include "data/User.h"
#include "net/socialapi/Networks/WallPostImageType.h"
#include "net/socialapi/SocApiUser.h"
#include "platform/display/TextField.h"
#include "statistics/ZelStatistics.h"
#include "ui/Container.h"
#include "ui/buttons/Button.h"
#include "ui/buttons/DialogHeader.h"
#include "ui/dialogs/level/WallShare.h"
#include "ui/tutorial/HelperQX.h"
#include "utils/LangManager.h"

namespace hd {

namespace {

// Returned by reference, so instance can replace the held dialog and the hide completion can clear
// it.
pf::Ref<BeatFriendOnMapDialog>& instanceSlot()
{
    static pf::Ref<BeatFriendOnMapDialog> instance;
    return instance;
}

} // namespace

pf::Ref<BeatFriendOnMapDialog> BeatFriendOnMapDialog::instance()
{
    pf::Ref<BeatFriendOnMapDialog>& slot = instanceSlot();
    if (!slot || !Dialog::isCreated(*slot)) {
        slot = pf::make<BeatFriendOnMapDialogMobile>();
    }
    return slot;
}

BeatFriendOnMapDialogMobile::BeatFriendOnMapDialogMobile()
{
    setName("BeatFriendOnMapDialog");
}

void BeatFriendOnMapDialog::showBeat(const pf::Ref<SocApiUser>& passed)
{
    if (HelperQX::onScreen || !passed) {
        return;
    }
    pf::Ref<BeatFriendOnMapDialog> dialog = instance();
    // Must precede show, which reads the profile for the picture, the hint and the names.
    dialog->friendProfile = passed;
    dialog->show();
}

void BeatFriendOnMapDialog::show()
{
    if (auto button = child<Button>("btnShare")) {
        // show can run again on the same instance; without this removal a single tap would call
        // onShare once per earlier show.
        button->removeEventListeners(pf::Event::TRIGGERED);
        button->addEventListener(pf::Event::TRIGGERED, this, &BeatFriendOnMapDialog::onShare);
    }
    setTexts();
    const pf::Ref<SocApiUser>& me = User::player().socData;
    WallShare::showPicture(*this, "winner_avatar", me ? me->photo() : "");
    if (friendProfile) {
        WallShare::showPicture(*this, "looser_avatar", friendProfile->photo());
        if (auto frame = child<Container>("looser_frame")) {
            frame->hint = friendProfile->first_name + " " + friendProfile->last_name;
        }
    }
    Dialog::show();
}

void BeatFriendOnMapDialog::setText(std::string_view part, const std::string& text) const
{
    if (auto field = child<pf::TextField>(part)) {
        field->setText(text);
    }
}

std::string BeatFriendOnMapDialog::headerText() const
{
    return LangManager::get("game_level") + " " + std::to_string(User::player().level());
}

void BeatFriendOnMapDialog::setTexts()
{
    if (auto header = child<DialogHeader>("header")) {
        header->setLabel(headerText());
    }
    setText("title_text", LangManager::get("you_ahead"));
    setText("desc_text", LangManager::get("you_ahead_of_friend"));
    if (auto button = child<Button>("btnShare")) {
        button->setLabel(LangManager::get("button_continue_2"));
    }
}

// Replaces the base texts instead of adding to them: the title takes the sentence the base puts
// into desc_text, the button offers sharing, and both players' names are filled in. Without a
// profile the friend's name is left as it was.
void BeatFriendOnMapDialogMobile::setTexts()
{
    if (auto header = child<DialogHeader>("header")) {
        header->setLabel(headerText());
    }
    setText("title_text", LangManager::get("you_ahead_of_friend"));
    if (auto button = child<Button>("btnShare")) {
        button->setLabel(LangManager::get("button_share"));
    }
    const pf::Ref<SocApiUser>& me = User::player().socData;
    setText("winner_name", me ? me->first_name : "");
    if (friendProfile) {
        setText("looser_name", friendProfile->first_name);
    }
}

void BeatFriendOnMapDialogMobile::beforeShow()
{
    BeatFriendOnMapDialog::beforeShow();
    WallShare::coverWithConnectButton(*this, "btnShare");
}

void BeatFriendOnMapDialog::onShare()
{
    if (_leaving || !onScreen() || hiding()) {
        return;
    }
    // An offline answer leaves the dialog open for another try. share repeats the state tests,
    // because the dialog may have begun to hide while the check ran.
    WallShare::whenChecked<BeatFriendOnMapDialog>(*this, [](BeatFriendOnMapDialog& self, bool online) {
        if (online) {
            self.share();
        }
    });
}

void BeatFriendOnMapDialog::share()
{
    if (_leaving || !onScreen() || hiding() || !friendProfile) {
        return;
    }
    // Set before the post, so a second check that answers later returns at the test above and
    // posts nothing.
    _leaving = true;
    const std::string label = friendProfile->first_name + " " + friendProfile->last_name + " ";
    // The pieces are joined in a fixed order: the opening chosen by the player's sex, the friend's
    // name, the level words and the closing words. The number is one below the player's level, so
    // a player on level 12 posts 11. label already ends in a space, so none is added after it.
    const std::string message = WallShare::bySex("posting_i_beat_on_map_man", "posting_i_beat_on_map_woman") + " " +
                                label + LangManager::get("posting_i_beat_on_map_lvl") + " " +
                                std::to_string(User::player().level() - 1) + " " +
                                LangManager::get("posting_i_beat_on_map_end");
    WallShare::post(message, WallPostImageType::FRIEND_PASSED,
                    [] { ZelStatistics::trackPost(std::string(WallPostImageType::FRIEND_PASSED.name)); });
    if (auto button = child<Button>("btnShare")) {
        button->removeEventListeners(pf::Event::TRIGGERED);
    }
    hide();
}

void BeatFriendOnMapDialog::onHideCompleteHandler()
{
    // Keeps the dialog alive while its slot is emptied, since the base handler and destruct still
    // run on it. The slot is emptied only when it holds this very dialog.
    pf::Ref<BeatFriendOnMapDialog> me = self<BeatFriendOnMapDialog>();
    for (std::string_view holder : {"winner_avatar", "looser_avatar"}) {
        WallShare::clearPicture(*this, holder);
    }
    if (instanceSlot() == me) {
        instanceSlot() = nullptr;
    }
    Dialog::onHideCompleteHandler();
    destruct();
}

} // namespace hd
