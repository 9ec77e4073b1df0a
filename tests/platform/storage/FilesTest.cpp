// The data folder, whole-file reads, and atomic writes that never leave half a file.
#include <gtest/gtest.h>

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

// Runs the file helpers against real temporary folders and checks both what is on disk and what
// was logged. ReadText reads back what WriteTextAtomic wrote, and FilesIn counts the entries
// directly inside a folder, so a leftover temporary shows up as one too many. The log, the
// injected fault and the environment are shared by the whole process. Tests that judge the log
// therefore clear it first, while FaultGuard and EnvVar undo their change at the end of a scope.
int FilesIn(const std::string& dir) {
    int n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir)) ++n;
    return n;
}

bool LogMentions(const std::string& text) {
    for (const auto& line : Log::Lines())
        if (line.text.find(text) != std::string::npos) return true;
    return false;
}

// Sets or unsets an environment variable for one scope.
class EnvVar {
public:
    EnvVar(const char* name, const char* value) : name_(name) {
        // The text getenv points at may change once setenv runs, so the old value is copied before
        // the change. An unset variable leaves old_ without a value, which differs from a variable
        // set to an empty string.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    // A variable that was not set before is removed again, not left behind as an empty one.
    ~EnvVar() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive this object; the callers pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

// The destructor goes back to None, not to the fault that was set before, so an inner guard would
// also end an outer one's fault.
struct FaultGuard {
    explicit FaultGuard(Files::WriteFault fault) { Files::InjectWriteFault(fault); }
    ~FaultGuard() { Files::InjectWriteFault(Files::WriteFault::None); }
};

}  // namespace

TEST(FilesAtomicWrite, ReplacesTheWholeContentAndLeavesNoTemporary) {
    TempDir dir;
    std::string board = dir.File("CubeStorage.json");
    ASSERT_TRUE(Files::WriteTextAtomic(board, R"({"Items":[{"value":2},{"value":4}]})"));
    // The second text is shorter than the first, so any bytes left over from the old content would
    // show in the read.
    ASSERT_TRUE(Files::WriteTextAtomic(board, R"({"Items":[]})"));
    EXPECT_EQ(Files::ReadText(board), R"({"Items":[]})");
    // Empty text is a valid write: the file stays and reads as an empty string, not as nullopt.
    ASSERT_TRUE(Files::WriteTextAtomic(board, ""));
    EXPECT_EQ(Files::ReadText(board), "");
    EXPECT_EQ(FilesIn(dir.Path()), 1);
}

TEST(FilesAtomicWrite, AnInterruptedWriteKeepsTheOldContent) {
    const Files::WriteFault faults[] = {Files::WriteFault::Write, Files::WriteFault::Sync,
                                        Files::WriteFault::Rename};
    for (auto fault : faults) {
        SCOPED_TRACE(static_cast<int>(fault));
        TempDir dir;
        std::string board = dir.File("CubeStorage.json");
        ASSERT_TRUE(Files::WriteTextAtomic(board, "old board"));
        // Cleared after the good write, so the message looked for below can only come from the
        // failed one.
        Log::Clear();
        {
            // The fault covers this single write and is lifted before the content is read back.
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
    EXPECT_FALSE(Files::WriteTextAtomic(dir.File("missing/CubeStorage.json"), "x"));
    std::filesystem::create_directory(dir.File("taken"));
    EXPECT_FALSE(Files::WriteTextAtomic(dir.File("taken"), "x"));
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("taken")));
    // The one entry is the folder "taken" itself, so neither failed write left a temporary beside
    // it.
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

    // The s suffix keeps the zero byte, where a plain literal would end after "a". The text is 6 +
    // 40000 = 40006 bytes long.
    std::string bytes = "a\0b\r\n\xff"s + std::string(40000, 'z');
    std::ofstream(dir.File("bytes"), std::ios::binary) << bytes;
    EXPECT_EQ(Files::ReadText(dir.File("bytes")), bytes);

    // A folder gives nullopt as a missing file does, but this time the failure is logged.
    EXPECT_EQ(Files::ReadText(dir.Path()), std::nullopt);
    EXPECT_TRUE(LogMentions("Cannot read"));
}

TEST(FilesDataFolder, ChosenInOrderAndMadeOnDemand) {
    TempDir dir;
    std::string xdg = dir.File("xdg");
    std::string home = dir.File("home");
    struct Case {
        const char* what;
        std::string overrideDir;
        // Null means the variable is unset during the case. The other pointers borrow from the
        // strings xdg and home, which must outlive the table.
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
        // Both variables are set in every case, even to null, so the environment the tests were
        // started with cannot decide the answer.
        EnvVar x("XDG_DATA_HOME", c.xdg);
        EnvVar h("HOME", c.home);
        auto folder = Files::DataFolder(c.overrideDir);
        EXPECT_EQ(folder, c.expected);
        if (folder) {
            EXPECT_TRUE(std::filesystem::is_directory(*folder));
        }
    }

    std::ofstream(dir.File("a-file")).close();
    // A regular file where the folder should be gives no folder at all, even though the path was
    // asked for by name.
    EXPECT_EQ(Files::DataFolder(dir.File("a-file")), std::nullopt);
}

TEST(FilesAssetsFolder, TheRunningEngineDecides) {
    testing_support::TestWorld world;
    EXPECT_EQ(Files::AssetsFolder(), world.Engine().AssetsDir());
}
