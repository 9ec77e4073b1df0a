// The board file: its text, the save and resume through the real file, bad files, and crashes.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <functional>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <set>
#include <thread>

#include "game/board/Cube.h"
#include "game/board/Pool_Manager.h"
#include "game/persistence/JsonHelper.h"
#include "game/rules/GameConstants.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/RigidBody.h"
#include "platform/storage/DurableWriter.h"
#include "platform/storage/Files.h"
#include "platform/tween/Tween.h"
#include "tests/game/persistence/BoardWorld.h"

namespace {

using board_file_test::BoardWorld;
using board_file_test::ReadFile;
using board_file_test::WriteFile;
using game::Cube;
using game::CubeStorage;
using game::JsonHelper;
using platform::Quat;
using platform::Vec3;

// The file the game itself loads and saves in `dir`. Tests plant a board here before they build a
// BoardWorld and read it back after a save; the names of kept and temporary files begin with it
// too.
std::string BoardPath(const std::string& dir) {
    return dir + "/CubeStorage.json";
}

TEST(BoardText, EveryFloatReadsBackAsTheSameFloat) {
    // A fixed seed, so each run draws the same records and a failing record number can be
    // reproduced.
    std::mt19937 bits(7);
    std::vector<CubeStorage> records;
    auto randomFloat = [&] {
        for (;;) {
            // Any 32 bits make some float, but those with all exponent bits set are infinities or
            // NaNs. That is one pattern in 256, and the loop simply draws again.
            const float f = std::bit_cast<float>(static_cast<std::uint32_t>(bits()));
            if (std::isfinite(f)) return f;
        }
    };
    // Edge values first, then random bit patterns over the whole range of finite floats.
    const float edges[] = {0.0f,
                           -0.0f,
                           0.1f,
                           1.0f / 3.0f,
                           std::numeric_limits<float>::max(),
                           -std::numeric_limits<float>::max(),
                           std::numeric_limits<float>::min(),
                           std::numeric_limits<float>::denorm_min(),
                           16777217.0f,
                           -11.0f};
    // Quat takes w first, as the expected texts in the next test show, so the edge value lands in
    // w, x and y. The loop further down sets w to 1, which leaves it tested in the position and in
    // the quaternion's x and y.
    for (float e : edges) records.emplace_back(Vec3{e, e, e}, Quat{e, e, e, 1}, 2);
    for (int i = 0; i < 20000; ++i)
        records.emplace_back(Vec3{randomFloat(), randomFloat(), randomFloat()},
                             Quat{randomFloat(), randomFloat(), randomFloat(), randomFloat()},
                             static_cast<std::int32_t>(bits()));
    // A quaternion of no length is refused on reading; give every random one some.
    for (CubeStorage& r : records) r.quaternion.w = 1;

    const std::string text = JsonHelper::ToJson(records);
    EXPECT_EQ(text.find_first_of(" \n\t"), std::string::npos) << "compact text";
    JsonHelper::Read read = JsonHelper::FromJson(text);
    ASSERT_TRUE(read.ok) << read.error;
    // Only the cap keeps records out; the rest reads back bit for bit.
    ASSERT_EQ(read.wrapper.Items.size(), JsonHelper::MAX_ITEMS);
    for (std::size_t i = 0; i < read.wrapper.Items.size(); ++i) {
        const CubeStorage& a = records[i];
        const CubeStorage& b = read.wrapper.Items[i];
        // Positions are compared by their bits because == holds -0.0 and 0.0 equal, and a sign
        // lost in the text would pass unnoticed.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(a.position.x),
                  std::bit_cast<std::uint32_t>(b.position.x));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(a.position.y),
                  std::bit_cast<std::uint32_t>(b.position.y));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(a.position.z),
                  std::bit_cast<std::uint32_t>(b.position.z));
        EXPECT_TRUE(a == b) << "record " << i;
    }
    // Past the cap: read in slices of the cap's size, every record comes back.
    for (std::size_t from = 0; from < records.size(); from += JsonHelper::MAX_ITEMS) {
        // 10 edge records and 20000 random ones make 20010; with a cap of 200 that is 100 full
        // slices and a last one of 10, which the min cuts to size.
        std::vector<CubeStorage> slice(
            records.begin() + static_cast<std::ptrdiff_t>(from),
            records.begin() + static_cast<std::ptrdiff_t>(
                                  std::min(records.size(), from + JsonHelper::MAX_ITEMS)));
        JsonHelper::Read part = JsonHelper::FromJson(JsonHelper::ToJson(slice));
        // A record refused on reading would shorten the list, so the sizes are settled before
        // records are compared by index.
        ASSERT_EQ(part.wrapper.Items.size(), slice.size());
        for (std::size_t i = 0; i < slice.size(); ++i)
            ASSERT_TRUE(slice[i] == part.wrapper.Items[i]) << "record " << from + i;
    }
}

TEST(BoardText, IsTheCompactWrapperWithMembersInOrder) {
    EXPECT_EQ(JsonHelper::ToJson({}), R"({"Items":[]})");
    // The text gives 0.8 and not 0.800000012: the fewest digits that still read back as the same
    // float. Whole numbers keep their ".0". Quat{1, 0, 0, 0} comes out as w = 1, which shows that
    // the constructor's order differs from the order in the file.
    EXPECT_EQ(JsonHelper::ToJson({CubeStorage({1.5f, 0.8f, -11.0f}, Quat{1, 0, 0, 0}, 8)}),
              R"({"Items":[{"position":{"x":1.5,"y":0.8,"z":-11.0},)"
              R"("quaternion":{"x":0.0,"y":0.0,"z":0.0,"w":1.0},"value":8}]})");
    // Covers the sign of -0.0, the exponent form and the smallest 32-bit integer. That integer is
    // written as a subtraction because 2147483648 does not fit an int, so negating it would not
    // give an int.
    EXPECT_EQ(
        JsonHelper::ToJson({CubeStorage({0.1f, -0.0f, 1e-7f}, Quat{0.5f, -0.5f, 0.5f, -0.5f}, 0),
                            CubeStorage({}, Quat{1, 0, 0, 0}, -2147483647 - 1)}),
        R"({"Items":[{"position":{"x":0.1,"y":-0.0,"z":1e-07},)"
        R"("quaternion":{"x":-0.5,"y":0.5,"z":-0.5,"w":0.5},"value":0},)"
        R"({"position":{"x":0.0,"y":0.0,"z":0.0},)"
        R"("quaternion":{"x":0.0,"y":0.0,"z":0.0,"w":1.0},"value":-2147483648}]})");
    // The indented form is the same document.
    const std::vector<CubeStorage> one{CubeStorage({1, 2, 3}, Quat{1, 0, 0, 0}, 4)};
    const std::string pretty = JsonHelper::ToJson(one, true);
    EXPECT_NE(pretty.find('\n'), std::string::npos);
    JsonHelper::Read read = JsonHelper::FromJson(pretty);
    ASSERT_TRUE(read.ok);
    EXPECT_TRUE(read.wrapper.Items == one);
}

/// Lays out a board of two 8s (one turned) and a wood cube, as a game would have it.
void LayOutBoard(BoardWorld& game) {
    game::Pool_Manager& pool = *game::Pool_Manager::instance;
    auto& spawn = game.Spawn();
    // Takes the launch cube off the list as well, so a save of this board holds exactly the three
    // cubes joined below.
    spawn.ClearBoard();
    const Quat turned = Quat::Euler(10, 33.3f, -4);
    platform::SceneObject& a =
        pool.GetCube({-2.25f, 0.81f, 3.1f}, Quat::Identity(), false, Cube::Type::NORMAL);
    a.GetBehaviour<Cube>()->SetValue(8);
    platform::SceneObject& b =
        pool.GetCube({1.7f, 0.81f, 6.45f}, turned, false, Cube::Type::NORMAL);
    b.GetBehaviour<Cube>()->SetValue(8);
    platform::SceneObject& h =
        pool.GetCube({0.3f, 0.81f, 9.0f}, Quat::Identity(), false, Cube::Type::HEAVY);
    h.GetBehaviour<Cube>()->SetSpecial(Cube::HEAVY_TYPE::ROCK);
    // The order of joining is the order of the records: the tests rely on index 0 and 1 being the
    // 8s and index 2 the heavy cube.
    spawn.JoinBoard(a);
    spawn.JoinBoard(b);
    spawn.JoinBoard(h);
}

TEST(BoardSave, ARestartedGamePicksUpTheBoardExactlyAsSaved) {
    testing_support::TempDir dir;
    std::vector<CubeStorage> saved;
    {
        // The block ends the first game before the second starts on the same folder, so the board
        // can only travel through the file. `saved` is declared outside it to outlive that game.
        BoardWorld first(dir.Path(), false);
        LayOutBoard(first);
        first.Storage().SaveCubes(first.Spawn().BoardCubes());
        JsonHelper::Read read = JsonHelper::FromJson(ReadFile(BoardPath(dir.Path())));
        ASSERT_TRUE(read.ok);
        saved = read.wrapper.Items;
        ASSERT_EQ(saved.size(), 3u);
        // Taken from the cubes as they lie, so the file says exactly where they were.
        for (std::size_t i = 0; i < 3; ++i) {
            // Equality can be exact because no frame runs between laying out the board and saving
            // it; a single physics step could shift the cubes.
            const platform::Transform& t = first.Spawn().BoardCubes()[i]->GetTransform();
            EXPECT_EQ(saved[i].position.x, t.Position().x);
            EXPECT_EQ(saved[i].quaternion.y, t.Rotation().y);
        }
        EXPECT_EQ(saved[2].value, 0) << "a heavy cube is stored as 0";
    }
    BoardWorld second(dir.Path(), true);
    // The new game's launch cube is placed before the board is restored.
    std::vector<platform::ObjectRef<platform::SceneObject>> board;
    // The list of the new game also holds its launch cube, so it is filtered out here; the
    // remaining cubes stand in the order of the file.
    for (const auto& ref : second.Spawn().BoardCubes())
        if (ref != second.Spawn().TempCube()) board.push_back(ref);
    ASSERT_EQ(board.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const platform::Transform& t = board[i]->GetTransform();
        EXPECT_EQ(t.Position().x, saved[i].position.x);
        EXPECT_EQ(t.Position().y, saved[i].position.y);
        EXPECT_EQ(t.Position().z, saved[i].position.z);
        EXPECT_EQ(t.Rotation().x, saved[i].quaternion.x);
        EXPECT_EQ(t.Rotation().y, saved[i].quaternion.y);
        EXPECT_EQ(t.Rotation().z, saved[i].quaternion.z);
        EXPECT_EQ(t.Rotation().w, saved[i].quaternion.w);
    }
    EXPECT_EQ(board[0]->GetBehaviour<Cube>()->GetValue(), 8);
    EXPECT_EQ(board[1]->GetBehaviour<Cube>()->GetValue(), 8);
    // A heavy cube's record carries only the value 0, not which kind it was, so the kind is chosen
    // anew on loading and the test accepts either one with its own full count.
    const Cube& heavy = *board[2]->GetBehaviour<Cube>();
    EXPECT_EQ(heavy.type, Cube::Type::HEAVY);
    // A rock comes back as wood or iron, at full strength.
    if (heavy.heavyType == Cube::HEAVY_TYPE::WOOD)
        EXPECT_EQ(heavy.countToBroken, game::GameConstants::COUNT_TO_BROKEN_WOOD);
    else if (heavy.heavyType == Cube::HEAVY_TYPE::IRON)
        EXPECT_EQ(heavy.countToBroken, game::GameConstants::COUNT_TO_BROKEN_IRON);
    else
        ADD_FAILURE() << "restored heavy cube is neither wood nor iron";
    // Restored cubes do not count as values reached.
    EXPECT_EQ(second.Spawn().PlayfieldValues(), std::vector<int>{2});
}

TEST(BoardSave, AnEmptyBoardSavesAnEmptyArrayAndRestoresNothing) {
    testing_support::TempDir dir;
    {
        BoardWorld first(dir.Path(), false);
        auto& spawn = first.Spawn();
        spawn.ClearBoard();
        first.Storage().SaveCubes(spawn.BoardCubes());
        // An empty board is still a valid board in the file, unlike the zero-length file that
        // clearing leaves.
        EXPECT_EQ(ReadFile(BoardPath(dir.Path())), R"({"Items":[]})");
    }
    BoardWorld second(dir.Path(), true);
    // Only the new launch cube: no pattern was built around it.
    second.world.Seconds(5);
    // The five seconds before this give a delayed spawn time to show up in the count.
    EXPECT_EQ(second.Spawn().BoardCubes().size(), 1u);
}

TEST(BoardSave, FailedWritesKeepTheOldBoardAndAreLoggedOncePerRunOfFailures) {
    testing_support::TempDir dir;
    const std::string path = BoardPath(dir.Path());
    BoardWorld game(dir.Path(), false);
    LayOutBoard(game);
    game.Storage().SaveCubes(game.Spawn().BoardCubes());
    const std::string before = ReadFile(path);
    platform::Log::Clear();
    // The write now fails at its sync step, so the new text must never take the place of the old
    // file.
    platform::Files::InjectWriteFault(platform::Files::WriteFault::Sync);
    // One cube fewer makes the next saves differ from `before`. With the same board, an unchanged
    // file would not show whether the failed writes had left it alone.
    game.Spawn().LeaveBoard(*game.Spawn().BoardCubes().back());
    for (int i = 0; i < 5; ++i) game.Storage().SaveCubes(game.Spawn().BoardCubes());
    // The saves go through a background writer, so they are waited for while the fault is still
    // set; one still pending could otherwise succeed after the fault is lifted.
    game.Storage().FinishWrites();
    platform::Files::InjectWriteFault(platform::Files::WriteFault::None);
    EXPECT_EQ(ReadFile(path), before);
    ASSERT_EQ(platform::Log::Lines().size(), 1u) << "one line for the run of failed writes";
    EXPECT_NE(platform::Log::Lines()[0].text.find("further failed saves are not logged"),
              std::string::npos);
    game.world.Frames(10);

    // A save that succeeds ends the run: the next failure is news again.
    game.Storage().SaveCubes(game.Spawn().BoardCubes());
    game.Storage().FinishWrites();
    EXPECT_NE(ReadFile(path), before);
    // Cleared after the successful save, so the count below covers the second run of failures
    // alone: three failed saves, one line. This time the fault hits the write step instead of the
    // sync.
    platform::Log::Clear();
    platform::Files::InjectWriteFault(platform::Files::WriteFault::Write);
    for (int i = 0; i < 3; ++i) game.Storage().SaveCubes(game.Spawn().BoardCubes());
    game.Storage().FinishWrites();
    platform::Files::InjectWriteFault(platform::Files::WriteFault::None);
    EXPECT_EQ(platform::Log::Lines().size(), 1u);
}

TEST(BoardSave, ClearingLeavesAnEmptyFile) {
    testing_support::TempDir dir;
    BoardWorld game(dir.Path(), false);
    LayOutBoard(game);
    game.Storage().SaveCubes(game.Spawn().BoardCubes());
    // Clearing truncates the file rather than deleting it, so it must still exist and hold no
    // bytes at all.
    game.Storage().ClearJSON();
    EXPECT_TRUE(platform::Files::Exists(BoardPath(dir.Path())));
    EXPECT_EQ(ReadFile(BoardPath(dir.Path())), "");
}

/// The text of `n` records at the same place, value 2 each.
std::string Records(std::size_t n) {
    std::string items;
    for (std::size_t i = 0; i < n; ++i) {
        if (i) items += ',';
        // The position (0, 0.81, 2) is the mark by which the bad-file test recognises restored
        // cubes, so the two places have to change together.
        items += R"({"position":{"x":0.0,"y":0.81,"z":2.0},)"
                 R"("quaternion":{"x":0.0,"y":0.0,"z":0.0,"w":1.0},"value":2})";
    }
    return R"({"Items":[)" + items + "]}";
}

struct BadFile {
    const char* name;
    std::string text;
    /// Kept aside as CubeStorage.json.bad, with the game started as with no file.
    bool keptAside;
    /// Board cubes restored from it (the launch cube is not counted).
    std::size_t restored;
    /// A part of the log line it must give.
    const char* logPart;
};

TEST(BoardLoad, BadFilesAreLoggedAndTheGameStillPlays) {
    // One valid record to build on: cut in half it makes the truncated case. Its first 10
    // characters are {"Items":[ so good.substr(10) is the record with the closing brackets, ready
    // to follow a bad record in the same array.
    const std::string good = Records(1);
    // Two kinds of damage are told apart. Text that is no board as a whole is moved aside and
    // restores nothing; a board with bad records stays in place and loses only those. 1e39 is
    // beyond the largest float, about 3.4e38. 4294967296 is 2^32, which cut to 32 bits would turn
    // into 0, the value of a heavy cube. Of 5000 records, 200 are kept and 4800 reported.
    const BadFile cases[] = {
        {"truncated", good.substr(0, good.size() / 2), true, 0, "is not a board (not JSON"},
        {"not JSON", "hello, board", true, 0, "is not a board (not JSON"},
        {"only blanks", "  \n", true, 0, "is not a board (not JSON"},
        {"a bare array", "[1,2,3]", true, 0, "is not a board (not a JSON object)"},
        {"Items missing", R"({"items":[]})", true, 0, R"(is not a board (no "Items" member))"},
        {"Items an object", R"({"Items":{"position":{}}})", true, 0,
         R"(is not a board ("Items" is not an array))"},
        {"deep nesting",
         R"({"Items":[)" + std::string(100000, '[') + std::string(100000, ']') + "]}", true, 0,
         "nested deeper than"},
        {"NaN",
         R"({"Items":[{"position":{"x":NaN,"y":0,"z":0},"quaternion":{"x":0,"y":0,"z":0,"w":1},"value":2}]})",
         true, 0, "is not a board (not JSON"},
        {"1e39 coordinate",
         R"({"Items":[{"position":{"x":1e39,"y":0.81,"z":0},"quaternion":{"x":0,"y":0,"z":0,"w":1},"value":2},)" +
             good.substr(10),
         false, 1, "record 0: its position is not three finite 32-bit floats"},
        {"value past 32 bits",
         R"({"Items":[{"position":{"x":0,"y":0.81,"z":0},"quaternion":{"x":0,"y":0,"z":0,"w":1},"value":4294967296}]})",
         false, 0, "record 0: its value is not a 32-bit integer"},
        {"value a string",
         R"({"Items":[{"position":{"x":0,"y":0.81,"z":0},"quaternion":{"x":0,"y":0,"z":0,"w":1},"value":"8"}]})",
         false, 0, "record 0: its value is not a 32-bit integer"},
        {"rotation of no length",
         R"({"Items":[{"position":{"x":0,"y":0.81,"z":0},"quaternion":{"x":0,"y":0,"z":0,"w":0},"value":2}]})",
         false, 0, "record 0: its quaternion has no length"},
        {"five thousand records", Records(5000), false, JsonHelper::MAX_ITEMS,
         "4800 past the first 200 are dropped"},
        {"byte-order mark", "\xEF\xBB\xBF" + good, false, 1, "begins with a byte-order mark"},
    };
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir dir;
        const std::string path = BoardPath(dir.Path());
        // The file has to be in place before the BoardWorld is built, since the board is loaded
        // during its construction.
        WriteFile(path, c.text);
        // Without this, a matching line left by the case before could satisfy the search below.
        platform::Log::Clear();
        BoardWorld game(dir.Path(), true);
        bool logged = false;
        for (const platform::LogLine& line : platform::Log::Lines())
            logged = logged || line.text.find(c.logPart) != std::string::npos;
        EXPECT_TRUE(logged) << "no log line with: " << c.logPart;
        EXPECT_EQ(platform::Files::Exists(path + ".bad"), c.keptAside);
        if (c.keptAside) {
            EXPECT_EQ(ReadFile(path + ".bad"), c.text) << "kept exactly as found";
            // The bad file is moved, not copied, so nothing is left under the board's own name
            // until the next save.
            EXPECT_FALSE(platform::Files::Exists(path));
        }
        // Every good record lies where the file put it (a new pattern's cubes start higher up).
        std::size_t restored = 0;
        // Cubes are counted by place and not by total, which leaves out the launch cube and any
        // pattern built in place of the board. All records of the long file share this place, so
        // it counts 200.
        for (const auto& ref : game.Spawn().BoardCubes())
            if (platform::Distance(ref->GetTransform().Position(), Vec3{0, 0.81f, 2}) < 0.01f)
                ++restored;
        EXPECT_EQ(restored, c.restored);
        EXPECT_TRUE(game.Spawn().TempCube()) << "a cube waits to be thrown";
        game.world.Frames(30);
        game.Storage().SaveCubes(game.Spawn().BoardCubes());
        EXPECT_TRUE(JsonHelper::FromJson(ReadFile(path)).ok) << "the next save writes a board";
    }
}

/// The name the `n`th board file kept aside before the last one has (0: the last).
std::string Kept(const std::string& path, int n) {
    // Gives ".bad" for 0, ".bad.1" for 1 and so on; the higher the number, the older the file.
    return path + ".bad" + (n == 0 ? std::string() : "." + std::to_string(n));
}

TEST(BoardLoad, EachBadBoardIsKeptAsideUnderItsOwnNameAndTheLastFiveStay) {
    testing_support::TempDir dir;
    const std::string path = BoardPath(dir.Path());
    // Seven bad boards for five places: at the end .bad holds board 6, .bad.1 holds board 5 and
    // .bad.4 holds board 2, while boards 0 and 1 are gone.
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        WriteFile(path, "bad board " + std::to_string(i));
        platform::Log::Clear();
        BoardWorld game(dir.Path(), true);
        bool said = false;
        // The comma after .bad is part of the search, so a line that names .bad.1 instead does not
        // match.
        for (const platform::LogLine& line : platform::Log::Lines())
            said = said || line.text.find("kept as " + path + ".bad,") != std::string::npos;
        EXPECT_TRUE(said) << "the newest is kept under the name it always had";
        // Checked early, while nothing has been dropped yet: the first file must have moved up by
        // one when the second arrived.
        if (i == 1) {
            EXPECT_EQ(ReadFile(Kept(path, 0)), "bad board 1");
            EXPECT_EQ(ReadFile(Kept(path, 1)), "bad board 0") << "two bad boards, two kept";
        }
    }
    for (int n = 0; n < game::StorageManager::KEPT_BAD_FILES; ++n)
        EXPECT_EQ(ReadFile(Kept(path, n)), "bad board " + std::to_string(6 - n));
    EXPECT_FALSE(platform::Files::Exists(Kept(path, game::StorageManager::KEPT_BAD_FILES)))
        << "the oldest are dropped past the last five";
}

/// What is at `path`, told apart enough to see that nothing of it changed.
std::string Fingerprint(const std::string& path) {
    struct stat info {};
    // lstat looks at the link itself and does not follow it, so a link to an endless device is
    // described by its target and never read.
    if (::lstat(path.c_str(), &info) != 0) return "nothing";
    if (S_ISLNK(info.st_mode)) {
        char target[256] = {};
        // readlink adds no terminating zero, so the length comes from its result; a failure, -1,
        // gives an empty target.
        const ssize_t n = ::readlink(path.c_str(), target, sizeof target - 1);
        return "a link to " + std::string(target, n > 0 ? static_cast<std::size_t>(n) : 0);
    }
    // Answered before anything is opened, as opening a FIFO for reading would wait for a writer.
    if (S_ISFIFO(info.st_mode)) return "a FIFO";
    if (S_ISDIR(info.st_mode)) return "a folder holding " + ReadFile(path + "/notes");
    std::ifstream in(path, std::ios::binary);
    // At most 4096 bytes are read and the full size is added from lstat, so even a file of several
    // gigabytes is compared cheaply.
    std::string head(4096, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));
    return "a file of " + std::to_string(info.st_size) + " bytes beginning " + head;
}

/// Runs `check` in a child process, which an alarm ends should the game hang on a file, and
/// where a game that reads an endless file whole dies alone; the child's failures are printed
/// there and fail the test here.
void InChild(const std::function<void()>& check) {
    // Output still buffered at the fork would be copied into the child and printed twice.
    std::fflush(stdout);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child runs only the check and leaves by _exit, so it neither returns into the remaining
    // tests nor runs the exit handlers it shares with the parent.
    if (child == 0) {
        ::alarm(120);
        check();
        std::fflush(stdout);
        ::_exit(testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child ended by a signal has no exit code, so this comes before the code is looked at. A
    // hang ends in the alarm's signal, which is 14 on Linux.
    ASSERT_TRUE(WIFEXITED(status)) << "the game died or hung on the file (signal "
                                   << (WIFSIGNALED(status) ? WTERMSIG(status) : 0) << ")";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "a check failed in the game's process, above";
}

TEST(BoardLoad, AHostileBoardFileIsKeptAsideUnreadAndTheGamePlaysOn) {
    const std::string board = Records(2);
    const struct Hostile {
        const char* name;
        // Puts the odd file at the given path. It runs inside the child, so a fault it injects is
        // gone when that process ends.
        std::function<void(const std::string& path)> make;
        const char* logPart;
    } cases[] = {
        {"a link to /dev/zero", [](const std::string& p) { ::symlink("/dev/zero", p.c_str()); },
         "it is a character device, not a regular file"},
        {"a FIFO", [](const std::string& p) { ::mkfifo(p.c_str(), 0600); },
         "it is a FIFO, not a regular file"},
        {"a folder",
         [](const std::string& p) {
             std::filesystem::create_directory(p);
             WriteFile(p + "/notes", "a player's notes");
         },
         "it is a folder, not a regular file"},
        // Sparse: six gigabytes that take no room on the disk.
        {"a huge file",
         [&](const std::string& p) {
             // A real board is written first and then stretched: 6 << 30 is 6442450944, the size
             // the log line must name. The shift needs a 64-bit operand, since the result does not
             // fit an int.
             WriteFile(p, board);
             ::truncate(p.c_str(), std::int64_t{6} << 30);
         },
         "it is 6442450944 bytes, more than the 1048576 bytes such a file may hold"},
        // A whole board out of reach, as a file of another owner is.
        {"unreadable",
         [&](const std::string& p) {
             WriteFile(p, board);
             platform::Files::InjectReadFault(p);
         },
         "Permission denied"},
        {"not JSON", [](const std::string& p) { WriteFile(p, "hello, board"); }, "not JSON"},
    };
    for (const Hostile& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir dir;
        const std::string path = BoardPath(dir.Path());
        InChild([&] {
            c.make(path);
            // Taken before the game starts, so the kept file can be compared with what was really
            // there; if `make` failed, the check below stops the case at once.
            const std::string before = Fingerprint(path);
            ASSERT_NE(before, "nothing");
            platform::Log::Clear();
            BoardWorld game(dir.Path(), true);
            platform::Files::InjectReadFault("");
            bool logged = false, kept = false;
            for (const platform::LogLine& line : platform::Log::Lines()) {
                logged = logged || line.text.find(c.logPart) != std::string::npos;
                kept = kept || line.text.find("kept as " + path + ".bad") != std::string::npos;
            }
            EXPECT_TRUE(logged) << "no log line with: " << c.logPart;
            EXPECT_TRUE(kept);
            EXPECT_EQ(Fingerprint(path + ".bad"), before) << "kept exactly as found";
            EXPECT_TRUE(game.Storage().Saving());
            EXPECT_EQ(game.Throw(3), 3) << "the game plays";
            EXPECT_TRUE(JsonHelper::FromJson(ReadFile(path)).ok) << "its throws are saved";
            // Checked again after the throws: saving has to write a new file at the board's path
            // and leave the one kept aside alone.
            EXPECT_EQ(Fingerprint(path + ".bad"), before);
        });
    }
}

TEST(BoardLoad, ABoardThatCanBeNeitherReadNorMovedAsideIsNeverWrittenOver) {
    testing_support::TempDir dir;
    const std::string path = BoardPath(dir.Path());
    const std::string board = Records(2);
    WriteFile(path, board);
    // Every kept name taken, the oldest by a folder of the player's that is not the game's to
    // drop: the board cannot be moved out of the way.
    for (int n = 0; n + 1 < game::StorageManager::KEPT_BAD_FILES; ++n)
        WriteFile(Kept(path, n), "kept " + std::to_string(n));
    // The last of the kept names, .bad.4 with five places. Making room for another file would mean
    // dropping this one, and it is a folder with something in it.
    const std::string folder = Kept(path, game::StorageManager::KEPT_BAD_FILES - 1);
    std::filesystem::create_directory(folder);
    WriteFile(folder + "/notes", "a player's notes");
    platform::Files::InjectReadFault(path);
    platform::Log::Clear();
    {
        BoardWorld game(dir.Path(), true);
        EXPECT_FALSE(game.Storage().Saving());
        EXPECT_EQ(game.Throw(4), 4) << "the game plays";
        // Clearing is a write as well, so it too has to leave the unreadable board alone.
        game.Storage().ClearJSON();
        int said = 0;
        for (const platform::LogLine& line : platform::Log::Lines())
            said += line.text.find("not saved, so the file is left as it is") != std::string::npos;
        // Four throws and a clear all ran with saving off, yet the log may hold only one line
        // about it.
        EXPECT_EQ(said, 1) << "said once";
    }
    platform::Files::InjectReadFault("");
    // Read after the block, so whatever the game does while it shuts down is covered too.
    EXPECT_EQ(ReadFile(path), board) << "byte for byte after a game";
    for (int n = 0; n + 1 < game::StorageManager::KEPT_BAD_FILES; ++n)
        EXPECT_EQ(ReadFile(Kept(path, n)), "kept " + std::to_string(n));
    EXPECT_EQ(ReadFile(folder + "/notes"), "a player's notes");
}

/// A board whose records all carry `tag`, `tag` of them (1 to 60).
std::vector<CubeStorage> TaggedBoard(int tag) {
    std::vector<CubeStorage> board;
    // The count doubles as the value and sets z, so a reader can take the tag from the first
    // record and rebuild the board it expects. Tag 3 gives three records with x 0, 0.1 and 0.2, z
    // 1/3 and value 3; a mixture of two boards cannot match.
    for (int i = 0; i < tag; ++i)
        board.emplace_back(
            Vec3{0.1f * static_cast<float>(i), 0.81f, 1.0f / static_cast<float>(tag)},
            Quat::AngleAxis(static_cast<float>(i), Vec3::Up()), tag);
    return board;
}

/// Saves boards of changing sizes as fast as it can until it is killed, starting on size `first`,
/// and writes a byte to `saved` once its first board is whole; in place, or through the
/// background writer the game saves with.
[[noreturn]] void SaveUntilKilled(const std::string& path, int first, int saved, bool background) {
    platform::DurableWriter writer;
    // n runs from 0 to 59 and wraps round, so the tags run from 1 to 60. Successive boards differ
    // in length, which lets a partial overwrite show.
    for (int n = first;; n = (n + 1) % 60) {
        const std::string text = JsonHelper::ToJson(TaggedBoard(n + 1));
        if (!background) {
            // A failed save ends the child with an exit code, which the parent tells apart from
            // its own kill.
            if (!platform::Files::WriteTextAtomic(path, text)) ::_exit(3);
        } else {
            writer.Write(path, text, false);
            // Waits only until the first board is reported, since the byte sent below promises a
            // board on disk. Later boards are handed over without waiting, so a kill can fall
            // while the writer is busy.
            if (saved >= 0) writer.Finish();
        }
        // The report is sent once; -1 then marks it as done, and the loop goes on saving until the
        // kill.
        if (saved >= 0 && ::write(saved, "s", 1) == 1) {
            ::close(saved);
            saved = -1;
        }
    }
}

TEST(BoardSave, AProcessKilledWhileSavingAlwaysLeavesOneWholeBoard) {
    for (const bool background : {false, true}) {
        SCOPED_TRACE(background ? "through the background writer" : "in place");
        testing_support::TempDir dir;
        const std::string path = BoardPath(dir.Path());
        // A whole board exists from the start, so the file can be read back after each kill,
        // including the first.
        ASSERT_TRUE(platform::Files::WriteTextAtomic(path, JsonHelper::ToJson(TaggedBoard(1))));
        std::mt19937 random(11);
        const int kills = background ? 100 : 300;
        std::set<int> seenTags;
        for (int k = 0; k < kills; ++k) {
            int saved[2];
            ASSERT_EQ(::pipe(saved), 0);
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                // Each child starts on another size.
                ::close(saved[0]);
                // Never returns, so the child cannot fall through into the parent's part of the
                // loop.
                SaveUntilKilled(path, k % 60, saved[1], background);
            }
            ::close(saved[1]);
            // The kill falls at a random moment of the saves after the first, however slowly a
            // loaded machine lets the child start.
            char first = 0;
            // The parent has closed its own writing end, so if the child dies before its first
            // save this read returns 0 instead of waiting forever.
            ASSERT_EQ(::read(saved[0], &first, 1), 1) << "the saver never saved";
            ::close(saved[0]);
            std::this_thread::sleep_for(
                std::chrono::microseconds(std::uniform_int_distribution<int>(0, 4000)(random)));
            ::kill(child, SIGKILL);
            int status = 0;
            ::waitpid(child, &status, 0);
            // Death by signal shows that the saver was still running when the kill came; an exit
            // of its own would mean that a save had failed.
            ASSERT_TRUE(WIFSIGNALED(status)) << "the saver stopped on its own";

            const JsonHelper::Read read = JsonHelper::FromJson(ReadFile(path));
            ASSERT_TRUE(read.ok) << "kill " << k << ": " << read.error;
            ASSERT_TRUE(read.skipped.empty());
            ASSERT_FALSE(read.wrapper.Items.empty());
            // The first record names the board all the others must belong to. Comparing with the
            // rebuilt board then catches a wrong count as well as records from another save.
            const int tag = read.wrapper.Items[0].value;
            ASSERT_EQ(read.wrapper.Items, TaggedBoard(tag))
                << "kill " << k << ": not one whole board";
            seenTags.insert(tag);
        }
        // The kills fell at different moments of different savers.
        EXPECT_GT(seenTags.size(), 20u);

        // The next game on the folder clears what the killed savers left half written, and only
        // that: the board and a file of another name stay.
        const auto leftovers = [&] {
            // rfind with position 0 matches only at the start of the name, and the comparison adds
            // 1 or 0 to the count.
            int n = 0;
            for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
                n += entry.path().filename().string().rfind("CubeStorage.json.tmp.", 0) == 0;
            return n;
        };
        ASSERT_TRUE(
            platform::Files::WriteTextAtomic(dir.Path() + "/CubeStorage.json.tmp.notes", "x"));
        // The notes file planted just above shares the prefix, so it is taken off the count of
        // files that savers left behind.
        const int unfinished = leftovers() - 1;
        EXPECT_GT(unfinished, 0) << "some kill fell mid-write";
        const std::string board = ReadFile(path);
        {
            BoardWorld next(dir.Path(), true);
            // Counted while the new game is still running: the clearing belongs to its start, not
            // to its end.
            EXPECT_EQ(leftovers(), 1) << "only the file of another name is left";
        }
        EXPECT_TRUE(platform::Files::Exists(dir.Path() + "/CubeStorage.json.tmp.notes"));
        EXPECT_TRUE(JsonHelper::FromJson(ReadFile(path)).ok);
        EXPECT_FALSE(board.empty());
    }
}

}  // namespace

namespace {

bool Logged(const std::string& start) {
    const auto& lines = platform::Log::Lines();
    // Matches the beginning of a line only, so a caller can leave off details at the end of the
    // message.
    return std::any_of(lines.begin(), lines.end(),
                       [&](const platform::LogLine& l) { return l.text.starts_with(start); });
}

}  // namespace

TEST(BoardSave, ACubeThatFallsOffTheFieldLeavesTheBoardThePoolTakesItBackAndNoSaveHoldsIt) {
    testing_support::TempDir dir;
    WriteFile(BoardPath(dir.Path()),
              JsonHelper::ToJson({CubeStorage({-2.25f, 0.81f, 3.1f}, Quat::Identity(), 8),
                                  CubeStorage({1.7f, 0.81f, 6.45f}, Quat::Identity(), 16)}));
    BoardWorld game(dir.Path(), true);
    game::Pool_Manager& pool = *game::Pool_Manager::instance;
    auto& spawn = game.Spawn();
    // Two records and the launch cube. The launch cube is placed first, so index 1 is the 8 and
    // index 2 the 16, in the order of the file.
    ASSERT_EQ(spawn.BoardCubes().size(), 3u);
    const platform::ObjectRef<platform::SceneObject> stays = spawn.BoardCubes()[1];
    const platform::ObjectRef<platform::SceneObject> falls = spawn.BoardCubes()[2];
    ASSERT_EQ(falls->GetBehaviour<Cube>()->GetValue(), 16);
    auto listed = [&](const platform::ObjectRef<platform::SceneObject>& c) {
        return std::find(spawn.BoardCubes().begin(), spawn.BoardCubes().end(), c) !=
               spawn.BoardCubes().end();
    };

    // Past the side wall, where a tornado's spiral can leave a cube; nothing is under it.
    falls->GetBehaviour<platform::RigidBody>()->SetPosition({11, 3, 6.45f});
    platform::Log::Clear();
    // Too short for the cube to fall from y = 3 to the threshold, which shows that being beyond
    // the wall alone does not take it off the board.
    game.world.Seconds(0.3);
    EXPECT_TRUE(listed(falls)) << "a cube still falling above the threshold stays";
    game.world.Seconds(2);
    ASSERT_TRUE(falls);
    EXPECT_FALSE(listed(falls));
    EXPECT_FALSE(falls->ActiveSelf()) << "the pool has it back, free for the next spawn";
    // Still in the pool's own list although inactive: the cube was handed back, not destroyed.
    EXPECT_TRUE(std::find(pool.Cubes().begin(), pool.Cubes().end(), falls) != pool.Cubes().end());
    // Only the start of the line is compared, so "z = 6" also accepts a line that goes on with
    // further digits.
    EXPECT_TRUE(Logged("A cube of 16 fell off the field at x = 11, z = 6"));
    EXPECT_TRUE(listed(stays));

    // The next throw's spawn saves the board: the fallen cube is not in it.
    ASSERT_EQ(game.Throw(1), 1);
    JsonHelper::Read read = JsonHelper::FromJson(ReadFile(BoardPath(dir.Path())));
    ASSERT_TRUE(read.ok);
    ASSERT_FALSE(read.wrapper.Items.empty());
    for (const CubeStorage& record : read.wrapper.Items) {
        EXPECT_NE(record.value, 16);
        // The threshold for leaving the board applies to the saved records too, so none may lie
        // below it.
        EXPECT_GE(record.position.y, Cube::BELOW_FIELD_Y);
    }
    EXPECT_EQ(std::count_if(read.wrapper.Items.begin(), read.wrapper.Items.end(),
                            [](const CubeStorage& r) { return r.value == 8; }),
              1);
}

/// A way for something other than the physics step to put a board cube below the field: the
/// resting cube of 16 after `prepare` and a second of play, or the cube `move` answers.
struct FallCase {
    const char* name;
    std::function<void(BoardWorld&, platform::SceneObject& cube)> prepare;
    std::function<platform::SceneObject*(BoardWorld&, platform::SceneObject& cube)> move;
};

TEST(BoardSave, ACubeThatGameCodePutsBelowTheFieldLeavesTheBoardAtOnce) {
    // The x and z of the saved 16, far under the floor, so only the height decides that the cube
    // leaves.
    const Vec3 below{1.7f, -30, 6.45f};
    auto none = [](BoardWorld&, platform::SceneObject&) {};
    // Returns the cube it moved, because the loop below follows whatever object `move` answers,
    // and in one case that is not the resting cube.
    auto setBelow = [&](BoardWorld&, platform::SceneObject& c) {
        c.GetTransform().SetPosition(below);
        return &c;
    };
    const FallCase cases[] = {
        {"its transform set", none, setBelow},
        {"a kinematic body's transform set",
         [](BoardWorld&, platform::SceneObject& c) {
             c.GetBehaviour<platform::RigidBody>()->SetKinematic(true);
         },
         setBelow},
        {"set while its body is out of the world",
         [](BoardWorld&, platform::SceneObject& c) {
             c.GetBehaviour<platform::RigidBody>()->SetEnabled(false);
         },
         setBelow},
        {"its parent moved",
         [](BoardWorld& game, platform::SceneObject& c) {
             c.SetParent(&game.world.Engine().GetScene().CreateObject("Holder"), true);
         },
         [](BoardWorld&, platform::SceneObject& c) {
             // Only the holder is moved; the cube's own local position stays as it is, so the fall
             // shows only in its world position.
             c.Parent()->GetTransform().SetPosition({0, -30, 0});
             return &c;
         }},
        {"a tween", none,
         [&](BoardWorld&, platform::SceneObject& c) {
             platform::TweenSettings jump;
             jump.duration = 0;
             platform::Tween::Move(c, below, jump);
             return &c;
         }},
        {"a cube joining the board there", none,
         [&](BoardWorld& game, platform::SceneObject&) {
             // The cube is taken from the pool already below the field and joins the board there,
             // so it has never been at a valid height. Its value of 32 tells its log line from one
             // about the resting 16.
             platform::SceneObject& joining = game::Pool_Manager::instance->GetCube(
                 below, Quat::Identity(), false, Cube::Type::NORMAL);
             joining.GetBehaviour<Cube>()->SetValue(32);
             game.Spawn().JoinBoard(joining);
             return &joining;
         }},
    };
    for (const FallCase& fall : cases) {
        SCOPED_TRACE(fall.name);
        testing_support::TempDir dir;
        WriteFile(BoardPath(dir.Path()),
                  JsonHelper::ToJson({CubeStorage({-2.25f, 0.81f, 3.1f}, Quat::Identity(), 8),
                                      CubeStorage({1.7f, 0.81f, 6.45f}, Quat::Identity(), 16)}));
        BoardWorld game(dir.Path(), true);
        auto& spawn = game.Spawn();
        ASSERT_EQ(spawn.BoardCubes().size(), 3u);
        const platform::ObjectRef<platform::SceneObject> stays = spawn.BoardCubes()[1];
        platform::SceneObject& cube = *spawn.BoardCubes()[2];
        ASSERT_EQ(cube.GetBehaviour<Cube>()->GetValue(), 16);
        fall.prepare(game, cube);
        game.world.Seconds(1);
        const platform::ObjectRef<platform::SceneObject> falls = fall.move(game, cube);
        ASSERT_TRUE(falls);
        // Counted after the move, because the joining case has just added a cube: there the list
        // goes from 4 back to 3, in the others from 3 to 2. The value is read here for the same
        // reason, 32 or 16.
        const std::size_t listed = spawn.BoardCubes().size();
        const int value = falls->GetBehaviour<Cube>()->GetValue();
        platform::Log::Clear();
        // Two frames instead of seconds: the cube must go promptly, without having to fall there
        // by physics.
        game.world.Frames(2);
        for (const auto& c : spawn.BoardCubes()) {
            ASSERT_TRUE(c);
            EXPECT_NE(c, falls);
            EXPECT_GE(c->GetTransform().Position().y, Cube::BELOW_FIELD_Y);
        }
        EXPECT_EQ(spawn.BoardCubes().size(), listed - 1);
        EXPECT_TRUE(Logged("A cube of " + std::to_string(value) + " fell off the field"));
        // The other cube is checked as well, so clearing the whole board would not pass.
        EXPECT_TRUE(stays && stays->GetTransform().Position().y > 0);
    }
}

TEST(BoardLoad, ACubeSavedBelowTheFieldIsLeftOutWithALine) {
    testing_support::TempDir dir;
    const std::string path = BoardPath(dir.Path());
    WriteFile(path, JsonHelper::ToJson({CubeStorage({-2.25f, 0.81f, 3.1f}, Quat::Identity(), 8),
                                        CubeStorage({11, -30, 6.45f}, Quat::Identity(), 16),
                                        CubeStorage({1.7f, 0.81f, 6.45f}, Quat::Identity(), 4)}));
    platform::Log::Clear();
    BoardWorld game(dir.Path(), true);
    std::vector<int> values;
    for (const auto& ref : game.Spawn().BoardCubes())
        if (ref && ref != game.Spawn().TempCube())
            values.push_back(ref->GetBehaviour<Cube>()->GetValue());
    // The bad record stands in the middle, so this also shows that the records after it are still
    // restored, and in their order.
    EXPECT_EQ(values, (std::vector<int>{8, 4}));
    EXPECT_TRUE(platform::Log::Contains("The board file " + path +
                                        ": a cube at y = -30.000000 is below the field; that "
                                        "cube is left out"));
}
