#pragma once

#include "ui/dialogs/Dialog.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace hd {

class ViralActionConditionView;

/// The viral action's tasks, one row each in the action's order, and the reward that the player takes once the
/// server marks every task done. While the dialog is open and the community task waits, the player's membership
/// is asked after every few seconds.
class ViralityDialog : public Dialog {
public:
    static constexpr std::string_view LAYOUT = "ViralityDialog";

    static const pf::Ref<ViralityDialog>& getInstance();
    static bool exists() { return static_cast<bool>(_instance); }

    /// Shows the dialog; nothing while no viral action is held.
    void show() override;
    /// Builds the rows again from the stored action.
    void refresh();

    /// The rows by their place in the action's order; null where the order names a task without a record.
    const std::vector<pf::Ref<ViralActionConditionView>>& tasks() const { return _tasks; }
    bool canTakeReward() const { return _canTake; }

    static void resetForTests();

protected:
    std::string_view parseUIClass() const override { return LAYOUT; }
    void initDialog() override;
    void onShowCompleteHandler() override;
    void onHideCompleteHandler() override;

private:
    void buildRows();
    void destroyRows();
    void setupTakeButton();
    void onTake();
    void onActionChange();

    std::vector<pf::Ref<ViralActionConditionView>> _tasks;
    bool _canTake = false;
    /// The take button's label as the layout draws it, put back when the reward can be taken again.
    struct LabelStyle {
        std::uint32_t color = 0;
        std::optional<std::uint32_t> strokeColor;
        double strokeWidth = 0;
    };
    std::optional<LabelStyle> _takeLabel;
    bool _listening = false;

    static inline pf::Ref<ViralityDialog> _instance;
};

} // namespace hd
