#pragma once

#include "ui/dialogs/Dialog.h"

namespace hd {

/// The quit confirmation of the title screen: leaving quits the application, the close button stays.
class SeeYouDialog : public Dialog {
public:
    static constexpr std::string_view LAYOUT = "assets.GUI_mob::PopupSeeYouMobile";

    /// The dialog, built on first use and kept for the run.
    static const pf::Ref<SeeYouDialog>& getInstance();
    static bool exists() { return static_cast<bool>(_instance); }
    /// What the leave button runs; the application's close by default.
    static inline std::function<void()> quit;

    static void resetForTests() { _instance = nullptr; }

protected:
    std::string_view parseUIClass() const override { return LAYOUT; }
    void initDialog() override;

private:
    void onLeave();
    static inline pf::Ref<SeeYouDialog> _instance;
};

} // namespace hd
