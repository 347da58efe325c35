/*
 * Checks that a stage which repaints only the changed areas shows the same pixels as one drawn
 * whole. Each test builds a scene with build(), renders a first full frame, changes something and
 * renders again, then looks at the areas repainted or at the text from renderChecked(), which is
 * empty when the partial frame matches. This relies on a renderer that keeps its pixels between
 * frames, so the fixture switches that on. The stage has 40 units on 80 pixels, so one unit is two
 * pixels throughout.
 */
#include "GlContext.h"

#include "platform/display/Bitmap.h"
#include "platform/display/BitmapFont.h"
#include "platform/display/ColorMatrixFilter.h"
#include "platform/display/Image.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/display/Texture.h"
#include "platform/display/gl/Renderer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pf {
namespace {

constexpr int PIXELS = 80;
constexpr double UNITS = 40;

/// A picture whose every pixel differs from its neighbours, so that a piece of it in the wrong place shows.
Ref<Texture> gradient(int width, int height, std::uint32_t tint)
{
    Bitmap pixels(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The tint masks the red and green ramps and is itself the blue value. With tint
            // 0xff00ff and a width of 16, the pixel at x 3 gets red 3 * 255 / 15 = 51, green 0 and
            // blue 255. The max() avoids a division by zero for a picture one pixel wide or high.
            const auto r = static_cast<std::uint32_t>((x * 255) / std::max(1, width - 1)) & ((tint >> 16) & 0xff);
            const auto g = static_cast<std::uint32_t>((y * 255) / std::max(1, height - 1)) & ((tint >> 8) & 0xff);
            pixels.setPixel(x, y, 0xff000000u | (r << 16) | (g << 8) | (tint & 0xff));
        }
    }
    return Texture::fromBitmap(pixels, 2);
}

/// A stage of 40 units on a window of 80 pixels that keeps its pixels between frames, as the offscreen window does.
class PartialFrameTest : public testing::Test {
protected:
    void SetUp() override
    {
        context = std::make_unique<hd::test::GlContext>(PIXELS, PIXELS);
        ASSERT_TRUE(context->ok()) << context->error();
        renderer = std::make_unique<Renderer>();
        // Both settings come before the first render, because a change of size or a window that
        // does not keep its pixels forces a whole frame.
        renderer->setDrawableSize(PIXELS, PIXELS);
        renderer->setKeepsFrame(true);
        // A font with a solid block for the digit 1 and nothing else, so texts in it are made of
        // ones. Each advances by 5 units and covers 4, which leaves a gap between them.
        Bitmap glyphs(8, 8);
        glyphs.fill(0xffffffff);
        TextField::registerBitmapFont(make<BitmapFont>(Texture::fromBitmap(glyphs), R"(<font><info face="Block"
          size="4"/><common lineHeight="4" base="4"/><chars><char id="49" x="0" y="0" width="4" height="4"
          xoffset="0" yoffset="0" xadvance="5"/></chars></font>)"));
    }

    void TearDown() override
    {
        TextField::unregisterBitmapFont("Block");
        // Taken down in the reverse order of SetUp(): what the stage holds on the GPU needs the
        // renderer, and the renderer needs the context.
        stage.reset();
        renderer.reset();
        context.reset();
    }

    /// A background, the case's objects, and a see-through band over them all.
    void build(const std::function<void(DisplayObjectContainer&)>& add)
    {
        stage = make<Stage>(UNITS, UNITS, 0xffffff);
        auto ground = make<Image>(gradient(80, 80, 0x00ff7f));
        stage->addChild(ground);
        auto screen = make<Sprite>();
        // The name turns up in the mismatch text that the last test looks for.
        screen->setName("screen");
        stage->addChild(screen);
        add(*screen);
        // Being half transparent, the band shows any mistake in a repaint: blended a second time
        // over old pixels it comes out too strong, and left out it is missing. It covers y 17 to
        // 23, and the objects of the cases are placed to reach into it or near it.
        auto band = make<Quad>(UNITS, 6, 0x2040ff);
        band->setY(17);
        band->setAlpha(0.5);
        stage->addChild(band);
    }

    std::unique_ptr<hd::test::GlContext> context;
    std::unique_ptr<Renderer> renderer;
    Ref<Stage> stage;
};

TEST_F(PartialFrameTest, AFrameDrawnInPartsIsTheFrameDrawnWhole)
{
    // Holds what a case created, so that its change can reach the objects after the first frame,
    // and keeps alive those that are taken out of the tree.
    struct Scene {
        Ref<Quad> box;
        Ref<Image> picture;
        Ref<TextField> text;
        Ref<Sprite> holder;
        Ref<Quad> inHolder;
        Ref<Quad> mask;
        Ref<MovieClip> clip;
    };
    struct Case {
        const char* what;
        std::function<void(DisplayObjectContainer&, Scene&)> add;
        std::function<void(Scene&)> change;
        // Tells whether the change is expected to be repainted in areas; false means that the
        // stage draws the whole frame.
        bool inParts = true;
    };
    auto box = [](DisplayObjectContainer& screen, Scene& scene) {
        scene.box = make<Quad>(6, 4, 0xff2020);
        scene.box->setPosition(5, 15);
        screen.addChild(scene.box);
    };
    auto picture = [](DisplayObjectContainer& screen, Scene& scene) {
        scene.picture = make<Image>(gradient(16, 16, 0xff00ff));
        // At two pixels a unit, 9.25 falls on half a pixel, so the picture's upper and lower edges
        // are blended and a repainted area has to round outwards.
        scene.picture->setPosition(20.5, 9.25);
        screen.addChild(scene.picture);
    };
    auto text = [](DisplayObjectContainer& screen, Scene& scene) {
        scene.text = make<TextField>(14, 6, "11", "Block", 4, 0x202020);
        scene.text->setPosition(3, 3);
        scene.text->setHAlign(HAlign::Left);
        screen.addChild(scene.text);
    };
    auto holder = [](DisplayObjectContainer& screen, Scene& scene) {
        scene.holder = make<Sprite>();
        scene.holder->setPosition(8, 20);
        scene.inHolder = make<Quad>(12, 12, 0x8000ff);
        scene.holder->addChild(scene.inHolder);
        auto second = make<Quad>(4, 4, 0xffa000);
        // Sticks out above the first quad and beyond its right side, so the bounds of the holder
        // are larger than those of either child.
        second->setPosition(9, -3);
        scene.holder->addChild(second);
        screen.addChild(scene.holder);
    };
    const Case cases[] = {
        {"a move", box, [](Scene& s) { s.box->setPosition(12.5, 19.75); }},
        {"a turn", picture,
         [](Scene& s) {
             s.picture->setPivotX(4);
             s.picture->setRotation(0.6);
         }},
        {"alpha", picture, [](Scene& s) { s.picture->setAlpha(0.35); }},
        {"a scale", picture, [](Scene& s) { s.picture->setScale(1.3); }},
        {"a colour", box, [](Scene& s) { s.box->setColor(0x10c0c0); }},
        {"a text that changes", text, [](Scene& s) { s.text->setText("1111"); }},
        {"an outline-font text that changes",
         [](DisplayObjectContainer& screen, Scene& s) {
             s.text = make<TextField>(30, 10, "ab", "PT Sans Narrow", 8, 0x202020);
             s.text->setPosition(4, 26);
             screen.addChild(s.text);
         },
         [](Scene& s) { s.text->setText("abcd"); }},
        {"a text that grows its box", text,
         [](Scene& s) {
             // Eight ones need about 40 units where the box had 14, so the area has to follow the
             // new box and not the old one.
             s.text->setAutoSize(TextFieldAutoSize::BothDirections);
             s.text->setText("11111111");
         }},
        {"a clip", holder,
         [](Scene& s) {
             // Nothing moves here but pixels disappear, so the area has to come from what the
             // holder covered before the change.
             s.holder->setClipRect(Rectangle{2, 2, 6, 9});
         }},
        {"a clip taken away",
         [&](DisplayObjectContainer& screen, Scene& s) {
             holder(screen, s);
             s.holder->setClipRect(Rectangle{0, 0, 5, 5});
         },
         [](Scene& s) { s.holder->setClipRect(std::nullopt); }},
        {"a mask that moves",
         [&](DisplayObjectContainer& screen, Scene& s) {
             holder(screen, s);
             // This mask is no child of anything, so its move can reach the stage only by way of
             // the object it masks.
             s.mask = make<Quad>(5, 5);
             s.holder->setMask(s.mask);
         },
         [](Scene& s) { s.mask->setPosition(6, 4); }},
        {"a mask in the tree, hidden, that moves",
         [&](DisplayObjectContainer& screen, Scene& s) {
             holder(screen, s);
             s.mask = make<Quad>(5, 5);
             s.mask->setPosition(10, 22);
             // A hidden object normally needs no repaint when it moves, but this one shapes what
             // the holder shows, so its move has to count.
             s.mask->setVisible(false);
             screen.addChild(s.mask);
             s.holder->setMask(s.mask);
         },
         [](Scene& s) { s.mask->setX(14); }},
        {"a flattened subtree drawn again",
         [&](DisplayObjectContainer& screen, Scene& s) {
             holder(screen, s);
             s.holder->flatten();
         },
         [](Scene& s) {
             s.inHolder->setPosition(-3, 4);
             // The move alone would not show, because the flattened picture is what gets drawn;
             // flattening again takes a new picture and must mark the holder as changed.
             s.holder->flatten();
         }},
        {"a flattened subtree that moves",
         [&](DisplayObjectContainer& screen, Scene& s) {
             holder(screen, s);
             s.holder->flatten();
         },
         [](Scene& s) {
             // Its content moved too, but what shows is the picture flattened before.
             s.inHolder->setX(5);
             s.holder->setX(3);
         }},
        {"a colour matrix", picture,
         [](Scene& s) {
             auto grey = std::make_shared<ColorMatrixFilter>();
             grey->greyscale();
             s.picture->setFilter(grey);
         }},
        {"a glow and a shadow, beyond the text's box", text,
         [](Scene& s) {
             TextStyle::Glow glow;
             glow.color = 0xff0000;
             glow.blur = 2;
             s.text->setGlow(glow);
             TextStyle::Shadow shadow;
             shadow.color = 0x0000ff;
             // The area has to grow by the blur and by the offset of the shadow, since both paint
             // where the glyphs themselves do not.
             shadow.distance = 5;
             s.text->setShadow(shadow);
         }},
        {"a child removed", holder, [](Scene& s) { s.inHolder->removeFromParent(); }},
        {"a child hidden", holder, [](Scene& s) { s.inHolder->setVisible(false); }},
        {"a child added",
         [&](DisplayObjectContainer& screen, Scene& s) {
             holder(screen, s);
             box(screen, s);
             // Made and positioned but taken out before the first frame; the scene's reference
             // keeps it. Later its position of 5, 15 counts from the holder at 8, 20, which puts
             // it at 13, 35 on the stage, clear of the other children.
             s.box->removeFromParent();
         },
         [](Scene& s) { s.holder->addChildAt(s.box, 0); }},
        {"a child brought forward",
         [&](DisplayObjectContainer& screen, Scene& s) {
             holder(screen, s);
             s.box = make<Quad>(8, 8, 0x00a0a0);
             s.box->setPosition(4, 4);
             // Lies wholly under the 12 x 12 quad, so the first frame does not show it. The change
             // then alters only the order of drawing, with all bounds as they were.
             s.holder->addChildAt(s.box, 0);
         },
         [](Scene& s) { s.holder->setChildIndex(s.box, 1); }},
        {"another frame of a clip",
         [](DisplayObjectContainer& screen, Scene& s) {
             s.clip = make<MovieClip>(std::vector<Ref<Texture>>{gradient(10, 10, 0xffffff), gradient(6, 14, 0x00ffff)});
             s.clip->setPosition(24, 26);
             screen.addChild(s.clip);
         },
         [](Scene& s) {
             // Changing the frame swaps the texture, and readjustSize() then takes over its size:
             // from 5 x 5 units to 3 x 7, narrower but taller, so neither frame's area contains
             // the other.
             s.clip->setCurrentFrame(1);
             s.clip->readjustSize();
         }},
        {"a screen switch",
         [&](DisplayObjectContainer& screen, Scene& s) {
             holder(screen, s);
             picture(screen, s);
         },
         [](Scene& s) {
             // Fetched before the children go, as the holder has no parent afterwards.
             auto* screen = s.holder->parent();
             screen->removeChildren();
             // The new quad covers all 40 x 40 units, so there is nothing to gain from areas and
             // the frame is drawn whole.
             auto next = make<Quad>(UNITS, UNITS, 0x303030);
             screen->addChild(next);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene scene;
        // Makes a new stage for each case, so no areas or pixels of the previous case count; its
        // first frame is always whole.
        build([&](DisplayObjectContainer& screen) { c.add(screen, scene); });
        stage->render(*renderer);
        ASSERT_TRUE(stage->repaintedAreas().empty()) << "the first frame is drawn whole";
        const Bitmap before = renderer->readScreen();
        c.change(scene);
        const std::string mismatch = stage->renderChecked(*renderer);
        EXPECT_EQ(mismatch, "");
        // For the stage an empty list after a visible change means a whole frame, not an idle one.
        EXPECT_EQ(stage->repaintedAreas().empty(), !c.inParts);
        const Bitmap after = renderer->readScreen();
        // Guards the case itself: a change that altered no pixel would match the whole frame
        // without proving anything.
        EXPECT_FALSE(std::equal(before.data(), before.data() + before.byteSize(), after.data())) << "the change shows";
    }
}

TEST_F(PartialFrameTest, RepaintsOnlyAroundWhatChangedAndNothingWhenNothingShows)
{
    Ref<Quad> box;
    Ref<Quad> hidden;
    build([&](DisplayObjectContainer& screen) {
        box = make<Quad>(4, 4, 0xff0000);
        box->setPosition(2, 2);
        screen.addChild(box);
        hidden = make<Quad>(4, 4);
        hidden->setVisible(false);
        screen.addChild(hidden);
    });
    stage->render(*renderer);
    // Empties the record of the first, whole frame, so that the next take tells of the second
    // frame alone.
    renderer->takeRepainted();
    box->setPosition(30, 30);
    stage->render(*renderer);
    // The two places, each with a unit about it, as two areas.
    ASSERT_EQ(stage->repaintedAreas().size(), 2u);
    // A quad of 4 units with one unit on each side makes 6; the tiny allowance is for rounding.
    // One area around both places would be far larger.
    for (const Rectangle& area : stage->repaintedAreas()) {
        EXPECT_LE(area.width, 6.0 + 1e-9);
        EXPECT_LE(area.height, 6.0 + 1e-9);
    }
    const Renderer::Repainted shown = renderer->takeRepainted();
    EXPECT_FALSE(shown.whole);
    EXPECT_EQ(shown.areas.size(), 2u);

    hidden->setX(10);
    // Moving an invisible object changes no pixel, so it does not even ask for a frame.
    EXPECT_FALSE(stage->needsRedraw());
    // The stage ends at 40, so this frame still has to clear the place the box has left; the next
    // move, from 60 to 70, touches nothing visible.
    box->setX(60);
    stage->render(*renderer);
    renderer->takeRepainted();
    box->setX(70); // off the screen, from a place off the screen
    stage->render(*renderer);
    // Here whole and areas are told apart: not whole and no areas means that nothing was painted
    // at all.
    const Renderer::Repainted none = renderer->takeRepainted();
    EXPECT_FALSE(none.whole);
    EXPECT_TRUE(none.areas.empty());

    // A window that does not keep its pixels, or one of a new size, is drawn whole.
    box->setX(3);
    // The two reasons are tried one at a time: first a new size while the pixels are still kept,
    // then pixels not kept at a size that no longer changes.
    renderer->setDrawableSize(PIXELS, PIXELS - 2);
    stage->render(*renderer);
    EXPECT_TRUE(renderer->takeRepainted().whole);
    renderer->setKeepsFrame(false);
    box->setX(4);
    stage->render(*renderer);
    EXPECT_TRUE(renderer->takeRepainted().whole);
}

TEST_F(PartialFrameTest, ChangesThatOverlapRepaintTheirUnionNotTheBoxAroundThem)
{
    Ref<Quad> upright;
    Ref<Quad> across;
    build([&](DisplayObjectContainer& screen) {
        upright = make<Quad>(2, 30, 0xff0000);
        upright->setPosition(4, 4);
        screen.addChild(upright);
        across = make<Quad>(30, 2, 0x0000ff);
        across->setPosition(4, 4);
        screen.addChild(across);
    });
    stage->render(*renderer);
    // An L of two bars: their box, 32 units square with a unit about them, is most of the screen.
    upright->setColor(0x00ff00);
    across->setColor(0xffff00);
    EXPECT_EQ(stage->renderChecked(*renderer), "");
    // The list belongs to the stage, so this reference is only good until the next render.
    const std::vector<Rectangle>& areas = stage->repaintedAreas();
    ASSERT_EQ(areas.size(), 2u);
    // Areas that overlapped would paint the shared corner twice.
    EXPECT_FALSE(areas[0].intersects(areas[1]));
    // With their margins the bars are 4 x 32 and 32 x 4 and share a 4 x 4 corner. One is kept
    // whole and the other cut to 28, which gives 240 square units against 1024 for the box around
    // them.
    EXPECT_DOUBLE_EQ(areas[0].width * areas[0].height + areas[1].width * areas[1].height, 32 * 4 + 4 * 28);
}

TEST_F(PartialFrameTest, TheCheckNamesWhatPaintedAPixelThatWasLeftStale)
{
    Ref<Quad> mover;
    build([&](DisplayObjectContainer& screen) {
        auto still = make<Quad>(10, 10, 0x00ff00);
        still->setName("still");
        still->setPosition(25, 25);
        screen.addChild(still);
        mover = make<Quad>(3, 3, 0xff0000);
        screen.addChild(mover);
    });
    stage->render(*renderer);
    // Behind the stage's back, a part of the window loses the picture of "still".
    const Rectangle spoilt{28, 28, 2, 2};
    // Clears only this rectangle to black, through the renderer and not the stage, so the stage
    // has no record of the damage and will not repaint it.
    renderer->beginFrame(UNITS, UNITS, 0x000000, &spoilt);
    renderer->endFrame();
    // A change far from the damage: it causes a partial frame whose areas do not reach the spoilt
    // place.
    mover->setX(5);
    const std::string mismatch = stage->renderChecked(*renderer);
    // The first wrong pixel is the corner of the spoilt rectangle, 28 units * 2. The texts below
    // contain class and object names, so renaming either breaks these checks.
    EXPECT_NE(mismatch.find("at pixel 56,56"), std::string::npos) << mismatch;
    EXPECT_NE(mismatch.find("painted by pf::Quad 'still' in pf::Sprite 'screen'"), std::string::npos) << mismatch;
    EXPECT_NE(mismatch.find("nothing that changed painted there"), std::string::npos) << mismatch;
}

} // namespace
} // namespace pf
