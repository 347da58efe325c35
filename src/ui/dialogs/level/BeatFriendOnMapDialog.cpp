#include "ui/dialogs/level/BeatFriendOnMapDialog.h"

#include "net/socialapi/SocApiUser.h"
#include "utils/LangManager.h"

namespace hd {

BeatFriendOnMapDialog::BeatFriendOnMapDialog()
{
    setName("BeatFriendOnMapDialog");
}

void BeatFriendOnMapDialog::showBeat(const pf::Ref<SocApiUser>& friendProfile)
{
    if (!friendProfile) {
        return;
    }
    auto dialog = pf::make<BeatFriendOnMapDialog>();
    dialog->setMessage(LangManager::getText("beat_friend_on_map", friendProfile->first_name));
    dialog->show();
}

void BeatFriendOnMapDialog::afterShown()
{
    after(STAY_MS, [](NoticeDialog& self) { self.hide(); });
}

} // namespace hd
