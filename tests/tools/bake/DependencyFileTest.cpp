/*
 * Bakes nothing to disk but asks an atlas baker which files its art draws on, then writes that
 * list as a dependency file and reads the text back. The art borrows through several folders,
 * directly and through a borrowed file, so the list must follow the whole chain.
 */
#include "tools/bake/DependencyFile.h"

#include "tests/platform/vector/TempFolder.h"
#include "tools/bake/AtlasBaker.h"
#include "tools/bake/SheetPreview.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

TEST(DependencyFileTest, ListsWhatTheAtlasBorrowsAcrossFoldersForNinja)
{
    TempFolder art;
    // The raw string needs its own delimiter, since the url's closing bracket and quote would end
    // a plain one.
    auto own = art.write("AtlasA/a.svg", svgFile(R"svg(<use href="../kit/k.svg#x"/>
        <rect width="4" height="4" fill="url(../AtlasB/b.svg#g)"/>)svg",
                                                 R"(viewBox="0 0 10 10")"));
    auto kit = art.write("kit/k.svg", svgFile(R"(<g id="x"><use href="faces.svg#eye"/>
        <image href="photo.png" width="2" height="2"/></g>)"));
    auto faces = art.write("kit/faces.svg", svgFile(R"(<circle id="eye" r="2"/>)"));
    auto other = art.write("AtlasB/b.svg", svgFile(R"(<linearGradient id="g"/>)"));
    auto photo = art.path() / "kit/photo.png";
    bake::savePng(pf::Bitmap(2, 2), photo);
    // Has the same id as faces.svg but nothing refers to it, so it must stay off the list.
    art.write("kit/unused.svg", svgFile(R"(<circle id="eye" r="2"/>)"));

    bake::AtlasBaker baker(bake::ArtFolder(art.path() / "AtlasA"), 1);
    std::vector<std::filesystem::path> sources = baker.sources();
    // Sorting both sides leaves order out of the comparison; a missing, extra or repeated path
    // still fails.
    std::sort(sources.begin(), sources.end());
    std::vector<std::filesystem::path> expected = {own, kit, faces, photo, other};
    for (auto& path : expected) {
        path = std::filesystem::absolute(path).lexically_normal();
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sources, expected);

    bake::writeDependencyFile(art.path() / "deps/AtlasA.d", art.path() / "out/HD/AtlasA.atf", sources);
    std::ifstream in(art.path() / "deps/AtlasA.d");
    std::stringstream text;
    text << in.rdbuf();
    // Offset 0 means that the rule opens with its target, directly followed by the colon.
    EXPECT_EQ(text.str().find((art.path() / "out/HD/AtlasA.atf").string() + ":"), 0u) << text.str();
    EXPECT_NE(text.str().find(" \\\n  " + expected.front().string()), std::string::npos) << text.str();
}
