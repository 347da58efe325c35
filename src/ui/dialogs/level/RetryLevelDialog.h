#pragma once

#include "ui/dialogs/Dialog.h"

#include <functional>

namespace hd {

/// The level-failed dialog: retry the level, invite friends, or close it and go back to the map behind the curtain.
/// The back key does all that the close button does. The first way out wins: a second tap does nothing.
class RetryLevelDialog : public Dialog {
public:
    static constexpr std::string_view LAYOUT = "assets.GUI_mob::RetryLevelDialogMobile";
    static constexpr double COMPLETE_MS = 100;
    static constexpr int CURTAIN_FRAMES = 30;

    static pf::Ref<RetryLevelDialog> getInstance();
    /// Drops the instance; for tests.
    static void resetForTests() { _instance = nullptr; }

    RetryLevelDialog();
    void show() override;
    /// The restart, run when the curtain covers the screen.
    void showNext() override;

    int level = 0;
    bool hardcore = false;
    /// Run 100 ms after the show has ended.
    std::function<void()> onComplete;
    /// The close hook: run once, on whichever way out comes first.
    std::function<void()> onClose;

protected:
    std::string_view parseUIClass() const override { return LAYOUT; }
    void initDialog() override;
    void onShowCompleteHandler() override;
    void onCloseTriggeredHandler() override;
    void onHideCompleteHandler() override;

private:
    void fill();
    void onRetry();
    void onInvite();
    void runOnClose();

    bool _leaving = false;
    /// Where the layout puts the two buttons.
    double _okX = 0;
    double _inviteX = 0;
    static inline pf::Ref<RetryLevelDialog> _instance;
};

} // namespace hd
