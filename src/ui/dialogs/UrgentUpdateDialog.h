#pragma once

#include "ui/dialogs/Dialog.h"

#include <string>

namespace hd {

/// The forced update: the game's version is too old for the server. It offers the store's page and no way to close;
/// once it has shown, the back key stays dead for the rest of the run.
class UrgentUpdateDialog : public Dialog {
public:
    static constexpr std::string_view LAYOUT = "assets.GUI_mob::UpdateDialog";

    static inline bool needUpdate = false;

    static const pf::Ref<UrgentUpdateDialog>& getInstance();
    /// Fills and shows the dialog through the queue.
    void showDialog();

    static void resetForTests();

protected:
    std::string_view parseUIClass() const override { return LAYOUT; }
    void initDialog() override;

private:
    void onUpdate();
    std::string _link;
    static inline pf::Ref<UrgentUpdateDialog> _instance;
};

} // namespace hd
