#include "GlContext.h"

#include "platform/display/Bitmap.h"
#include "platform/display/ColorMatrixFilter.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/QuadBatch.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/display/Texture.h"
#include "platform/display/TextureAtlas.h"
#include "platform/display/TexturePage.h"
#include "platform/display/gl/Renderer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace pf {
namespace {

/// A context, a renderer and a 20 x 20 stage on white, screenshots of which the tests read.
class RendererTest : public testing::Test {
protected:
    void SetUp() override
    {
        context = std::make_unique<hd::test::GlContext>(64, 64);
        ASSERT_TRUE(context->ok()) << context->error();
        renderer = std::make_unique<Renderer>();
        renderer->setDrawableSize(64, 64);
        stage = make<Stage>(20, 20, 0xffffff);
    }

    void TearDown() override
    {
        stage.reset();
        renderer.reset();
        context.reset();
    }

    std::uint32_t pixelAt(int x, int y) { return stage->drawToBitmap(*renderer).pixel(x, y); }

    static Ref<Texture> solid(int width, int height, std::uint32_t argb)
    {
        Bitmap pixels(width, height);
        pixels.fill(argb);
        return Texture::fromBitmap(pixels);
    }

    std::unique_ptr<hd::test::GlContext> context;
    std::unique_ptr<Renderer> renderer;
    Ref<Stage> stage;
};

/// Each channel of two 0xAARRGGBB colours within tolerance.
testing::AssertionResult near(std::uint32_t actual, std::uint32_t expected, int tolerance = 2)
{
    for (int shift = 0; shift < 32; shift += 8) {
        int a = static_cast<int>((actual >> shift) & 0xff);
        int e = static_cast<int>((expected >> shift) & 0xff);
        if (std::abs(a - e) > tolerance) {
            char text[64];
            std::snprintf(text, sizeof(text), "%08x, expected %08x", actual, expected);
            return testing::AssertionFailure() << text;
        }
    }
    return testing::AssertionSuccess();
}

TEST_F(RendererTest, BlendModesOnPremultipliedColour)
{
    struct Case {
        BlendMode mode;
        std::uint32_t expected;
    };
    // A half-transparent 0x2040ff over opaque 0x804020; the source is 0x102080 at alpha 0x80 once premultiplied.
    const Case cases[] = {
        {BlendMode::Normal, 0xff504090}, // half of each
        {BlendMode::Auto, 0xff504090},   // the stage's mode
        {BlendMode::Add, 0xff9060a0},    // sum
        {BlendMode::Screen, 0xff885890}, // s + d (1 - s)
        {BlendMode::None, 0x80102080},   // the source as it is, alpha included
    };
    stage->addChild(make<Quad>(20, 20, 0x804020));
    auto top = make<Quad>(20, 20, 0x2040ff);
    top->setAlpha(128 / 255.0);
    stage->addChild(top);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        top->setBlendMode(c.mode);
        EXPECT_TRUE(near(pixelAt(5, 5), c.expected));
    }
}

TEST_F(RendererTest, PremultipliedEdgesHaveNoDarkFringe)
{
    // An opaque white texel beside a transparent one, stretched with smoothing over white: every pixel stays white.
    Bitmap pixels(2, 1);
    pixels.setPixel(0, 0, 0xffffffff);
    pixels.setPixel(1, 0, 0x00000000);
    auto image = make<Image>(Texture::fromBitmap(pixels));
    image->setSize(20, 20);
    stage->addChild(image);
    Bitmap shot = stage->drawToBitmap(*renderer);
    for (int x = 0; x < 20; ++x) {
        EXPECT_TRUE(near(shot.pixel(x, 10), 0xffffffff)) << "x " << x;
    }
    // A half-transparent red texel, premultiplied, over white.
    auto half = make<Image>(solid(1, 1, 0x80800000));
    half->setSize(20, 20);
    stage->removeChildren();
    stage->addChild(half);
    EXPECT_TRUE(near(pixelAt(3, 3), 0xffff7f7f));
}

TEST_F(RendererTest, NearestAndSmoothSampling)
{
    Bitmap pixels(2, 1);
    pixels.setPixel(0, 0, 0xff000000);
    pixels.setPixel(1, 0, 0xffffffff);
    auto image = make<Image>(Texture::fromBitmap(pixels));
    image->setSize(20, 20);
    stage->addChild(image);
    image->setSmoothing(TextureSmoothing::None);
    Bitmap nearest = stage->drawToBitmap(*renderer);
    EXPECT_EQ(nearest.pixel(9, 5), 0xff000000u);
    EXPECT_EQ(nearest.pixel(10, 5), 0xffffffffu);
    image->setSmoothing(TextureSmoothing::Bilinear);
    Bitmap smooth = stage->drawToBitmap(*renderer);
    std::uint32_t middle = smooth.pixel(9, 5) & 0xff;
    EXPECT_GT(middle, 60u);
    EXPECT_LT(middle, 200u);
}

TEST_F(RendererTest, MaskLetsOnlyItsOpaquePixelsShow)
{
    // The mask picture: left half opaque, right half transparent; it is turned a quarter in the masked object.
    Bitmap maskPixels(20, 20);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 10; ++x) {
            maskPixels.setPixel(x, y, 0xff000000);
        }
    }
    auto red = make<Quad>(20, 20, 0xff0000);
    auto mask = make<Image>(Texture::fromBitmap(maskPixels));
    red->setMask(mask);
    stage->addChild(red);
    Bitmap shot = stage->drawToBitmap(*renderer);
    EXPECT_EQ(shot.pixel(2, 10), 0xffff0000u);
    EXPECT_EQ(shot.pixel(17, 10), 0xffffffffu);

    mask->setRotation(std::numbers::pi / 2);
    mask->setX(20);
    shot = stage->drawToBitmap(*renderer);
    EXPECT_EQ(shot.pixel(10, 2), 0xffff0000u);
    EXPECT_EQ(shot.pixel(10, 17), 0xffffffffu);

    // Masks nest: a second one inside keeps only the overlap, and taking them off restores the stencil.
    auto box = make<Sprite>();
    stage->removeChildren();
    stage->addChild(box);
    box->addChild(red);
    box->setMask(make<Quad>(5, 20));
    auto after = make<Quad>(20, 20, 0x0000ff);
    after->setY(15);
    stage->addChild(after);
    shot = stage->drawToBitmap(*renderer);
    EXPECT_EQ(shot.pixel(2, 2), 0xffff0000u);  // inside both
    EXPECT_EQ(shot.pixel(10, 2), 0xffffffffu); // outside the outer
    EXPECT_EQ(shot.pixel(2, 12), 0xffffffffu); // outside the inner
    EXPECT_EQ(shot.pixel(2, 17), 0xff0000ffu); // unmasked after the masks
}

TEST_F(RendererTest, ClipRectanglesStraightAndTurned)
{
    auto box = make<Sprite>();
    box->addChild(make<Quad>(20, 20, 0x00ff00));
    box->setClipRect(Rectangle{5, 5, 10, 10});
    stage->addChild(box);
    Bitmap shot = stage->drawToBitmap(*renderer);
    EXPECT_EQ(shot.pixel(5, 5), 0xff00ff00u);
    EXPECT_EQ(shot.pixel(14, 14), 0xff00ff00u);
    EXPECT_EQ(shot.pixel(4, 10), 0xffffffffu);
    EXPECT_EQ(shot.pixel(15, 10), 0xffffffffu);
    EXPECT_EQ(renderer->drawCount(), 2); // background and the clipped quad
    EXPECT_DOUBLE_EQ(box->getBounds(nullptr).width, 10);

    // Turned an eighth about the centre: the corners of the square fall outside the diamond.
    box->setPivotX(10);
    box->setPivotY(10);
    box->setPosition(10, 10);
    box->setRotation(std::numbers::pi / 4);
    shot = stage->drawToBitmap(*renderer);
    EXPECT_EQ(shot.pixel(10, 10), 0xff00ff00u);
    EXPECT_EQ(shot.pixel(10, 4), 0xff00ff00u);
    EXPECT_EQ(shot.pixel(5, 5), 0xffffffffu);
    EXPECT_EQ(shot.pixel(10, 2), 0xffffffffu);
    EXPECT_EQ(stage->hitTest({10, 4}), box->getChildAt(0));
    EXPECT_EQ(stage->hitTest({5, 5}), stage);
}

TEST_F(RendererTest, ColourMatrixGreysAndCombinesWithParents)
{
    auto box = make<Sprite>();
    auto quad = make<Quad>(10, 20, 0xff0000);
    auto picture = make<Image>(solid(1, 1, 0xff0000ff));
    picture->setSize(10, 20);
    picture->setX(10);
    box->addChild(quad);
    box->addChild(picture);
    stage->addChild(box);
    auto grey = std::make_shared<ColorMatrixFilter>();
    grey->greyscale();
    box->setFilter(grey);
    Bitmap shot = stage->drawToBitmap(*renderer);
    EXPECT_TRUE(near(shot.pixel(5, 5), 0xff4c4c4c));  // 0.299 of red
    EXPECT_TRUE(near(shot.pixel(15, 5), 0xff1d1d1d)); // 0.114 of blue

    auto darker = std::make_shared<ColorMatrixFilter>();
    darker->adjustBrightness(-0.2);
    quad->setFilter(darker);
    EXPECT_TRUE(near(pixelAt(5, 5), 0xff191919)); // darkened first, then greyed
}

TEST_F(RendererTest, ImagesOfOneAtlasTakeOneDrawCall)
{
    Bitmap page(16, 16);
    page.fill(0xff336699);
    std::string descriptor = "<TextureAtlas>";
    for (int i = 0; i < 64; ++i) {
        descriptor += "<SubTexture name=\"cell" + std::to_string(100 + i) + "\" x=\"" + std::to_string(i % 8 * 2) +
                      "\" y=\"" + std::to_string(i / 8 * 2) + "\" width=\"2\" height=\"2\"/>";
    }
    descriptor += "</TextureAtlas>";
    auto atlas = make<TextureAtlas>(Texture::fromBitmap(page), descriptor);
    auto board = make<Sprite>();
    stage->addChild(board);
    int i = 0;
    for (const auto& texture : atlas->getTextures("cell")) {
        auto image = make<Sprite>();
        image->addChild(make<Image>(texture));
        image->setPosition(i % 8 * 2.5, i / 8 * 2.5);
        image->setRotation(i * 0.1);
        board->addChild(image);
        ++i;
    }
    ASSERT_EQ(i, 64);
    stage->render(*renderer);
    EXPECT_EQ(renderer->drawCount(), 1);
    board->addChildAt(make<Quad>(1, 1), 32);
    stage->render(*renderer);
    EXPECT_EQ(renderer->drawCount(), 3);
}

TEST_F(RendererTest, SmallPicturesShareAPageAndDrawAsAlone)
{
    // Three pictures made apart lie side by side on one page; stretched, each edge shows its own colour and nothing
    // of its neighbours.
    const std::uint32_t colours[] = {0xffff0000, 0xff0000ff, 0xff00ff00};
    std::vector<Ref<Texture>> textures;
    for (int i = 0; i < 3; ++i) {
        textures.push_back(solid(3, 3, colours[i]));
        auto image = make<Image>(textures.back());
        image->setSize(6, 20);
        image->setX(i * 7);
        stage->addChild(image);
    }
    ASSERT_TRUE(textures[0]->pagePlace().page);
    EXPECT_EQ(textures[0]->pagePlace().page, textures[2]->pagePlace().page);
    Bitmap shot = stage->drawToBitmap(*renderer);
    stage->render(*renderer);
    EXPECT_EQ(renderer->drawCount(), 1); // the three pictures, on the cleared background
    for (int i = 0; i < 3; ++i) {
        for (int y : {0, 10, 19}) {
            for (int x : {i * 7, i * 7 + 5}) {
                EXPECT_EQ(shot.pixel(x, y), colours[i]) << x << "," << y;
            }
        }
        Bitmap read = renderer->readTexture(*textures[i]);
        ASSERT_EQ(read.width(), 3);
        EXPECT_EQ(read.pixel(2, 2), colours[i]);
    }

    // Drawn into, a picture leaves the page and keeps what it showed.
    auto dot = make<Quad>(1, 1, 0xffff00);
    renderer->drawIntoTexture(
        *textures[1], Matrix{}, [&] { dot->render(*renderer); }, false);
    EXPECT_FALSE(textures[1]->pagePlace().page);
    shot = stage->drawToBitmap(*renderer);
    EXPECT_EQ(shot.pixel(7, 0), 0xffffff00u);
    EXPECT_EQ(shot.pixel(12, 19), colours[1]);
}

TEST_F(RendererTest, APageIsAsHighAsItsShelvesAndItsPicturesStayAsItChanges)
{
    // Red over green, so that a picture sampled from the wrong rows shows it.
    ASSERT_EQ(TexturePage::liveCount(), 0u);
    Bitmap halves(40, 40);
    halves.fill(0xffff0000);
    for (int y = 20; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            halves.setPixel(x, y, 0xff00ff00);
        }
    }
    Ref<Texture> first = Texture::fromBitmap(halves);
    auto image = make<Image>(first);
    image->setSize(10, 10);
    stage->addChild(image);
    auto expectFirstDrawn = [&](const char* when) {
        const Bitmap shot = stage->drawToBitmap(*renderer);
        for (int x : {0, 9}) {
            EXPECT_EQ(shot.pixel(x, 0), 0xffff0000u) << when;
            EXPECT_EQ(shot.pixel(x, 3), 0xffff0000u) << when;
            EXPECT_EQ(shot.pixel(x, 6), 0xff00ff00u) << when;
            EXPECT_EQ(shot.pixel(x, 9), 0xff00ff00u) << when;
        }
    };
    expectFirstDrawn("alone");
    const std::shared_ptr<TexturePage> page = first->pagePlace().page;
    ASSERT_TRUE(page);
    EXPECT_EQ(page->textureHeight(), 128);

    // Two shelves of wide pictures below it: the texture grows to the next power of two, keeping what it held.
    std::vector<Ref<Texture>> wide;
    for (int i = 0; i < 4; ++i) {
        wide.push_back(solid(1000, 300, 0xff0000ff));
        ASSERT_EQ(wide.back()->pagePlace().page, page);
        ASSERT_TRUE(wide.back()->prepare(*renderer));
    }
    EXPECT_EQ(page->textureHeight(), 1024);
    auto last = make<Image>(wide.back());
    last->setSize(10, 10);
    last->setX(10);
    stage->addChild(last);
    expectFirstDrawn("grown");
    EXPECT_EQ(pixelAt(19, 9), 0xff0000ffu);

    // Those shelves gone, it shrinks back.
    last->removeFromParent(true);
    last.reset();
    wide.clear();
    EXPECT_EQ(page->textureHeight(), 128);
    expectFirstDrawn("shrunk");
}

TEST_F(RendererTest, PicturesMadeBetweenFramesGoUpTogetherInTheNextFrame)
{
    ASSERT_EQ(TexturePage::liveCount(), 0u);
    Ref<Texture> first = solid(40, 40, 0xffff0000);
    auto image = make<Image>(first);
    image->setSize(10, 10);
    stage->addChild(image);
    stage->render(*renderer);
    const std::shared_ptr<TexturePage> page = first->pagePlace().page;
    ASSERT_TRUE(page);
    EXPECT_EQ(page->textureHeight(), 128);

    // Made between frames, they wait for the next one, which grows the page to hold them all; one that went or was
    // disposed meanwhile is left out.
    std::vector<Ref<Texture>> wide;
    for (int i = 0; i < 4; ++i) {
        wide.push_back(solid(1000, 300, 0xff0000ff));
        ASSERT_EQ(wide.back()->pagePlace().page, page);
        EXPECT_EQ(wide.back()->glName(), 0u);
    }
    Ref<Texture> disposed = solid(8, 8, 0xff00ff00);
    disposed->dispose();
    Ref<Texture> gone = solid(8, 8, 0xff00ff00);
    gone.reset();
    EXPECT_EQ(page->textureHeight(), 128);
    auto last = make<Image>(wide.back());
    last->setSize(10, 10);
    last->setX(10);
    stage->addChild(last);
    stage->render(*renderer);
    EXPECT_EQ(page->textureHeight(), 1024);
    for (const Ref<Texture>& texture : wide) {
        EXPECT_EQ(texture->glName(), page->glName());
    }
    EXPECT_EQ(disposed->glName(), 0u);
    EXPECT_EQ(pixelAt(5, 5), 0xffff0000u);
    EXPECT_EQ(pixelAt(15, 5), 0xff0000ffu);

    // A picture that waits through a lost context comes back with the others.
    Ref<Texture> waiting = solid(8, 8, 0xff00ff00);
    renderer->simulateContextLoss();
    stage->render(*renderer);
    renderer->contextRestored();
    image->setTexture(waiting);
    EXPECT_EQ(pixelAt(5, 5), 0xff00ff00u);
    EXPECT_EQ(pixelAt(15, 5), 0xff0000ffu);
}

TEST(TexturePages, PlacesAreTakenBackAndLargePicturesKeepTheirOwn)
{
    const std::size_t pagesBefore = TexturePage::liveCount();
    Ref<Texture> first = Texture::fromBitmap(Bitmap(100, 40));
    Ref<Texture> second = Texture::fromBitmap(Bitmap(100, 40));
    ASSERT_TRUE(first->pagePlace().page);
    EXPECT_EQ(second->pagePlace().page, first->pagePlace().page);
    EXPECT_NE(second->pagePlace().x, first->pagePlace().x);
    const int takenX = first->pagePlace().x;
    const int takenY = first->pagePlace().y;
    first.reset();
    Ref<Texture> third = Texture::fromBitmap(Bitmap(90, 38));
    EXPECT_EQ(third->pagePlace().x, takenX); // the freed place serves again
    EXPECT_EQ(third->pagePlace().y, takenY);

    // A page filled up gives way to a new one; pages go with their last picture.
    std::vector<Ref<Texture>> many;
    for (int i = 0; i < 20; ++i) {
        many.push_back(Texture::fromBitmap(Bitmap(1000, 500)));
    }
    EXPECT_GT(TexturePage::liveCount(), pagesBefore + 1);
    many.clear();
    second->dispose();
    third.reset();
    EXPECT_EQ(TexturePage::liveCount(), pagesBefore);

    Ref<Texture> large = Texture::fromBitmap(Bitmap(1500, 1500));
    EXPECT_FALSE(large->pagePlace().page);
    float uv[8];
    large->textureCoordinates(uv);
    EXPECT_EQ(uv[6], 1.0f);
}

TEST_F(RendererTest, BlankPicturesNeitherDrawNorSplitABatch)
{
    Ref<Texture> red = solid(4, 4, 0xffff0000);
    Ref<Texture> empty = Texture::fromBitmap(Bitmap(2, 2));
    auto left = make<Image>(red);
    auto cover = make<Image>(empty);
    cover->setSize(20, 20);
    auto right = make<Image>(red);
    right->setX(10);
    stage->addChild(left);
    stage->addChild(cover);
    stage->addChild(right);
    EXPECT_EQ(pixelAt(1, 1), 0xffff0000u);
    EXPECT_EQ(renderer->drawCount(), 2); // background and both red pictures in one batch

    // Copying its pixels, even a blank picture changes what is behind it.
    cover->setBlendMode(BlendMode::None);
    EXPECT_EQ(pixelAt(1, 1), 0u);
    EXPECT_EQ(pixelAt(15, 15), 0u);

    // Once drawn into, it shows what it holds.
    cover->setBlendMode(BlendMode::Normal);
    auto green = make<Quad>(2, 2, 0x00ff00);
    renderer->drawIntoTexture(*empty, Matrix{}, [&] { green->render(*renderer); });
    EXPECT_EQ(pixelAt(15, 15), 0xff00ff00u);
}

TEST_F(RendererTest, OnlyVisibleChangesAskForAFrame)
{
    auto quad = make<Quad>(10, 10);
    auto offStage = make<Quad>(10, 10);
    auto hiddenBox = make<Sprite>();
    auto inHidden = make<Quad>(10, 10);
    hiddenBox->addChild(inHidden);
    hiddenBox->setVisible(false);
    stage->addChild(quad);
    stage->addChild(hiddenBox);
    stage->render(*renderer);
    struct Change {
        const char* what;
        std::function<void()> apply;
        bool redraw;
    };
    const Change changes[] = {
        {"nothing", [] {}, false},
        {"same x", [&] { quad->setX(0); }, false},
        {"new x", [&] { quad->setX(3); }, true},
        {"alpha", [&] { quad->setAlpha(0.5); }, true},
        {"same alpha", [&] { quad->setAlpha(0.5); }, false},
        {"colour", [&] { quad->setColor(0x00ff00); }, true},
        {"name only", [&] { quad->setName("q"); }, false},
        {"frame event", [&] { stage->advanceTime(0.1); }, false},
        {"object off stage", [&] { offStage->setX(9); }, false},
        {"inside a hidden box", [&] { inHidden->setX(4); }, false},
        {"hidden box moved", [&] { hiddenBox->setY(4); }, false},
        {"hidden box shown", [&] { hiddenBox->setVisible(true); }, true},
        {"shown box's child", [&] { inHidden->setAlpha(0.3); }, true},
        {"child hidden", [&] { inHidden->setVisible(false); }, true},
        {"hidden child", [&] { inHidden->setX(7); }, false},
        {"hidden child shown", [&] { inHidden->setVisible(true); }, true},
        {"adding", [&] { stage->addChild(offStage); }, true},
        {"removing", [&] { offStage->removeFromParent(); }, true},
        {"screenshot", [&] { stage->drawToBitmap(*renderer); }, false},
        {"textures came back", [] { Stage::invalidateAll(); }, true},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.apply();
        EXPECT_EQ(stage->needsRedraw(), change.redraw);
        stage->render(*renderer);
        EXPECT_FALSE(stage->needsRedraw());
    }
}

TEST_F(RendererTest, LostContextBringsTheSamePictureBack)
{
    Bitmap pixels(4, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            pixels.setPixel(x, y, 0xff000000 | (x * 60 << 16) | (y * 60 << 8) | 0x40);
        }
    }
    Ref<Texture> texture = Texture::fromBitmap(pixels, 1, TextureSmoothing::None);
    int restores = 0;
    texture->setRestoreAction([&restores, pixels](Texture& t) {
        ++restores;
        t.uploadBitmap(pixels);
    });
    auto image = make<Image>(texture);
    image->setSize(20, 20);
    image->setSmoothing(TextureSmoothing::None);
    stage->addChild(image);
    auto kept = make<Image>(solid(1, 1, 0xff00ff00)); // no restore action: its kept pixels bring it back
    kept->setSize(5, 5);
    stage->addChild(kept);
    Bitmap before = stage->drawToBitmap(*renderer);
    stage->render(*renderer);

    renderer->simulateContextLoss();
    stage->render(*renderer); // a frame while the context is gone draws nothing, safely
    EXPECT_EQ(renderer->drawCount(), 0);
    renderer->contextRestored();
    EXPECT_EQ(restores, 1);
    EXPECT_TRUE(stage->needsRedraw());
    Bitmap after = stage->drawToBitmap(*renderer);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            ASSERT_EQ(after.pixel(x, y), before.pixel(x, y)) << x << "," << y;
        }
    }
    EXPECT_EQ(after.pixel(2, 2), 0xff00ff00u);
}

TEST(RendererLater, TexturesMadeBeforeTheRendererAreDrawnWhenItComes)
{
    // Without a renderer a texture with a restore action keeps no pixels; one without keeps them to upload later.
    Bitmap red(1, 1);
    red.fill(0xffff0000);
    Ref<Texture> kept = Texture::fromBitmap(red);
    Ref<Texture> restorable = Texture::fromBitmap(Bitmap(1, 1));
    int restores = 0;
    restorable->setRestoreAction([&restores](Texture& t) {
        ++restores;
        Bitmap blue(1, 1);
        blue.fill(0xff0000ff);
        t.uploadBitmap(blue);
    });
    auto stage = make<Stage>(20, 20, 0xffffff);
    auto left = make<Image>(kept);
    left->setSize(10, 20);
    auto right = make<Image>(restorable);
    right->setSize(10, 20);
    right->setX(10);
    stage->addChild(left);
    stage->addChild(right);
    EXPECT_EQ(restores, 0);

    hd::test::GlContext context;
    ASSERT_TRUE(context.ok()) << context.error();
    Renderer renderer;
    Bitmap shot = stage->drawToBitmap(renderer);
    EXPECT_EQ(shot.pixel(5, 5), 0xffff0000u);
    EXPECT_EQ(shot.pixel(15, 5), 0xff0000ffu);
    EXPECT_EQ(restores, 1);

    // Uploaded once, both come back after a lost context: the one by its kept pixels, the other by its action.
    renderer.simulateContextLoss();
    renderer.contextRestored();
    shot = stage->drawToBitmap(renderer);
    EXPECT_EQ(shot.pixel(5, 5), 0xffff0000u);
    EXPECT_EQ(shot.pixel(15, 5), 0xff0000ffu);
    EXPECT_EQ(restores, 2);
}

TEST_F(RendererTest, DisposedTexturesDrawNothing)
{
    Ref<Texture> texture = solid(2, 2, 0xffff0000);
    auto image = make<Image>(Texture::fromTexture(texture, {0, 0, 1, 1}));
    image->setSize(20, 20);
    stage->addChild(image);
    EXPECT_EQ(pixelAt(5, 5), 0xffff0000u);
    texture->dispose();
    EXPECT_EQ(pixelAt(5, 5), 0xffffffffu);
    image->dispose();
    EXPECT_EQ(pixelAt(5, 5), 0xffffffffu);
    image->setTexture(solid(1, 1, 0xff0000ff));
    EXPECT_EQ(pixelAt(5, 5), 0xff0000ffu); // disposed, then shown again
}

TEST_F(RendererTest, FlattenedSpriteShowsItsCacheUntilFlattenedAgain)
{
    auto box = make<Sprite>();
    auto quad = make<Quad>(10, 10, 0xff0000);
    quad->setPosition(4, 4);
    box->addChild(quad);
    box->setAlpha(0.5);
    stage->addChild(box);
    box->flatten();
    EXPECT_TRUE(near(pixelAt(6, 6), 0xffff7f7f));
    quad->setColor(0x0000ff);
    EXPECT_TRUE(near(pixelAt(6, 6), 0xffff7f7f));
    EXPECT_EQ(pixelAt(2, 2), 0xffffffffu);
    box->flatten();
    EXPECT_TRUE(near(pixelAt(6, 6), 0xff7f7fff));
    box->unflatten();
    quad->setColor(0x00ff00);
    EXPECT_TRUE(near(pixelAt(6, 6), 0xff7fff7f));
}

TEST_F(RendererTest, FlattenedSpriteKeepsItsPictureThroughALostContext)
{
    // A flattened sprite shows the picture of when it was flattened, though its content changed since; a lost
    // context, over at once or after a few frames, must bring back that picture, not one of the content now.
    for (int lostFrames : {0, 3}) {
        auto box = make<Sprite>();
        auto quad = make<Quad>(10, 10, 0xff0000);
        quad->setPosition(4, 4);
        box->addChild(quad);
        stage->addChild(box);
        box->flatten();
        EXPECT_EQ(pixelAt(6, 6), 0xffff0000u);
        quad->setAlpha(0);
        EXPECT_EQ(pixelAt(6, 6), 0xffff0000u);
        renderer->simulateContextLoss();
        for (int frame = 0; frame < lostFrames; ++frame) {
            stage->render(*renderer);
        }
        renderer->contextRestored();
        EXPECT_EQ(pixelAt(6, 6), 0xffff0000u) << lostFrames << " frames lost";
        box->flatten();
        EXPECT_EQ(pixelAt(6, 6), 0xffffffffu);
        box->removeFromParent(true);
    }
}

TEST_F(RendererTest, FlattenedSpriteComesBackFromEveryKindOfLoss)
{
    // The picture is read back from the graphics only once it could not be drawn again; each way to a loss must
    // still bring back the picture of when the sprite was flattened.
    struct Case {
        const char* what;
        bool laterPicture; // the content shows a picture that a loss brings back only some time after
        std::function<void(Quad&)> beforeLoss;
        std::function<void(Quad&)> duringLoss;
    };
    const Case cases[] = {
        {"nothing changed", false, [](Quad&) {}, [](Quad&) {}},
        {"changed while lost, after the game was suspended", false, [&](Quad&) { renderer->keepDrawings(); },
         [](Quad& quad) { quad.setAlpha(0); }},
        {"a picture that comes back later", true, [](Quad&) {}, [](Quad&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto box = make<Sprite>();
        auto quad = make<Quad>(10, 10, 0xff0000);
        quad->setPosition(4, 4);
        box->addChild(quad);
        Ref<Texture> blue = solid(1, 1, 0xff0000ff);
        if (c.laterPicture) {
            blue->setRestoreAction([](Texture&) {}, true);
            auto picture = make<Image>(blue);
            picture->setSize(2, 2);
            box->addChild(picture);
        }
        stage->addChild(box);
        box->flatten();
        ASSERT_EQ(pixelAt(6, 6), 0xffff0000u);
        c.beforeLoss(*quad);
        renderer->simulateContextLoss();
        c.duringLoss(*quad);
        stage->render(*renderer);
        renderer->contextRestored();
        EXPECT_EQ(pixelAt(6, 6), 0xffff0000u);
        if (c.laterPicture) {
            EXPECT_EQ(pixelAt(1, 1), 0xff0000ffu) << "the flattened picture waits for nothing";
        }
        box->removeFromParent(true);
    }

    // A renderer handed over leaves what was drawn to the next one, though the content changed in between.
    auto box = make<Sprite>();
    auto quad = make<Quad>(10, 10, 0xff0000);
    box->addChild(quad);
    stage->addChild(box);
    box->flatten();
    ASSERT_EQ(pixelAt(6, 6), 0xffff0000u);
    renderer->keepDrawings();
    renderer.reset();
    quad->setColor(0x00ff00);
    renderer = std::make_unique<Renderer>();
    renderer->setDrawableSize(64, 64);
    EXPECT_EQ(pixelAt(6, 6), 0xffff0000u);
}

TEST_F(RendererTest, ADrawingIsReadBackOnlyWhenKept)
{
    Ref<Texture> target = Texture::empty(2, 2);
    auto green = make<Quad>(2, 2, 0x00ff00);
    renderer->drawIntoTexture(*target, Matrix{}, [&] { green->render(*renderer); });
    EXPECT_TRUE(target->holdsUnkeptDrawing());
    Ref<Texture> kept = Texture::empty(2, 2);
    renderer->drawIntoTexture(*kept, Matrix{}, [&] { green->render(*renderer); });
    kept->keepDrawing(*renderer);
    EXPECT_FALSE(kept->holdsUnkeptDrawing());
    renderer->simulateContextLoss();
    renderer->contextRestored();
    EXPECT_FALSE(target->prepare(*renderer)) << "an unkept drawing goes with the context";
    ASSERT_TRUE(kept->prepare(*renderer));
    EXPECT_EQ(renderer->readTexture(*kept).pixel(1, 1), 0xff00ff00u);
}

TEST_F(RendererTest, ObjectDrawnIntoANewTexture)
{
    auto box = make<Sprite>();
    auto quad = make<Quad>(4, 2, 0x00ff00);
    quad->setPosition(3, 1);
    box->addChild(quad);
    Point origin;
    Ref<Texture> shot = renderer->drawToTexture(*box, 2, &origin);
    EXPECT_EQ(origin, (Point{3, 1}));
    EXPECT_DOUBLE_EQ(shot->width(), 4);
    Bitmap pixels = renderer->readTexture(*shot);
    ASSERT_EQ(pixels.width(), 8);
    EXPECT_EQ(pixels.pixel(0, 0), 0xff00ff00u);
    EXPECT_EQ(pixels.pixel(7, 3), 0xff00ff00u);
    stage->addChild(make<Image>(shot));
    EXPECT_EQ(pixelAt(3, 1), 0xff00ff00u);
    EXPECT_EQ(pixelAt(4, 2), 0xffffffffu);
}

TEST_F(RendererTest, BitmapTextIsOneBatchWithItsOutline)
{
    Bitmap page(8, 8);
    page.fill(0xffffffff);
    auto font = make<BitmapFont>(Texture::fromBitmap(page), R"(<font><info face="Block" size="4"/>
      <common lineHeight="4" base="4"/><chars><char id="49" x="0" y="0" width="4" height="4" xoffset="0"
      yoffset="0" xadvance="6"/></chars></font>)");
    TextField::registerBitmapFont(font);
    auto text = make<TextField>(20, 20, "11", "Block", 4, 0xff0000);
    TextStyle::Glow glow;
    glow.color = 0x0000ff;
    glow.blur = 1;
    text->setGlow(glow);
    text->setHAlign(HAlign::Left);
    text->setVAlign(VAlign::Top);
    stage->addChild(text);
    Bitmap shot = stage->drawToBitmap(*renderer);
    EXPECT_EQ(shot.pixel(1, 1), 0xffff0000u); // the glyph
    EXPECT_EQ(shot.pixel(4, 1), 0xff0000ffu); // its outline reaches one unit beyond it
    EXPECT_EQ(shot.pixel(5, 1), 0xff0000ffu);
    EXPECT_EQ(shot.pixel(7, 1), 0xffff0000u); // the second glyph
    EXPECT_EQ(shot.pixel(15, 15), 0xffffffffu);
    TextField::unregisterBitmapFont("Block");
}

} // namespace
} // namespace pf
