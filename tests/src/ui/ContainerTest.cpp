/*
 * Builds containers from parsed layouts and checks where they stand, which picture and parts they
 * show, and what their release leaves behind. Containers made from one layout meet in a shared
 * config record whose count decides when the picture may go, so the sharing test keeps several
 * alive at once and releases them in turn. Releases also write to the common log, and the tests
 * read that log as text or by its length to tell a release that ran from one that did nothing.
 */
#include "ToolkitFixture.h"

#include "Res.h"
#include "ui/Container.h"
#include "ui/UIParser.h"
#include "ui/buttons/DialogHeader.h"
#include "utils/Log.h"

#include "platform/display/Image.h"
#include "platform/display/Juggler.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/display/Texture.h"
#include "platform/display/TextureAtlas.h"

#include <stdexcept>

using namespace hd;
using hd::test::ToolkitTest;

namespace {

class ContainerTest : public ToolkitTest {
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        start();
    }
};

/// A container that names its own layout.
class Prompt : public Container {
protected:
    // Supplies the layout when make() is given none. A virtual call from the base constructor
    // would not reach this override, so the layout has to be built after that constructor has run.
    std::string_view parseUIClass() const override { return "tests::SampleDialogPortrait"; }
};

} // namespace

TEST_F(ContainerTest, PlacesAreCutToWholeUnitsAlsoUnderTweens)
{
    auto container = pf::make<Container>(UIParser::parse("tests::OnlyParts"));
    // The cut goes toward zero: 10.9 gives 10 and -3.7 gives -3, where rounding down would give
    // -4.
    container->setX(10.9);
    container->setY(-3.7);
    EXPECT_EQ(container->x(), 10);
    EXPECT_EQ(container->y(), -3);
    pf::Ref<pf::DisplayObject> asObject = container;
    // A call through the base type must be cut as well: 4.5 gives 4.
    asObject->setX(4.5);
    EXPECT_EQ(container->x(), 4);
    container->setY(0);
    // On its way from 0 to 0.5 the y value stays below one and is cut to 0. The x value is caught
    // in mid-tween, so the test asks just that it is whole.
    pf::Juggler::main().tween(container, 1, {{"x", 100}, {"y", 0.5}});
    advance(7);
    EXPECT_EQ(container->x(), std::trunc(container->x()));
    EXPECT_EQ(container->y(), 0);
}

// A zoom grows the picture about its centre over its time and a zoom out sets it back at once.
TEST_F(ContainerTest, AZoomGrowsThePictureAboutItsCentreAndAZoomOutSetsItBack)
{
    auto container = pf::make<Container>(UIParser::parse("tests::PartsTable"));
    const pf::Ref<pf::Image>& picture = container->bg();
    ASSERT_TRUE(picture);
    // With the picture at the origin its centre is (w / 2, h / 2), the point the zoom has to keep.
    // A picture 100 wide would go to x = -10 and width 120, with its centre still at 50.
    picture->setPosition(0, 0);
    const double w = picture->width();
    const double h = picture->height();
    ASSERT_GT(w, 0);
    Container::zoom(*container, true, 1.2);
    advanceSeconds(0.5);
    EXPECT_NEAR(picture->scaleX(), 1.2, 1e-9);
    EXPECT_NEAR(picture->scaleY(), 1.2, 1e-9);
    EXPECT_NEAR(picture->x() + picture->width() / 2, w / 2, 1e-6) << "the centre stays";
    EXPECT_NEAR(picture->y() + picture->height() / 2, h / 2, 1e-6);
    Container::zoom(*container, false);
    EXPECT_DOUBLE_EQ(picture->scaleX(), 1);
    EXPECT_DOUBLE_EQ(picture->x(), 0);
    EXPECT_DOUBLE_EQ(picture->y(), 0);
}

TEST_F(ContainerTest, AFrameWithoutARegionKeepsThePictureButIsRemembered)
{
    auto one = pf::make<Container>(UIParser::parse("tests::PartsTable"));
    pf::Ref<pf::Texture> shown = one->bg()->texture();
    // This layout has no picture for the frame, so the texture stays while frame() reports the
    // name asked for.
    one->setFrame("2");
    EXPECT_EQ(one->frame(), "2");
    EXPECT_EQ(one->bg()->texture(), shown);

    auto three = pf::make<Container>(UIParser::parse("tests::ThreeFrames"));
    three->setFrame("done");
    EXPECT_EQ(three->bg()->texture(), three->config()->atlas->getTexture("done"));
}

TEST_F(ContainerTest, PartsAreFoundByNameAndAMissingOneIsAnError)
{
    auto prompt = pf::make<Prompt>();
    EXPECT_TRUE(prompt->hasChild("play_button"));
    EXPECT_TRUE(prompt->child("play_button"));
    EXPECT_FALSE(prompt->hasChild("wheelBtn"));
    // hasChild() and child() answer quietly for an unknown name, while getChild() throws and puts
    // the name into its message.
    EXPECT_EQ(prompt->child("wheelBtn"), nullptr);
    try {
        prompt->getChild("wheelBtn");
        FAIL() << "a missing part must raise";
    } catch (const MissingChildError& error) {
        EXPECT_STREQ(error.what(), "Child \"wheelBtn\" not found");
    }
    // A part taken out keeps its name in the map.
    prompt->namedChildren()["goals"] = nullptr;
    // hasChild() asks for the key and child() returns what is stored under it, so a nulled part
    // exists for one and is null for the other. getChild() treats null as missing.
    EXPECT_TRUE(prompt->hasChild("goals"));
    EXPECT_EQ(prompt->child("goals"), nullptr);
    EXPECT_THROW(prompt->getChild("goals"), MissingChildError);
    // A container made without a layout, whose class names none, cannot be built.
    EXPECT_THROW(pf::make<Container>(), ResError);
}

namespace {

void refuseToGo(pf::Event&)
{
    throw std::runtime_error("the part would not let go");
}

} // namespace

TEST_F(ContainerTest, APartThatFailsToGoIsLoggedAndTheReleaseStillEnds)
{
    auto first = pf::make<Container>(UIParser::parse("tests::PartsTable"));
    auto stubborn = pf::make<pf::Sprite>();
    stubborn->addEventListener(pf::Event::REMOVED, &refuseToGo);
    first->addChild(stubborn);
    // The listener's exception must not leave destruct(): its text is logged and the release goes
    // on to its end line.
    first->destruct();
    const std::string& log = Log::getInstance().getLog();
    const std::size_t failed = log.find("error delete" + first->toString() + " the part would not let go\n");
    EXPECT_NE(failed, std::string::npos);
    // The search starts where the error was found, so the end line counts only if it was written
    // after it.
    EXPECT_NE(log.find("destruct end" + first->toString() + "\n", failed), std::string::npos);
    const std::size_t logged = log.size();
    first->destruct();
    EXPECT_EQ(Log::getInstance().getLog().size(), logged) << "released once";
}

TEST_F(ContainerTest, ContainersOfOneLayoutShareItsPictureUntilTheLastLetsGo)
{
    auto first = pf::make<Container>(UIParser::parse("tests::PartsTable"));
    auto second = pf::make<Container>(UIParser::parse("tests::PartsTable"));
    EXPECT_EQ(first->config(), second->config());
    // Each of the two containers built from a parse() result counts once.
    EXPECT_EQ(first->config()->count, 2);
    pf::Ref<pf::Texture> picture = second->bg()->texture();
    // One built from the cached name shares the record and takes no reference of its own.
    auto named = pf::make<Container>(std::string("tests::PartsTable"));
    EXPECT_EQ(named->config(), first->config());
    EXPECT_EQ(named->bg()->texture(), picture);
    EXPECT_EQ(first->config()->count, 2);

    first->destruct();
    EXPECT_FALSE(picture->disposed());
    EXPECT_EQ(second->config()->count, 1);
    std::size_t logged = Log::getInstance().getLog().size();
    // Counting down again here would take the count from 1 to 0 and dispose the picture that the
    // second container still shows.
    first->destruct();
    EXPECT_EQ(Log::getInstance().getLog().size(), logged) << "a second release does nothing";
    EXPECT_EQ(second->config()->count, 1);

    // The container built from the name is still alive but holds no count, so this release takes
    // the count from 1 to 0, disposes the picture and drops the record.
    second->destruct();
    EXPECT_TRUE(picture->disposed());
    EXPECT_EQ(UIParser::objects().count("tests::PartsTable"), 0u);
}

TEST_F(ContainerTest, AHeaderWithAnEmptyLabelHidesItsText)
{
    auto header = pf::make<DialogHeader>(UIParser::parse("assets.GUI_mob::DialogHeader"));
    ASSERT_TRUE(header->txt());
    header->setLabel("");
    EXPECT_FALSE(header->txt()->visible());
    // A label with text must bring the field back, or a header emptied once would stay blank.
    header->setLabel("Уровень 12");
    EXPECT_TRUE(header->txt()->visible());
    EXPECT_EQ(header->label(), "Уровень 12");
}
