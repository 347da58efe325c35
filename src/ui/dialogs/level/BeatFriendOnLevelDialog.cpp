#include "ui/dialogs/level/BeatFriendOnLevelDialog.h"

#include "data/Game.h"
#include "games/bubble/BubbleMain.h"
#include "utils/LangManager.h"

namespace hd {

BeatFriendOnLevelDialog::BeatFriendOnLevelDialog()
{
    setName("BeatFriendOnLevelDialog");
}

void BeatFriendOnLevelDialog::showBeat(const std::shared_ptr<Game>& game)
{
    const auto& best = BubbleMain::friendMaxScoreOnCurrentLevel;
    if (!game || game->level < FROM_LEVEL || !best || best->currentLevelScore < FROM_SCORE) {
        return;
    }
    auto dialog = pf::make<BeatFriendOnLevelDialog>();
    dialog->setMessage(LangManager::getText("beat_friend_on_level", best->firstName));
    dialog->show();
}

void BeatFriendOnLevelDialog::afterShown()
{
    after(STAY_MS, [](NoticeDialog& self) { self.hide(); });
}

} // namespace hd
