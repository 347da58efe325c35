/*
 * Checks three layers that build on each other: an atlas cuts named regions out of a texture, a
 * movie clip plays such regions as timed frames, and a bitmap font lays out glyphs that a text
 * field then shows. The textures are blank bitmaps, since the checks are about names, sizes, times
 * and positions and not about pixels. Bitmap fonts live in a static registry of TextField, so a
 * test that registers one has to take it out again.
 */
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapFont.h"
#include "platform/display/MovieClip.h"
#include "platform/display/TextField.h"
#include "platform/display/Texture.h"
#include "platform/display/TextureAtlas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pf {
namespace {

constexpr const char* CLIP_ATLAS = R"(<TextureAtlas>
  <SubTexture name="walk0002" x="10" y="0" width="10" height="10"/>
  <SubTexture name="walk0001" x="0" y="0" width="10" height="10" frameX="-1" frameY="-2" frameWidth="12" frameHeight="14"/>
  <SubTexture name="walk0003" x="20" y="0" width="10" height="10"/>
  <SubTexture name="walker" x="30" y="0" width="10" height="10"/>
  <SubTexture name="turned" x="0" y="10" width="20" height="10" rotated="true"/>
</TextureAtlas>)";

Ref<TextureAtlas> clipAtlas()
{
    return make<TextureAtlas>(Texture::fromBitmap(Bitmap(80, 40), 2), CLIP_ATLAS);
}

TEST(Atlas, RegionsByNameAndPrefixInNameOrder)
{
    auto atlas = clipAtlas();
    // The entries stand out of order in the XML, so this shows that the names are sorted. The
    // prefix "walk0" leaves out "walker", which the shorter "walk" below lets in as the fourth
    // name.
    EXPECT_EQ(atlas->getNames("walk0"), (std::vector<std::string>{"walk0001", "walk0002", "walk0003"}));
    EXPECT_EQ(atlas->getNames("walk").size(), 4u);
    EXPECT_EQ(atlas->getTexture("absent"), nullptr);
    Ref<Texture> trimmed = atlas->getTexture("walk0001");
    EXPECT_DOUBLE_EQ(trimmed->width(), 12);
    EXPECT_DOUBLE_EQ(trimmed->height(), 14);
    // Sizes are in units and include the trimmed border (12 x 14), while the native size counts
    // the stored pixels: 10 units at scale 2 are 20.
    EXPECT_DOUBLE_EQ(trimmed->nativeWidth(), 20);
    Ref<Texture> turned = atlas->getTexture("turned");
    // A region stored rotated reports its upright size, so the 20 x 10 of the XML comes back as 10
    // x 20.
    EXPECT_DOUBLE_EQ(turned->width(), 10);
    EXPECT_DOUBLE_EQ(turned->height(), 20);

    auto bare = make<TextureAtlas>(Texture::fromBitmap(Bitmap(4, 4)));
    EXPECT_EQ(bare->getTexture("walk0001"), nullptr);
    EXPECT_TRUE(bare->getTextures("walk").empty());
    // XML that breaks off in the middle leaves an atlas without regions instead of failing the
    // constructor.
    auto broken = make<TextureAtlas>(Texture::fromBitmap(Bitmap(4, 4)), "<TextureAtlas><SubTex");
    EXPECT_TRUE(broken->getNames().empty());
}

TEST(Clip, PlaysFramesInNameOrderAndCompletes)
{
    auto atlas = clipAtlas();
    std::vector<Ref<Texture>> frames = atlas->getTextures("walk0");
    auto clip = make<MovieClip>(frames, 10);
    EXPECT_EQ(clip->texture(), atlas->getTexture("walk0001"));
    int completes = 0;
    clip->addEventListener(Event::COMPLETE, clip.get(), [&](MovieClip&) { ++completes; });

    clip->setLoop(false);
    // At 10 frames a second each frame lasts 0.1 s: 0.15 s falls into frame 1, 0.25 s into frame
    // 2, and 0.35 s is past the end at 0.3 s, which completes the clip.
    clip->advanceTime(0.15);
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_EQ(clip->texture(), atlas->getTexture("walk0002"));
    clip->advanceTime(0.1);
    EXPECT_EQ(clip->currentFrame(), 2);
    EXPECT_EQ(completes, 0);
    clip->advanceTime(0.1);
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(clip->isComplete());
    // A finished clip that does not loop stays on its last frame and does not report completion
    // again.
    clip->advanceTime(1);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(clip->currentFrame(), 2);

    clip->stop();
    clip->setLoop(true);
    clip->play();
    clip->advanceTime(0.65); // two runs of three frames, and half a frame
    EXPECT_EQ(completes, 3);
    EXPECT_EQ(clip->currentFrame(), 0);
    // The fraction is cut off, not rounded: 2.7 selects frame 2, where rounding would ask for a
    // fourth frame that this clip lacks.
    EXPECT_TRUE(clip->setNumberProperty("currentFrame", 2.7));
    EXPECT_EQ(clip->currentFrame(), 2);

    auto empty = make<MovieClip>(std::vector<Ref<Texture>>{}, 20);
    empty->advanceTime(5);
    EXPECT_EQ(empty->numFrames(), 0);
    EXPECT_DOUBLE_EQ(empty->width(), 0);
}

TEST(Clip, MayDropItselfWhenItCompletes)
{
    auto atlas = clipAtlas();
    // Static, so that the listener can reach it without a capture. It is the only strong
    // reference, and resetting it during the dispatch leaves advanceTime() to keep the clip alive
    // until it returns.
    static Ref<MovieClip> holder;
    holder = make<MovieClip>(atlas->getTextures("walk0"), 30);
    holder->setLoop(false);
    WeakRef<MovieClip> watch = holder;
    holder->addEventListener(Event::COMPLETE, holder.get(), [](MovieClip&) { holder.reset(); });
    holder->advanceTime(1);
    EXPECT_TRUE(watch.expired());
}

// A font of 10 x 10 glyphs, line height 12 at size 10: digits, a few Latin and Cyrillic letters, and a space.
constexpr const char* FONT = R"(<font><info face="TestFont" size="10"/><common lineHeight="12" base="10"/><chars>
  <char id="32" x="0" y="0" width="0" height="0" xoffset="0" yoffset="0" xadvance="5"/>
  <char id="49" x="0" y="0" width="8" height="10" xoffset="1" yoffset="1" xadvance="10"/>
  <char id="50" x="10" y="0" width="8" height="10" xoffset="1" yoffset="1" xadvance="10"/>
  <char id="65" x="20" y="0" width="8" height="10" xoffset="1" yoffset="1" xadvance="10"/>
  <char id="1046" x="30" y="0" width="8" height="10" xoffset="1" yoffset="1" xadvance="10"/>
  <char id="1071" x="40" y="0" width="8" height="10" xoffset="1" yoffset="1" xadvance="10"/>
</chars><kernings><kerning first="49" second="50" amount="-2"/></kernings></font>)";

Ref<BitmapFont> testFont()
{
    auto page = Texture::fromBitmap(Bitmap(64, 16));
    // The font gets a piece of the page that starts 4 units down, so glyph positions count from
    // that piece and not from the page.
    return make<BitmapFont>(Texture::fromTexture(page, {0, 4, 60, 12}), FONT);
}

TEST(BitmapText, LaysOutKernsWrapsAndShrinks)
{
    auto font = testFont();
    EXPECT_EQ(font->name(), "TestFont");
    ASSERT_NE(font->glyph(U'Ж'), nullptr);
    EXPECT_DOUBLE_EQ(font->kerning(U'1', U'2'), -2);

    auto one = font->layout(U"12", 0, 0, 10, HAlign::Left, VAlign::Top, false, false);
    ASSERT_EQ(one.glyphs.size(), 2u);
    EXPECT_DOUBLE_EQ(one.glyphs[1].rectangle.x, 9); // 10 advance - 2 kerning + 1 offset
    // The ink runs from the first glyph's offset at 1 to the second glyph's right edge at 9 + 8 =
    // 17.
    EXPECT_DOUBLE_EQ(one.textBounds.width, 16);

    // "AA AA" wraps after the space in a 30 wide box; centred lines, the box 30 x 30 at size 20 shrinks.
    auto wrapped = font->layout(U"AA AA", 30, 0, 10, HAlign::Left, VAlign::Top, true, false);
    // Four glyphs and not five, because the space only advances the pen. The second line starts at
    // x 0 + 1 offset and y 12 line height + 1 offset.
    ASSERT_EQ(wrapped.glyphs.size(), 4u);
    EXPECT_DOUBLE_EQ(wrapped.glyphs[2].rectangle.x, 1);
    EXPECT_DOUBLE_EQ(wrapped.glyphs[2].rectangle.y, 13);
    // At size 20 the four advances need 80 units in a box of 30; they would just fit at 7.5, well
    // inside the limits checked below.
    auto shrunk = font->layout(U"AAAA", 30, 30, 20, HAlign::Center, VAlign::Center, false, true);
    EXPECT_LE(shrunk.textBounds.right(), 30);
    EXPECT_LT(shrunk.fontSize, 20);
    EXPECT_GT(shrunk.fontSize, 4);
}

TEST(BitmapText, TextFieldUsesRegisteredFontsAndGrowsWithAutoSize)
{
    TextField::registerBitmapFont(testFont());
    auto field = make<TextField>(30, 30, "ЖЯ", "TestFont", 10, 0xffffff);
    field->setAutoScale(true);
    Rectangle ink = field->textBounds();
    // Two advances of 10 fit into 30, so auto scale changes nothing here. The ink spans 1 to 19
    // within the line, hence 18.
    EXPECT_DOUBLE_EQ(ink.width, 18);
    EXPECT_DOUBLE_EQ(ink.x, (30 - 20) / 2.0 + 1); // centred line of two advances
    EXPECT_DOUBLE_EQ(field->width(), 30);

    field->setText("ЖЯЖЯЖЯЖЯ");
    field->setAutoScale(false);
    field->setAutoSize(TextFieldAutoSize::Horizontal);
    // The box ends at the ink of the last of eight letters: 7 advances of 10, + 1 offset + 8
    // width.
    EXPECT_DOUBLE_EQ(field->boxWidth(), 79);
    field->setWidth(100);
    EXPECT_DOUBLE_EQ(field->width(), 100);
    EXPECT_DOUBLE_EQ(field->scaleX(), 1);

    TextField::unregisterBitmapFont("TestFont");
    EXPECT_EQ(TextField::getBitmapFont("TestFont"), nullptr);
}

} // namespace
} // namespace pf
