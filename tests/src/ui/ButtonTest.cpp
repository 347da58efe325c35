/*
 * Drives the toolkit's buttons with injected touches and checks the frames, sounds, tweens and
 * event counts that follow. Most tests call build() first, which puts a parsed row on the stage
 * and hooks a counter to its buttons, then send touch phases one at a time or use the driver's tap
 * and swipe. Timed effects are checked after advanceSeconds() has moved the clock on. A few tests
 * set static switches, which reach every button and not just the one under test. The last test
 * needs no stage, as it asks the factory directly which class a name gives.
 */
#include "ToolkitFixture.h"

#include "ui/Container.h"
#include "ui/UIParser.h"
#include "ui/buttons/BaseCheckBox.h"
#include "ui/buttons/BottomMenuButton.h"
#include "ui/buttons/Button.h"
#include "ui/buttons/ButtonAnim.h"
#include "ui/buttons/ButtonWithPrice.h"
#include "ui/buttons/TabButton.h"
#include "utils/Dim.h"
#include "utils/DimensionManager.h"

#include "platform/desktop/Runtime.h"
#include "platform/display/Image.h"
#include "platform/display/Juggler.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/display/TextureAtlas.h"
#include "platform/display/Tween.h"

using namespace hd;
using hd::test::ToolkitTest;
using Kind = pf::IInputSink::TouchKind;

namespace {

/// The shared buttons on the stage, each with a count of the events it sent.
class ButtonTest : public ToolkitTest {
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        start();
    }

    // Kept apart from SetUp() so that a test can set a static such as Dim::HD before the buttons
    // are created. The tab is missing from the list because it is no Button, so a lookup as one
    // would give nothing to listen to.
    void build()
    {
        row = pf::make<Container>(UIParser::parse("tests::ButtonRow"));
        driver().stage().addChild(row);
        for (const char* name : {"ok_button", "buy_button", "close_button", "check", "big_button", "menu_button"}) {
            pf::Ref<Button> button = row->getChild<Button>(name);
            // Capturing the bare name pointer is sound because it points at a string literal,
            // which outlives the loop and the listener.
            button->addEventListener(pf::Event::TRIGGERED, button.get(), [this, name](Button&) { ++triggered[name]; });
        }
        advance();
    }

    pf::Ref<Button> button(const std::string& name) { return row->getChild<Button>(name); }
    // Measured in stage coordinates at the moment of the call. Tests that hold a button take the
    // centre before the press, while the face is still at rest.
    pf::Point centreOf(const std::string& name) { return button(name)->getBounds(&driver().stage()).center(); }
    // Sends a single phase and lets it be handled, so a test can look at the button between Down
    // and Up. A Down stays held until the test sends its Up.
    void touch(Kind kind, pf::Point at)
    {
        driver().runtime().injectTouch(0, kind, at.x, at.y);
        advance();
    }

    pf::Ref<Container> row;
    // Reading a name that has sent nothing yet inserts it with 0, so a test can expect 0 without
    // preparing the entry.
    std::map<std::string, int> triggered;
};

} // namespace

TEST_F(ButtonTest, APressShrinksTheFaceAndItsReleaseSendsOneEventAndOneClick)
{
    build();
    pf::Ref<Button> ok = button("ok_button");
    pf::Point centre = centreOf("ok_button");
    touch(Kind::Down, centre);
    // The frames are "1" at rest, "2" under the pointer and "3" while pressed. After the release
    // below, the frame is "2" and not "1", since the pointer is still over the button.
    EXPECT_EQ(ok->frame(), "3");
    advanceSeconds(0.3);
    EXPECT_LT(ok->inner()->scaleX(), 0.9);
    EXPECT_EQ(triggered["ok_button"], 0);

    touch(Kind::Up, centre);
    EXPECT_EQ(triggered["ok_button"], 1);
    EXPECT_EQ(sounds("click"), 1);
    EXPECT_TRUE(pf::Juggler::main().containsTweens(ok->inner().get())) << "the face still springs back";
    EXPECT_EQ(ok->frame(), "2");
    // Looks again once the spring has had time to end, which would reveal a second event or click
    // sent late.
    advanceSeconds(1);
    EXPECT_EQ(triggered["ok_button"], 1);
    EXPECT_EQ(sounds("click"), 1);
}

TEST_F(ButtonTest, APressIsLostOnlyWhenTheFingerGoesFarAndOffTheButton)
{
    build();
    // Off the button and far from the start, so the press is dropped. The 150 px drag below is
    // also long but ends on the large button, which is enough to keep it.
    driver().swipe("ok_button", 0, 300);
    EXPECT_EQ(triggered["ok_button"], 0);
    EXPECT_EQ(button("ok_button")->frame(), "1");

    driver().swipe("big_button", 150, 0);
    EXPECT_EQ(triggered["big_button"], 1) << "a long drag over a large button still counts";

    // Released beside the button, less than 70 px from where it went down.
    pf::Point centre = centreOf("ok_button");
    double edge = button("ok_button")->getBounds(&driver().stage()).bottom();
    touch(Kind::Down, centre);
    touch(Kind::Move, {centre.x, edge + 5});
    touch(Kind::Up, {centre.x, edge + 5});
    advanceSeconds(0.2);
    EXPECT_EQ(triggered["ok_button"], 0);
    // The count runs over the whole test: the drag on big_button sent an event, while neither
    // press of ok_button did.
    EXPECT_EQ(sounds("click"), 1);
}

TEST_F(ButtonTest, ACloseButtonActsAsTheFingerGoesDown)
{
    build();
    pf::Point centre = centreOf("close_button");
    touch(Kind::Down, centre);
    // The event is out before any release, and the Up that follows must not add a second one.
    EXPECT_EQ(triggered["close_button"], 1);
    touch(Kind::Up, centre);
    advanceSeconds(0.2);
    EXPECT_EQ(triggered["close_button"], 1);
    EXPECT_EQ(button("close_button")->frame(), "1") << "its frames are left to the owner";
}

TEST_F(ButtonTest, ADisabledButtonIsGreyAndStillSends)
{
    build();
    pf::Ref<Button> ok = button("ok_button");
    // For an ordinary button, disabling changes the look but does not hold back the event. Code
    // that must block an action cannot rely on it alone; a check box behaves differently.
    ok->setEnabled(false);
    EXPECT_TRUE(ok->filter());
    driver().tap("ok_button");
    EXPECT_EQ(triggered["ok_button"], 1);
    ok->setEnabled(true);
    EXPECT_FALSE(ok->filter());

    // The switch is static, so it is put back before the expectation. The count stays at the 1
    // from the earlier tap.
    DimensionManager::ButtonsDisable = true;
    driver().tap("ok_button");
    DimensionManager::ButtonsDisable = false;
    EXPECT_EQ(triggered["ok_button"], 1) << "nothing is sent just after the screen turned";
}

TEST_F(ButtonTest, ACheckBoxFlipsOnReleaseAndADisabledOneIgnoresTouches)
{
    build();
    auto check = row->getChild<BaseCheckBox>("check");
    EXPECT_TRUE(check->isToggle());
    driver().tap("check");
    EXPECT_TRUE(check->isSelected());
    EXPECT_EQ(check->frame(), "2");
    EXPECT_EQ(triggered["check"], 1);

    pf::Point centre = centreOf("check");
    double edge = check->getBounds(&driver().stage()).right();
    touch(Kind::Down, centre);
    touch(Kind::Up, {edge + 10, centre.y});
    EXPECT_FALSE(check->isSelected()) << "released beside itself it flips";
    EXPECT_EQ(check->frame(), "1");
    EXPECT_EQ(triggered["check"], 1) << "but sends nothing";

    check->setGreen();
    EXPECT_FALSE(check->enabled());
    EXPECT_FALSE(check->filter()) << "a check box never turns grey";
    driver().tap("check");
    // The fixed look is separate from the selection: the box shows frame "2", as a selected one
    // does, yet isSelected() is false.
    EXPECT_EQ(check->frame(), "2");
    EXPECT_FALSE(check->isSelected());
    EXPECT_EQ(triggered["check"], 1);

    // The neutral, the crossed and the ticked look are fixed alike: a touch changes none of them.
    struct Fixed {
        void (BaseCheckBox::*fix)();
        const char* frame;
    };
    // The box enters the loop on frame "2" and goes to "1", "3" and "2", so each setter has to
    // change the frame to pass.
    for (const Fixed& f :
         {Fixed{&BaseCheckBox::setNone, "1"}, Fixed{&BaseCheckBox::setRed, "3"}, Fixed{&BaseCheckBox::setGreen, "2"}}) {
        SCOPED_TRACE(f.frame);
        ((*check).*f.fix)();
        EXPECT_EQ(check->frame(), f.frame);
        EXPECT_FALSE(check->enabled());
        driver().tap("check");
        EXPECT_EQ(check->frame(), f.frame);
        EXPECT_EQ(triggered["check"], 1);
    }
}

TEST_F(ButtonTest, TheHoverFrameFollowsThePointerAndOnlyOneButtonHoldsIt)
{
    build();
    touch(Kind::Hover, centreOf("ok_button"));
    EXPECT_EQ(button("ok_button")->frame(), "2");
    // The button under the pointer is held in one shared place, so hovering over buy_button also
    // sends ok_button back to "1".
    EXPECT_EQ(Button::current(), button("ok_button"));
    touch(Kind::Hover, centreOf("buy_button"));
    EXPECT_EQ(button("ok_button")->frame(), "1");
    EXPECT_EQ(button("buy_button")->frame(), "2");
    touch(Kind::Hover, {700, 1200});
    EXPECT_EQ(button("buy_button")->frame(), "1");
}

TEST_F(ButtonTest, IdlingButtonsStopWhilePressedAndStartAgainFromRest)
{
    build();
    auto ok = row->getChild<ButtonAnim>("ok_button");
    ASSERT_TRUE(ok);
    EXPECT_TRUE(ok->tweenIsActive());
    EXPECT_FALSE(std::dynamic_pointer_cast<ButtonAnim>(button("close_button"))) << "close buttons stand still";
    advanceSeconds(0.25);
    double width = ok->inner()->width();
    advanceSeconds(0.5);
    EXPECT_NE(ok->inner()->width(), width) << "it squashes and stretches";

    ASSERT_TRUE(ok->tw_x && ok->tw_y);
    EXPECT_FALSE(ok->tw_x->isComplete());

    pf::Point centre = centreOf("ok_button");
    touch(Kind::Down, centre);
    // The press replaces the swing by the spring.
    EXPECT_FALSE(ok->tw_x || ok->tw_y);
    ASSERT_TRUE(ok->tw);
    advanceSeconds(0.6);
    EXPECT_NEAR(ok->inner()->scaleX(), Button::PRESSED_SCALE, 0.01);
    touch(Kind::Up, centre);
    // The swing restarts from full size, not from the pressed scale. Dividing the width by the
    // scale gives the unscaled width, against which the stretch is measured. With made-up numbers,
    // a stretch of 4 on a face 180 wide at scale 0.9 gives 4 / 180 * 0.9 = 0.02, so a scale of
    // 1.02.
    EXPECT_NEAR(ok->inner()->scaleX(), 1 + ButtonAnim::f_x_st / ok->inner()->width() * ok->inner()->scaleX(), 0.02);
    EXPECT_TRUE(ok->tweenIsActive());
    ASSERT_TRUE(ok->tw_x && ok->tw_y);
    advanceSeconds(2);
    EXPECT_FALSE(ok->tw_x->isComplete() || ok->tw_y->isComplete()) << "the swing runs for ever";

    ok->setEnabled(false);
    EXPECT_FALSE(ok->tweenIsActive());
    ok->setEnabled(true);
    EXPECT_TRUE(ok->tweenIsActive());
}

TEST_F(ButtonTest, AnIdlingButtonSwingsOnlyOnTheStageAndLeavesNothingOnTheClockWhenLetGo)
{
    // Built and never shown, as widgets kept for later are: nothing of it is on the clock.
    auto unseen = pf::make<Container>(UIParser::parse("tests::ButtonRow"));
    auto ok = unseen->getChild<ButtonAnim>("ok_button");
    ASSERT_TRUE(ok);
    // True although the clock holds no tween yet: it tells that the button is set to idle, not
    // that a swing is running.
    EXPECT_TRUE(ok->tweenIsActive());
    EXPECT_FALSE(pf::Juggler::main().containsTweens(ok->inner().get()));
    // Its first arrival on the stage starts the swing.
    driver().stage().addChild(unseen);
    advanceSeconds(0.5);
    EXPECT_TRUE(ok->tw_x && ok->tw_y);
    EXPECT_TRUE(pf::Juggler::main().containsTweens(ok->inner().get()));
    // Let go, its face goes with it rather than swinging on for ever.
    std::weak_ptr<pf::DisplayObject> face = ok->inner();
    unseen->removeFromParent();
    EXPECT_FALSE(pf::Juggler::main().containsTweens(ok->inner().get()));
    // Both strong references of the test must go before the weak one can expire. Anything else
    // still holding the face, such as a tween, would make the last check fail.
    ok = nullptr;
    unseen = nullptr;
    advanceSeconds(0.5);
    EXPECT_TRUE(face.expired());
}

TEST_F(ButtonTest, OnStandardArtOnlyBuyButtonsIdle)
{
    // Has to come before build(), because the class is chosen as the row is created. With this
    // left alone, the other tests get a ButtonAnim for the same ok_button.
    Dim::HD = false;
    build();
    EXPECT_FALSE(std::dynamic_pointer_cast<ButtonAnim>(button("ok_button")));
    auto buy = row->getChild<ButtonWithPrice>("buy_button");
    ASSERT_TRUE(buy);
    EXPECT_TRUE(buy->tweenIsActive());
    buy->setPrice("25");
    EXPECT_EQ(buy->price(), "25");
    buy->setPrice("");
    EXPECT_FALSE(buy->priceText()->visible());
    buy->setLabel("Купить");
    EXPECT_EQ(buy->label(), "Купить");
    EXPECT_TRUE(buy->txt()->visible());
}

TEST_F(ButtonTest, ATabIsALabelledLayoutThatLeavesTouchesToItsRow)
{
    build();
    auto tab = row->getChild<TabButton>("tab");
    EXPECT_FALSE(std::dynamic_pointer_cast<Button>(row->getChild("tab")));
    tab->setLabel("Бустеры");
    EXPECT_EQ(tab->label(), "Бустеры");
    tab->setFrame("2");
    // The frame name is looked up in the atlas of the tab's own layout and becomes the
    // background's texture.
    EXPECT_EQ(tab->bg()->texture(), tab->config()->atlas->getTexture("2"));
}

TEST_F(ButtonTest, AMenuButtonMovesItsIconAndKeepsItsFace)
{
    build();
    auto menu = row->getChild<BottomMenuButton>("menu_button");
    ASSERT_TRUE(menu);
    auto icon = pf::make<Container>(UIParser::parse("tests::ThreeFrames"));
    icon->setScale(0.2);
    menu->setIcon(icon, "Почта", "will_soon_be", 4);
    EXPECT_EQ(menu->tfTitle()->text(), "Почта");
    EXPECT_EQ(menu->hint, "will_soon_be");
    EXPECT_EQ(icon->parent(), menu->iconHolder().get());
    EXPECT_EQ(icon->x(), 50);
    // The pivot is in the icon's unscaled coordinates, so the scale of 0.2 does not reduce it to
    // 20.
    EXPECT_DOUBLE_EQ(icon->pivotX(), 100) << "the pivot is the icon's own centre";
    int restY = static_cast<int>(icon->y());
    // The last argument of setIcon() is added to the resting height, here 30 + 4 = 34. The hover
    // then lifts the icon by ICON_RISE from there.
    EXPECT_EQ(restY, 30 + 4);

    touch(Kind::Hover, centreOf("menu_button"));
    ASSERT_TRUE(menu->tw);
    EXPECT_EQ(menu->tw->target().get(), icon.get()) << "the icon moves, not the face";
    advanceSeconds(0.6);
    EXPECT_NEAR(icon->y(), restY - BottomMenuButton::ICON_RISE, 1);
    EXPECT_EQ(menu->tfTitle()->color(), BottomMenuButton::HOVER_TITLE_COLOUR);
    pf::Point centre = centreOf("menu_button");
    touch(Kind::Down, centre);
    advanceSeconds(0.6);
    // The pressed scale is absolute: the icon came in at 0.2 and ends at 0.8, not at 0.8 of 0.2.
    EXPECT_NEAR(icon->scaleX(), 0.8, 0.01);
    EXPECT_DOUBLE_EQ(menu->inner()->scaleX(), 1) << "the face stays put";
    touch(Kind::Up, centre);
    EXPECT_EQ(triggered["menu_button"], 1);
}

TEST_F(ButtonTest, TheFactoryChoosesTheClassByTheSymbolsName)
{
    // Hides the touch alias of the same name within this test.
    enum class Kind { Plain, Idle, Priced, Check, Menu };
    struct Case {
        std::string_view name;
        Kind kind;
        bool ownFrames;
        bool animated;
    };
    // The package counts as well as the class name: BaseCheckBoxMobile is a check box under
    // ui.flash but a plain button under assets.GUI_mob, where it also keeps its own frames and is
    // not animated.
    const Case cases[] = {
        {"ui.flash::ButtonBottom", Kind::Menu, false, true},
        {"ui.flash::BaseCheckBox", Kind::Check, false, true},
        {"ui.flash::BaseCheckBoxMobile", Kind::Check, false, true},
        {"assets.GUI_mob::ShopBuyButtonGreen", Kind::Priced, false, true},
        {"BuyExpensiveButton", Kind::Priced, false, true},
        {"assets.GUI_mob::btnSettings", Kind::Plain, false, true},
        {"assets.GUI_mob::BaseCheckBoxMusic", Kind::Plain, true, true},
        {"assets.GUI_mob::BaseCheckBoxMobile", Kind::Plain, true, false},
        {"assets.GUI_mob::GreenButton", Kind::Idle, false, true},
    };
    for (const Case& c : cases) {
        // The layout is the same for each case, so a difference in the result can come only from
        // the name.
        pf::Ref<Button> made = Button::factory(UIParser::parse("assets.GUI_mob::GreenButton"), c.name);
        // The first cast that succeeds decides, so a derived class must be tried before its base.
        // What matches none of them counts as Plain.
        Kind kind = std::dynamic_pointer_cast<BottomMenuButton>(made)  ? Kind::Menu
                    : std::dynamic_pointer_cast<BaseCheckBox>(made)    ? Kind::Check
                    : std::dynamic_pointer_cast<ButtonWithPrice>(made) ? Kind::Priced
                    : std::dynamic_pointer_cast<ButtonAnim>(made)      ? Kind::Idle
                                                                       : Kind::Plain;
        EXPECT_EQ(kind, c.kind) << c.name;
        EXPECT_EQ(made->overrideFrameLabel, !c.ownFrames) << c.name;
        EXPECT_EQ(made->animated, c.animated) << c.name;
    }
}
