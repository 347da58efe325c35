#pragma once

#include "ui/dialogs/level/NoticeDialog.h"
#include <memory>

namespace hd {

class Game;

/// The boss level is given up: retry through the boss-damage choice, or back to the map.
// TODO: the dialog's own layout, texts and buttons come with the level-flow dialogs; until then it is a notice.
// It closes on its own after a while, back to the map.
class BossLooseDialog : public NoticeDialog {
public:
    static pf::Ref<BossLooseDialog> instance();

    BossLooseDialog();
    void show() override;

    std::shared_ptr<Game> game;
    /// Run once, by closing only.
    std::function<void()> onClose;
    /// Run 200 ms after the show has ended.
    std::function<void()> onComplete;

protected:
    void afterShown() override;
    void onCloseTriggeredHandler() override;
    void onHideCompleteHandler() override;

private:
    static inline pf::Ref<BossLooseDialog> _instance;
};

} // namespace hd
