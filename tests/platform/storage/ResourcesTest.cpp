// Packaged text and materials by resource path, and the names that must never reach the disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/Log.h"
#include "platform/render/MaterialFile.h"
#include "platform/storage/Resources.h"
#include "tests/support/TestWorld.h"

using namespace platform;
using testing_support::TempDir;

namespace {

// root/assets/... holds the packaged files; root/ itself stands for the rest of the disk.
class ResourceLookup : public ::testing::Test {
protected:
    // GoogleTest calls this before each test on a new fixture, so every test starts from the same
    // files. The two Secret files lie one level above assets: a lookup that followed "../Secret"
    // or "Skins/../../Secret" would find a real file there and fail its test.
    void SetUp() override {
        std::filesystem::create_directories(Assets() + "/Skins/nested");
        std::filesystem::create_directories(Assets() + "/Notes");
        Write(Assets() + "/Skins/Skins.csv", "cube,price\n");
        // Shares its path without extension with Skins.csv and differs in content, so the text
        // returned shows which of the two was picked.
        Write(Assets() + "/Skins/Skins.txt", "the csv comes first\n");
        Write(Assets() + "/Notes/Readme.txt", "plain text\n");
        Write(Assets() + "/Skins/Cheese.material", "color=#FFCC00\nsurface=plain\n");
        // The file exists, so refusing "Skins/nested/Deep" must come from the shape of the path
        // and not from a missing file.
        Write(Assets() + "/Skins/nested/Deep.material", "color=#000000\n");
        Write(root_.File("Secret.material"), "color=#FF0000\n");
        Write(root_.File("Secret.csv"), "secret\n");
    }
    std::string Assets() const { return root_.File("assets"); }
    static void Write(const std::string& path, const std::string& text) {
        // The temporary stream closes at the end of this statement, so the text is in the file
        // before the next line runs.
        std::ofstream(path, std::ios::binary) << text;
    }

    TempDir root_;
};

}  // namespace

TEST_F(ResourceLookup, TextIsFoundByPathWithoutExtension) {
    EXPECT_EQ(Resources::LoadText(Assets(), "Skins/Skins"), "cube,price\n");
    EXPECT_EQ(Resources::LoadText(Assets(), "Notes/Readme"), "plain text\n");
    EXPECT_EQ(Resources::LoadText(Assets(), "Skins/Missing"), std::nullopt);
    // The extension is not part of a resource path; giving it finds nothing although Skins.csv
    // exists.
    EXPECT_EQ(Resources::LoadText(Assets(), "Skins/Skins.csv"), std::nullopt);
}

TEST_F(ResourceLookup, PathsThatCouldLeaveTheAssetsFolderAreRefused) {
    const char* materials[] = {"Skins/../Secret",  "Skins/../../Secret",
                               "Skins/..",         "Skins/nested/Deep",
                               "Skins/..\\Secret", "Skins\\..\\..\\Secret",
                               "/Secret",          "Skins//Cheese",
                               "Skins/",           ""};
    for (const char* path : materials) {
        SCOPED_TRACE(path);
        // Without clearing here, the line logged for the first path would satisfy the check for
        // all the later ones.
        Log::Clear();
        EXPECT_EQ(MaterialFile::Load(Assets(), path), std::nullopt);
        // A refusal and a plain miss both return nullopt; only the log tells them apart.
        EXPECT_FALSE(Log::Lines().empty());
    }
    Log::Clear();
    EXPECT_EQ(Resources::LoadText(Assets(), "../Secret"), std::nullopt);
    // One refused path gives one line, not one for each extension a text may have.
    EXPECT_EQ(Log::Lines().size(), 1u);

    // A missing material is an ordinary miss, not a refusal.
    Log::Clear();
    EXPECT_EQ(MaterialFile::Load(Assets(), "Skins/Nobody"), std::nullopt);
    EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(ResourceLookup, MaterialFileFillsTheMaterialAndSkipsBadLines) {
    Write(Assets() + "/Skins/Wood Cube.material",
          "# a catalogue name may hold blanks\n"
          "color = #8B5A2B\n"
          "surface=textured\n"
          "pattern=rings\n"
          "accent=#10203040\n"
          "glossiness=0.25\n"
          "surface=velvet\n"
          "glossiness=1.5\n"
          "accent=#12345G\n"
          "shine=7\n"
          "no equals sign\n");
    Log::Clear();
    auto material = MaterialFile::Load(Assets(), "Skins/Wood Cube");
    ASSERT_TRUE(material);
    // The name is the last part of the path, with its blank kept.
    EXPECT_EQ(material->name, "Wood Cube");
    // Each pair of hex digits is divided by 255, so 8B becomes 139 / 255, about 0.545. Six digits
    // leave alpha at 1; the accent below has eight, and its last pair, 40, gives an alpha of 64 /
    // 255.
    EXPECT_EQ(material->color, (Color{0x8B / 255.0f, 0x5A / 255.0f, 0x2B / 255.0f, 1}));
    // The later "surface=velvet" is skipped and does not reset the value, so the earlier good line
    // still counts.
    EXPECT_EQ(material->surface, Material::Surface::Textured);
    EXPECT_EQ(material->pattern, "rings");
    EXPECT_EQ(material->accent,
              (Color{0x10 / 255.0f, 0x20 / 255.0f, 0x30 / 255.0f, 0x40 / 255.0f}));
    // The later 1.5 is dropped, not clamped to 1, so 0.25 stays.
    EXPECT_EQ(material->glossiness, 0.25f);
    // One line each for velvet, 1.5, the colour ending in G, the unknown key shine and the text
    // without an equals sign.
    EXPECT_EQ(Log::Lines().size(), 5u);
    EXPECT_TRUE(Log::Contains(
        "Skins/Wood Cube.material line 7: a surface is plain, wood, iron, rock or textured, "
        "skipped"));

    auto plain = MaterialFile::Load(Assets(), "Skins/Cheese");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->surface, Material::Surface::Plain);
    // Cheese.material does not mention glossiness, so the default of a new Material must remain.
    EXPECT_EQ(plain->glossiness, Material{}.glossiness);
}
