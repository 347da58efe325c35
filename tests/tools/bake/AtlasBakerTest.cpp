/*
 * Bakes small SVG folders written into a temporary folder and checks the files that come out: the
 * atlas XML, the texture page and the font XML. Expected numbers follow from the SVG text in each
 * test, so a change to the art must be matched in the checks. Regions are compared in design units
 * and pixels in page units, with the resolution's scale as the link between them. Other tests
 * cover the settings file, the messages of failed bakes and the preview sheet.
 */
#include "tools/bake/AtlasBaker.h"

#include "platform/display/TextureFile.h"
#include "platform/vector/TextRaster.h"
#include "tests/platform/vector/TempFolder.h"
#include "tools/bake/BakeError.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <fstream>
#include <iterator>
#include <map>

using bake::ArtFolder;
using bake::AtlasBaker;

namespace {

// The fills used in the SVG text below with an opaque alpha byte in front, so that they compare
// directly with page.pixel().
constexpr std::uint32_t RED = 0xffe02020;
constexpr std::uint32_t BLUE = 0xff2040e0;
constexpr std::uint32_t GREEN = 0xff20a020;
constexpr std::uint32_t GOLD = 0xffe0c020;

/// A small atlas folder beside a kit, as the art is laid out: pictures, a clip, a family and a font.
void writeTinyArt(const TempFolder& art)
{
    // The kit lies outside AtlasTiny, so its shapes are drawn only where a picture uses them and
    // get no region of their own: "tile" is absent from the expected names.
    art.write("kit/shapes.svg",
              svgFile(R"(<rect id="tile" width="30" height="30" fill="#e0c020"/>)", R"(viewBox="0 0 30 30")"));
    // Eight design units of clear border all around.
    art.write("AtlasTiny/box.svg",
              svgFile(R"(<rect x="8" y="8" width="24" height="24" fill="#e02020"/>)", R"(viewBox="0 0 40 40")"));
    // Nothing to trim; the copy is stored once.
    art.write("AtlasTiny/brick.svg",
              svgFile(R"(<rect width="20" height="10" fill="#2040e0"/>)", R"(viewBox="0 0 20 10")"));
    art.write("AtlasTiny/brick_copy.svg",
              svgFile(R"(<rect width="20" height="10" fill="#2040e0"/>)", R"(viewBox="0 0 20 10")"));
    // Up 20 on frame 2 and back on frame 3, which equals frame 1.
    art.write("AtlasTiny/hop.svg", svgFile(R"(<rect x="10" y="20" width="20" height="20" fill="#20a020"
                            data-move="1: 0 0; 2: 0 -20; 3: 0 0" data-ease="linear"/>)",
                                           R"(viewBox="0 0 40 40" data-frames="3")"));
    // A family drawn from the kit; the group around it only spreads it out.
    art.write("AtlasTiny/leaves.svg", svgFile(R"svg(
        <g data-picture="leafA" data-bounds="0 0 40 40"><use href="../kit/shapes.svg#tile" x="4" y="6"/></g>
        <g transform="translate(100 0)"><g data-picture="leafB" data-bounds="0 0 20 20">
          <rect width="20" height="20" fill="#20a020"/></g></g>)svg"));
    // The "8" is only a sample that carries the style; the glyphs baked are those in
    // data-characters. The view box runs from -40 to 10 around a baseline at 0, which gives the
    // line height of 50 and base of 40 checked later.
    art.write("AtlasTiny/digits.svg", svgFile(R"(<text fill="#fff" stroke="#5c2c0c" stroke-width="4">8</text>)",
                                              R"(viewBox="-4 -40 40 50" data-font="TinyFont" data-characters="01+"
                                                 data-spacing="2" font-family="Comfortaa" font-weight="bold"
                                                 font-size="36")"));
}

// Looking up a missing name with [] adds an empty node whose numbers read as 0. A repeated name
// keeps its last region, so repeats have to be caught on the plain list of names instead.
std::map<std::string, pugi::xml_node> subTextures(const pugi::xml_document& doc)
{
    std::map<std::string, pugi::xml_node> byName;
    for (pugi::xml_node sub : doc.child("TextureAtlas").children("SubTexture")) {
        byName[sub.attribute("name").value()] = sub;
    }
    return byName;
}

pf::Bitmap readTexture(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    std::optional<pf::Bitmap> page = pf::TextureFile::decode(bytes, &error);
    // ASSERT_TRUE cannot be used in a function that returns a value, so a failed decode is
    // recorded here and an empty bitmap goes back to the caller.
    EXPECT_TRUE(page) << file << ": " << error;
    return page ? *page : pf::Bitmap();
}

/// The page's pixel at the centre of a region whose numbers are design units.
std::uint32_t centrePixel(const pf::Bitmap& page, pugi::xml_node sub, double scale)
{
    // A region at x = 10 with width 24 has its centre at 22 design units, which is pixel 22 at
    // scale 1 and pixel 11 at scale 0.5.
    double x = (sub.attribute("x").as_double() + sub.attribute("width").as_double() / 2) * scale;
    double y = (sub.attribute("y").as_double() + sub.attribute("height").as_double() / 2) * scale;
    return page.pixel(static_cast<int>(x), static_cast<int>(y));
}

std::string bakeError(const TempFolder& art, const std::string& folder)
{
    // Both reading the folder and baking happen inside the try, so a fault found at either stage
    // gives its message. A bake that succeeds gives "no error", which then fails the caller's
    // search for the expected words.
    try {
        AtlasBaker(ArtFolder(art.path() / folder), 2).bake(art.path() / "out");
    } catch (const std::exception& error) {
        return error.what();
    }
    return "no error";
}

} // namespace

TEST(AtlasBakerTest, BakesPicturesClipsFamiliesAndFontsAtBothResolutions)
{
    TempFolder art;
    writeTinyArt(art);
    AtlasBaker baker(ArtFolder(art.path() / "AtlasTiny"), 3);
    baker.bake(art.path() / "out");

    // The same design-unit expectations hold for both passes; the scale matters only where the
    // page's pixels are read.
    for (auto [resolution, scale] : {std::pair{"HD", 1.0}, std::pair{"SD", 0.5}}) {
        SCOPED_TRACE(resolution);
        std::filesystem::path folder = art.path() / "out" / resolution;
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file((folder / "AtlasTiny.xml").c_str()));
        EXPECT_STREQ(doc.child("TextureAtlas").attribute("imagePath").value(), "AtlasTiny.atf");
        EXPECT_DOUBLE_EQ(doc.child("TextureAtlas").attribute("scale").as_double(), scale);

        std::vector<std::string> names;
        for (pugi::xml_node sub : doc.child("TextureAtlas").children("SubTexture")) {
            names.push_back(sub.attribute("name").value());
        }
        // Compared in file order, with capitals before small letters, so "TinyFont" comes first.
        // The font is listed under its data-font name, not as "digits", and a clip gives one entry
        // per frame with a four-digit number.
        EXPECT_EQ(names, (std::vector<std::string>{"TinyFont", "box", "brick", "brick_copy", "hop0001", "hop0002",
                                                   "hop0003", "leafA", "leafB"}));
        auto subs = subTextures(doc);

        // Sizes are design units at either resolution.
        pugi::xml_node box = subs["box"];
        EXPECT_DOUBLE_EQ(box.attribute("width").as_double(), 24);
        EXPECT_DOUBLE_EQ(box.attribute("height").as_double(), 24);
        // Trimming keeps 24 of the 40 units. The frame offset is the trimmed margin made negative,
        // so 8 clear units on the left become -8, and frameWidth gives back the full 40.
        EXPECT_DOUBLE_EQ(box.attribute("frameX").as_double(), -8);
        EXPECT_DOUBLE_EQ(box.attribute("frameY").as_double(), -8);
        EXPECT_DOUBLE_EQ(box.attribute("frameWidth").as_double(), 40);
        // An untrimmed picture has no frame attributes at all, which differs from having them with
        // the value 0.
        EXPECT_FALSE(subs["brick"].attribute("frameX")) << "nothing trimmed";
        EXPECT_DOUBLE_EQ(subs["brick"].attribute("width").as_double(), 20);

        // Equal pictures and frames share one region.
        auto samePlace = [&subs](const char* a, const char* b) {
            // Compares the written text of x and y, so shared regions must have identical
            // attributes, not just nearly equal numbers.
            return std::string(subs[a].attribute("x").value()) == subs[b].attribute("x").value() &&
                   std::string(subs[a].attribute("y").value()) == subs[b].attribute("y").value();
        };
        EXPECT_TRUE(samePlace("brick", "brick_copy"));
        EXPECT_TRUE(samePlace("hop0001", "hop0003"));
        EXPECT_TRUE(samePlace("hop0001", "hop0002")) << "moved, not changed: the offset differs";
        EXPECT_FALSE(samePlace("box", "brick"));
        // The square starts at y = 20 in a 40-unit view, so frame 1 has 20 clear units above it
        // and an offset of -20. Frame 2 moves it up by 20 to y = 0, which leaves an offset of 0
        // over the same pixels.
        EXPECT_DOUBLE_EQ(subs["hop0001"].attribute("frameY").as_double(), -20);
        EXPECT_DOUBLE_EQ(subs["hop0002"].attribute("frameY").as_double(), 0);
        EXPECT_DOUBLE_EQ(subs["hop0003"].attribute("frameY").as_double(), -20);

        EXPECT_DOUBLE_EQ(subs["leafA"].attribute("frameWidth").as_double(), 40);
        // The 30-unit tile is placed at x = 4, y = 6 inside bounds of 40 by 40, hence -4 and -6
        // here.
        EXPECT_DOUBLE_EQ(subs["leafA"].attribute("frameX").as_double(), -4);
        EXPECT_DOUBLE_EQ(subs["leafA"].attribute("frameY").as_double(), -6);
        EXPECT_DOUBLE_EQ(subs["leafA"].attribute("width").as_double(), 30);
        // leafB fills its 20 by 20 bounds. Had the group's shift of 100 been counted, the square
        // would lie outside them.
        EXPECT_FALSE(subs["leafB"].attribute("frameX"));

        // The page holds each picture where its region says.
        pf::Bitmap page = readTexture(folder / "AtlasTiny.atf");
        // Stops the test here, since the pixel reads below need a real page.
        ASSERT_FALSE(page.empty());
        EXPECT_LE(page.width(), 4096);
        EXPECT_EQ(centrePixel(page, box, scale), RED);
        // The box is 24 units wide: 24 pixels at HD, 12 at SD, with clear padding after it.
        int boxX = static_cast<int>(box.attribute("x").as_double() * scale);
        int boxY = static_cast<int>(box.attribute("y").as_double() * scale);
        int boxPixels = static_cast<int>(24 * scale);
        EXPECT_EQ(page.pixel(boxX, boxY), RED);
        // At SD the last red column is boxX + 11. An exact RED there shows that the edge is not
        // blended with the clear pixels beside it.
        EXPECT_EQ(page.pixel(boxX + boxPixels - 1, boxY + boxPixels - 1), RED);
        // Zero means fully clear, so no neighbouring picture touches the box on this side.
        EXPECT_EQ(page.pixel(boxX + boxPixels, boxY + boxPixels - 1), 0u);
        EXPECT_EQ(page.pixel(boxX + boxPixels - 1, boxY + boxPixels), 0u);
        EXPECT_EQ(centrePixel(page, subs["brick_copy"], scale), BLUE);
        EXPECT_EQ(centrePixel(page, subs["hop0002"], scale), GREEN);
        EXPECT_EQ(centrePixel(page, subs["leafA"], scale), GOLD);
        for (const auto& [name, sub] : subs) {
            // Position and size are design units and the page size is in pixels, so the sum is
            // scaled before it is compared.
            EXPECT_LE((sub.attribute("x").as_double() + sub.attribute("width").as_double()) * scale, page.width());
            EXPECT_LE((sub.attribute("y").as_double() + sub.attribute("height").as_double()) * scale, page.height());
        }

        // The font: its glyphs lie inside its region, advanced by Pango's advance and the spacing.
        pugi::xml_document fontDoc;
        ASSERT_TRUE(fontDoc.load_file((folder / "TinyFont.xml").c_str()));
        pugi::xml_node font = fontDoc.child("font");
        EXPECT_STREQ(font.child("info").attribute("face").value(), "TinyFont");
        EXPECT_DOUBLE_EQ(font.child("common").attribute("lineHeight").as_double(), 50);
        EXPECT_DOUBLE_EQ(font.child("common").attribute("base").as_double(), 40);
        EXPECT_EQ(font.child("chars").attribute("count").as_int(), 3);
        // Must repeat the font attributes of digits.svg, because the advance measured with this
        // style is what the baked one is compared with.
        pf::TextStyle face;
        face.font = "Comfortaa";
        face.bold = true;
        face.size = 36;
        pugi::xml_node region = subs["TinyFont"];
        // The ids are decimal character codes held as text: 48 is "0", 49 is "1" and 43 is "+".
        for (auto [id, text] : {std::pair{"48", "0"}, std::pair{"49", "1"}, std::pair{"43", "+"}}) {
            pugi::xml_node glyph = font.child("chars").find_child_by_attribute("char", "id", id);
            ASSERT_TRUE(glyph) << id;
            // The 2 is the data-spacing of digits.svg, added once to each glyph's advance.
            EXPECT_NEAR(glyph.attribute("xadvance").as_double(), pf::measureText(text, face, 0).width + 2, 0.001);
            EXPECT_GT(glyph.attribute("width").as_double(), 8);
            // Glyph positions count from the corner of the font's region, not from the corner of
            // the page.
            EXPECT_LE(glyph.attribute("x").as_double() + glyph.attribute("width").as_double(),
                      region.attribute("width").as_double());
            EXPECT_LE(glyph.attribute("y").as_double() + glyph.attribute("height").as_double(),
                      region.attribute("height").as_double());
            // The digits stand on the baseline and reach well above it.
            EXPECT_LT(glyph.attribute("yoffset").as_double(), 40 - 10);
        }
    }
}

TEST(AtlasBakerTest, SettingsChooseTheStandardScaleOrOnlyHighResolution)
{
    TempFolder art;
    std::string picture = svgFile(R"(<rect width="100" height="50" fill="#e02020"/>)", R"(viewBox="0 0 100 50")");
    art.write("map_loc1/map_loc1.svg", picture);
    art.write("map_loc1/atlas.json", R"({"sdScale": 0.68})");
    art.write("AtlasIcons/icon.svg", picture);
    art.write("AtlasIcons/atlas.json", R"({"hdOnly": true})");
    AtlasBaker(ArtFolder(art.path() / "map_loc1"), 1).bake(art.path() / "out");
    AtlasBaker(ArtFolder(art.path() / "AtlasIcons"), 1).bake(art.path() / "out");

    EXPECT_TRUE(std::filesystem::exists(art.path() / "out/HD/AtlasIcons.atf"));
    // With hdOnly neither the texture nor its XML may appear under SD.
    EXPECT_FALSE(std::filesystem::exists(art.path() / "out/SD/AtlasIcons.atf"));
    EXPECT_FALSE(std::filesystem::exists(art.path() / "out/SD/AtlasIcons.xml"));

    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file((art.path() / "out/SD/map_loc1.xml").c_str()));
    // The value from atlas.json takes the place of the 0.5 that AtlasTiny gets without a settings
    // file.
    EXPECT_DOUBLE_EQ(doc.child("TextureAtlas").attribute("scale").as_double(), 0.68);
    pugi::xml_node sub = doc.child("TextureAtlas").child("SubTexture");
    // 68 x 34 pixels stand for 100 x 50 design units.
    EXPECT_NEAR(sub.attribute("width").as_double(), 100, 0.01);
    // A tolerance is used because sizes are turned from pixels back into design units: 34 / 0.68
    // need not come out as exactly 50.
    EXPECT_NEAR(sub.attribute("height").as_double(), 50, 0.01);
    pf::Bitmap page = readTexture(art.path() / "out/SD/map_loc1.atf");
    // These are plain page coordinates, so they rely on the only picture lying at the page's top
    // left corner. It then covers columns 0 to 67, and column 68 is the first clear one.
    EXPECT_EQ(page.pixel(33, 16), RED);
    EXPECT_EQ(page.pixel(68, 16), 0u);
}

TEST(AtlasBakerTest, FailuresNameTheFileOrTheAtlasAtFault)
{
    // Each folder holds one kind of fault, so its message can be tied to that fault.
    TempFolder art;
    std::string fine = svgFile(R"(<rect width="10" height="10" fill="#000"/>)", R"(viewBox="0 0 10 10")");
    // Sound on its own: beside bad.svg it shows that one bad file stops the whole atlas, and in
    // the Prefix folder only its name causes the clash.
    art.write("Broken/good.svg", fine);
    art.write("Broken/bad.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect></svg>");
    art.write("Missing/uses.svg", svgFile(R"(<use href="../kit/none.svg#thing"/>)", R"(viewBox="0 0 10 10")"));
    art.write("AtlasHuge/wide.svg",
              svgFile(R"(<rect width="4100" height="2" fill="#000"/>)", R"(viewBox="0 0 4100 2")"));
    art.write("Twice/a.svg", svgFile(R"(<g data-picture="same" data-bounds="0 0 5 5"/>)"));
    art.write("Twice/b.svg", svgFile(R"(<g data-picture="same" data-bounds="0 0 5 5"/>)"));
    // The prefix "spark" of this clip's frames also matches the separate picture "sparkle", so the
    // two names cannot share an atlas.
    art.write("Prefix/spark.svg", svgFile("<circle r='4'/>", R"(viewBox="-5 -5 10 10" data-frames="2")"));
    art.write("Prefix/sparkle.svg", fine);
    art.write("NoSize/family.svg", svgFile(R"(<g data-picture="nothing"/>)"));
    // The second key has "x" where a frame number belongs.
    art.write("BadKeys/hop.svg", svgFile(R"(<rect width="4" height="4" data-move="1: 0 0; x: 1"/>)",
                                         R"(viewBox="0 0 10 10" data-frames="2")"));
    art.write("BadSettings/atlas.json", R"({"sdScale": "half"})");
    // The font's name becomes a file name, as with TinyFont.xml, so a name with path steps in it
    // would lead out of the output folder.
    art.write("FontPath/font.svg", svgFile("<text>0</text>", R"(viewBox="0 -10 10 12" data-font="../../escape" )"
                                                             R"(data-characters="0")"));

    // The message for a folder must contain every one of its mentions, in any order.
    struct Case {
        const char* folder;
        std::vector<std::string> mentions;
    };
    std::vector<Case> cases = {
        {"Broken", {"bad.svg"}},
        {"Missing", {"none.svg"}},
        {"AtlasHuge", {"AtlasHuge", "4096"}},
        {"Twice", {"same", "a.svg", "b.svg"}},
        {"Prefix", {"sparkle.svg", "spark"}},
        {"NoSize", {"family.svg", "nothing"}},
        {"BadKeys", {"hop.svg", "data-move"}},
        {"BadSettings", {"atlas.json", "sdScale"}},
        {"FontPath", {"font.svg", "../../escape"}},
    };
    for (const Case& c : cases) {
        std::string message = bakeError(art, c.folder);
        for (const std::string& mention : c.mentions) {
            EXPECT_NE(message.find(mention), std::string::npos) << c.folder << ": " << message;
        }
    }
    // good.svg could have been baked, yet no texture is left behind for the folder.
    EXPECT_FALSE(std::filesystem::exists(art.path() / "out/HD/Broken.atf"));
}

TEST(AtlasBakerTest, SheetShowsThePicturesOfAPrefix)
{
    TempFolder art;
    writeTinyArt(art);
    AtlasBaker baker(ArtFolder(art.path() / "AtlasTiny"), 2);
    std::vector<AtlasBaker::Drawing> hops = baker.draw(1, "hop");
    // Needed before hops[1] is read. Frame 3 is listed although it equals frame 1, as drawings are
    // not merged the way atlas regions are.
    ASSERT_EQ(hops.size(), 3u);
    EXPECT_EQ(hops[1].name, "hop0002");
    // The whole 40-unit view, although the square in it is only 20 wide.
    EXPECT_EQ(hops[1].pixels.width(), 40) << "untrimmed";

    baker.writeSheet(art.path() / "sheet.png", "hop");
    cairo_surface_t* png = cairo_image_surface_create_from_png((art.path() / "sheet.png").c_str());
    // Cairo returns a surface object even when the file cannot be read, so the status has to be
    // asked for; the pointer tells nothing.
    EXPECT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    EXPECT_GT(cairo_image_surface_get_height(png), 40);
    cairo_surface_destroy(png);
    // A prefix that matches no picture is an error, not an empty sheet.
    EXPECT_THROW(baker.writeSheet(art.path() / "none.png", "nothing"), bake::BakeError);
}
