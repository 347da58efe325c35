#pragma once

#include "ui/dialogs/Dialog.h"

#include <functional>
#include <string>

namespace hd {

class Container;

/// The save-conflict choice: the progress of this device's save against the copy the mobile backend keeps, one card
/// each; the player picks one and the opener's action for it runs. Rebuilt for each conflict.
class SyncDialog : public Dialog {
public:
    static constexpr std::string_view LAYOUT = "assets.GUI_mob::SyncDialog";
    static constexpr double UNSELECTED_ALPHA = 0.7;
    static constexpr int RECENTRE_FRAMES = 60;

    /// True while the dialog is up.
    static inline bool isSync = false;

    /// The dialog of the conflict under way, or a new one.
    static const pf::Ref<SyncDialog>& getInstance();
    static bool exists() { return static_cast<bool>(_instance); }

    /// Shows the dialog unless another dialog is queued; then it is neither shown nor queued.
    void show() override;
    void hide() override;

    void initDeviceInfo1(int level, int boosters, int gold, const std::string& tabletFlag);
    void initDeviceInfo2(int level, int boosters, int gold, const std::string& tabletFlag);
    void selectDevice1();
    void selectDevice2();
    int selected() const { return _selected; }

    std::function<void()> onDevice1Callback;
    std::function<void()> onDevice2Callback;

    static void resetForTests();

protected:
    std::string_view parseUIClass() const override { return LAYOUT; }
    void initDialog() override;
    void onShowCompleteHandler() override;
    void onHideCompleteHandler() override;

private:
    void fill(std::string_view card, int level, int boosters, int gold, const std::string& tabletFlag);
    void select(int card);
    void onSelect();
    void onCardTouch(pf::Event& event);
    void listenToCards(bool listen);

    int _selected = 1;
    static inline pf::Ref<SyncDialog> _instance;
};

} // namespace hd
