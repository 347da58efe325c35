#include "Main.h"

#include "ui/Container.h"
#include "ui/UIParser.h"
#include "ui/buttons/Button.h"

#include "platform/core/Event.h"
#include "platform/desktop/Runtime.h"
#include "platform/device/DeviceServices.h"
#include "platform/device/IWebView.h"
#include "platform/display/Stage.h"

#include <exception>
#include <utility>

namespace hd {

namespace {

/// The bar of the full-screen page and the owner of its button's listener.
class LightBoxBar : public pf::Object {
public:
    void onClose(pf::Event&) { Main::lightBox(false); }

    pf::Ref<Container> bar;
};

const pf::Ref<LightBoxBar>& lightBoxBar()
{
    static pf::Ref<LightBoxBar> owner = pf::make<LightBoxBar>();
    return owner;
}

void closeLightBox()
{
    if (pf::Ref<pf::IWebView> view = std::exchange(Main::_swv, nullptr)) {
        try {
            view->dispose();
        } catch (const std::exception&) {
            // A page that fails to go is gone for the game all the same.
        }
    }
    const pf::Ref<LightBoxBar>& owner = lightBoxBar();
    if (owner->bar) {
        if (auto button = owner->bar->child<Button>("btn")) {
            button->removeEventListener(pf::Event::TRIGGERED, owner.get(), &LightBoxBar::onClose);
        }
        owner->bar->removeFromParent();
        owner->bar->destruct();
        owner->bar = nullptr;
    }
}

} // namespace

void Main::lightBox(bool show)
{
    closeLightBox();
    if (!show) {
        return;
    }
    pf::Ref<pf::IWebView> view = pf::DeviceServices::createWebView();
    if (!view) {
        return;
    }
    pf::Stage& stage = *pf::Runtime::instance().stage();
    const double width = stage.stageWidth();
    const pf::Ref<LightBoxBar>& owner = lightBoxBar();
    owner->bar = pf::make<Container>(UIParser::parse(LIGHT_BOX_BAR));
    owner->bar->setName(std::string(LIGHT_BOX_BAR));
    if (auto back = owner->bar->child("back")) {
        back->setWidth(width);
        back->setHeight(LIGHT_BOX_BAR_HEIGHT);
    }
    if (auto button = owner->bar->child<Button>("btn")) {
        // The button is placed by its centre, so that it sits in the bar at any size.
        button->setPivotX(button->width() / button->scaleX() / 2);
        button->setPivotY(button->height() / button->scaleY() / 2);
        button->setX(width - LIGHT_BOX_BUTTON_INSET);
        button->setY(LIGHT_BOX_BAR_HEIGHT / 2);
        button->addEventListener(pf::Event::TRIGGERED, owner.get(), &LightBoxBar::onClose);
    }
    stage.addChild(owner->bar);
    view->setViewport({0, LIGHT_BOX_BAR_HEIGHT, width, stage.stageHeight() - LIGHT_BOX_BAR_HEIGHT});
    _swv = view;
    view->focus();
}

} // namespace hd
