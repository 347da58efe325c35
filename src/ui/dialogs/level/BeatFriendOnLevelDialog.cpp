/*
 * Shows the player's win over a friend's score and posts a brag about it. showBeat checks the
 * level and the friend's score, stores the game in LevelData and shows the dialog; beforeShow then
 * fills the texts and pictures, and the top list is added once the show completes. Sharing,
 * closing and hiding are guarded by _leaving, so the first way out blocks the later taps. The
 * phone form slides the list out before the common hide runs, and the hide completion releases the
 * instance.
 */
#include "ui/dialogs/level/BeatFriendOnLevelDialog.h"

#include "data/Game.h"
#include "data/User.h"
#include "games/bubble/BubbleMain.h"
#include "net/socialapi/FriendsAppList.h"
#include "net/socialapi/Networks/WallPostImageType.h"
#include "net/socialapi/SocApiUser.h"
#include "net/socialapi/ZelSocApi.h"
#include "platform/core/Bind.h"
#include "platform/core/Timer.h"
#include "platform/display/TextField.h"
#include "statistics/ZelStatistics.h"
#include "ui/buttons/Button.h"
#include "ui/buttons/DialogHeader.h"
#include "ui/dialogs/level/WallShare.h"
#include "ui/dialogs/lists/TopFriendsPanel.h"
#include "utils/Dim.h"
#include "utils/JsonRead.h"
#include "utils/LangManager.h"

#include <algorithm>

namespace hd {

namespace {

void setText(const Dialog& dialog, std::string_view part, const std::string& text)
{
    if (auto field = dialog.child<pf::TextField>(part)) {
        field->setText(text);
    }
}

std::string scoreText(int score)
{
    // Widened before the multiplication: a score of 42 becomes "42000", while 3000000 would give
    // 3000000000, more than a 32-bit int holds.
    return std::to_string(static_cast<long long>(score) * BeatFriendOnLevelDialog::SCORE_FACTOR);
}

bool isPortraitList(const TopFriendsPanel& list)
{
    return dynamic_cast<const TopFriendsPanelMobilePort*>(&list) != nullptr;
}

} // namespace

pf::Ref<BeatFriendOnLevelDialog> BeatFriendOnLevelDialog::instance()
{
    if (!_instance || !Dialog::isCreated(*_instance)) {
        _instance = pf::make<BeatFriendOnLevelDialogMobile>();
    }
    return _instance;
}

BeatFriendOnLevelDialogMobile::BeatFriendOnLevelDialogMobile()
{
    setName("BeatFriendOnLevelDialog");
}

void BeatFriendOnLevelDialog::showBeat(const std::shared_ptr<Game>& game)
{
    if (!game || game->level < FROM_LEVEL) {
        return;
    }
    const auto& best = BubbleMain::friendMaxScoreOnCurrentLevel;
    if (!best || best->currentLevelScore < FROM_SCORE) {
        return;
    }
    pf::Ref<BeatFriendOnLevelDialog> dialog = instance();
    // Set before show, since fill reads the level and the score from it.
    dialog->LevelData = game;
    dialog->show();
}

void BeatFriendOnLevelDialog::initDialog()
{
    Dialog::initDialog();
    if (auto share = child<Button>("share_button")) {
        share->setLabel(LangManager::get("button_share"));
        share->addEventListener(pf::Event::TRIGGERED, this, &BeatFriendOnLevelDialog::onShare);
    }
}

int BeatFriendOnLevelDialog::storedScore() const
{
    if (!LevelData) {
        return 0;
    }
    const std::optional<std::vector<TopScore>> top = FriendsAppList::getTopScoresForLevel(LevelData->level);
    // A list that has not come and a list without the player both yield 0, so the larger-of-two
    // choice in fill falls back to the score just played.
    if (!top) {
        return 0;
    }
    const std::string& me = User::player().user_id;
    for (const TopScore& entry : *top) {
        if (entry.user_id == me) {
            return entry.score;
        }
    }
    return 0;
}

void BeatFriendOnLevelDialog::beforeShow()
{
    Dialog::beforeShow();
    fill();
}

void BeatFriendOnLevelDialog::fill()
{
    const int level = LevelData ? LevelData->level : 0;
    if (auto header = child<DialogHeader>("header")) {
        header->setLabel(LangManager::get("game_level") + " " + std::to_string(level));
    }
    setText(*this, "title", LangManager::get("beat_friend_on_level"));
    const pf::Ref<SocApiUser>& me = User::player().socData;
    setText(*this, "winner_name", me ? me->first_name : "");
    // The better of this game and the stored record is shown: 30 now against 45 stored gives
    // "45000". Without LevelData both sides are 0.
    setText(*this, "winner_score", scoreText(std::max(LevelData ? LevelData->score() : 0, storedScore())));
    WallShare::showPicture(*this, "winner_avatar", me ? me->photo() : "");

    const auto& best = BubbleMain::friendMaxScoreOnCurrentLevel;
    _beaten = best;
    if (best) {
        setText(*this, "looser_name", best->firstName);
        setText(*this, "looser_score", scoreText(best->currentLevelScore));
        WallShare::showPicture(*this, "looser_avatar", best->photoUrl);
    }
    const auto& second = BubbleMain::friendBeforeTheTopCurrentLevel;
    // The next friend needs a score of at least 10 and must be a different person from the best
    // one. The presence tests come first, so neither record is read when it is unset.
    const bool showSecond =
        best && second && second->currentLevelScore >= FROM_SCORE && second->network_id != best->network_id;
    // Set in both directions, so the second frame and picture are also hidden when there is no
    // friend to put there.
    for (std::string_view part : {"looser_frame_2", "looser_avatar_2"}) {
        if (auto shown = child(part)) {
            shown->setVisible(showSecond);
        }
    }
    if (showSecond) {
        WallShare::showPicture(*this, "looser_avatar_2", second->photoUrl);
    }
}

void BeatFriendOnLevelDialogMobile::beforeShow()
{
    BeatFriendOnLevelDialog::beforeShow();
    WallShare::coverWithConnectButton(*this, "share_button");
}

void BeatFriendOnLevelDialog::onShowCompleteHandler()
{
    // The queue shows a dialog once; a rebuilt one keeps its list.
    if (!topPlayers && LevelData) {
        if (auto holder = child<pf::DisplayObjectContainer>("top_holder")) {
            topPlayers = TopFriendsPanel::factory(LevelData->level, LevelData->score(), true);
            holder->addChild(topPlayers);
            topPlayers->show(*this);
        }
    }
    Dialog::onShowCompleteHandler();
}

void BeatFriendOnLevelDialog::onResize()
{
    Dialog::onResize();
    // Rebuilds the list only when its form no longer matches the orientation; a resize that stays
    // portrait or stays landscape keeps it.
    if (topPlayers && !topPlayers->destroyed() && isPortraitList(*topPlayers) != Dim::isPortrait()) {
        // The new list keeps the player's new score.
        topPlayers = TopFriendsPanel::replace(topPlayers, this);
    }
}

void BeatFriendOnLevelDialog::onShare()
{
    if (_leaving || !onScreen() || hiding()) {
        return;
    }
    // _leaving is not set here, so a player found offline keeps a working dialog. The state may
    // change before the answer comes, which is why share tests it again; if two taps start two
    // checks, the first share blocks the second.
    WallShare::whenChecked<BeatFriendOnLevelDialog>(*this, [](BeatFriendOnLevelDialog& self, bool online) {
        if (online) {
            self.share();
        }
    });
}

void BeatFriendOnLevelDialog::share()
{
    const std::optional<FriendData>& best = _beaten;
    if (_leaving || !onScreen() || hiding() || !best) {
        return;
    }
    _leaving = true;
    const int level = LevelData ? LevelData->level : 0;
    std::string tag = best->firstName + " " + best->secondName;
    if (ZelSocApi::isVK()) {
        // On VK the friend is written as a mention: id 5 gives "*id5 (First Last) ", with the
        // trailing space included.
        tag = "*id" + best->network_id + " (" + best->firstName + " " + best->secondName + ") ";
    }
    const std::string message =
        LangManager::getText(WallShare::playerIsMale() ? "posting_i_beat_man" : "posting_i_beat_woman", tag);
    // Waits 60000 ms and then reports the brag with "0". A success within that time stops the
    // timer and reports "1" instead. The callbacks hold the level and the timer rather than the
    // dialog, so they do not need it to stay up.
    pf::Ref<pf::Timer> pending = pf::Timer::after(
        POST_WAIT_MS,
        pf::unowned([](int won) { ZelStatistics::trackCustom(ZelStatistics::CUSTOM_LEVEL_WIN_BOAST, won, "0"); },
                    level));
    timerId = pending;
    WallShare::post(message, WallPostImageType::STEEPER_FRIEND, [pending, level] {
        ZelStatistics::trackPost(std::string(WallPostImageType::FRIEND_PASSED.name));
        pending->stop();
        ZelStatistics::trackCustom(ZelStatistics::LEVEL_RECORD_BOAST, level, "1");
    });
    // Virtual, so the phone form slides its list out first. Its hide does not test _leaving, which
    // is already true here.
    hide();
}

void BeatFriendOnLevelDialog::onCloseTriggeredHandler()
{
    if (_leaving || !onScreen() || hiding()) {
        return;
    }
    _leaving = true;
    Dialog::onCloseTriggeredHandler();
}

void BeatFriendOnLevelDialog::hide()
{
    _leaving = true;
    setTouchable(false);
    if (auto share = child<Button>("share_button")) {
        share->removeEventListeners(pf::Event::TRIGGERED);
    }
    // The reference is moved out of the member, so onHideCompleteHandler finds no list there and
    // does not destroy one already handed to smartHide.
    if (pf::Ref<TopFriendsPanel> list = std::move(topPlayers)) {
        topPlayers = nullptr;
        if (!list->destroyed()) {
            list->smartHide();
        }
    }
    Dialog::hide();
}

void BeatFriendOnLevelDialogMobile::hide()
{
    if (!onScreen() || hiding()) {
        return;
    }
    _leaving = true;
    setTouchable(false);
    if (topPlayers && !topPlayers->destroyed()) {
        // The list slides out first; the dialog takes no taps meanwhile, so the first way out stays the only one.
        topPlayers->hideWithTween(
            pf::keep(this, [](BeatFriendOnLevelDialogMobile& self) { self.BeatFriendOnLevelDialog::hide(); }));
        return;
    }
    BeatFriendOnLevelDialog::hide();
}

void BeatFriendOnLevelDialog::onHideCompleteHandler()
{
    // Holds the dialog through the cleanup, because clearing _instance may release the last other
    // reference. The static is cleared only if it still points to this dialog, so a newer one
    // survives.
    pf::Ref<BeatFriendOnLevelDialog> me = self<BeatFriendOnLevelDialog>();
    if (topPlayers) {
        topPlayers->destroy();
        topPlayers = nullptr;
    }
    if (_instance == me) {
        _instance = nullptr;
    }
    Dialog::onHideCompleteHandler();
    destruct();
}

} // namespace hd
