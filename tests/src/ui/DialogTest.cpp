/*
 * Drives dialogs through the queue they share and checks who is on screen, who waits and what is
 * left at the end. The head of the queue drops in over a common shadow, and when its hide
 * completes it leaves the queue and the next one starts. Queue, layer, shadow and the list of
 * created dialogs are static in Dialog, so one dialog's steps show up in what the others do. Taps
 * and turns of the screen take effect some frames later, so the tests step time before they look,
 * and dialogUpdates tells how many hides have completed.
 */
#include "SampleDialog.h"
#include "ToolkitFixture.h"

#include "Res.h"
#include "ui/ToolkitHooks.h"
#include "ui/UIParser.h"
#include "utils/Log.h"

#include "platform/display/Juggler.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/Texture.h"
#include "platform/vector/SvgDocument.h"
#include "platform/vector/VectorSymbol.h"

#include <algorithm>

using namespace hd;
using hd::test::SampleDialog;
using hd::test::ToolkitTest;

namespace {

class DialogTest : public ToolkitTest {
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        start();
    }

    pf::Ref<SampleDialog> make() { return pf::make<SampleDialog>(); }

    // A waiting dialog is in the queue but not in the layer, so the two are checked apart.
    bool inLayer(const pf::Ref<Dialog>& dialog) { return dialog->parent() == Dialog::layer().get(); }

    // Builds the expected queue. The range constructor turns each SampleDialog reference into a
    // Dialog reference, so the result can be compared with Dialog::queue().
    std::vector<pf::Ref<Dialog>> queue(std::initializer_list<pf::Ref<SampleDialog>> dialogs)
    {
        return {dialogs.begin(), dialogs.end()};
    }

    // Longer than a drop-in or a hide takes, so one call reaches the end of either.
    void settle() { advanceSeconds(0.6); }

    // Searches the whole log, so it tells that a line was written but not by which call.
    bool logged(std::string_view line) { return Log::getInstance().getLog().find(line) != std::string::npos; }
};

} // namespace

TEST_F(DialogTest, DialogsAskedForAtOnceDropInOneAfterAnotherOverTheShadow)
{
    auto a = make();
    auto b = make();
    auto c = make();
    a->show();
    b->show();
    c->show();
    EXPECT_EQ(Dialog::queue(), queue({a, b, c}));
    EXPECT_TRUE(a->onScreen());
    EXPECT_FALSE(inLayer(b));
    settle();
    EXPECT_EQ(a->wasShown, 1);
    const pf::Ref<pf::Sprite>& layer = Dialog::layer();
    // The shadow lies directly beneath the shown dialog.
    EXPECT_EQ(layer->getChildIndex(Dialog::shadow().get()), layer->getChildIndex(a.get()) - 1);
    EXPECT_NEAR(Dialog::shadow()->alpha(), Dialog::SHADOW_ALPHA, 1e-9);
    // Centred on the GUI rectangle by its bounds.
    pf::Rectangle onStage = a->getChildByName("backPlaceHolder")->getBounds(&driver().stage());
    EXPECT_NEAR(onStage.x + onStage.width / 2, 360, 1);
    EXPECT_EQ(sounds("dialog_show"), 1);

    driver().tap("close_button");
    int waited = 0;
    // The limit of ten frames turns a tap that does nothing into a failed check instead of an
    // endless loop.
    while (!a->hiding() && waited < 10) {
        advance();
        ++waited;
    }
    EXPECT_LE(waited, Dialog::CLOSE_FRAMES + 1) << "the hide starts two frames after the tap";
    // Leaves the loop in the very frame in which the hide ends, so the checks below catch the next
    // dialog starting in that frame and not in a later one.
    while (a->hiding()) {
        advance();
    }
    EXPECT_EQ(dialogUpdates, 1);
    EXPECT_TRUE(b->onScreen()) << "the next one starts in the same frame";
    EXPECT_FALSE(inLayer(a));
    EXPECT_EQ(Dialog::queue(), queue({b, c}));
    settle();
    EXPECT_EQ(b->wasShown, 1);
}

TEST_F(DialogTest, WaitingDialogsEnterAtTheEndOrRightBehindTheHead)
{
    auto a = make();
    auto b = make();
    auto x = make();
    auto y = make();
    a->show();
    b->show();
    // Both showShifted() and showNext() put a dialog at index 1, since index 0 belongs to the one
    // being shown. So x lands before b, then y before x.
    x->showShifted();
    EXPECT_EQ(Dialog::queue(), queue({a, x, b}));
    y->showNext();
    EXPECT_EQ(Dialog::queue(), queue({a, y, x, b}));
    // Already queued, x is moved from index 2 to index 1 and not added again.
    x->showNext();
    EXPECT_EQ(Dialog::queue(), queue({a, x, y, b})) << "no dialog is queued twice";
    a->show();
    EXPECT_EQ(Dialog::queue(), queue({a, x, y, b}));
}

TEST_F(DialogTest, AWaitingDialogAskedForAgainWaitsOnAndCannotHide)
{
    auto a = make();
    auto b = make();
    a->show();
    b->show();
    settle();
    b->show();
    EXPECT_FALSE(b->onScreen());
    EXPECT_FALSE(inLayer(b));
    // Only the head can hide. A waiting dialog logs the refusal and keeps its place.
    b->hide();
    EXPECT_TRUE(logged("...not top\n"));
    EXPECT_EQ(Dialog::queue(), queue({a, b}));

    a->hide();
    // The second call falls into the running hide and must not count as another, or dialogUpdates
    // would be 2.
    a->hide();
    settle();
    EXPECT_EQ(dialogUpdates, 1) << "a hide runs once for each showing";
    EXPECT_TRUE(b->onScreen());
    EXPECT_EQ(Dialog::queue(), queue({b}));
    b->hide();
    settle();
    EXPECT_TRUE(Dialog::queue().empty());
    EXPECT_TRUE(Dialog::createdDialogs().empty());
}

TEST_F(DialogTest, ADialogAskedForWhileItHidesStaysClosedAndCanBeShownOnceGone)
{
    auto a = make();
    a->show();
    settle();
    a->hide();
    // A show during the hide is logged and forgotten, not kept for later: once the hide is over
    // the queue is empty.
    a->show();
    EXPECT_TRUE(logged("Dialog::show while hiding"));
    EXPECT_FALSE(a->onScreen());
    settle();
    EXPECT_FALSE(a->onScreen());
    EXPECT_TRUE(Dialog::queue().empty());
    EXPECT_EQ(dialogUpdates, 1);

    // With the hide over, the same object can be shown again.
    a->show();
    settle();
    EXPECT_TRUE(a->onScreen());
    a->hide();
    settle();
    EXPECT_TRUE(Dialog::queue().empty());
}

TEST_F(DialogTest, HideAllClosesTheShownDialogAndDropsTheWaitingOnes)
{
    auto a = make();
    auto b = make();
    auto c = make();
    a->show();
    b->show();
    c->show();
    settle();
    Dialog::hideAll();
    advance(Dialog::CLOSE_FRAMES + 1);
    EXPECT_TRUE(a->hiding());
    auto later = make();
    // Queued after hideAll(), this one is not among the dropped dialogs and comes up when the
    // first has gone.
    later->show();
    EXPECT_FALSE(later->onScreen()) << "asked for meanwhile, it waits for the hide";
    settle();
    EXPECT_FALSE(b->onScreen());
    EXPECT_FALSE(c->onScreen());
    EXPECT_TRUE(later->onScreen());
    EXPECT_EQ(Dialog::queue(), queue({later}));
}

TEST_F(DialogTest, TheCurtainHoldsADialogBackUntilItIsGone)
{
    bool curtain = true;
    ToolkitHooks::curtainOnScreen = [&curtain] { return curtain; };
    auto a = make();
    a->show();
    advanceSeconds(1);
    EXPECT_FALSE(a->onScreen());
    // A dialog held back by the curtain does not enter the queue yet.
    EXPECT_TRUE(Dialog::queue().empty());
    curtain = false;
    // There is no second show() here: the dialog asked for earlier comes up by itself once the
    // hook says that the curtain has gone.
    advanceSeconds(0.1);
    advance();
    EXPECT_TRUE(a->onScreen());
}

TEST_F(DialogTest, AShorterHideTimeHoldsForEveryLaterDialog)
{
    // Shows a new dialog and counts the frames from its hide() until hiding() turns false.
    auto hideFrames = [this] {
        auto dialog = make();
        dialog->show();
        settle();
        dialog->hide();
        int frames = 0;
        while (dialog->hiding()) {
            advance();
            ++frames;
        }
        return frames;
    };
    EXPECT_EQ(hideFrames(), 9);
    Dialog::HIDE_TIME = 0.25;
    EXPECT_EQ(hideFrames(), 8);
    // Measured a second time, because the shorter time must outlast the first dialog that uses it.
    EXPECT_EQ(hideFrames(), 8);
    EXPECT_EQ(dialogUpdates, 3);
}

TEST_F(DialogTest, TurningTheScreenRebuildsATwoLayoutDialogCentredAndClosable)
{
    auto a = make();
    auto waiting = make();
    a->show();
    waiting->show();
    settle();
    EXPECT_EQ(a->config()->cls, "tests::SampleDialogPortrait");

    driver().resize(1280, 720);
    // The dialog is out of sight while it waits for its new layout, which comes CLOSE_FRAMES
    // later.
    EXPECT_FALSE(a->visible());
    advance(Dialog::CLOSE_FRAMES + 1);
    EXPECT_TRUE(a->visible());
    EXPECT_EQ(a->config()->cls, "tests::SampleDialogLandscape");
    // The rebuilt dialog runs its show completion again, hence 2 for one show().
    EXPECT_EQ(a->wasShown, 2);
    EXPECT_EQ(waiting->config()->cls, "tests::SampleDialogLandscape");
    EXPECT_EQ(waiting->wasShown, 0) << "only a shown dialog gets the show completion";
    pf::Rectangle onStage = a->getChildByName("backPlaceHolder")->getBounds(&driver().stage());
    EXPECT_NEAR(onStage.x + onStage.width / 2, 640, 1);
    // Upright, the dialog is centred together with 70 more units above it, times guiScale. With a
    // height of 400 and a scale of 1 the bottom is at 360 + 235 = 595 and the top at 195.
    EXPECT_NEAR(onStage.bottom() - (onStage.height + 70 * Dim::guiScale) / 2, 360, 2);
    pf::Rectangle shade = Dialog::shadow()->getBounds(&driver().stage());
    // The shadow has to grow with the turn, or the wider screen would show uncovered strips at its
    // sides.
    EXPECT_LE(shade.x, 0);
    EXPECT_GE(shade.right(), 1280);

    // Tapping after the rebuild proves that the new layout's button is connected to the dialog.
    driver().tap("close_button");
    settle();
    EXPECT_FALSE(a->onScreen());
    EXPECT_TRUE(waiting->onScreen());
}

TEST_F(DialogTest, ADialogShownAgainFollowsTurnsAgain)
{
    auto a = make();
    a->show();
    settle();
    a->hide();
    settle();
    // If the first hide ended the dialog's watch on turns, this show has to take it up again, or
    // the portrait layout would stay.
    a->show();
    settle();
    driver().resize(1280, 720);
    advance(Dialog::CLOSE_FRAMES + 1);
    EXPECT_EQ(a->config()->cls, "tests::SampleDialogLandscape");
}

TEST_F(DialogTest, TheShadowHoldsATimedLevelsClockWhileItIsUp)
{
    std::vector<bool> held;
    ToolkitHooks::pauseTimeForHelper = [&held](bool pause) { held.push_back(pause); };
    auto a = make();
    a->show();
    settle();
    // One call for each change and none in between: a single true while the shadow is up, then a
    // single false.
    EXPECT_EQ(held, std::vector<bool>{true});
    a->hide();
    settle();
    EXPECT_EQ(held, (std::vector<bool>{true, false}));
}

TEST_F(DialogTest, OpeningAndClosingAHundredTimesLeavesNothingBehind)
{
    auto openAndClose = [this] {
        auto dialog = make();
        dialog->show();
        settle();
        driver().tap("close_button");
        settle();
        dialog->destruct();
    };
    // One round runs before the counts are taken, so that what is made once and kept does not look
    // like a leak.
    openAndClose();
    std::size_t records = UIParser::objects().size();
    std::size_t textures = pf::Texture::liveCount();
    std::size_t layerChildren = Dialog::layer()->numChildren();
    for (int round = 0; round < 100; ++round) {
        openAndClose();
    }
    EXPECT_EQ(UIParser::objects().size(), records);
    EXPECT_EQ(pf::Texture::liveCount(), textures);
    EXPECT_EQ(Dialog::layer()->numChildren(), layerChildren);
    EXPECT_TRUE(Dialog::createdDialogs().empty());
    EXPECT_TRUE(Dialog::queue().empty());
    // The round before the counts and the hundred in the loop make 101 completed hides.
    EXPECT_EQ(dialogUpdates, 101);
}

TEST_F(DialogTest, AHideCompletionTakesOutItsOwnDialogEvenWhenTheQueueWasEmptied)
{
    auto a = make();
    auto b = make();
    a->show();
    settle();
    a->hide();
    Dialog::queue().clear(); // as a level start does
    // With the queue emptied, b becomes its head while a is still hiding. The completion of a must
    // look for its own dialog; taking out the first entry would remove b.
    b->show();
    settle();
    EXPECT_TRUE(b->onScreen());
    EXPECT_EQ(Dialog::queue(), queue({b}));
    b->hide();
    settle();
    EXPECT_TRUE(Dialog::queue().empty());
    EXPECT_EQ(dialogUpdates, 2);

    // The base accessor builds a dialog of nothing, which still shows and hides.
    pf::Ref<Dialog> bare = Dialog::getInstance();
    bare->show();
    settle();
    bare->hide();
    settle();
    EXPECT_EQ(dialogUpdates, 3);
}

TEST_F(DialogTest, DestroyingAllAlsoClosesADialogThatAnotherOneOpenedOnClosing)
{
    auto first = make();
    pf::Ref<SampleDialog> opened;
    // As a last chance given up opens the retry.
    first->onHideComplete = [this, &opened] {
        opened = make();
        opened->show();
    };
    first->show();
    settle();
    Dialog::destroyAll();
    ASSERT_TRUE(opened);
    EXPECT_FALSE(opened->onScreen());
    EXPECT_FALSE(inLayer(opened));
    EXPECT_FALSE(pf::Juggler::main().containsTweens(opened));
    EXPECT_TRUE(Dialog::createdDialogs().empty());
    EXPECT_TRUE(Dialog::queue().empty());
    // Gives a show that survived the reset the time to complete, which would raise wasShown to 1.
    settle();
    EXPECT_EQ(opened->wasShown, 0) << "its show must not run on after the reset";
}

namespace {

/// Opens the placers, which the dialogs keep to themselves.
class PlacingDialog : public SampleDialog {
public:
    using Dialog::getPlacer;
    using Dialog::setInPlacer;
};

} // namespace

TEST_F(DialogTest, APlacerCarriesAPartsPlaceAndSizeOntoAnotherObject)
{
    const AssetClass found = Res::get("tests::SampleDialogPortrait");
    ASSERT_TRUE(found.document);
    // The layout is read straight from the document, with no dialog built, so the placer is
    // compared with the part's own numbers.
    pf::VectorSymbol layout(found.document, found.document->findClass(found.name));
    for (const char* name : {"play_button", "buy_button", "message"}) {
        SCOPED_TRACE(name);
        const pf::VectorPart* part = layout.part(name);
        ASSERT_TRUE(part);
        const pf::Rectangle place = PlacingDialog::getPlacer(*part);
        EXPECT_DOUBLE_EQ(place.x, part->x());
        EXPECT_DOUBLE_EQ(place.y, part->y());
        EXPECT_DOUBLE_EQ(place.width, part->width());
        EXPECT_DOUBLE_EQ(place.height, part->height());
        // An empty part would make the size checks below say nothing.
        EXPECT_GT(place.width, 0);
        auto quad = pf::make<pf::Quad>(10, 10);
        // The quad starts at 10 by 10 and has to take on the part's place and size: for a part 200
        // wide its bounds grow from 10 to 200.
        PlacingDialog::setInPlacer(*quad, place);
        const pf::Rectangle put = quad->getBounds(nullptr);
        EXPECT_NEAR(put.x, place.x, 1e-9);
        EXPECT_NEAR(put.y, place.y, 1e-9);
        EXPECT_NEAR(put.width, place.width, 1e-9);
        EXPECT_NEAR(put.height, place.height, 1e-9);
    }
}
