#include "OverlayFixture.h"
#include "RaysDialog.h"

#include "modules/Root3dAsset.h"
#include "ui/ImageLoaderA.h"
#include "ui/MobileAvaLoader.h"
#include "ui/UIParser.h"
#include "ui/containers/HScroll.h"
#include "ui/containers/MobileScroll.h"
#include "utils/Dim.h"
#include "utils/LangManager.h"

#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/display/TextureAtlas.h"

#include <filesystem>

using namespace hd;
using hd::test::OverlayTest;

namespace {

constexpr std::uint32_t STAGE_COLOUR = 0xfdf3dc;
const char* const NAMES[] = {"Оля", "Пётр", "Анна", "Иван", "Лена", "Миша", "Катя", "Саша", "Рита"};

/// Draws the curtain, the wait overlay, the toast and a list with its scroller into PNG files of the build, in both
/// orientations, for people to look at beside the style picture.
class OverlayScreenshotTest : public OverlayTest, public testing::WithParamInterface<std::pair<int, int>> {
protected:
    void SetUp() override
    {
        OverlayTest::SetUp();
        auto [width, height] = GetParam();
        start(width, height, true);
        driver().stage().setColor(STAGE_COLOUR);
        std::filesystem::create_directories(HD_SCREENSHOT_FOLDER);
        // The launcher hands its big text to the curtain; here a field like it.
        auto text = pf::make<pf::TextField>(900, 130, "", "Comfortaa", 80, 0xffffff, true);
        text->setHAlign(pf::HAlign::Center);
        text->setStroke(0x5c2c0c, 10);
        LevelLoadingPanel::getInstance().loadingTextField = text;
    }

    std::string suffix() const { return GetParam().first > GetParam().second ? "landscape" : "portrait"; }

    std::string save(const std::string& name)
    {
        std::string path = std::string(HD_SCREENSHOT_FOLDER) + "/" + name + "_" + suffix() + ".png";
        driver().saveScreenshot(path);
        return path;
    }

    /// The title's picture of the orientation on the root, standing for a screen.
    void backdrop()
    {
        std::string_view name = Dim::isPortrait() ? Root3dAsset::MENU_PORTRAIT : Root3dAsset::MENU_LANDSCAPE;
        auto picture = pf::make<pf::Image>(Root3dAsset::getAtlas(name)->getTexture(name));
        picture->setScale(std::max(Dim::W_S / picture->width(), Dim::H_S / picture->height()));
        picture->setX((Dim::W_S - picture->width()) / 2);
        root->addChild(picture);
    }

    /// A list of friends on the root with its horizontal scroller beneath and the dots under that.
    void friendList()
    {
        auto panel = pf::make<pf::Sprite>();
        panel->setScale(Dim::guiScale);
        const double across = Dim::W_S / Dim::guiScale;
        auto viewport = pf::make<pf::Sprite>();
        auto box = pf::make<pf::Quad>(across - 120, 280);
        box->setVisible(false);
        viewport->addChild(box);
        viewport->setPosition(60, 400);
        auto content = pf::make<pf::Sprite>();
        for (int i = 0; i < 9; ++i) {
            auto item = pf::make<Container>(UIParser::parse("ui.test::FriendListItem"));
            item->getChild<pf::TextField>("txt")->setText(NAMES[i]);
            auto holder = item->getChild<pf::Sprite>("avatar");
            auto picture = pf::make<pf::Image>(pf::Texture::fromBitmap(ImageLoaderA::cropSquare(
                i % 2 ? MobileAvaLoader::defaultAvatarFriend() : MobileAvaLoader::defaultAvatar())));
            UIParser::fitIn(picture, *holder);
            content->addChild(item);
        }
        panel->addChild(viewport);
        auto scroll = pf::make<HScroll>(UIParser::parse("HScroll"));
        scroll->setPosition((across - scroll->width()) / 2, 700);
        panel->addChild(scroll);
        scroll->setContent(viewport, content, 0, 240, 0);
        scroll->scrollTo(1);
        auto dots = pf::make<MobileScroll>(UIParser::parse("MobileScroll"));
        dots->setPosition((across - dots->width()) / 2, 780);
        panel->addChild(dots);
        auto dotsView = pf::make<pf::Sprite>();
        auto dotsBox = pf::make<pf::Quad>(240, 10);
        dotsBox->setVisible(false);
        dotsView->addChild(dotsBox);
        auto dotsContent = pf::make<pf::Sprite>();
        for (int i = 0; i < 9; ++i) {
            dotsContent->addChild(pf::make<pf::Quad>(240, 10));
        }
        dotsView->setVisible(false);
        panel->addChild(dotsView);
        dots->setContent(dotsView, dotsContent);
        dots->scrollTo(2);
        root->addChild(panel);
    }
};

TEST_P(OverlayScreenshotTest, TheCurtain)
{
    backdrop();
    LevelLoadingPanel::getInstance().show({}, 0, false);
    advanceSeconds(0.5);
    const std::string path = save("curtain");
    const pf::Bitmap shot = driver().screenshot();
    // The text is drawn, in white, in the lower part of the screen.
    pf::Rectangle text = LevelLoadingPanel::getInstance().loadingTextField->getBounds(&driver().stage());
    EXPECT_GT(text.y, Dim::H_S / 2.0) << path;
    EXPECT_NE(shot.pixel(Dim::W_S / 2, 5) & 0xffffff, STAGE_COLOUR) << path;
}

TEST_P(OverlayScreenshotTest, AListWithItsScrollerAndTheToast)
{
    backdrop();
    friendList();
    NotificationToaster::getInstance().show(LangManager::get("no_conn_label"), NotificationToaster::CROSS_MARK);
    advanceSeconds(0.5);
    const std::string path = save("list_toast");
    NotificationToaster& toaster = NotificationToaster::getInstance();
    EXPECT_DOUBLE_EQ(toaster.y(), 0) << path;
    EXPECT_NEAR(toaster.x() * 2 + toaster.width(), Dim::W_S, 2) << path;
}

TEST_P(OverlayScreenshotTest, TheWaitOverlay)
{
    backdrop();
    friendList();
    LevelLoadingPanel::getInstance().showWithoutCook();
    advanceSeconds(0.7);
    const std::string path = save("wait_overlay");
    const pf::Bitmap shot = driver().screenshot();
    // Dimmed to 60 % black: a pixel of the sky is dark, the spinner at the centre is lit.
    const std::uint32_t corner = shot.pixel(3, 3);
    EXPECT_LT((corner >> 16) & 0xff, 0x70) << path;
    EXPECT_TRUE(LevelLoadingPanel::getInstance().spinner()->stage()) << path;
}

TEST_P(OverlayScreenshotTest, RaysBehindADialog)
{
    backdrop();
    auto dialog = pf::make<hd::test::RaysDialog>();
    // Owners scale the rays to reach past their panel.
    dialog->rays()->setScale(3.2);
    dialog->show();
    advanceSeconds(1.5);
    const std::string path = save("dialog_rays");
    EXPECT_TRUE(dialog->rays()->visible()) << path;
}

INSTANTIATE_TEST_SUITE_P(BothOrientations, OverlayScreenshotTest,
                         testing::Values(std::pair{720, 1280}, std::pair{1280, 720}));

} // namespace
