/*
 * Follows references from one drawing by scanning, without baking an atlas, and writes the found
 * files as a dependency rule. The result is compared unsorted, so the scan itself must return
 * sorted, absolute and normalised paths without repeats.
 */
#include "tools/bake/DependencyScan.h"

#include "tests/platform/vector/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

TEST(DependencyScanTest, FollowsReferencesAcrossFoldersAndWritesThemForNinja)
{
    TempFolder art;
    auto own = art.write("AtlasA/a.svg",
                         svgFile(R"svg(<use href="../kit/k.svg#x"/><rect fill="url(../AtlasB/b.svg#g)"/>)svg"));
    // The picture is named by a detour through the parent folder, which must come out as plain
    // kit/photo.png.
    auto kit = art.write("kit/k.svg", svgFile(R"(<use href="faces.svg#eye"/><image href="../kit/photo.png"/>)"));
    // The paint refers back to its own file, which must neither loop nor list the file twice.
    auto faces = art.write("kit/faces.svg", svgFile(R"svg(<circle id="eye" fill="url(faces.svg#shine)"/>)svg"));
    // Plain text instead of a picture: the scan must list it without decoding it.
    auto photo = art.write("kit/photo.png", "not read");
    auto other = art.write("AtlasB/b.svg", svgFile(R"(<linearGradient id="g"/>)"));
    art.write("kit/unused.svg", svgFile(""));

    std::vector<std::filesystem::path> found = bake::scanDependencies({own});
    std::vector<std::filesystem::path> expected = {own, kit, faces, photo, other};
    for (auto& path : expected) {
        path = std::filesystem::absolute(path).lexically_normal();
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected);

    bake::writeDependencyFile(art.path() / "deps/AtlasA.d", art.path() / "out/HD/AtlasA.atf", found);
    std::ifstream in(art.path() / "deps/AtlasA.d");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str().find((art.path() / "out/HD/AtlasA.atf").string() + ":"), 0u) << text.str();
    EXPECT_NE(text.str().find(" \\\n  " + other.string()), std::string::npos) << text.str();
}
