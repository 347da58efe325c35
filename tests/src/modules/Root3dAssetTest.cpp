/*
 * Checks how texture atlases and bitmap fonts are found, loaded once, shared and released. The
 * resolution folder is static state that each test sets before asking for an atlas; together with
 * the atlas name it decides the path and the scale. Small atlases written into a temporary install
 * folder stand for the real ones, and only the font test reads the shipped assets. The cache is
 * static too, so it is reset around each test and the count of files read starts afresh.
 */
#include "modules/Root3dAsset.h"

#include "platform/display/TextField.h"
#include "platform/display/Texture.h"
#include "platform/display/TextureAtlas.h"
#include "platform/display/TextureFile.h"
#include "platform/storage/Files.h"
#include "tests/support/TempDataFolder.h"
#include "utils/Dim.h"
#include "utils/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using hd::Root3dAsset;

namespace {

/// An install folder of its own with a few small atlases in both folders.
class Root3dAssetTest : public testing::Test {
protected:
    void SetUp() override
    {
        hd::Log::resetForTests();
        Root3dAsset::reset();
        hd::Dim::reset();
        root = data.path() / "install";
        pf::Files::setAssetsRoot(root);
        // The spread over the folders matters: MapAssets exists only in HD, map_loc3 and AtlasWorm
        // only in SD, and AtlasCrystalsMain in both, with 8 pixels against 4 so that the size
        // tells which one was read.
        writeAtlas("HD", "AtlasCrystalsMain", 8);
        writeAtlas("SD", "AtlasCrystalsMain", 4);
        writeAtlas("HD", "MapAssets", 8);
        writeAtlas("SD", "map_loc3", 4);
        writeAtlas("SD", "AtlasWorm", 4);
        writeAtlas("HD", "AtlasBoosterPick", 8);
    }
    void TearDown() override
    {
        Root3dAsset::reset();
        hd::Dim::reset();
    }

    // Writes a blank square texture and its descriptor, which names two 2x2 regions side by side.
    // They reach x = 4, so the size has to be at least 4.
    void writeAtlas(const std::string& folder, const std::string& name, int size)
    {
        std::filesystem::create_directories(root / "atlases" / folder);
        pf::Bitmap pixels(size, size);
        std::vector<std::uint8_t> bytes = pf::TextureFile::encode(pixels);
        // The stream is a temporary, so the file is flushed and closed at the end of the
        // statement, before anything tries to load it.
        std::ofstream(root / "atlases" / folder / (name + ".atf"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        std::ofstream(root / "atlases" / folder / (name + ".xml"))
            << "<TextureAtlas><SubTexture name=\"" << name << "_a\" x=\"0\" y=\"0\" width=\"2\" height=\"2\"/>"
            << "<SubTexture name=\"" << name << "_b\" x=\"2\" y=\"0\" width=\"2\" height=\"2\"/></TextureAtlas>";
    }

    hd::test::TempDataFolder data;
    std::filesystem::path root;
};

TEST_F(Root3dAssetTest, StandardResolutionTakesEachAtlasFromItsFolderAtItsScale)
{
    hd::Dim::HD = false;
    Root3dAsset::postfixDir = "SD";
    struct Case {
        const char* name;
        const char* path;
        double scale;
    };
    // MapAssets comes from HD at full scale even in standard resolution, and map_loc3 has a scale
    // of its own. No file exists for map_loc8: path and scale follow from the name alone, without
    // touching the disk.
    const Case cases[] = {{"MapAssets", "atlases/HD/MapAssets.atf", 1},
                          {"map_loc3", "atlases/SD/map_loc3.atf", 0.68},
                          {"map_loc8", "atlases/SD/map_loc8.atf", 0.5},
                          {"AtlasCrystalsMain", "atlases/SD/AtlasCrystalsMain.atf", 0.5}};
    for (const Case& item : cases) {
        EXPECT_EQ(Root3dAsset::pathOf(item.name, ".atf"), item.path);
        EXPECT_DOUBLE_EQ(Root3dAsset::scaleFactorOf(item.name), item.scale) << item.name;
    }
    auto crystals = Root3dAsset::getAtlas("AtlasCrystalsMain");
    ASSERT_TRUE(crystals);
    EXPECT_DOUBLE_EQ(crystals->texture()->scale(), 0.5);
    // Sizes are in unscaled units: 4 pixels / 0.5 = 8, the same as the HD texture, so layouts do
    // not depend on the resolution.
    EXPECT_DOUBLE_EQ(crystals->texture()->width(), 8);

    Root3dAsset::postfixDir = "HD";
    EXPECT_DOUBLE_EQ(Root3dAsset::scaleFactorOf("map_loc3"), 1);
}

TEST_F(Root3dAssetTest, AnAtlasIsReadOnceUntilItIsReleasedAndItsPicturesThenDrawNothing)
{
    Root3dAsset::postfixDir = "HD";
    hd::Dim::HD = true;
    auto first = Root3dAsset::getAtlas(Root3dAsset::ATLAS_CRYSTALS_MAIN);
    ASSERT_TRUE(first);
    auto picture = first->getTexture("AtlasCrystalsMain_a");
    ASSERT_TRUE(picture);
    // Both names lead to one shared atlas, so the second request reads nothing and the count stays
    // at 1.
    EXPECT_EQ(Root3dAsset::getAtlas(Root3dAsset::ATLAS_BOMB_EFFECTS), first);
    EXPECT_EQ(Root3dAsset::filesRead(), 1);

    // Asking whether an atlas is loaded must not load it.
    EXPECT_FALSE(Root3dAsset::isAtlasLoaded("AtlasBoosterPick"));
    ASSERT_TRUE(Root3dAsset::getAtlas("AtlasBoosterPick"));
    Root3dAsset::unloadRes_GAME();
    EXPECT_FALSE(Root3dAsset::isAtlasLoaded(Root3dAsset::ATLAS_CRYSTALS_MAIN));
    EXPECT_FALSE(Root3dAsset::isAtlasLoaded("AtlasBoosterPick"));
    // Releasing disposes the texture even though this test still holds a reference to the picture;
    // holding one does not keep the pixels.
    EXPECT_TRUE(picture->disposed());

    auto again = Root3dAsset::getAtlas(Root3dAsset::ATLAS_CRYSTALS_MAIN);
    ASSERT_TRUE(again);
    // The old atlas is still referenced here, so a new one cannot reuse its address and the
    // comparison is sound.
    EXPECT_NE(again, first);
    // One read for the crystals, one for the booster atlas and one for the crystals again.
    EXPECT_EQ(Root3dAsset::filesRead(), 3);
    // Releasing a name that was never loaded has to pass quietly.
    Root3dAsset::unloadAsset("not loaded");
}

TEST_F(Root3dAssetTest, AMissingTextureGivesNullAndAWarningAndAnUnlistedDescriptorIsReadOnFirstUse)
{
    Root3dAsset::postfixDir = "SD";
    EXPECT_EQ(Root3dAsset::getAtlas("AtlasSandWorm"), nullptr);
    EXPECT_NE(hd::Log::getInstance().getLog().find("W Попытка обращения к незагруженному атласу: AtlasSandWorm"),
              std::string::npos);
    // A failed load leaves no entry behind that would pass for a loaded atlas.
    EXPECT_FALSE(Root3dAsset::isAtlasLoaded("AtlasSandWorm"));

    EXPECT_FALSE(Root3dAsset::XMLArray().contains("AtlasWorm"));
    auto worm = Root3dAsset::getAtlas(Root3dAsset::ATLAS_WORM);
    ASSERT_TRUE(worm);
    // Both regions of the descriptor are found, although the list checked above had no entry for
    // it.
    EXPECT_EQ(worm->getTextures("AtlasWorm_").size(), 2u);
}

TEST_F(Root3dAssetTest, TheShippedFontsRegisterFromTheirAtlases)
{
    // The fixture's folder holds no fonts, so this test switches to the shipped install.
    pf::Files::setAssetsRoot(HD_TEST_INSTALL_FOLDER);
    Root3dAsset::postfixDir = "HD";
    hd::Dim::HD = true;
    Root3dAsset::loadBitmapFont();
    EXPECT_TRUE(pf::TextField::getBitmapFont(Root3dAsset::GRAY_FONT));
    EXPECT_TRUE(pf::TextField::getBitmapFont(Root3dAsset::BARREL_FONT));

    // Unloading first gives a known start, and the double load that follows has to be harmless.
    Root3dAsset::unloadMapBitmapFont();
    Root3dAsset::loadMapBitmapFont();
    Root3dAsset::loadMapBitmapFont();
    EXPECT_TRUE(Root3dAsset::mapFontsLoaded());
    EXPECT_TRUE(pf::TextField::getBitmapFont(Root3dAsset::MAP_FONT));
    Root3dAsset::unloadRes_MAP();
    EXPECT_FALSE(Root3dAsset::mapFontsLoaded());
    EXPECT_FALSE(pf::TextField::getBitmapFont(Root3dAsset::MAP_WITE_FONT));
    // Leaving the map drops its fonts but keeps the map atlas loaded.
    EXPECT_TRUE(Root3dAsset::isAtlasLoaded(Root3dAsset::ATLAS_MAP));
}

} // namespace
