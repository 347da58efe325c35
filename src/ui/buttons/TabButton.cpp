/*
 * Keeps the label text found after parsing; a tab without that part reads as an empty label and
 * ignores any new one.
 */
#include "ui/buttons/TabButton.h"

#include "platform/display/TextField.h"

namespace hd {

void TabButton::parse(LayoutConfig config)
{
    Container::parse(std::move(config));
    _txt = child<pf::TextField>("txt");
}

std::string TabButton::label() const
{
    return _txt ? _txt->text() : std::string();
}

void TabButton::setLabel(const std::string& text)
{
    if (!_txt) {
        return;
    }
    _txt->setText(text);
    _txt->setVisible(!text.empty());
}

} // namespace hd
