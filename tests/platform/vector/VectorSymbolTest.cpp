/*
 * Tests how SVG drawings turn into symbols with named parts. Each test writes its drawings into a
 * temporary folder, loads them into a VectorLibrary by folder or by file, and, where loading
 * succeeds, creates symbols by class name and reads their parts, frames, labels, bounds, filter
 * margin or rendered pixels. Broken data has to surface as an SvgError, on loading, on creating or
 * only when the parts are asked for, depending on what is broken. The folder is declared before
 * the library, so it is deleted after the library is gone.
 */
#include "platform/vector/VectorSymbol.h"
#include "platform/vector/SvgDocument.h"
#include "platform/vector/VectorLibrary.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

using namespace pf;

namespace {

// The group around the symbol shifts it by 400, and its declared bounds are 80 wide around a
// circle of 40; neither the shift nor the ink may show in the placed button.
const char* const BUTTONS = R"X(<g transform="translate(400 0)">
  <g id="CloseButtonMobile" data-class="assets.GUI_mob::CloseButtonMobile" data-base="ui.flash::BaseButton"
     data-bounds="0 0 80 80"><circle cx="40" cy="40" r="20" fill="#f80"/></g></g>)X";

// The elements cover different rules: a named rect becomes a placeholder, the href is relative to
// the file's own folder, unnamed groups pass on their transform and text attributes, and data-move
// lists keys as frame and offset.
const char* const PROMPT = R"X(<rect width="200" height="100" fill="#c00"/>
  <rect data-name="gizmo" x="10" y="20" width="300" height="200" fill="none"/>
  <use data-name="close_button" href="../common/Buttons.svg#CloseButtonMobile" x="900" y="-20"
       data-move="1: 0 0; 3: 10 0"/>
  <g transform="translate(50 60)"><g data-name="badge" transform="rotate(90) scale(2 3)">
    <rect width="10" height="10" fill="#0f0" data-move="1: 0 0; 9: 5 0"/></g></g>
  <g font-family="'PT Sans Narrow', sans-serif" font-size="64" fill="#6b3410" data-valign="top">
    <text data-name="message" data-box="100 320 800 160" font-weight="bold" text-anchor="middle" stroke="#fff"
          stroke-width="3" data-glow="#fff 1 12 2">Hello</text></g>
  <g data-name="only_on_3" data-frame="3"><circle r="5"/></g>
  <path data-name="star" d="M0 0h5v5z" opacity=".5" display="none"/>)X";

struct LayoutFolder {
    TempFolder folder;
    VectorLibrary library;

    LayoutFolder()
    {
        folder.write("common/Buttons.svg", svgFile(BUTTONS));
        // The root element carries the class itself, so the whole document is the symbol; its
        // labels name frames 1 and 3.
        folder.write("dialogs/QuitPrompt.svg",
                     svgFile(PROMPT, R"(viewBox="0 0 1000 700" data-class="assets.GUI_mob::QuitPromptMobile" )"
                                     R"(data-labels="1:vk 3:ok")"));
        library.addFolder(folder.path());
    }
};

std::vector<std::string> names(const VectorSymbol& symbol)
{
    std::vector<std::string> result;
    for (const VectorPart& part : symbol.parts()) {
        result.push_back(part.name());
    }
    return result;
}

} // namespace

TEST(VectorSymbol, NamedPartsInDisplayOrderWithKindsPlacesAndTextFormats)
{
    LayoutFolder layouts;
    auto symbol = layouts.library.create("QuitPromptMobile");
    ASSERT_TRUE(symbol);
    EXPECT_EQ(symbol->className(), "assets.GUI_mob::QuitPromptMobile");
    EXPECT_TRUE(layouts.library.hasClass("assets.GUI_mob::CloseButtonMobile"));
    // Hidden parts are listed too, so star is here despite its display none, while only_on_3 is
    // missing in frame 1.
    EXPECT_EQ(names(*symbol), (std::vector<std::string>{"gizmo", "close_button", "badge", "message", "star"}));

    const VectorPart* gizmo = symbol->part("gizmo");
    EXPECT_EQ(gizmo->kind(), VectorPart::Kind::PlaceHolder);
    EXPECT_EQ(gizmo->className(), "PlaceHolder");
    EXPECT_EQ(gizmo->bounds(), (Rectangle{10, 20, 300, 200}));
    EXPECT_FALSE(gizmo->symbol());

    const VectorPart* button = symbol->part("close_button");
    EXPECT_EQ(button->kind(), VectorPart::Kind::Symbol);
    EXPECT_EQ(button->className(), "assets.GUI_mob::CloseButtonMobile");
    EXPECT_EQ(button->baseClass(), "ui.flash::BaseButton");
    // Only the place of the use counts: 900, not 1300 with the shift around the definition.
    EXPECT_DOUBLE_EQ(button->x(), 900);
    EXPECT_DOUBLE_EQ(button->y(), -20);
    EXPECT_DOUBLE_EQ(button->width(), 80) << "data-bounds, not the ink of the circle";
    ASSERT_TRUE(button->symbol());
    EXPECT_EQ(button->symbol()->className(), button->className());

    const VectorPart* badge = symbol->part("badge");
    EXPECT_EQ(badge->kind(), VectorPart::Kind::Group);
    EXPECT_EQ(badge->className(), VectorSymbol::GENERIC_CLASS);
    // The unnamed group's translation is folded into the part, so x and y come from 50 60, and
    // rotation and scale from the part's own transform.
    EXPECT_NEAR(badge->x(), 50, 1e-9);
    EXPECT_NEAR(badge->y(), 60, 1e-9);
    EXPECT_NEAR(badge->rotation(), 90, 1e-9);
    EXPECT_NEAR(badge->scaleX(), 2, 1e-9);
    EXPECT_NEAR(badge->scaleY(), 3, 1e-9);
    // The square of 10 is scaled to 20 by 30 and then turned.
    EXPECT_NEAR(badge->width(), 30, 1e-6) << "turned a quarter: its height becomes its width";
    EXPECT_NEAR(badge->height(), 20, 1e-6);

    const VectorPart* message = symbol->part("message");
    ASSERT_EQ(message->kind(), VectorPart::Kind::TextField);
    const VectorTextField& field = *message->textField();
    EXPECT_EQ(field.text, "Hello");
    EXPECT_EQ(message->bounds(), (Rectangle{100, 320, 800, 160}));
    // Taken from the group around the text: the first family of the list, without its quotes.
    EXPECT_EQ(field.style.font, "PT Sans Narrow");
    EXPECT_EQ(field.style.size, 64);
    EXPECT_TRUE(field.style.bold);
    EXPECT_EQ(field.style.color, 0x6b3410u);
    EXPECT_EQ(field.style.align, TextStyle::Align::Center);
    EXPECT_EQ(field.style.valign, TextStyle::VAlign::Top);
    EXPECT_EQ(field.style.strokeColor, 0xffffffu);
    EXPECT_EQ(field.style.strokeWidth, 3);
    ASSERT_TRUE(field.style.glow);
    EXPECT_EQ(field.style.glow->blur, 12);

    const VectorPart* star = symbol->part("star");
    EXPECT_EQ(star->kind(), VectorPart::Kind::Shape);
    EXPECT_FALSE(star->visible());
    EXPECT_DOUBLE_EQ(star->alpha(), 0.5);
}

TEST(VectorSymbol, FramesLabelsAndPartsPerFrame)
{
    LayoutFolder layouts;
    auto symbol = layouts.library.create("assets.GUI_mob::QuitPromptMobile");
    // The keys of the close button, the labels and only_on_3 all end at 3; the key at 9 belongs to
    // a shape inside badge and counts only there.
    EXPECT_EQ(symbol->frameCount(), 3) << "what plays inside a part is the part's own";
    EXPECT_EQ(symbol->part("badge")->symbol()->frameCount(), 9);
    EXPECT_EQ(symbol->label(1), "vk");
    // A label holds for its own frame and is not carried on to later ones.
    EXPECT_EQ(symbol->label(2), std::nullopt);
    EXPECT_EQ(symbol->label(3), "ok");
    EXPECT_EQ(symbol->frameOfLabel("ok"), 3);
    EXPECT_FALSE(symbol->part("only_on_3"));
    symbol->gotoFrame(3);
    EXPECT_TRUE(symbol->part("only_on_3"));
    // The key at 3 adds 10 to the placed 900.
    EXPECT_DOUBLE_EQ(symbol->part("close_button")->x(), 910) << "a part's keys move it with its symbol's frames";
    symbol->gotoFrame(99);
    EXPECT_EQ(symbol->currentFrame(), 3);
    EXPECT_FALSE(layouts.library.create("NoSuchClass"));
}

TEST(VectorSymbol, BackgroundAndRenderingWithoutParts)
{
    TempFolder folder;
    // Red fills 20 by 20, the named blue rect is a placeholder from 0 to 5, and the green one
    // inside inner covers x from 10 to 15; the pixels at 2 and 12 probe these two places.
    auto file =
        folder.write("l.svg", svgFile(R"X(<g id="art" data-class="pkg::Art">
        <rect width="20" height="20" fill="#f00"/><rect data-name="box" width="5" height="5" fill="#00f"/>
        <g data-name="inner"><rect x="10" width="5" height="5" fill="#0f0"/></g></g>
      <use id="alias" data-class="pkg::Alias" href="#art" x="100"/>
      <g data-class="pkg::AllNamed"><sodipodi:namedview pagecolor="#fff"/><g><rect data-name="a" width="5" height="5"/></g>
        <text data-name="t" data-box="0 0 10 10">x</text></g>)X",
                                      R"(xmlns:sodipodi="http://sodipodi.sourceforge.net/DTD/sodipodi-0.dtd")"));
    VectorLibrary library;
    library.addFile(file);
    auto art = library.create("Art");
    EXPECT_TRUE(art->hasBackground());
    EXPECT_FALSE(library.create("AllNamed")->hasBackground()) << "a group holding only parts is no art";
    auto alias = library.create("Alias");
    EXPECT_TRUE(alias->hasBackground());
    EXPECT_TRUE(alias->part("inner")) << "a use of a drawing has its parts";
    EXPECT_EQ(art->bounds(), (Rectangle{0, 0, 20, 20}));

    Bitmap plain(20, 20);
    // Without the third argument only the background is drawn; with true the parts come on top,
    // apart from placeholders.
    art->render(plain, Matrix());
    EXPECT_EQ(plain.pixel(2, 2), 0xffff0000u) << "the placeholder is hidden";
    EXPECT_EQ(plain.pixel(12, 2), 0xffff0000u) << "the nested part is hidden";
    Bitmap whole(20, 20);
    art->render(whole, Matrix(), true);
    EXPECT_EQ(whole.pixel(2, 2), 0xffff0000u) << "placeholders are never drawn";
    EXPECT_EQ(whole.pixel(12, 2), 0xff00ff00u);
}

TEST(VectorSymbol, BoundsAreDeclaredOrInk)
{
    TempFolder folder;
    auto file = folder.write("b.svg", svgFile(R"X(<g data-class="Inked"><rect x="5" y="5" width="10" height="10"
        stroke="#000" stroke-width="2"/></g><g data-class="Declared" data-bounds="0 0 320 120"><circle r="3"/></g>
        <g data-class="Empty"/>)X"));
    VectorLibrary library;
    library.addFile(file);
    // Half of the stroke, 1, lies outside on each side: 5 to 15 becomes 4 to 16.
    EXPECT_EQ(library.create("Inked")->bounds(), (Rectangle{4, 4, 12, 12}));
    EXPECT_EQ(library.create("Declared")->bounds(), (Rectangle{0, 0, 320, 120}));
    EXPECT_TRUE(library.create("Empty")->bounds().isEmpty());
}

TEST(VectorSymbol, FilterMarginsCountPartsTwoLevelsDown)
{
    TempFolder folder;
    // In WithText the first glow reaches from 10 back to -2, past the edge, and then counts in
    // full; the second spans 35 to 65, inside 0 to 100. The hidden text's blur of 50 is ignored.
    auto file = folder.write("f.svg", svgFile(R"X(
      <g data-class="Own" data-blur="3" data-shadow="#000 .4 6 4"><rect width="10" height="10"/></g>
      <g data-class="WithText"><rect width="100" height="100"/>
        <text data-name="glowing" data-box="10 10 20 20" data-glow="#fff 1 12.7 2"/>
        <text data-name="inside" data-box="40 40 20 20" data-glow="#fff 1 5 2"/>
        <text data-name="hidden" data-box="0 0 5 5" display="none" data-blur="50"/></g>
      <g data-class="Nested"><rect width="10" height="10"/>
        <g data-name="one"><g data-name="two" data-blur="4"><g data-name="three" data-blur="100"/></g></g></g>)X"));
    VectorLibrary library;
    library.addFile(file);
    // Blur 3 plus the shadow's 6 and 4, its last two values.
    EXPECT_DOUBLE_EQ(library.create("Own")->filterMargin(), 3 + 6 + 4);
    // The glow of 12.7 counts as 12 and reaches past the symbol; the one well inside adds nothing.
    EXPECT_DOUBLE_EQ(library.create("WithText")->filterMargin(), 12);
    EXPECT_DOUBLE_EQ(library.create("Nested")->filterMargin(), 4) << "grandchildren count, their parts do not";
}

TEST(VectorSymbol, BrokenLayoutDataNamesTheFile)
{
    TempFolder folder;
    auto file = folder.write("bad.svg", svgFile(R"X(<g data-class="NoBox"><text data-name="t">x</text></g>
        <g data-class="BadLabel" data-labels="one:vk"/>)X"));
    VectorLibrary library;
    library.addFile(file);
    auto noBox = library.create("NoBox");
    // The missing box is noticed only when the parts are read, so creating the symbol must
    // succeed; a bad label already fails in create.
    EXPECT_THROW(noBox->parts(), SvgError);
    try {
        library.create("BadLabel");
        ADD_FAILURE() << "made";
    } catch (const SvgError& error) {
        EXPECT_NE(std::string(error.what()).find("bad.svg"), std::string::npos) << error.what();
    }
}

TEST(VectorLibrary, ClassDefinedTwiceNamesBothFiles)
{
    TempFolder folder;
    folder.write("a.svg", svgFile("", R"(data-class="pkg::Twice")"));
    folder.write("b.svg", svgFile("", R"(data-class="pkg::Twice")"));
    VectorLibrary library;
    try {
        library.addFolder(folder.path());
        ADD_FAILURE() << "loaded";
    } catch (const SvgError& error) {
        std::string message = error.what();
        // Both names are looked for, so the test does not depend on which file is read first.
        EXPECT_NE(message.find("a.svg"), std::string::npos) << message;
        EXPECT_NE(message.find("b.svg"), std::string::npos) << message;
    }
}
