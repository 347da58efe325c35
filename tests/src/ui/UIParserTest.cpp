#include "ToolkitFixture.h"

#include "Res.h"
#include "ui/Container.h"
#include "ui/UIParser.h"
#include "ui/buttons/Button.h"
#include "utils/Dim.h"
#include "utils/Log.h"
#include "utils/NineSliceMaker.h"

#include "platform/display/Image.h"
#include "platform/display/Juggler.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/display/Texture.h"
#include "platform/display/TextureAtlas.h"
#include "platform/vector/SvgDocument.h"
#include "platform/vector/VectorSymbol.h"

#include "modules/Root3dAsset.h"
#include "particle/ParticleID.h"

using namespace hd;
using hd::test::ToolkitTest;

namespace {

std::shared_ptr<pf::VectorSymbol> instanceOf(std::string_view name)
{
    AssetClass found = Res::get(name);
    return std::make_shared<pf::VectorSymbol>(found.document, found.document->findClass(found.name));
}

/// The colour of a pixel without its alpha, 0xRRGGBB.
std::uint32_t rgb(const pf::Bitmap& bitmap, int x, int y)
{
    return bitmap.pixel(x, y) & 0xffffff;
}

class UIParserTest : public ToolkitTest {
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        start();
    }
};

} // namespace

TEST(UIParserFit, SidesShrinkToJustUnderTheFittingSizes)
{
    struct Case {
        double side;
        double factor;
    };
    const Case cases[] = {{62, 1},
                          {63, 1},
                          {102, 63.0 / 102},
                          {103, 1},
                          {818, 504.0 / 818},
                          {819, 1},
                          {1008, 1},
                          {1637, 1008.0 / 1637},
                          {1638, 1},
                          {2016, 0.5},
                          {2645, 1008.0 / 2645}};
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(UIParser::fitToPow2(c.side, 10), c.factor) << c.side;
        EXPECT_DOUBLE_EQ(UIParser::fitToPow2(10, c.side), c.factor) << c.side;
    }
    // The smaller factor wins.
    EXPECT_DOUBLE_EQ(UIParser::fitToPow2(200, 906), 126.0 / 200);
    // Only names equal to an entry are exempt: a dotted package never is.
    EXPECT_DOUBLE_EQ(UIParser::fitToPow2(2016, 10, "assets.GUI_mob::arrowHelper"), 1);
    EXPECT_DOUBLE_EQ(UIParser::fitToPow2(2016, 10, "add5movesMobile"), 1);
    EXPECT_DOUBLE_EQ(UIParser::fitToPow2(2016, 10, "ui.flash::ProgressAva"), 0.5);
}

TEST_F(UIParserTest, FramesLieOneUnderTheOtherInAFittedStrip)
{
    LayoutRecordRef record = UIParser::parse("tests::ThreeFrames");
    EXPECT_EQ(record->labels, (std::vector<std::string>{"1", "2", "done"}));
    EXPECT_DOUBLE_EQ(record->scale, 0.63);
    const pf::Texture& root = *record->atlas->texture();
    EXPECT_EQ(root.pixelWidth(), 126);
    EXPECT_EQ(root.pixelHeight(), 573);
    double y = 0;
    for (const std::string& label : record->labels) {
        pf::Ref<pf::Texture> region = record->atlas->getTexture(label);
        ASSERT_TRUE(region) << label;
        EXPECT_NEAR(region->width(), 200, 1e-9);
        EXPECT_NEAR(region->height(), 300, 1e-9);
        EXPECT_NEAR(region->region().y, y / 0.63, 1e-9);
        y += 189 + UIParser::MARGIN;
    }
    // The same pixels come back when the strip is drawn again after a lost context.
    pf::Bitmap strip = UIParser::restoreBitmap(instanceOf("tests::ThreeFrames"), false);
    EXPECT_EQ(rgb(strip, 60, 90), 0xcc0000u);
    EXPECT_EQ(rgb(strip, 60, 191 + 90), 0x00cc00u);
    EXPECT_EQ(rgb(strip, 60, 382 + 90), 0x0000ccu);
    EXPECT_EQ(strip.pixel(60, 190), 0u) << "the gap between frames stays clear";
    EXPECT_TRUE(record->atlas->texture()->hasRestoreAction());

    // A side that the fit makes whole stays whole: 720 x 0.7 is not cut to 503.
    EXPECT_EQ(UIParser::parse("assets.GUI_mob::DialogHeader")->atlas->texture()->pixelWidth(), 504);
}

TEST_F(UIParserTest, TheBuyButtonsSharedOrangeFaceShowsEachOfItsThreeLooks)
{
    LayoutRecordRef record = UIParser::parse("assets.GUI_mob::BuyButton");
    ASSERT_EQ(record->labels, (std::vector<std::string>{"1", "2", "3"}));
    const pf::Bitmap strip = UIParser::restoreBitmap(instanceOf("assets.GUI_mob::BuyButton"), false);
    // A point of the face left of the label, on each frame: up, under the pointer and pressed all differ.
    std::vector<std::uint32_t> looks;
    for (const std::string& label : record->labels) {
        const pf::Rectangle region = record->atlas->getTexture(label)->region();
        const int x = static_cast<int>(12 * record->scale);
        const int y = static_cast<int>((region.y + 60) * record->scale);
        EXPECT_EQ(strip.pixel(x, y) >> 24, 0xffu) << label;
        looks.push_back(rgb(strip, x, y));
    }
    EXPECT_NE(looks[0], looks[1]);
    EXPECT_NE(looks[1], looks[2]);
    EXPECT_NE(looks[0], looks[2]);
}

TEST_F(UIParserTest, StandardArtDrawsSmallerStripsOfTheSameLayoutSize)
{
    Dim::HD = false;
    LayoutRecordRef record = UIParser::parse("tests::ThreeFrames");
    EXPECT_NEAR(record->scale, 0.7 * 504 / 636, 1e-12);
    // 110.94 x 505.2 pixels: the fractions are kept, so the art's last row and column are not cut off.
    EXPECT_EQ(record->atlas->texture()->pixelWidth(), 111);
    EXPECT_EQ(record->atlas->texture()->pixelHeight(), 506);
    EXPECT_NEAR(record->atlas->getTexture("done")->width(), 200, 1e-9);
    EXPECT_NEAR(record->atlas->getTexture("done")->height(), 300, 1e-9);
}

TEST_F(UIParserTest, ASymbolsOwnFiltersAreDrawnIntoItsStrip)
{
    LayoutRecordRef record = UIParser::parse("tests::Shadowed");
    EXPECT_NEAR(record->atlas->getTexture("1")->height(), 120, 1e-9) << "the strip makes room for the shadow";
    EXPECT_NEAR(record->position.y, -10, 1e-9);
    pf::Bitmap strip = UIParser::restoreBitmap(instanceOf("tests::Shadowed"), false);
    // In strip pixels the square spans rows 10 to 110; its shadow reaches 10 further down.
    EXPECT_EQ(rgb(strip, 60, 60), 0xffffffu);
    EXPECT_EQ(strip.pixel(60, 115), 0xff000000u);
    EXPECT_EQ(strip.pixel(60, 5), 0u);
}

TEST_F(UIParserTest, RecordsAreSharedAndCountedUntilTheLastReleaseFreesThem)
{
    LayoutRecordRef first = UIParser::parse("tests::ThreeFrames");
    LayoutRecordRef second = UIParser::parse(instanceOf("ThreeFrames"));
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->count, 2);
    pf::Ref<pf::Texture> root = first->atlas->texture();

    UIParser::del("tests::ThreeFrames");
    EXPECT_EQ(UIParser::objects().count("tests::ThreeFrames"), 1u);
    EXPECT_FALSE(root->disposed());
    UIParser::del("tests::ThreeFrames");
    EXPECT_EQ(UIParser::objects().count("tests::ThreeFrames"), 0u);
    EXPECT_TRUE(root->disposed());
    EXPECT_FALSE(root->hasRestoreAction());
    UIParser::del("tests::ThreeFrames"); // nothing left to release

    UIParser::parse("tests::ThreeFrames");
    UIParser::parse("tests::ThreeFrames");
    UIParser::del("tests::ThreeFrames", true);
    EXPECT_TRUE(UIParser::objects().empty());
}

TEST_F(UIParserTest, ASymbolOfPartsAloneGetsOneClearPixelAndStillListsItsParts)
{
    LayoutRecordRef record = UIParser::parse("tests::OnlyParts");
    EXPECT_EQ(record->labels, (std::vector<std::string>{"1"}));
    EXPECT_EQ(record->atlas->texture()->pixelWidth(), 1);
    EXPECT_EQ(record->atlas->texture()->pixelHeight(), 1);
    EXPECT_EQ(record->position, (pf::Point{0, 0}));
    ASSERT_EQ(record->children.size(), 2u);
    EXPECT_EQ(record->children[0].name(), "gizmo");
    EXPECT_EQ(record->children[1].name(), "caption");
}

TEST_F(UIParserTest, AClipTakenAsOneWholePictureHasOneFrameAndNoPartsAndTheTraceCountsEachRecord)
{
    LayoutRecordRef record = UIParser::parseDisplayObject(instanceOf("tests::ThreeFrames"));
    EXPECT_FALSE(record->isClip);
    EXPECT_TRUE(record->children.empty());
    EXPECT_EQ(record->labels.size(), 1u) << "one picture, not the strip of three frames";
    UIParser::parse("tests::OnlyParts");
    UIParser::parse("tests::OnlyParts");
    UIParser::traceAll();
    const std::string log = Log::getInstance().getLog();
    EXPECT_NE(log.find("tests::ThreeFrames count = 1\n"), std::string::npos) << log;
    EXPECT_NE(log.find("tests::OnlyParts count = 2\n"), std::string::npos) << log;
}

TEST_F(UIParserTest, EachKindOfPartIsBuiltAtTheFloorOfItsPlace)
{
    auto container = pf::make<Container>(UIParser::parse("tests::PartsTable"));
    const PartMap& parts = container->namedChildren();

    auto header = container->child<pf::TextField>("header_text");
    ASSERT_TRUE(header);
    EXPECT_EQ(header->x(), 10);
    EXPECT_EQ(header->y(), 20);
    EXPECT_EQ(header->color(), 0x123456u);
    EXPECT_EQ(header->hAlign(), pf::HAlign::Center);
    EXPECT_EQ(header->fontName(), "Comfortaa");

    pf::Ref<pf::DisplayObject> gizmo = container->getChild("gizmo");
    EXPECT_EQ(gizmo->x(), 30);
    EXPECT_EQ(gizmo->y(), 40);
    EXPECT_NEAR(gizmo->width(), 100, 1e-9);
    EXPECT_NEAR(gizmo->height(), 50, 1e-9);

    auto close = container->child<Button>("close_button");
    ASSERT_TRUE(close);
    EXPECT_EQ(close->x(), 50);
    EXPECT_EQ(close->y(), 60);
    EXPECT_TRUE(close->isClose());

    auto count = container->child<pf::TextField>("count_text");
    ASSERT_TRUE(count);
    EXPECT_EQ(count->fontName(), "GrayFont");
    EXPECT_EQ(count->color(), 0xffffffu);

    // A centred format stays centred and a right one right; justified text is set flush left.
    const std::pair<const char*, pf::HAlign> alignments[] = {{"count_text", pf::HAlign::Left},
                                                             {"centred_text", pf::HAlign::Center},
                                                             {"justified_text", pf::HAlign::Left},
                                                             {"right_text", pf::HAlign::Right}};
    for (const auto& [name, align] : alignments) {
        auto field = container->child<pf::TextField>(name);
        ASSERT_TRUE(field) << name;
        EXPECT_EQ(field->hAlign(), align) << name;
    }

    EXPECT_EQ(parts.count("rewards"), 0u);
    EXPECT_NE(Log::getInstance().getLog().find("unknown\n"), std::string::npos);

    // Two drawings with no class of their own keep their own pictures.
    auto red = container->child<Container>("red");
    auto blue = container->child<Container>("blue");
    ASSERT_TRUE(red && blue);
    EXPECT_NE(red->config(), blue->config());
    EXPECT_NEAR(red->bg()->height(), 40, 1e-9);
    EXPECT_NEAR(blue->bg()->height(), 60, 1e-9);
}

TEST_F(UIParserTest, ANineSlicePanelStretchesItsMiddleAndKeepsItsCorners)
{
    auto container = pf::make<Container>(UIParser::parse("tests::NineSlice"));
    auto panel = container->child<pf::DisplayObjectContainer>("backPlaceHolder");
    ASSERT_TRUE(panel);
    ASSERT_EQ(panel->numChildren(), 9);
    auto piece = [&](int number) { return panel->getChildAt(number - 1); };
    EXPECT_DOUBLE_EQ(piece(3)->x(), 472);
    EXPECT_DOUBLE_EQ(piece(7)->y(), 272);
    EXPECT_DOUBLE_EQ(piece(5)->x(), 127);
    EXPECT_DOUBLE_EQ(piece(5)->y(), 127);
    EXPECT_NEAR(piece(5)->width(), 346, 1e-9);
    EXPECT_NEAR(piece(5)->height(), 146, 1e-9);
    EXPECT_NEAR(piece(1)->width(), 128, 1e-9);
    EXPECT_NEAR(panel->width(), 600, 1e-9);
    EXPECT_NEAR(panel->height(), 400, 1e-9);

    // A panel narrower than two corners shows half-sized corners and no middle.
    auto narrow = NineSliceMaker::makeSpriteFromAtlas(*Root3dAsset::getAtlas(Root3dAsset::POPUP_BACK), 200, 400);
    EXPECT_NEAR(narrow->width(), 200, 1e-9);
    EXPECT_FALSE(narrow->getChildAt(1)->visible());
}

TEST_F(UIParserTest, APictureThatItsAtlasLacksLeavesAnEmptyPlaceAndIsNamed)
{
    const std::string label(Root3dAsset::POPUP_LABEL_BROWN_BACK);
    const std::string particles(Root3dAsset::ATLAS_PARTICLES);
    const auto placeholder = [] {
        UIParser::clean();
        auto container = pf::make<Container>(UIParser::parse("tests::LabelBack"));
        return container->child<pf::DisplayObject>("labelBrownBackPlaceHolder");
    };
    const auto linked = [] {
        pf::Ref<pf::Image> star = ParticleID::linkImage(2);
        return star && star->texture() ? star : nullptr;
    };
    ASSERT_TRUE(std::dynamic_pointer_cast<pf::Image>(placeholder())) << "with its atlas the label shows its picture";
    ASSERT_TRUE(linked());

    struct Case {
        const char* name;
        std::function<pf::Ref<pf::DisplayObject>()> build;
        std::string atlas;
        bool fileMissing;
        const char* line;
    };
    const std::vector<Case> cases = {
        {"a label without its atlas's file", placeholder, label, true,
         "E placeholder labelBrownBackPlaceHolder has no atlas LabelBrownBack\n"},
        {"a label whose atlas lacks it", placeholder, label, false,
         "E placeholder labelBrownBackPlaceHolder has no picture LabelBrownBack\n"},
        {"a particle whose atlas lacks it", linked, particles, false,
         "W [Particles] no picture stars/starSharpGolden in AtlasParticles\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Root3dAsset::unloadAsset(c.atlas);
        if (c.fileMissing) {
            Root3dAsset::postfixDir = "none";
        } else {
            Root3dAsset::XMLArray()[c.atlas] = "<TextureAtlas/>";
        }
        const pf::Ref<pf::DisplayObject> built = c.build();
        EXPECT_FALSE(std::dynamic_pointer_cast<pf::Image>(built) &&
                     std::dynamic_pointer_cast<pf::Image>(built)->texture());
        EXPECT_NE(Log::getInstance().getLog().find(c.line), std::string::npos);
        Root3dAsset::postfixDir = "HD";
        Root3dAsset::XMLArray().erase(c.atlas);
        Root3dAsset::unloadAsset(c.atlas);
    }
    EXPECT_TRUE(std::dynamic_pointer_cast<pf::Image>(placeholder()));
    EXPECT_TRUE(linked());
    UIParser::clean();
}

TEST_F(UIParserTest, FitInCoversTheBoxAndCentresOnIt)
{
    auto box = pf::make<pf::Sprite>();
    box->addChild(pf::make<pf::Quad>(200, 200));
    auto picture = pf::make<pf::Quad>(100, 50);
    UIParser::fitIn(picture, *box);
    EXPECT_DOUBLE_EQ(picture->scaleX(), 4);
    EXPECT_DOUBLE_EQ(picture->scaleY(), 4);
    EXPECT_DOUBLE_EQ(picture->x(), -100);
    EXPECT_DOUBLE_EQ(picture->y(), 0);
    EXPECT_EQ(picture->parent(), box.get());

    auto empty = pf::make<pf::Quad>(0, 0);
    UIParser::fitIn(empty, *box);
    EXPECT_EQ(empty->parent(), box.get());
    EXPECT_DOUBLE_EQ(empty->scaleX(), 1);
}

TEST_F(UIParserTest, ATextPulseGrowsAboutTheCentreOnceAtATime)
{
    auto text = pf::make<pf::TextField>(100, 40, "12");
    text->setPosition(10, 20);
    UIParser::scaleTextField(text);
    EXPECT_DOUBLE_EQ(text->pivotX(), 50);
    EXPECT_DOUBLE_EQ(text->x(), 60);
    std::size_t running = pf::Juggler::main().size();
    UIParser::scaleTextField(text);
    EXPECT_EQ(pf::Juggler::main().size(), running);
    EXPECT_DOUBLE_EQ(text->x(), 60);
    advanceSeconds(0.2);
    EXPECT_NEAR(text->scaleX(), 1.2, 0.01);
    advanceSeconds(0.4);
    EXPECT_NEAR(text->scaleX(), 1, 1e-9);
}

TEST_F(UIParserTest, ScalingFiltersKeepsOnlyTheGlowWhereThereIsOneAndLeavesTheRestAlone)
{
    pf::TextStyle::Glow glow;
    glow.color = 0x00ff00;
    glow.alpha = 0.4;
    glow.blur = 3;
    pf::TextStyle::Shadow shadow;
    shadow.distance = 2;
    auto holder = pf::make<pf::Sprite>();
    auto glowing = pf::make<pf::TextField>(100, 40, "glow");
    glowing->setGlow(glow);
    glowing->setShadow(shadow);
    auto shaded = pf::make<pf::TextField>(100, 40, "shadow");
    shaded->setShadow(shadow);
    auto inner = pf::make<pf::Sprite>();
    inner->addChild(glowing);
    holder->addChild(inner);
    holder->addChild(shaded);

    UIParser::scaleFilters(*holder, 2.5);

    ASSERT_TRUE(glowing->glow());
    EXPECT_DOUBLE_EQ(glowing->glow()->blur, 7.5);
    EXPECT_DOUBLE_EQ(glowing->glow()->alpha, 1);
    EXPECT_EQ(glowing->glow()->color, 0x00ff00u);
    EXPECT_DOUBLE_EQ(glowing->glow()->strength, glow.strength);
    EXPECT_FALSE(glowing->shadow()) << "the glow is the one filter left";
    EXPECT_FALSE(shaded->glow());
    ASSERT_TRUE(shaded->shadow());
    EXPECT_DOUBLE_EQ(shaded->shadow()->distance, 2);
    EXPECT_DOUBLE_EQ(shaded->shadow()->blur, shadow.blur);
}
