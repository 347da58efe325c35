/*
 * Checks how a drawing is loaded, how its references to other files are resolved, and what one
 * frame of it looks like. Each test writes small SVG files into a temporary folder, loads one as
 * an SvgDocument and picks an element by its picture name. frameSvg then turns that element and a
 * frame number into SVG text, which is either parsed again to inspect attributes or rendered to
 * inspect pixels and bounds. Load failures arrive as SvgError, and their messages are checked too.
 */
#include "platform/vector/SvgDocument.h"
#include "platform/vector/SvgRenderer.h"
#include "platform/vector/SvgTransform.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <pugixml.hpp>

using namespace pf;

namespace {

/// The element with the id in a frame's text, parsed.
struct FrameText {
    // Owns the parsed tree. The nodes that byId returns are only handles into it, so this object
    // must outlive them.
    pugi::xml_document xml;
    explicit FrameText(const std::string& text) { EXPECT_TRUE(xml.load_string(text.c_str())) << text; }
    pugi::xml_node byId(const char* id) const
    {
        // With no match this gives an empty node that converts to false, which the frame tests use
        // to tell that an element was left out.
        return xml.find_node([&](pugi::xml_node n) { return std::string_view(n.attribute("id").as_string()) == id; });
    }
};

// Renders one frame through its text form, so a pixel check covers both the text that frameSvg
// builds and the renderer that reads it.
Bitmap draw(const SvgDocument& document, pugi::xml_node element, int frame, int width, int height,
            const Matrix& matrix = {})
{
    Bitmap bitmap(width, height);
    SvgRenderer(document.frameSvg(element, frame), document.path().string()).render(bitmap, matrix);
    return bitmap;
}

} // namespace

TEST(SvgDocument, UsesAndPaintsFromOtherFilesAreCopiedIn)
{
    TempFolder folder;
    // Both stops are the same red, so the gradient paints one exact colour wherever it is sampled.
    folder.write("kit/palette.svg", svgFile(R"X(<defs><linearGradient id="gold"><stop offset="0" stop-color="#f00"/>
        <stop offset="1" stop-color="#f00"/></linearGradient></defs>)X"));
    // The fill names palette.svg relative to kit, the folder of this file, not to layouts where
    // the panel stands. The group's shift by 500 would push the box off the 40 by 20 bitmap if it
    // were copied along.
    folder.write("kit/shapes.svg", svgFile(R"X(<g transform="translate(500 500)">
        <rect id="box" width="10" height="10" fill="url(palette.svg#gold)"/></g>)X"));
    auto file = folder.write("layouts/panel.svg", svgFile(R"X(<g data-picture="pic">
        <use href="../kit/shapes.svg#box" x="5" y="5"/>
        <use xlink:href="../kit/shapes.svg#box" transform="translate(20 0)"/></g>)X"));

    auto document = SvgDocument::load(file);
    pugi::xml_node picture = document->findPicture("pic");
    ASSERT_TRUE(picture);
    pugi::xml_node use = picture.first_child();
    pugi::xml_node box = document->referenced(use);
    ASSERT_TRUE(box);
    EXPECT_TRUE(document->isImported(box));
    EXPECT_EQ(document->referenced(use.next_sibling()), box) << "the same element is copied once";
    // The groups around the borrowed element in its own file do not come along; x/y and transform on the use apply.
    Bitmap bitmap = draw(*document, picture, 1, 40, 20);
    // The first use covers 5 to 15 both ways, the second 20 to 30 across and 0 to 10 down. The two
    // red probes lie inside them, the two clear ones outside both.
    EXPECT_EQ(bitmap.pixel(10, 10), 0xffff0000u);
    EXPECT_EQ(bitmap.pixel(25, 5), 0xffff0000u);
    EXPECT_EQ(bitmap.pixel(2, 2), 0u);
    EXPECT_EQ(bitmap.pixel(35, 15), 0u);
    // Imported copies are not this file's own pictures or classes.
    EXPECT_EQ(document->pictures().size(), 1u);
    // The palette is reached only through shapes.svg, so files borrowed indirectly must be listed
    // as well. Sorting keeps the check free of the order in which they were found.
    std::vector<std::filesystem::path> borrowed = document->dependencies();
    std::sort(borrowed.begin(), borrowed.end());
    EXPECT_EQ(borrowed, (std::vector<std::filesystem::path>{(folder.path() / "kit/palette.svg").lexically_normal(),
                                                            (folder.path() / "kit/shapes.svg").lexically_normal()}));
}

TEST(SvgDocument, MissingFilesIdsAndCyclesNameTheFileLineAndReference)
{
    TempFolder folder;
    folder.write("kit.svg", svgFile(R"X(<rect id="box" width="1" height="1"/>)X"));
    // The two rectangles named x refer to nothing, so the cycle lies between the files: loading
    // a.svg needs b.svg, which needs a.svg again.
    folder.write("a.svg", svgFile(R"X(<use href="b.svg#x"/><rect id="x"/>)X"));
    folder.write("b.svg", svgFile(R"X(<use href="a.svg#x"/><rect id="x"/>)X"));
    struct Case {
        const char* name;
        const char* content;
        // Each of these texts must occur somewhere in the error message; the first also fixes the
        // file name and line.
        std::vector<std::string> mentions;
    } cases[] = {
        // Each fault stands on the file's third line.
        {"nofile.svg",
         "\n<g/>\n"
         R"X(<use href="gone.svg#box"/>)X",
         {"nofile.svg:3: ", "gone.svg#box"}},
        {"noid.svg",
         "\n\n"
         R"X(<rect fill="url(kit.svg#nothing)"/>)X",
         {"noid.svg:3: ", "kit.svg#nothing", "nothing"}},
        {"nolocal.svg",
         "\n\n"
         R"X(<use href="#ghost"/>)X",
         {"nolocal.svg:3: ", "#ghost"}},
        {"broken.svg", "<svg>\n<g><rect>\n</g></svg>", {"broken.svg:3: ", "broken XML"}},
        {"badkey.svg",
         "\n\n"
         R"X(<g data-move="1 0 0"/>)X",
         {"badkey.svg:3: ", "data-move"}},
    };
    for (const Case& c : cases) {
        // The broken case brings its own svg root and is written as it stands; the others are
        // wrapped by svgFile. The bad key lacks the colon that parts a frame number from its
        // values, as in "1: 0 0".
        auto file = folder.write(c.name, c.name == std::string("broken.svg") ? c.content : svgFile(c.content));
        try {
            // Reaching the line after the load means that the fault went unnoticed, so the test
            // fails there instead of passing without a catch.
            static_cast<void>(SvgDocument::load(file));
            ADD_FAILURE() << c.name << " loaded";
        } catch (const SvgError& error) {
            for (const std::string& mention : c.mentions) {
                EXPECT_NE(std::string(error.what()).find(mention), std::string::npos) << error.what();
            }
        }
    }
    try {
        static_cast<void>(SvgDocument::load(folder.path() / "a.svg"));
        ADD_FAILURE() << "a cycle loaded";
    } catch (const SvgError& error) {
        EXPECT_NE(std::string(error.what()).find("cycle"), std::string::npos) << error.what();
    }
}

TEST(SvgDocument, KeyframesBlendAtMiddleFrames)
{
    TempFolder folder;
    // A key is a frame number, a colon and a value, with semicolons between keys. The last key
    // stands at 11, which makes the clip 11 frames long.
    auto file = folder.write("clip.svg", svgFile(R"X(<g data-picture="clip">
        <rect id="mover" width="10" height="10" data-move="1: 0 0; 11: 100 -20" data-ease="linear"/>
        <rect id="smooth" width="10" height="10" data-move="1: 0 0; 11: 100 0"/>
        <rect id="turner" width="10" height="10" data-turn="1: 0; 11: 90" data-pivot="5 5" data-ease="linear"/>
        <rect id="fader" width="10" height="10" opacity=".5" data-fade="1: 1; 11: 0" data-ease="linear"/>
        <path id="morph" d="M0 0L10 0" data-key-d="1: M0 0L10 0; 11: M0 10L20 30" data-ease="linear"/></g>)X"));
    auto document = SvgDocument::load(file);
    pugi::xml_node clip = document->findPicture("clip");
    EXPECT_EQ(document->frameCount(clip), 11);

    // Frame 6 is halfway, (6 - 1) / (11 - 1) = 0.5, so linear values are plain averages of the two
    // keys.
    FrameText middle(document->frameSvg(clip, 6));
    // Compares where a point lands, not the text of the transform, so the way it is written does
    // not matter.
    auto at = [](pugi::xml_node node, Point p) {
        return SvgTransform::parse(node.attribute("transform").as_string()).transformPoint(p);
    };
    EXPECT_EQ(at(middle.byId("mover"), {0, 0}), (Point{50, -10}));
    EXPECT_EQ(at(middle.byId("smooth"), {0, 0}), (Point{50, 0})) << "smoothstep passes the middle at one half";
    Point turned = at(middle.byId("turner"), {5, 0}); // 45 degrees about the pivot (5, 5)
    EXPECT_NEAR(turned.x, 5 + 5 * std::sqrt(0.5), 1e-9);
    EXPECT_NEAR(turned.y, 5 - 5 * std::sqrt(0.5), 1e-9);
    // The fade multiplies the element's own opacity: 0.5 * 0.5 = 0.25.
    EXPECT_DOUBLE_EQ(middle.byId("fader").attribute("opacity").as_double(), 0.25);
    // Path numbers blend one by one: the start's y is (0 + 10) / 2 = 5, the end is (10 + 20) / 2 =
    // 15 and (0 + 30) / 2 = 15.
    EXPECT_STREQ(middle.byId("morph").attribute("d").as_string(), "M0 5L15 15");

    // Frame 3 is 0.2 of the way. The linear mover stands at x = 20, while smoothstep gives 0.2 *
    // 0.2 * (3 - 0.4) = 0.104, about x = 10.4.
    FrameText quarter(document->frameSvg(clip, 3));
    EXPECT_LT(at(quarter.byId("smooth"), {0, 0}).x, at(quarter.byId("mover"), {0, 0}).x) << "eases in";
    FrameText after(document->frameSvg(clip, 40));
    EXPECT_EQ(at(after.byId("mover"), {0, 0}), (Point{100, -20})) << "the last key holds";
}

TEST(SvgDocument, FrameListsAndFramesOfUsedDrawings)
{
    TempFolder folder;
    folder.write("eye.svg", svgFile(R"X(<g id="eye"><circle id="open" r="2" data-frame="1-3 5"/>
        <rect id="shut" width="4" height="1" data-frame="4 6-24"/></g>)X"));
    // The mouth's own list ends at frame 8, so the 24 frames of the face can only come from the
    // eye it uses. The still picture has no frame lists and takes its length from data-frames.
    auto file = folder.write("face.svg", svgFile(R"X(<g data-picture="face"><use id="left" href="eye.svg#eye"/>
        <rect id="mouth" width="5" height="2" data-frame="2 7-8"/></g>
        <g data-picture="still" data-frames="3"><rect width="1" height="1"/></g>)X"));
    auto document = SvgDocument::load(file);
    pugi::xml_node face = document->findPicture("face");
    EXPECT_EQ(document->frameCount(face), 24) << "the used eye's frames count";
    EXPECT_EQ(document->frameCount(document->findPicture("still")), 3);

    struct Case {
        int frame;
        bool mouth;
        bool open;
    } cases[] = {{1, false, true}, {2, true, true}, {4, false, false}, {5, false, true}, {8, true, false}};
    for (const Case& c : cases) {
        FrameText text(document->frameSvg(face, c.frame));
        EXPECT_EQ(bool(text.byId("mouth")), c.mouth) << c.frame;
        // The circle is looked up by element name, so the check holds whatever id its copy carries
        // in the frame's text.
        bool open = text.xml.find_node([](pugi::xml_node n) { return std::string_view(n.name()) == "circle"; });
        EXPECT_EQ(open, c.open) << c.frame;
    }
}

TEST(SvgDocument, FrameDrawsTheElementAloneAndHidesParts)
{
    TempFolder folder;
    // Drawn alone, the leaf must drop its parent's shift and its own scale, opacity and
    // display:none, yet keep the blue fill from the same style attribute.
    auto file = folder.write("family.svg", svgFile(R"X(<g transform="translate(150 0)">
        <g data-picture="leaf" transform="scale(3)" opacity=".5" style="display:none;fill:#00f"><rect width="4" height="4"/>
          <g data-name="part"><rect x="4" width="4" height="4" fill="#0f0"/></g></g></g>)X"));
    auto document = SvgDocument::load(file);
    pugi::xml_node leaf = document->findPicture("leaf");
    SvgFrameOptions options;
    // The last child is the group with the green rectangle. Hiding it halves the width of the ink
    // from 8 to 4, while a kept scale(3) would have made the whole 24 by 12.
    options.hidden.push_back(leaf.last_child());
    SvgRenderer whole(document->frameSvg(leaf, 1));
    SvgRenderer without(document->frameSvg(leaf, 1, options));
    EXPECT_EQ(whole.inkBounds(), (Rectangle{0, 0, 8, 4}));
    EXPECT_EQ(without.inkBounds(), (Rectangle{0, 0, 4, 4}));
    Bitmap bitmap(16, 8);
    whole.render(bitmap, Matrix::scaling(2, 2));
    // At double size blue covers x from 0 to 8 and green from 8 to 16, so the probes at 3 and 12
    // hit one each; the full alpha shows that the opacity of .5 is gone.
    EXPECT_EQ(bitmap.pixel(3, 3), 0xff0000ffu) << "whole and opaque, wherever it stands";
    EXPECT_EQ(bitmap.pixel(12, 3), 0xff00ff00u);
}
