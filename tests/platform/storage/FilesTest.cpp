// The data folder, whole-file reads, and atomic writes that never leave half a file.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/engine/Log.h"
#include "platform/storage/Files.h"
#include "tests/support/TestWorld.h"

using namespace platform;
using namespace std::string_literals;
using testing_support::TempDir;

namespace {

// Runs Files against a real file system and judges it by what it returns, what is left on disk and
// what it logs. Counting folder entries shows up stray temporaries, and searching the log shows
// whether a failure was reported or kept quiet. The log, the injected faults and the environment
// are shared by the whole process, so tests clear the log shortly before the call they judge, and
// faults and variables are put back by scope guards or by an explicit reset.
int FilesIn(const std::string& dir) {
    int n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir)) ++n;
    return n;
}

// Matches a substring in any line since the last Log::Clear, so a caller has to clear first or an
// older line could satisfy it.
bool LogMentions(const std::string& text) {
    for (const auto& line : Log::Lines())
        if (line.text.find(text) != std::string::npos) return true;
    return false;
}

// Sets or unsets an environment variable for one scope.
class EnvVar {
public:
    EnvVar(const char* name, const char* value) : name_(name) {
        // The old value is copied because the pointer from getenv may not survive the setenv
        // below. An empty optional records that the variable was not set at all, which differs
        // from being set to nothing.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~EnvVar() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// Ends by setting None, not the fault that was there before, so an inner guard would also switch
// off an outer one.
struct FaultGuard {
    explicit FaultGuard(Files::WriteFault fault) { Files::InjectWriteFault(fault); }
    ~FaultGuard() { Files::InjectWriteFault(Files::WriteFault::None); }
};

}  // namespace

TEST(FilesAtomicWrite, ReplacesTheWholeContentAndLeavesNoTemporary) {
    TempDir dir;
    std::string board = dir.File("CubeStorage.json");
    ASSERT_TRUE(Files::WriteTextAtomic(board, R"({"Items":[{"value":2},{"value":4}]})"));
    // Shorter than the first text, so writing over the old bytes without cutting the file would
    // leave a tail that the next check sees.
    ASSERT_TRUE(Files::WriteTextAtomic(board, R"({"Items":[]})"));
    EXPECT_EQ(Files::ReadText(board), R"({"Items":[]})");
    ASSERT_TRUE(Files::WriteTextAtomic(board, ""));
    EXPECT_EQ(Files::ReadText(board), "");
    EXPECT_EQ(FilesIn(dir.Path()), 1);
}

TEST(FilesAtomicWrite, AnInterruptedWriteKeepsTheOldContent) {
    // Each fault stops the write at a different step, and all of them must leave the same result:
    // old content, one file, one kind of message.
    const Files::WriteFault faults[] = {Files::WriteFault::Write, Files::WriteFault::Sync,
                                        Files::WriteFault::Rename};
    for (auto fault : faults) {
        SCOPED_TRACE(static_cast<int>(fault));
        // A new folder for each fault, so a temporary left by one case cannot be counted in the
        // next.
        TempDir dir;
        std::string board = dir.File("CubeStorage.json");
        ASSERT_TRUE(Files::WriteTextAtomic(board, "old board"));
        Log::Clear();
        {
            // The inner scope lifts the fault before the file is read back and the folder is
            // counted.
            FaultGuard guard(fault);
            EXPECT_FALSE(Files::WriteTextAtomic(board, "new board, never complete"));
        }
        EXPECT_EQ(Files::ReadText(board), "old board");
        EXPECT_EQ(FilesIn(dir.Path()), 1) << "the temporary file was left behind";
        EXPECT_TRUE(LogMentions("old content is kept"));
    }
}

TEST(FilesAtomicWrite, RealFailuresAreReportedNotThrown) {
    TempDir dir;
    Log::Clear();
    // The parent folder does not exist, and the write is expected to fail rather than create it.
    EXPECT_FALSE(Files::WriteTextAtomic(dir.File("missing/CubeStorage.json"), "x"));
    // A folder already holds the target name, so a finished temporary could not be renamed onto
    // it.
    std::filesystem::create_directory(dir.File("taken"));
    EXPECT_FALSE(Files::WriteTextAtomic(dir.File("taken"), "x"));
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("taken")));
    // The one entry is the folder "taken": neither failed write left a temporary, and "missing"
    // was not made.
    EXPECT_EQ(FilesIn(dir.Path()), 1);
    EXPECT_TRUE(LogMentions("Cannot write"));
}

TEST(FilesReadText, TellsMissingFromEmptyAndKeepsEveryByte) {
    TempDir dir;
    Log::Clear();
    EXPECT_EQ(Files::ReadText(dir.File("none.json")), std::nullopt);
    EXPECT_TRUE(Log::Lines().empty()) << "a missing file is an expected case, not an error";

    std::ofstream(dir.File("empty.json")).close();
    EXPECT_EQ(Files::ReadText(dir.File("empty.json")), "");

    // The s suffix keeps the zero byte, where a plain literal would end after "a". With the 40000
    // letters the file has 40006 bytes, including a line ending that text translation could alter.
    std::string bytes = "a\0b\r\n\xff"s + std::string(40000, 'z');
    std::ofstream(dir.File("bytes"), std::ios::binary) << bytes;
    EXPECT_EQ(Files::ReadText(dir.File("bytes")), bytes);

    // A folder gives the same nullopt as a missing file, but it is logged, since something is
    // there that cannot be read.
    EXPECT_EQ(Files::ReadText(dir.Path()), std::nullopt);
    EXPECT_TRUE(LogMentions("Cannot read"));
}

TEST(FilesRead, TakesOnlyARegularFileWithinItsCapAndRefusesTheRestInOneLineUnread) {
    TempDir dir;
    const std::string atCap(100, 'c');
    std::ofstream(dir.File("at cap"), std::ios::binary) << atCap;
    std::ofstream(dir.File("past cap"), std::ios::binary) << atCap << 'x';
    std::filesystem::create_symlink(dir.File("at cap"), dir.File("link to a file"));
    std::filesystem::create_symlink("/dev/zero", dir.File("link to zero"));
    // Opening a FIFO for reading normally blocks until a writer appears, so the reader has to find
    // out the file's kind without such a wait.
    ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
    // Sparse: gigabytes that take no room on the disk.
    std::ofstream(dir.File("huge")) << "{";
    // The shift is done in 64 bits because 5 << 30 is 5368709120, too large for a 32-bit int. The
    // same number is expected in the log line below.
    ASSERT_EQ(::truncate(dir.File("huge").c_str(), std::int64_t{5} << 30), 0);
    std::ofstream(dir.File("unreadable")) << "a board";
    struct Case {
        const char* what;
        std::string path;
        std::size_t cap;
        Files::ReadFailure failure;
        /// Part of the one log line.
        const char* says;
    } cases[] = {
        {"a file at the cap", dir.File("at cap"), 100, Files::ReadFailure::None, ""},
        {"a link to a file", dir.File("link to a file"), 100, Files::ReadFailure::None, ""},
        {"one byte past the cap", dir.File("past cap"), 100, Files::ReadFailure::TooLarge,
         "it is 101 bytes, more than the 100 bytes such a file may hold"},
        // Says it is empty, and holds more than the cap: read one byte past it, no further.
        {"a file that holds more than it says", "/proc/self/maps", 100,
         Files::ReadFailure::TooLarge, "it is more than the 100 bytes"},
        {"a huge file", dir.File("huge"), Files::MAX_TEXT_BYTES, Files::ReadFailure::TooLarge,
         "it is 5368709120 bytes, more than the 16777216 bytes"},
        {"/dev/zero", "/dev/zero", 100, Files::ReadFailure::NotAFile,
         "it is a character device, not a regular file"},
        {"a link to /dev/zero", dir.File("link to zero"), 100, Files::ReadFailure::NotAFile,
         "it is a character device, not a regular file"},
        {"a FIFO", dir.File("fifo"), 100, Files::ReadFailure::NotAFile,
         "it is a FIFO, not a regular file"},
        {"a folder", dir.Path(), 100, Files::ReadFailure::NotAFile,
         "it is a folder, not a regular file"},
        {"unreadable", dir.File("unreadable"), 100, Files::ReadFailure::Unreadable,
         "Permission denied"},
        {"missing", dir.File("none"), 100, Files::ReadFailure::Missing, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Makes this one path fail even when the tests run as root, whom permission bits would not
        // stop.
        Files::InjectReadFault(dir.File("unreadable"));
        Log::Clear();
        // Should a FIFO ever be opened to wait for a writer, the test ends here, not hangs.
        ::alarm(60);
        const Files::ReadResult read = Files::Read(c.path, c.cap);
        ::alarm(0);
        Files::InjectReadFault("");
        EXPECT_EQ(read.failure, c.failure);
        if (c.failure == Files::ReadFailure::None) {
            // Both successful cases lead to the same 100 bytes, one directly and one through the
            // link, so one expected text serves them.
            EXPECT_EQ(read.text, atCap);
            EXPECT_TRUE(Log::Lines().empty());
            continue;
        }
        EXPECT_EQ(read.text, std::nullopt);
        if (c.failure == Files::ReadFailure::Missing) {
            EXPECT_TRUE(Log::Lines().empty());
            continue;
        }
        ASSERT_EQ(Log::Lines().size(), 1u);
        // Position 0 means the line starts with this prefix and names the path as the caller gave
        // it, not the target of a link.
        EXPECT_EQ(Log::Lines()[0].text.find("Cannot read " + c.path + ": "), 0u)
            << Log::Lines()[0].text;
        EXPECT_NE(Log::Lines()[0].text.find(c.says), std::string::npos) << Log::Lines()[0].text;
        // The caller gets the same reason in the result as the log does.
        EXPECT_NE(read.why.find(c.says), std::string::npos);
    }
    // Refusing the file must not have cut or rewritten it.
    EXPECT_EQ(std::filesystem::file_size(dir.File("huge")), std::uintmax_t{5} << 30);
    // With the fault lifted the same file reads normally.
    EXPECT_EQ(Files::ReadText(dir.File("unreadable")), "a board");
}

TEST(FilesKeepAside, MovesTheFileAndTheOnesKeptBeforeOnAndDropsOnlyPastTheLimit) {
    TempDir dir;
    const std::string path = dir.File("board");
    // Names the kept copies from newest to oldest: kept(0) ends in ".bad", kept(1) in ".bad.1",
    // kept(2) in ".bad.2".
    const auto kept = [&](int n) {
        return path + ".bad" + (n == 0 ? std::string() : "." + std::to_string(n));
    };
    // Four rounds against a limit of three. After the third, the copies are boards 2, 1 and 0; the
    // fourth drops board 0 and moves the others on, leaving 3, 2 and 1.
    for (int i = 0; i < 4; ++i) {
        std::ofstream(path) << "board " << i;
        EXPECT_EQ(Files::KeepAside(path, ".bad", 3), kept(0));
        EXPECT_FALSE(Files::Exists(path));
    }
    EXPECT_EQ(Files::ReadText(kept(0)), "board 3");
    EXPECT_EQ(Files::ReadText(kept(1)), "board 2");
    EXPECT_EQ(Files::ReadText(kept(2)), "board 1");
    EXPECT_FALSE(Files::Exists(kept(3)));

    // A link is moved, not what it points to.
    std::ofstream(dir.File("elsewhere")) << "elsewhere";
    std::filesystem::create_symlink(dir.File("elsewhere"), path);
    EXPECT_EQ(Files::KeepAside(path, ".bad", 3), kept(0));
    EXPECT_TRUE(std::filesystem::is_symlink(kept(0)));
    EXPECT_EQ(Files::ReadText(dir.File("elsewhere")), "elsewhere");
    // The link took the first place, so boards 3 and 2 moved on by one and board 1 fell off the
    // end.
    EXPECT_EQ(Files::ReadText(kept(1)), "board 3");
    EXPECT_EQ(Files::ReadText(kept(2)), "board 2");

    // The oldest, a folder that holds something, is not dropped: nothing moves.
    std::filesystem::remove(kept(2));
    std::filesystem::create_directory(kept(2));
    // A folder with something in it cannot be removed by a plain remove, so the last place cannot
    // be freed.
    std::ofstream(kept(2) + "/notes") << "notes";
    std::ofstream(path) << "board 4";
    Log::Clear();
    // The last place has to be free before anything else moves. Otherwise a failure halfway would
    // leave a gap or overwrite a copy.
    EXPECT_EQ(Files::KeepAside(path, ".bad", 3), std::nullopt);
    EXPECT_TRUE(LogMentions("Cannot keep " + path + " aside"));
    EXPECT_EQ(Files::ReadText(path), "board 4");
    EXPECT_EQ(Files::ReadText(kept(2) + "/notes"), "notes");
}

TEST(FilesDataFolder, ChosenInOrderAndMadeOnDemand) {
    TempDir dir;
    std::string xdg = dir.File("xdg");
    std::string home = dir.File("home");
    // The rows take away the stronger sources step by step. A null pointer unsets the variable,
    // and the pointers stay valid because xdg and home outlive the table.
    struct Case {
        const char* what;
        std::string overrideDir;
        const char* xdg;
        const char* home;
        std::optional<std::string> expected;
    } cases[] = {
        {"--data-dir wins", dir.File("chosen/deep"), xdg.c_str(), home.c_str(),
         dir.File("chosen/deep")},
        {"XDG_DATA_HOME next", "", xdg.c_str(), home.c_str(), xdg + "/mergelane"},
        {"a relative XDG_DATA_HOME is ignored", "", "relative/path", home.c_str(),
         home + "/.local/share/mergelane"},
        {"HOME last", "", nullptr, home.c_str(), home + "/.local/share/mergelane"},
        {"nothing to go by", "", nullptr, nullptr, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both variables are set or unset for every row, so the environment of whoever runs the
        // tests cannot decide the result.
        EnvVar x("XDG_DATA_HOME", c.xdg);
        EnvVar h("HOME", c.home);
        auto folder = Files::DataFolder(c.overrideDir);
        EXPECT_EQ(folder, c.expected);
        // The chosen and the HOME paths need several levels made at once. The two rows that end
        // under HOME share one folder, so the second of them also covers a folder that already
        // exists.
        if (folder) {
            EXPECT_TRUE(std::filesystem::is_directory(*folder));
        }
    }

    // A regular file in the place of the chosen folder gives no folder, and no exception.
    std::ofstream(dir.File("a-file")).close();
    EXPECT_EQ(Files::DataFolder(dir.File("a-file")), std::nullopt);
}

// AssetsFolder takes no argument, so its answer has to come from the engine that the world keeps
// alive here.
TEST(FilesAssetsFolder, TheRunningEngineDecides) {
    testing_support::TestWorld world;
    EXPECT_EQ(Files::AssetsFolder(), world.Engine().AssetsDir());
}
