#pragma once

#include "data/Actions.h"
#include "data/SeedPacksList.h"
#include "ui/dialogs/Dialog.h"

#include <functional>
#include <variant>
#include <vector>

namespace hd {

class ButtonWithPrice;

/// The timed offer: a sale of items bought for gold (the booster kind) or a gold pack that comes with a free item
/// (the gold-pack kind), with the time left until the sale ends.
class ActionDialog : public Dialog {
public:
    static constexpr std::string_view LAYOUT = "assets.GUI_mob::ActionDialog";

    /// The views of the items, which the shop makes.
    struct Links {
        /// A shop item of the booster; free marks the gift of a gold pack (its buttons hidden, "free_text_booster").
        static inline std::function<pf::Ref<Container>(const Booster& item, bool free)> shopItem;
        /// The tile of a gold pack, with its "-N%" badge when the pack has a discount.
        static inline std::function<pf::Ref<Container>(const SeedPack& pack)> goldPackTile;
    };

    /// Builds a booster-kind dialog and makes it the current one.
    static pf::Ref<ActionDialog> create(const SaleAction& action);
    /// Builds a gold-pack dialog and makes it the current one.
    static pf::Ref<ActionDialog> createActionSeeds(const SeedPack& pack);
    static const pf::Ref<ActionDialog>& instance() { return _instance; }
    /// The completion of the gold-pack order.
    static void buySeedsCallBack();

    /// The template "action_time_left_text" with the hours and minutes left until the end, server time.
    static std::string timeLeftText(std::int64_t endDate, std::int64_t now);

    /// What is on offer: a sale of items bought for gold, or a gold pack with its free item.
    using Offer = std::variant<SaleAction, SeedPack>;
    const Offer& currAction() const { return _currAction; }
    bool actionSeeds() const { return _actionSeeds; }
    std::size_t itemCount() const { return _actionsList.size(); }

    static void resetForTests();

protected:
    std::string_view parseUIClass() const override { return LAYOUT; }
    void initDialog() override;
    void onHideCompleteHandler() override;

private:
    void build();
    void buildItems();
    void buildPackItems(const pf::Ref<pf::Sprite>& holderBox);
    void destroyItems();
    void onBoostersChanged();
    void onBuy();
    void onOk();

    const SaleAction& sale() const { return std::get<SaleAction>(_currAction); }
    const SeedPack& pack() const { return std::get<SeedPack>(_currAction); }

    Offer _currAction;
    bool _actionSeeds = false;
    bool _pending = false;
    pf::Ref<ButtonWithPrice> btn_buy;
    std::vector<pf::Ref<Container>> _actionsList;
    pf::Ref<pf::Sprite> _actionsHolder;
    static inline pf::Ref<ActionDialog> _instance;
};

} // namespace hd
