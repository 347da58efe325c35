#include "ui/dialogs/shop/ShopDialog.h"

#include "data/Booster.h"
#include "data/ShopListItems.h"
#include "data/User.h"
#include "data/UserBoosters.h"
#include "ui/buttons/Button.h"
#include "ui/buttons/DialogHeader.h"
#include "ui/containers/HScroll.h"
#include "ui/dialogs/shop/ShopItem.h"
#include "ui/panels/LevelLoadingPanel.h"
#include "utils/Dim.h"
#include "utils/LangManager.h"

#include "platform/core/Event.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"

namespace hd {

pf::Ref<ShopDialog> ShopDialog::getInstance()
{
    if (!_instance) {
        _instance = pf::make<ShopDialogMobile>();
    }
    return _instance;
}

void ShopDialog::resetForTests()
{
    _instance = nullptr;
    ShopDialogMobileShow = false;
    ShopDialogMobile::onClosed = {};
}

void ShopDialog::show()
{
    ShopDialogMobileShow = true;
    if (auto* mobile = dynamic_cast<ShopDialogMobile*>(this)) {
        mobile->fill();
    }
    Dialog::show();
}

void ShopDialog::hide()
{
    ShopItem::clearLastOrder();
    Dialog::hide();
}

void ShopDialog::updateCoinsCounter()
{
    if (auto balance = child<Container>("coinsBalance")) {
        if (auto field = balance->child<pf::TextField>("tfCoinsAvailable")) {
            field->setText(std::to_string(User::player().coins()));
        }
    }
}

std::string_view ShopDialogMobile::parseUIClass() const
{
    return Dim::isPortrait() ? LAYOUT_PORT : LAYOUT;
}

bool ShopDialogMobile::isListed(const Booster& item)
{
    const bool amuletOrSale = item.type == Booster::TYPE_AMULET || item.isAction();
    const bool offered = (amuletOrSale && (UserBoosters::isUserHave(item.id()) || !item.outOfDate())) ||
                         item.type == Booster::TYPE_BOOSTER;
    return offered && ShopListItems::isValidShopItem(item.id());
}

void ShopDialogMobile::fill()
{
    teardownTiles();
    _holder = pf::make<pf::Sprite>();
    _scroll = child<HScroll>("h_scroll");
    if (!_scroll) {
        _scroll = child<HScroll>("v_scroll");
    }
    if (auto header = child<DialogHeader>("header")) {
        header->setLabel(LangManager::get("shop_title"));
    }
    buildTiles();
    auto placer = child<pf::Sprite>("list_placer");
    if (_scroll && placer && !_scrollSet) {
        _scroll->setContent(placer, _holder, 0, static_cast<int>(_tileWidth), static_cast<int>(_tileHeight));
        _scroll->scrollTo(0);
        _scrollSet = true;
    }
    if (!_pagesArmed) {
        if (auto right = child<Button>("right_page_button")) {
            right->addEventListener(pf::Event::TRIGGERED, this, &ShopDialogMobile::onPageRight);
        }
        if (auto left = child<Button>("left_page_button")) {
            left->addEventListener(pf::Event::TRIGGERED, this, &ShopDialogMobile::onPageLeft);
        }
        _pagesArmed = true;
    }
    updateCoinsCounter();
}

void ShopDialogMobile::buildTiles()
{
    for (const pf::Ref<Booster>& item : ShopListItems::getInstance().getListItems()) {
        if (!item || !isListed(*item)) {
            continue;
        }
        auto tile = pf::make<ShopItemAmuletMobile>();
        tile->setData(item);
        if (auto gizmo = tile->child("gizmo")) {
            _tileWidth = gizmo->width();
            _tileHeight = gizmo->height();
        }
        _holder->addChild(tile);
        _tiles.push_back(tile);
    }
}

void ShopDialogMobile::onPageRight()
{
    if (_scroll) {
        _scroll->scrollTo(_scroll->scrollPos() + 1);
    }
}

void ShopDialogMobile::onPageLeft()
{
    if (_scroll) {
        _scroll->scrollTo(_scroll->scrollPos() - 1);
    }
}

void ShopDialogMobile::teardownTiles()
{
    for (const pf::Ref<ShopItemAmuletMobile>& tile : _tiles) {
        tile->removeFromParent();
        tile->destruct();
    }
    _tiles.clear();
    _holder = nullptr;
    _scrollSet = false;
}

void ShopDialogMobile::destruct()
{
    teardownTiles();
    if (_scroll) {
        _scroll->destruct();
        _scroll = nullptr;
    }
    if (auto right = child<Button>("right_page_button")) {
        right->removeEventListener(pf::Event::TRIGGERED, this, &ShopDialogMobile::onPageRight);
    }
    if (auto left = child<Button>("left_page_button")) {
        left->removeEventListener(pf::Event::TRIGGERED, this, &ShopDialogMobile::onPageLeft);
    }
    _pagesArmed = false;
    ShopDialog::destruct();
}

void ShopDialogMobile::onShowCompleteHandler()
{
    ShopDialog::onShowCompleteHandler();
    LevelLoadingPanel::getInstance().hideWithoutCook();
}

void ShopDialogMobile::recreate()
{
    ShopDialog::recreate();
    fill();
    _instance = self<ShopDialog>();
}

void ShopDialogMobile::onHideCompleteHandler()
{
    pf::Ref<ShopDialog> me = self<ShopDialog>();
    ShopDialogMobileShow = false;
    ShopDialog::onHideCompleteHandler();
    destruct();
    if (onClosed) {
        onClosed();
    }
    if (_instance == me) {
        _instance = nullptr;
    }
}

} // namespace hd
