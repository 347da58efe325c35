/*
 * Keeps one popup from the first request until its hide completes, then destructs it, so that the
 * next getInstance builds a new one.
 */
#include "ui/dialogs/CustomPopup.h"

#include "platform/core/Bind.h"
#include "platform/core/Timer.h"
#include "platform/display/TextField.h"

namespace hd {

pf::Ref<CustomPopup> CustomPopup::getInstance()
{
    if (!_instance) {
        _instance = pf::make<CustomPopup>();
    }
    return _instance;
}

void CustomPopup::showMessage(const std::string& text)
{
    if (auto field = child<pf::TextField>("text")) {
        field->setText(text);
    }
    show();
}

void CustomPopup::onShowCompleteHandler()
{
    // The second is counted from the end of the drop-in, not from the request to show.
    pf::Timer::after(SHOWN_MS, pf::weak(this, &CustomPopup::hide));
    Dialog::onShowCompleteHandler();
}

void CustomPopup::onHideCompleteHandler()
{
    // Keeps the popup alive when _instance lets go of it.
    pf::Ref<CustomPopup> me = self<CustomPopup>();
    Dialog::onHideCompleteHandler();
    if (_instance == me) {
        _instance = nullptr;
    }
    destruct();
}

} // namespace hd
