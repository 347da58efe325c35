/*
 * Loads the beaten leader's profile, fills a dialog with both players' pictures and scores, and
 * posts the brag. The contestants and scores sit in static fields, so load() needs _looser_id set
 * first and show() reads the rest from there. The profile answer stores the leader, then asks
 * instance() for the dialog and shows it. Sharing and hiding end that instance, and the next
 * instance() call makes a fresh one.
 */
#include "ui/dialogs/level/BeatFriendOnTournament.h"

#include "data/ShopListItems.h"
#include "data/User.h"
#include "data/UserBoosters.h"
#include "net/socialapi/Networks/SocApiNetwork.h"
#include "net/socialapi/Networks/WallPostImageType.h"
#include "net/socialapi/SocApiUser.h"
#include "net/socialapi/ZelSocApi.h"
#include "platform/display/TextField.h"
#include "statistics/ZelStatistics.h"
#include "ui/buttons/Button.h"
#include "ui/buttons/DialogHeader.h"
#include "ui/dialogs/level/WallShare.h"
#include "utils/LangManager.h"

#include <vector>

namespace hd {

pf::Ref<BeatFriendOnTournament> BeatFriendOnTournament::instance()
{
    // A held dialog that no longer passes isCreated is replaced, so callers don't get one that has
    // been torn down.
    if (!_instance || !Dialog::isCreated(*_instance)) {
        _instance = pf::make<BeatFriendOnTournament>();
    }
    return _instance;
}

BeatFriendOnTournament::BeatFriendOnTournament()
{
    setName("BeatFriendOnTournament");
}

void BeatFriendOnTournament::checkShow(int, int) {}

void BeatFriendOnTournament::load()
{
    const pf::Ref<SocApiNetwork>& network = ZelSocApi::api();
    if (!network || _looser_id.empty()) {
        return;
    }
    // The callback captures nothing and works on the statics alone. An empty answer leaves the
    // previous leader in place and shows nothing.
    network->getProfiles({_looser_id}, [](const std::vector<pf::Ref<SocApiUser>>& profiles) {
        if (profiles.empty()) {
            return;
        }
        leaderTournament = profiles.front();
        instance()->show();
    });
}

void BeatFriendOnTournament::setText(std::string_view part, const std::string& text) const
{
    if (auto field = child<pf::TextField>(part)) {
        field->setText(text);
    }
}

void BeatFriendOnTournament::show()
{
    if (auto header = child<DialogHeader>("header")) {
        // Level 10003 is shown as 3.
        header->setLabel(LangManager::get("tournament_header_text") + " " +
                         std::to_string(_leveId - TOURNAMENT_LEVEL_BASE));
    }
    if (auto button = child<Button>("share_button")) {
        button->setLabel(LangManager::get("button_continue_2"));
        // show() can run again on the same instance; without this removal one tap would call
        // onShare once per show.
        button->removeEventListeners(pf::Event::TRIGGERED);
        button->addEventListener(pf::Event::TRIGGERED, this, &BeatFriendOnTournament::onShare);
    }
    setText("title", LangManager::get("beat_friend_on_level"));
    const pf::Ref<SocApiUser>& me = User::player().socData;
    setText("winner_name", me ? me->first_name : "");
    // Widened before multiplying: a score of 3000000 becomes 3000000000, which a 32-bit int can't
    // hold.
    setText("winner_score", std::to_string(static_cast<long long>(_winner_score) * SCORE_FACTOR));
    setText("looser_name", leaderTournament ? leaderTournament->first_name : "");
    setText("looser_score", std::to_string(static_cast<long long>(_looser_score) * SCORE_FACTOR));
    WallShare::showPicture(*this, "winner_avatar", me ? me->photo() : "");
    if (auto badge = child("winner_vip_sticker")) {
        badge->setVisible(UserBoosters::hasAmulet(std::to_string(ShopListItems::VIP_SUBSCRIPTION)));
    }
    WallShare::showPicture(*this, "looser_avatar", leaderTournament ? leaderTournament->photo() : "");
    if (auto badge = child("looser_vip_sticker")) {
        badge->setVisible(leaderTournament && leaderTournament->vip);
    }
    Dialog::show();
}

void BeatFriendOnTournament::onShare()
{
    // One share per dialog: _leaving stays set, so taps during the hide animation don't post
    // again.
    if (_leaving || !onScreen() || hiding()) {
        return;
    }
    _leaving = true;
    const std::string first = leaderTournament ? leaderTournament->first_name : "";
    const std::string last = leaderTournament ? leaderTournament->last_name : "";
    std::string tag = first + " " + last;
    if (ZelSocApi::isVK() && leaderTournament) {
        // VK gets a mention instead of a plain name: id 42 and Ann Lee give "*id42 (Ann Lee) ".
        tag = "*id" + leaderTournament->network_id + " (" + first + " " + last + ") ";
    }
    const std::string message =
        LangManager::getText(WallShare::playerIsMale() ? "posting_i_beat_man" : "posting_i_beat_woman", tag);
    // The dialog hides without waiting for the post's result, so the callback must not refer to
    // it.
    WallShare::post(message, WallPostImageType::STEEPER_FRIEND,
                    [] { ZelStatistics::trackPost(std::string(WallPostImageType::FRIEND_PASSED.name)); });
    hide();
}

void BeatFriendOnTournament::onHideCompleteHandler()
{
    // This reference keeps the object alive when the static one is dropped. The comparison leaves
    // the slot alone if another instance already holds it.
    pf::Ref<BeatFriendOnTournament> me = self<BeatFriendOnTournament>();
    if (_instance == me) {
        _instance = nullptr;
    }
    Dialog::onHideCompleteHandler();
    destruct();
}

} // namespace hd
