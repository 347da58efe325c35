/*
 * Builds the shop's lists of goods and shows them in one of two ways. A layout with tabs gets a
 * gold balance and a pager, which showTab rebuilds from tabList whenever the tab changes.
 * ShopDialogMobile instead makes a tile for each listed item and hands the tiles' holder to a
 * scroller; show calls its fill, and so does recreate after the layout is rebuilt. Goods come from
 * the catalogue in ShopListItems and the sale offers in Actions, and which ones appear depends on
 * their dates and on what the player holds. One shared instance lives from getInstance until its
 * hide completes.
 */
#include "ui/dialogs/shop/ShopDialog.h"

#include "data/Actions.h"
#include "data/Booster.h"
#include "data/ShopListItems.h"
#include "data/User.h"
#include "data/UserBoosters.h"
#include "ui/buttons/Button.h"
#include "ui/buttons/DialogHeader.h"
#include "ui/containers/HScroll.h"
#include "ui/dialogs/lists/Pager.h"
#include "ui/dialogs/shop/ShopGoldBalanceView.h"
#include "ui/dialogs/shop/ShopItem.h"
#include "ui/dialogs/shop/ShopItemKinds.h"
#include "ui/panels/LevelLoadingPanel.h"
#include "utils/Dim.h"
#include "utils/LangManager.h"
#include "utils/UpperCase.h"

#include "platform/core/Event.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchEvent.h"
#include "ui/buttons/TabButton.h"

#include <algorithm>
#include <any>
#include <array>
#include <cstdlib>
#include <memory>

namespace hd {

namespace {

constexpr std::string_view SUPER_DEPARTMENT = "super";
// Ids that scrolledList moves behind the rest of the catalogue, in exactly this order.
constexpr std::array<int, 9> SCROLLED_TAIL = {110, 3, 4, 2, 5, 101, 108, 106, 107};
/// The tabs' buttons, their titles and their highlighted twins.
struct TabPart {
    ShopDialog::Tab tab;
    std::string_view button;
    std::string_view title;
};
// A tab's highlighted twin is found by adding "Active" to the button's name, as in "btnAllActive",
// so the layout has to follow that naming.
constexpr std::array<TabPart, 4> TABS = {{{ShopDialog::Tab::All, "btnAll", "shop_tab_all"},
                                          {ShopDialog::Tab::Super, "btnSuper", "shop_tab_super"},
                                          {ShopDialog::Tab::Amulets, "btnAmulets", "shop_tab_amulets"},
                                          {ShopDialog::Tab::Boosters, "btnBooster", "shop_tab_booster"}}};
/// The pager's tiles at this scale fill its frame of the layout.
constexpr double PAGER_SCALE = 0.48;

bool heldOrCurrent(const Booster& item)
{
    // An item the player already holds stays listed after its date has passed.
    return UserBoosters::isUserHave(item.id()) || !item.outOfDate();
}

bool isSuper(const Booster& item)
{
    return item.shopDepartment == SUPER_DEPARTMENT;
}

using Test = bool (*)(const Booster&);

bool superTest(const Booster& item)
{
    // Here holding the item does not help: once out of date it leaves the list, unlike an amulet.
    return isSuper(item) && !item.outOfDate();
}

bool amuletTest(const Booster& item)
{
    return item.type == Booster::TYPE_AMULET && !isSuper(item) && heldOrCurrent(item);
}

bool boosterTest(const Booster& item)
{
    // Boosters are listed whatever their date.
    return item.type == Booster::TYPE_BOOSTER && !isSuper(item);
}

void byPriceDown(std::vector<pf::Ref<Booster>>& items)
{
    // Stable, so goods of equal price keep the order of their source.
    std::stable_sort(items.begin(), items.end(), [](const pf::Ref<Booster>& a, const pf::Ref<Booster>& b) {
        return a->getPrice() > b->getPrice();
    });
}

std::vector<pf::Ref<Booster>> saleGoods(Test test)
{
    std::vector<pf::Ref<Booster>> goods;
    for (const Booster& good : Actions::getActionsGoods()) {
        // A null test lets every sale good through.
        if (!test || test(good)) {
            // The list holds its own copies, so the tiles made from it do not depend on the
            // storage behind Actions.
            goods.push_back(std::make_shared<Booster>(good));
        }
    }
    byPriceDown(goods);
    return goods;
}

/// The catalogue's items that pass the test and have no sale version that passes it too, dearest first.
std::vector<pf::Ref<Booster>> catalogue(Test test)
{
    // Sale goods are put through the same test, so a catalogue item gives way only to a sale
    // version that belongs in the same list. If the sale version fails the test, the normal item
    // stays.
    const std::vector<pf::Ref<Booster>> sale = saleGoods(test);
    std::vector<pf::Ref<Booster>> items;
    for (const pf::Ref<Booster>& item : ShopListItems::getInstance().getListItems()) {
        // The test must not be null here, unlike in saleGoods. Empty catalogue entries are skipped
        // before it is called.
        if (!item || !test(*item)) {
            continue;
        }
        const bool onSale =
            std::ranges::any_of(sale, [&](const pf::Ref<Booster>& good) { return good->id() == item->id(); });
        if (!onSale) {
            items.push_back(item);
        }
    }
    byPriceDown(items);
    return items;
}

void append(std::vector<pf::Ref<Booster>>& to, const std::vector<pf::Ref<Booster>>& from)
{
    to.insert(to.end(), from.begin(), from.end());
}

} // namespace

std::vector<pf::Ref<Booster>> ShopDialog::tabList(Tab tab)
{
    std::vector<pf::Ref<Booster>> list;
    switch (tab) {
    case Tab::All:
        // Sale goods of all kinds lead, then the super, amulet and booster groups. Price orders
        // the goods inside a group and not across groups, so a cheap sale item still stands before
        // a dear amulet.
        append(list, saleGoods(nullptr));
        append(list, catalogue(&superTest));
        append(list, catalogue(&amuletTest));
        append(list, catalogue(&boosterTest));
        break;
    case Tab::Super:
        append(list, catalogue(&superTest));
        break;
    case Tab::Amulets:
        append(list, saleGoods(&amuletTest));
        append(list, catalogue(&amuletTest));
        break;
    case Tab::Boosters:
        append(list, saleGoods(&boosterTest));
        append(list, catalogue(&boosterTest));
        break;
    }
    return list;
}

std::vector<pf::Ref<Booster>> ShopDialog::scrolledList()
{
    std::vector<pf::Ref<Booster>> ordered = saleGoods(nullptr);
    for (const pf::Ref<Booster>& item : ShopListItems::getInstance().getListItems()) {
        // Ids are strings and are compared as numbers; one that does not begin with a number
        // becomes 0, which is not in the tail. A catalogue of 1, 3, 7, 110 gives 1, 7 from this
        // loop and then 110, 3 from the next.
        if (item && std::ranges::find(SCROLLED_TAIL, std::atoi(item->id().c_str())) == SCROLLED_TAIL.end()) {
            ordered.push_back(item);
        }
    }
    for (int id : SCROLLED_TAIL) {
        // A tail id that the catalogue lacks is left out.
        if (pf::Ref<Booster> item = ShopListItems::getInstance().getBoosterById(id)) {
            ordered.push_back(item);
        }
    }
    const std::vector<pf::Ref<Booster>> sale = saleGoods(nullptr);
    std::vector<pf::Ref<Booster>> listed;
    for (const pf::Ref<Booster>& item : ordered) {
        // Sale goods are not checked against themselves, since they would find their own id and be
        // dropped.
        const bool hasSaleVersion = !item->isAction() && std::ranges::any_of(sale, [&](const pf::Ref<Booster>& good) {
            return good->id() == item->id();
        });
        const bool saleOrAmulet = item->isAction() || (item->type == Booster::TYPE_AMULET && !hasSaleVersion);
        // An amulet with a sale version gives way to it, so the amulet is shown once. Sale goods
        // and amulets must also be held or in date; boosters pass without either check.
        if ((saleOrAmulet && heldOrCurrent(*item)) || item->type == Booster::TYPE_BOOSTER) {
            listed.push_back(item);
        }
    }
    return listed;
}

void ShopDialog::initDialog()
{
    Dialog::initDialog();
    for (const TabPart& part : TABS) {
        if (auto button = child<Container>(part.button)) {
            // The part may be a plain container, which takes touches like a tab but has no label
            // to set.
            if (auto tab = std::dynamic_pointer_cast<TabButton>(button)) {
                tab->setLabel(upperCase(LangManager::get(part.title)));
            }
            if (auto active = child<TabButton>(std::string(part.button) + "Active")) {
                active->setLabel(upperCase(LangManager::get(part.title)));
            }
            if (!_tabsArmed) {
                const Tab tab = part.tab;
                // The raw pointer is used only by the listener on that same button, so the button
                // exists whenever the listener runs.
                const pf::DisplayObject* target = button.get();
                button->addEventListener(pf::TouchEvent::TOUCH, this,
                                         [tab, target](ShopDialog& shop, pf::Event& event) {
                                             auto* touches = dynamic_cast<pf::TouchEvent*>(&event);
                                             // Only the end of a touch on this button switches the
                                             // tab; its start and its moves also arrive here and
                                             // are ignored.
                                             if (touches && touches->getTouch(target, pf::TouchPhase::Ended)) {
                                                 shop.onTab(tab);
                                             }
                                         });
            }
        }
    }
    // Set after the loop, not inside it, or just the first tab found would get its listener.
    _tabsArmed = true;
    if (auto gifts = child("btnGifts")) {
        gifts->setVisible(true);
    }
    if (auto header = child<DialogHeader>("header")) {
        header->setLabel(LangManager::get("shop_title"));
    }
    // The "btnAll" part tells a layout with tabs from a scrolled one, which has no use for the
    // pager or this balance view.
    if (hasChild("btnAll")) {
        if (auto frame = child("pager_placer")) {
            // Taken once, before showTab puts the pager inside the frame. Read later, the width
            // would include the tiles and the scale would drift from tab to tab.
            _pagerFrameWidth = frame->width();
        }
        _balance = pf::make<ShopGoldBalanceView>();
        if (auto place = child("balance_placer")) {
            _balance->setPosition(place->x(), place->y());
        } else {
            _balance->setPosition(BALANCE_X, BALANCE_Y);
        }
        _balance->setParentDialog(self<Dialog>());
        addChild(_balance);
        showTab(Tab::All);
    }
}

std::string_view ShopDialog::parseUIClass() const
{
    return Dim::isPortrait() ? LAYOUT_TALL : LAYOUT;
}

void ShopDialog::onTab(Tab tab)
{
    // Tapping the open tab again changes nothing, so the player keeps the page reached. The first
    // fill calls showTab directly and does not pass this check.
    if (tab != _tab) {
        showTab(tab);
    }
}

void ShopDialog::showTab(Tab tab)
{
    _tab = tab;
    for (const TabPart& part : TABS) {
        if (auto idle = child<Container>(part.button)) {
            idle->setFrame("2");
        }
        if (auto active = child<Container>(std::string(part.button) + "Active")) {
            active->setFrame("1");
            // Only the chosen tab's highlighted twin is visible; the ordinary buttons stay in
            // place beneath.
            active->setVisible(part.tab == tab);
        }
    }
    // The old pager goes first, so its tiles do not remain in the frame under the new ones.
    dropPager();
    std::vector<std::any> records;
    for (const pf::Ref<Booster>& item : tabList(tab)) {
        // The record is stored as pf::Ref<Booster>, and the tile factory below must cast to
        // exactly that type: std::any_cast throws on any other, even a related one.
        records.emplace_back(item);
    }
    _pager = Pager::factory(
        std::move(records),
        [](const std::any& record, int index) -> pf::Ref<Container> {
            return ShopItem::factory(std::any_cast<pf::Ref<Booster>>(record), index);
        },
        Pager::PATTER_3X2);
    auto right = child<Button>("right_page_button");
    auto left = child<Button>("left_page_button");
    _pager->setButtons(right, left);
    if (auto frame = child<pf::Sprite>("pager_placer")) {
        // The scale follows the frame: at a width of PAGER_FRAME_WIDTH it is 0.48, at half that
        // width 0.24.
        _pager->container()->setScale(PAGER_SCALE * _pagerFrameWidth / PAGER_FRAME_WIDTH);
        frame->addChild(_pager->container());
    }
    if (right) {
        // showTab runs again for each tab. Without this removal the listeners would pile up, and
        // after three tabs one tap would turn three pages.
        right->removeEventListeners(pf::Event::TRIGGERED);
        right->addEventListener(pf::Event::TRIGGERED, this, [](ShopDialog& shop) {
            // The pager is read from the dialog at the time of the tap, so the handler reaches the
            // current one and never a pager that dropPager has destroyed.
            if (shop._pager) {
                shop._pager->forward();
            }
        });
    }
    if (left) {
        left->removeEventListeners(pf::Event::TRIGGERED);
        left->addEventListener(pf::Event::TRIGGERED, this, [](ShopDialog& shop) {
            if (shop._pager) {
                shop._pager->backward();
            }
        });
    }
}

void ShopDialog::dropPager()
{
    if (_pager) {
        _pager->container()->removeFromParent();
        _pager->destruct();
        _pager = nullptr;
    }
}

void ShopDialog::destruct()
{
    // The pager and the balance are taken down before the base class, while the layout they sit in
    // still exists.
    dropPager();
    if (_balance) {
        _balance->removeFromParent();
        _balance->destruct();
        _balance = nullptr;
    }
    Dialog::destruct();
}

pf::Ref<ShopDialog> ShopDialog::getInstance()
{
    if (!_instance) {
        // The phone's shop is what gets made, so show always finds a ShopDialogMobile to fill when
        // called on this instance.
        _instance = pf::make<ShopDialogMobile>();
    }
    return _instance;
}

void ShopDialog::resetForTests()
{
    // A shop left on screen is torn down as its hide would do, so that its scroller lets go of the tiles.
    if (_instance) {
        _instance->destruct();
    }
    _instance = nullptr;
    // The flag and the callback are static and outlive the instance, so they have to be reset by
    // hand.
    ShopDialogMobileShow = false;
    ShopDialogMobile::onClosed = {};
}

void ShopDialog::show()
{
    ShopDialogMobileShow = true;
    if (auto* mobile = dynamic_cast<ShopDialogMobile*>(this)) {
        // The tiles are built anew at each show, before the dialog appears, so they reflect the
        // present dates and holdings.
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
            // Reads the player's coins at the time of the call and does not follow them, so it has
            // to be called again after they change.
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
    // An amulet that is out of date is offered if the player holds it and dropped if not; a
    // booster is offered either way. Whatever is offered must still pass isValidShopItem.
    const bool offered = (amuletOrSale && (UserBoosters::isUserHave(item.id()) || !item.outOfDate())) ||
                         item.type == Booster::TYPE_BOOSTER;
    return offered && ShopListItems::isValidShopItem(item.id());
}

void ShopDialogMobile::fill()
{
    // Makes fill repeatable: old tiles are destroyed and _scrollSet is cleared, so the scroller is
    // given the new holder below.
    teardownTiles();
    _holder = pf::make<pf::Sprite>();
    _scroll = child<HScroll>("h_scroll");
    // The layout has either a horizontal or a vertical scroller; the rest of the code treats them
    // alike.
    if (!_scroll) {
        _scroll = child<HScroll>("v_scroll");
    }
    if (auto header = child<DialogHeader>("header")) {
        header->setLabel(LangManager::get("shop_title"));
    }
    // Has to run before setContent, which needs the tile width and height measured here.
    buildTiles();
    auto placer = child<pf::Sprite>("list_placer");
    if (_scroll && placer && !_scrollSet) {
        _scroll->setContent(placer, _holder, 0.0, static_cast<int>(_tileWidth), static_cast<int>(_tileHeight));
        _scroll->scrollTo(0);
        _scrollSet = true;
    }
    // fill runs at each show, but the arrows belong to the layout and are wired once until
    // destruct clears the flag.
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
        // The step of the scroller comes from this part's size and not from the whole tile's. The
        // last tile measured decides, so the tiles are taken to be of one size.
        if (auto gizmo = tile->child("gizmo")) {
            _tileWidth = gizmo->width();
            _tileHeight = gizmo->height();
        }
        _holder->addChild(tile);
        // The holder is for display; this second list is what teardownTiles walks to destroy the
        // tiles.
        _tiles.push_back(tile);
    }
}

void ShopDialogMobile::onPageRight()
{
    if (_scroll) {
        // Counts from where the scroller stands now, so a page turn also works after the player
        // has dragged the list.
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
    // The holder is gone, so the next fill must give the scroller its new content.
    _scrollSet = false;
}

void ShopDialogMobile::destruct()
{
    // Tiles go before the scroller that shows them, and the arrows are unwired before the base
    // class takes the layout down. Clearing _pagesArmed lets a later fill wire the arrows of a new
    // layout.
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
    // The loading panel stays up until the shop is fully shown, so it covers the time the shop
    // takes to appear.
    LevelLoadingPanel::getInstance().hideWithoutCook();
}

void ShopDialogMobile::recreate()
{
    ShopDialog::recreate();
    // The rebuilt layout has no tiles yet and its arrows are not wired; fill does both.
    fill();
    // Makes sure this dialog is still the shared instance after the rebuild.
    _instance = self<ShopDialog>();
}

void ShopDialogMobile::onHideCompleteHandler()
{
    // Keeps the dialog alive through destruct and the callback, even if _instance is released in
    // between.
    pf::Ref<ShopDialog> me = self<ShopDialog>();
    ShopDialogMobileShow = false;
    ShopDialog::onHideCompleteHandler();
    destruct();
    if (onClosed) {
        // Called after the teardown, with ShopDialogMobileShow already false, so the listener sees
        // the shop as closed.
        onClosed();
    }
    // If the callback or the teardown has put another shop in place, that one is kept.
    if (_instance == me) {
        _instance = nullptr;
    }
}

} // namespace hd
