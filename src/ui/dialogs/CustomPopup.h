#pragma once

#include "ui/dialogs/Dialog.h"

namespace hd {

/// A one-line message that shows through the dialog queue and hides itself one second after it has shown.
class CustomPopup : public Dialog {
public:
    static constexpr std::string_view LAYOUT = "ui.flash::CustomPopup";
    static constexpr double SHOWN_MS = 1000;

    /// The one instance, built when none exists.
    static pf::Ref<CustomPopup> getInstance();

    /// Writes the message into the part "text" and asks to show.
    void showMessage(const std::string& text);

protected:
    std::string_view parseUIClass() const override { return LAYOUT; }
    void onShowCompleteHandler() override;
    void onHideCompleteHandler() override;

private:
    static inline pf::Ref<CustomPopup> _instance;
};

} // namespace hd
