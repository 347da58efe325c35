#pragma once

#include "data/SeedPacksList.h"
#include "ui/dialogs/Dialog.h"

#include <optional>

namespace hd {

class ButtonWithPrice;

/// The gold sale: one first-purchase gold pack, sold for real money through the store order of the gold bank.
class SeedsSaleDialog : public Dialog {
public:
    static constexpr std::string_view LAYOUT = "assets.GUI_mob::SeedsSaleDialog";
    static constexpr std::string_view NO_PACK = "нет акционного пака";

    static const pf::Ref<SeedsSaleDialog>& getInstance();
    static bool exists() { return static_cast<bool>(_instance); }

    /// Fills and shows the dialog; nothing when no first-purchase pack is on offer.
    void show() override;
    /// The sale's completion of the store order.
    static void buyComplete();

    /// The pack on offer while the dialog is up.
    const std::optional<SeedPack>& actionPack() const { return _actionPack; }
    /// An order went out and its outcome has not come.
    bool pending() const { return _pending; }

    static void resetForTests() { _instance = nullptr; }

protected:
    std::string_view parseUIClass() const override { return LAYOUT; }
    void initDialog() override;
    void onHideCompleteHandler() override;

private:
    void onBuy();
    std::optional<SeedPack> _actionPack;
    pf::Ref<ButtonWithPrice> _buy_btn;
    bool _pending = false;
    static inline pf::Ref<SeedsSaleDialog> _instance;
};

} // namespace hd
