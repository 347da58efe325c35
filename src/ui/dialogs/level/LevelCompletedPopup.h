#pragma once

#include "ui/dialogs/level/NoticeDialog.h"

namespace hd {

/// The level-completed banner: it gives back the life that the level took and hides after 1 s.
// TODO: the dialog's own layout, texts and buttons come with the level-flow dialogs; until then it is a notice.
class LevelCompletedPopup : public NoticeDialog {
public:
    static constexpr double SHOWN_MS = 1000;
    static pf::Ref<LevelCompletedPopup> getInstance();

    LevelCompletedPopup();
    void showNormal();
    /// The boss-defeated banner; only the older end chain shows it.
    void showBoss();

protected:
    void afterShown() override;
    void onHideCompleteHandler() override;

private:
    static inline pf::Ref<LevelCompletedPopup> _instance;
};

} // namespace hd
