#pragma once

#include "ui/buttons/ButtonAnim.h"

namespace hd {

/// A purchase button: an idling button with a price text, the part "price_txt" or, without one, "txt".
class ButtonWithPrice : public ButtonAnim {
public:
    explicit ButtonWithPrice(LayoutConfig config) : ButtonAnim(std::move(config)) {}

    std::string price() const;
    /// Shows the price only when it is not empty; without a price text nothing happens.
    void setPrice(const std::string& price);

    const pf::Ref<pf::TextField>& priceText() const { return _priceText; }

protected:
    void construct() override;

private:
    pf::Ref<pf::TextField> _priceText;
};

} // namespace hd
