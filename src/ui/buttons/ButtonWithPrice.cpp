/*
 * Looks up the price text once during construction, so reading and setting the price go through
 * that kept part.
 */
#include "ui/buttons/ButtonWithPrice.h"

#include "platform/display/TextField.h"

namespace hd {

void ButtonWithPrice::construct()
{
    ButtonAnim::construct();
    _priceText = child<pf::TextField>("price_txt");
    if (!_priceText) {
        // Price and label then share one part, so either write replaces the other.
        _priceText = child<pf::TextField>("txt");
    }
}

std::string ButtonWithPrice::price() const
{
    return _priceText ? _priceText->text() : std::string();
}

void ButtonWithPrice::setPrice(const std::string& price)
{
    if (!_priceText) {
        return;
    }
    _priceText->setText(price);
    _priceText->setVisible(!price.empty());
}

} // namespace hd
