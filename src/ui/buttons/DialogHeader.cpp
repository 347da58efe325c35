/*
 * Keeps the title text found after the layout is parsed; without that part the title reads as
 * empty and setting it does nothing.
 */
#include "ui/buttons/DialogHeader.h"

#include "platform/display/TextField.h"

namespace hd {

void DialogHeader::parse(LayoutConfig config)
{
    Container::parse(std::move(config));
    _txt = child<pf::TextField>("txt");
}

std::string DialogHeader::label() const
{
    return _txt ? _txt->text() : std::string();
}

void DialogHeader::setLabel(const std::string& text)
{
    if (!_txt) {
        return;
    }
    _txt->setText(text);
    _txt->setVisible(!text.empty());
}

} // namespace hd
