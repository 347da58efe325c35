#pragma once

#include "ui/dialogs/level/NoticeDialog.h"

namespace hd {

class Booster;

/// Announces a booster that the player's new level unlocks.
// TODO: the dialog's own layout, texts and buttons come with the level-flow dialogs; until then it is a notice.
class BoosterUnlockedDialog : public NoticeDialog {
public:
    static pf::Ref<BoosterUnlockedDialog> getInstance();

    BoosterUnlockedDialog();
    void showBooster(const pf::Ref<Booster>& booster);
    const pf::Ref<Booster>& booster() const { return _booster; }

protected:
    void afterShown() override;
    void onHideCompleteHandler() override;

private:
    pf::Ref<Booster> _booster;
    static inline pf::Ref<BoosterUnlockedDialog> _instance;
};

} // namespace hd
