// The skin catalogue's line and cell rules, read from small files on disk.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "game/skins/CSVReader.h"
#include "game/spawn/CubeSpawnController.h"
#include "platform/engine/Log.h"
#include "platform/storage/Files.h"
#include "platform/storage/PreferenceStore.h"
#include "tests/game/play/GameplayWorld.h"
#include "tests/support/TestWorld.h"

namespace {

using game::CSVReader;
using game::SkinCube;
using testing_support::TempDir;

/// Writes `text` to a file and reads it back through the catalogue reader.
CSVReader ReadFixture(const TempDir& dir, const std::string& text) {
    const std::string path = dir.File("Skins.csv");
    // Binary mode keeps CR and LF as written, which the line break tests depend on. The unnamed
    // stream closes at the end of the statement, so the text is on disk before it is read back,
    // and each call overwrites the previous fixture.
    std::ofstream(path, std::ios::binary) << text;
    std::optional<std::string> back = platform::Files::ReadText(path);
    // A fatal assertion cannot be used in a function that returns a value. A failed read is
    // therefore recorded here, and the test goes on with an empty text.
    EXPECT_TRUE(back.has_value());
    return CSVReader::FromText(back.value_or(""), "Skins.csv");
}

SkinCube Skin(std::string name, std::string description, int price, std::string cube, int value,
              int type) {
    // The values are matched by position, so their order must follow the fields of SkinCube.
    return {std::move(name), std::move(description), price, std::move(cube), value, type};
}

void ExpectSkins(const std::vector<SkinCube>& got, const std::vector<SkinCube>& want) {
    // Stopping on a size mismatch keeps the loop from indexing past the shorter list. It leaves
    // only this helper; the calling test carries on.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        EXPECT_EQ(got[i].nameCube, want[i].nameCube);
        EXPECT_EQ(got[i].description, want[i].description);
        EXPECT_EQ(got[i].price, want[i].price);
        EXPECT_EQ(got[i].cube, want[i].cube);
        EXPECT_EQ(got[i].valueCube, want[i].valueCube);
        EXPECT_EQ(got[i].type, want[i].type);
    }
}

// Using the reader's own header keeps the fixtures in step with its column names and order.
constexpr const char* HEADER = CSVReader::HEADER;

TEST(SkinCatalogue, CellRulesOnSmallFiles) {
    // Some cases traced: three quotes on each side of Gold all go, while those around hi stay
    // because they are not at the ends of the cell. 1\2 loses its backslash and reads as 12. +16
    // and -0 are accepted as 16 and 0. With a header of four columns, the row's 64 and 2 are not
    // read, so value and type stay 0 although the cells are there.
    const struct {
        const char* name;
        std::string text;
        // The expected rows stand in file order; an empty list means that the text yields no skin
        // and no failure either.
        std::vector<SkinCube> want;
    } cases[] = {
        {"empty file", "", {}},
        {"header only", std::string(HEADER) + "\n", {}},
        {"quoted comma stays in its cell",
         std::string(HEADER) + "\nRed,\"soft, warm\",10,red,2,0\n",
         {Skin("Red", "soft, warm", 10, "red", 2, 0)}},
        {"every leading and trailing quote goes, inner ones stay",
         std::string(HEADER) + "\n\"\"\"Gold\"\"\",say \"hi\" now,5,gold,4,0\n",
         {Skin("Gold", "say \"hi\" now", 5, "gold", 4, 0)}},
        {"backslashes are deleted anywhere",
         std::string(HEADER) + "\na\\b,\\x\\,1\\2,c\\,8,0\n",
         {Skin("ab", "x", 12, "c", 8, 0)}},
        {"spaces are kept in text, allowed around numbers",
         std::string(HEADER) + "\n Blue , ,\t 7 \v,blue, +16 , -0\n",
         {Skin(" Blue ", " ", 7, "blue", 16, 0)}},
        {"empty first cell and blank lines are skipped",
         std::string(HEADER) + "\n,lost,1,x,2,0\n\nKept,,3,k,2,0\n\n",
         {Skin("Kept", "", 3, "k", 2, 0)}},
        {"a short header limits the columns",
         "nameCube,description,price,cube\nA,,9,a,64,2,extra\n",
         {Skin("A", "", 9, "a", 0, 0)}},
        {"a short row keeps the defaults",
         std::string(HEADER) + "\nB,desc\n",
         {Skin("B", "desc", 0, "", 0, 0)}},
        {"cells beyond the sixth are ignored",
         std::string(HEADER) + ",more\nC,,1,c,2,1,junk\n",
         {Skin("C", "", 1, "c", 2, 1)}},
        {"32-bit limits are numbers",
         std::string(HEADER) + "\nD,,2147483647,d,-2147483648,0\n",
         {Skin("D", "", 2147483647, "d", -2147483648, 0)}},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectSkins(ReadFixture(dir, c.text).Read(), c.want);
    }
}

TEST(SkinCatalogue, EveryLineBreakKindYieldsTheSameRecords) {
    const std::vector<SkinCube> want = {Skin("A", "", 1, "a", 2, 0), Skin("B", "x", 2, "b", 4, 1)};
    TempDir dir;
    for (const char* br : {"\r\n", "\n", "\r", "\n\r"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(br)));
        // As a std::string the break can be joined to HEADER, which is a plain C string.
        const std::string b(br);
        const CSVReader reader =
            ReadFixture(dir, HEADER + b + "A,,1,a,2,0" + b + "B,x,2,b,4,1" + b);
        ExpectSkins(reader.Read(), want);
        // The empty piece after the final break is not a line of the file.
        EXPECT_EQ(reader.ReadEntries().size(), 2u);
    }
    // LF CR is one break and CR LF is one break; LF LF is two, so a blank line between.
    EXPECT_EQ(CSVReader::SplitLines("a\n\rb\r\nc\n\nd").size(), 5u);
    // CR LF is taken as one break and the CR left over as a second, so the pieces are "a", an
    // empty line and "b".
    EXPECT_EQ(CSVReader::SplitLines("a\r\n\rb").size(), 3u);
}

TEST(SkinCatalogue, BadNumbersSkipTheirRowWithLineNumberAndReason) {
    TempDir dir;
    const CSVReader reader = ReadFixture(dir, std::string(HEADER) +
                                                  "\nGood,,1,g,2,0"
                                                  "\nEmpty,,,e,2,0"
                                                  "\nHex,,0x1,h,2,0"
                                                  "\nExp,,1e3,x,2,0"
                                                  "\nBig,,5,b,2147483648,0"
                                                  "\nTiny,,5,t,2,-2147483649"
                                                  "\nSigns,,+-1,s,2,0"
                                                  "\nInner,,1 2,i,2,0"
                                                  "\nLast,,4,l,8,0\n");
    const std::vector<CSVReader::Entry> entries = reader.ReadEntries();
    // Entries cover every data row, bad ones included: seven skipped ones and the two good ones at
    // the start and the end.
    ASSERT_EQ(entries.size(), 9u);
    // The out-of-range values lie one step beyond the limits: 2147483648 is one above the largest
    // 32-bit number and -2147483649 one below the smallest. The reason is compared as a whole
    // text, so rewording a message means changing it here as well.
    const struct {
        int line;
        const char* reason;
    } skipped[] = {
        {3, "price is empty"},
        {4, "price \"0x1\" is not a decimal whole number"},
        {5, "price \"1e3\" is not a decimal whole number"},
        {6, "valueCube \"2147483648\" is out of the 32-bit range"},
        {7, "type \"-2147483649\" is out of the 32-bit range"},
        {8, "price \"+-1\" is not a decimal whole number"},
        {9, "price \"1 2\" is not a decimal whole number"},
    };
    for (const auto& s : skipped) {
        SCOPED_TRACE(s.line);
        const CSVReader::Entry& e = entries[static_cast<std::size_t>(s.line - 2)];
        EXPECT_EQ(e.line, s.line);
        EXPECT_FALSE(e.record.has_value());
        EXPECT_EQ(e.skipped, s.reason);
    }
    // ReadEntries has already gone over the same rows, so the log is cleared to make sure that the
    // line checked below comes from Read.
    platform::Log::Clear();
    // Bad rows are dropped one at a time: Last comes after seven of them and is still returned.
    ExpectSkins(reader.Read(), {Skin("Good", "", 1, "g", 2, 0), Skin("Last", "", 4, "l", 8, 0)});
    EXPECT_TRUE(
        platform::Log::Contains("Skins.csv line 4 skipped: price \"0x1\" is not a decimal "
                                "whole number"));
}

TEST(SkinCatalogue, AMegabyteLineIsOneCell) {
    TempDir dir;
    // 1 << 20 is 1,048,576 characters, all in the first cell.
    const std::string longName(1 << 20, 'n');
    // Many quoted commas too, so the cell split walks the whole line.
    std::string description = "\"";
    for (int i = 0; i < 100000; ++i) description += "a,";
    description += "\"";
    const CSVReader reader =
        ReadFixture(dir, std::string(HEADER) + "\n" + longName + "," + description + ",3,l,2,0\n");
    const std::vector<SkinCube> skins = reader.Read();
    ASSERT_EQ(skins.size(), 1u);
    EXPECT_EQ(skins[0].nameCube.size(), longName.size());
    // The loop wrote "a," 100,000 times, which makes 200,000 characters once the outer quotes are
    // gone. Had one of those commas split the cell, the price would have been read from the wrong
    // place.
    EXPECT_EQ(skins[0].description.size(), 200000u);
    EXPECT_EQ(skins[0].price, 3);
}

TEST(SkinCatalogue, AMissingCatalogueIsEmptyWithALogLine) {
    testing_support::TestWorld world;
    platform::Log::Clear();
    // This constructor takes a resource name without an extension, where FromText takes the text
    // itself. A missing resource does not throw; the reader merely reports itself as not loaded.
    const CSVReader reader("Skins/NoSuchCatalogue");
    EXPECT_FALSE(reader.Loaded());
    EXPECT_TRUE(reader.Read().empty());
    EXPECT_TRUE(
        platform::Log::Contains("No skin catalogue at Skins/NoSuchCatalogue: no skins this run"));
}

TEST(SkinCatalogue, ResourceNamesThatCouldLeaveTheSkinsFolderLoadNoMaterial) {
    testing_support::TestWorld world;
    // Names with a slash, the name ".." and the empty name must load nothing. "missing" has a
    // plain form and fails because there is no such resource, so both ways of failing are covered.
    const struct {
        const char* cube;
        bool loads;
    } cases[] = {
        {"candy", true},    {"../Colors/Colors", false}, {"..", false},
        {"a/b", false},     {"nested/x", false},         {"", false},
        {"missing", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cube);
        platform::Log::Clear();
        // The skin is built directly, so its name reaches LoadMaterial without passing through the
        // cell rules.
        SkinCube skin = Skin("S", "", 1, c.cube, 2, 0);
        EXPECT_EQ(CSVReader::LoadMaterial(skin).has_value(), c.loads);
        if (!c.loads) {
            // The log was cleared for this case, so each refusal must have left a line of its own.
            EXPECT_FALSE(platform::Log::Lines().empty());
        }
    }
    // The backslash is tried on the name check itself, since the cell rules delete backslashes and
    // a catalogue row could not deliver one.
    EXPECT_FALSE(CSVReader::IsSafeResourceName("a\\b"));
}

TEST(SkinCatalogue, ThePackagedCatalogueHasMaterialAndModelSkinsAndTheRewardSkin) {
    testing_support::TestWorld world;
    const std::vector<SkinCube> skins = CSVReader::Instance().Read();
    ASSERT_GE(skins.size(), 8u);
    std::set<int> types;
    bool cheese = false;
    for (const SkinCube& s : skins) {
        SCOPED_TRACE(s.nameCube);
        types.insert(s.type);
        // Type 0 skins are dressed by a material, which must therefore load. The other types use a
        // model and are not checked for one.
        if (s.type == 0) {
            EXPECT_TRUE(CSVReader::LoadMaterial(s).has_value());
        }
        // The reward skin needs a description, because that text is what makes the skins screen
        // leave out its buy button.
        if (s.cube == "cheese") cheese = !s.description.empty();
    }
    EXPECT_TRUE(types.count(0) && types.count(1) && types.count(2));
    EXPECT_TRUE(cheese);
}

TEST(SkinCatalogue, AnUnlockedSkinDressesCubesOfItsValueFirstInCatalogueOrder) {
    // A skin counts as unlocked when the preference named after its resource is 1. These are set
    // through the world's constructor, so they are in place before the skins are looked up.
    testing_support::GameplayWorld g([](platform::PreferenceStore& prefs) {
        prefs.Set("candy", 1);
        prefs.Set("cutgem", 1);
    });
    game::CubeSpawnController& spawn = g.Spawn();
    const std::vector<SkinCube>& rows = spawn.SkinCubesData();
    ASSERT_FALSE(rows.empty());
    // The lookup goes by cube value, and the result is empty when no unlocked skin has that value,
    // as for 4 below. That is why each result is asserted before it is dereferenced.
    const std::optional<game::ElementSkin> two = spawn.GetSkin(2);
    ASSERT_TRUE(two.has_value());
    EXPECT_EQ(two->type, 0);
    ASSERT_TRUE(two->material.has_value());
    EXPECT_EQ(two->material->pattern, "stripes");
    const std::optional<game::ElementSkin> gem = spawn.GetSkin(64);
    ASSERT_TRUE(gem.has_value());
    EXPECT_EQ(gem->type, 1);
    // Locked skins dress nothing.
    EXPECT_FALSE(spawn.GetSkin(4).has_value());
}

}  // namespace
