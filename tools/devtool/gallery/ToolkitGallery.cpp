// The toolkit's shared pieces over the title: the buttons in their three looks (up, under the pointer, pressed), the
// check boxes, the tabs and the scrollers on a panel; the loading curtain; the wait overlay with its spinner; the
// toast.

#include "../Gallery.h"
#include "../GameGalleryScenes.h"
#include "modules/Root3d.h"
#include "modules/Root3dAsset.h"
#include "platform/desktop/Runtime.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextureAtlas.h"
#include "ui/UIParser.h"
#include "ui/buttons/Button.h"
#include "ui/buttons/ButtonWithPrice.h"
#include "ui/buttons/DialogHeader.h"
#include "ui/buttons/TabButton.h"
#include "ui/containers/HScroll.h"
#include "ui/containers/MobileScroll.h"
#include "ui/panels/LevelLoadingPanel.h"
#include "ui/panels/NotificationToaster.h"
#include "utils/Dim.h"
#include "utils/LangManager.h"
#include "utils/NineSliceMaker.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using devtool::scenes::DIALOG_SETTLE_FRAMES;
using devtool::scenes::TITLE_SETTLE_FRAMES;

// The sheet, in the kit's own units.
constexpr double SHEET_W = 1340;
constexpr double SHEET_H = 1250;
constexpr double MARGIN = 90;
constexpr double COLUMN = 400;
constexpr double ROW = 140;
constexpr const char* LOOKS[] = {"1", "2", "3"};
// The scrolled lists of check boxes: a box every 110 units, four in view.
constexpr double LIST_STEP = 110;
constexpr double LIST_WIDTH = 4 * LIST_STEP - 10;

pf::Ref<hd::Button> button(std::string_view className)
{
    const std::string name = hd::UIParser::qualifiedName(className);
    return hd::Button::factory(hd::UIParser::parse(name), name);
}

void place(pf::Sprite& sheet, const pf::Ref<pf::DisplayObject>& part, double x, double y)
{
    part->setPosition(x, y);
    sheet.addChild(part);
}

/// One button of the class in each look, in a row, labelled with the text of the key.
void buttonRow(pf::Sprite& sheet, std::string_view className, std::string_view key, double y)
{
    for (int look = 0; look < 3; ++look) {
        pf::Ref<hd::Button> made = button(className);
        if (made->child("txt")) {
            made->setLabel(hd::LangManager::get(key));
        }
        if (auto priced = std::dynamic_pointer_cast<hd::ButtonWithPrice>(made)) {
            priced->setPrice("25");
        }
        made->setFrame(LOOKS[look]);
        place(sheet, made, MARGIN + COLUMN * look, y);
    }
}

pf::Ref<pf::Sprite> toolkitSheet()
{
    auto sheet = pf::make<pf::Sprite>();
    sheet->setName("ToolkitSheet");
    if (pf::Ref<pf::TextureAtlas> back = hd::Root3dAsset::getAtlas(hd::Root3dAsset::POPUP_BACK)) {
        sheet->addChild(hd::NineSliceMaker::makeSpriteFromAtlas(*back, SHEET_W, SHEET_H));
    }
    auto header = pf::make<hd::DialogHeader>(hd::UIParser::parse("assets.GUI_mob::DialogHeader"));
    header->setLabel(hd::LangManager::get("shop_tab_all"));
    place(*sheet, header, (SHEET_W - header->width()) / 2, -header->height() / 3);

    double y = 150;
    buttonRow(*sheet, "GreenButton", "button_play", y);
    buttonRow(*sheet, "BlueButton", "button_ok", y += ROW);
    buttonRow(*sheet, "RedButton", "button_quit", y += ROW);
    buttonRow(*sheet, "BuyButton", "button_buy", y += ROW);

    // Close buttons and check boxes, each in its three looks.
    y += ROW + 10;
    for (int look = 0; look < 3; ++look) {
        pf::Ref<hd::Button> close = button("CloseButtonMobile");
        close->setFrame(LOOKS[look]);
        place(*sheet, close, MARGIN + 130 * look, y);
        pf::Ref<hd::Button> box = button("ui.flash::BaseCheckBoxMobile");
        box->setFrame(LOOKS[look]);
        place(*sheet, box, MARGIN + 460 + 130 * look, y + 4);
    }
    pf::Ref<hd::Button> toggle = button("ui.flash::BaseCheckBox");
    toggle->setSelected(true);
    place(*sheet, toggle, MARGIN + 460 + 390, y + 4);

    // A row of tabs, the first chosen.
    y += ROW;
    const char* tabs[] = {"shop_tab_all", "shop_tab_booster", "shop_tab_amulets"};
    for (int index = 0; index < 3; ++index) {
        auto tab = pf::make<hd::TabButton>(hd::UIParser::parse("ui.flash::TabButton"));
        tab->setLabel(hd::LangManager::get(tabs[index]));
        tab->setFrame(index == 0 ? "2" : "1");
        place(*sheet, tab, MARGIN + 310 * index, y);
    }

    // Two lists of check boxes, one under a track and one under the dots, each scrolled a little way.
    y += ROW + 10;
    for (int kind = 0; kind < 2; ++kind) {
        auto viewport = pf::make<pf::Sprite>();
        auto content = pf::make<pf::Sprite>();
        for (int item = 0; item < 12; ++item) {
            pf::Ref<hd::Button> box = button("ui.flash::BaseCheckBoxMobile");
            box->setFrame(item % 3 == 0 ? "2" : "1");
            content->addChild(box);
        }
        // The window shows whole boxes only, so that none stands cut at its edges.
        viewport->addChild(pf::make<pf::Quad>(LIST_WIDTH, 100, 0xffffff))->setAlpha(0);
        const double column = MARGIN + 620 * kind;
        place(*sheet, viewport, column + (520 - LIST_WIDTH) / 2, y);
        pf::Ref<hd::HScroll> scroller =
            kind == 0 ? pf::make<hd::HScroll>(hd::UIParser::parse("ui.flash::HScroll"))
                      : pf::Ref<hd::HScroll>(pf::make<hd::MobileScroll>(hd::UIParser::parse("ui.flash::MobileScroll")));
        place(*sheet, scroller, column + (520 - scroller->width()) / 2, y + 120);
        scroller->setContent(viewport, content, 0, LIST_STEP, 100);
        scroller->scrollTo(std::round(scroller->scrollMax() / 3 / LIST_STEP) * LIST_STEP);
    }
    return sheet;
}

void showSheet()
{
    pf::Ref<pf::Sprite> sheet = toolkitSheet();
    // Room above for the header's ribbon, and a little on each side.
    constexpr double ROOM = 40;
    const double scale = std::min(hd::Dim::W_S / (SHEET_W + 2 * ROOM), hd::Dim::H_S / (SHEET_H + 4 * ROOM));
    sheet->setScale(scale);
    sheet->setPosition((hd::Dim::W_S - SHEET_W * scale) / 2, (hd::Dim::H_S - SHEET_H * scale) / 2 + ROOM * scale);
    hd::Root3d::instance().addChild(sheet);
}

devtool::GalleryEntry overTitle(std::string name, void (*open)(), int settle = DIALOG_SETTLE_FRAMES)
{
    return {std::move(name),
            [open](pf::Runtime& runtime) {
                devtool::scenes::startToTitle(runtime);
                runtime.advanceFrames(TITLE_SETTLE_FRAMES);
                open();
            },
            settle};
}

const bool REGISTERED = [] {
    devtool::registerGalleryEntry(overTitle("Button", &showSheet));
    devtool::registerGalleryEntry(
        overTitle("LevelLoadingPanel", [] { hd::LevelLoadingPanel::getInstance().show({}, 0, true); }));
    // The dim has come up and the spinner has turned a little.
    devtool::registerGalleryEntry(overTitle(
        "LevelLoadingPanel.wait", [] { hd::LevelLoadingPanel::getInstance().showWithoutCook(); }, 20));
    devtool::registerGalleryEntry(overTitle("NotificationToaster", [] {
        hd::NotificationToaster::getInstance().show(hd::LangManager::get("no_conn_label"),
                                                    hd::NotificationToaster::CROSS_MARK);
    }));
    return true;
}();

} // namespace
