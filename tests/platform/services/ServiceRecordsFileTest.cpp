// The services' records file when it is not one the game can use: a phone game plays on with its
// records in memory, and what it found stays exactly as it was.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/runtime/Engine.h"
#include "platform/services/PublisherReporter.h"
#include "platform/services/ServiceRecords.h"
#include "platform/services/Services.h"
#include "scenes/SceneList.h"
#include "tests/support/TestWorld.h"

namespace {

using platform::Log;
using platform::ServiceRecords;
using testing_support::TempDir;
namespace fs = std::filesystem;

// Only regular files are read: a pipe would block the reader, and a folder holds no bytes.
std::string ReadBytes(const std::string& path) {
    if (!fs::is_regular_file(path)) return {};
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Builds a database with plain SQLite, as another program would.
void MakeDatabase(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << error;
    sqlite3_free(error);
    sqlite3_close(db);
}

std::string QuickCheck(const std::string& path) {
    sqlite3* db = nullptr;
    std::string result;
    // As a file that cannot change, so the check makes no companion files of its own.
    const std::string uri = "file:" + path + "?immutable=1";
    if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &stmt, nullptr) == SQLITE_OK) {
            int rc = sqlite3_step(stmt);
            const unsigned char* text = rc == SQLITE_ROW ? sqlite3_column_text(stmt, 0) : nullptr;
            result = text ? reinterpret_cast<const char*>(text) : sqlite3_errmsg(db);
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return result;
}

// A file of ours, as a phone game leaves it, with one page whose cells overrun it: the schema
// reads, the check fails.
void MakeDamagedRecords(const std::string& dataDir) {
    {
        ServiceRecords records(dataDir);
        records.SaveChannel({"default_channel", "Default Channel", "Mergelane", 3});
        for (int i = 0; i < 14; ++i)
            records.AddNotification(1000 + i, "default_channel", {"t", "x", "", "", {}});
        records.AddReport(true, 12);
    }
    const std::string path = dataDir + "/" + ServiceRecords::FILE_NAME;
    ASSERT_EQ(QuickCheck(path), "ok");
    {
        std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
        // The notifications' page: a leaf that claims nine cells at offsets past its end.
        file.seekp(7 * 4096);
        file << std::string("\x0d\x00\x00\x00\x09\x0f\xff", 7) << std::string(64, '\xee');
    }
    ASSERT_NE(QuickCheck(path), "ok");
}

// Root reads a file of mode 000 all the same. Without these two capabilities this thread is held
// to the modes of files, as a player is; the ones it had come back at the end of the scope.
class HeldToFileModes {
public:
    HeldToFileModes() {
        if (syscall(SYS_capget, &header_, saved_) != 0) return;
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        lowered_ = syscall(SYS_capset, &header_, lowered) == 0;
    }
    ~HeldToFileModes() {
        if (lowered_) syscall(SYS_capset, &header_, saved_);
    }
    HeldToFileModes(const HeldToFileModes&) = delete;
    HeldToFileModes& operator=(const HeldToFileModes&) = delete;

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2] = {};
    bool lowered_ = false;
};

bool Readable(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0) return false;
    close(fd);
    return true;
}

bool Logged(const std::string& part) {
    for (const auto& line : Log::Lines())
        if (line.text.find(part) != std::string::npos) return true;
    return false;
}

}  // namespace

TEST(ServiceRecordsFile, AFileTheGameCannotUseIsLeftAsItWasAndThePhoneGamePlaysInMemory) {
    struct Case {
        const char* what;
        /// Puts the file in place; returns a descriptor to close after the game, or -1.
        std::function<int(const TempDir&, const std::string& path)> make;
        /// In the log line that says why.
        const char* reason;
        /// Moved whole to this name rather than left in place.
        const char* keptAs = nullptr;
        /// Meant to be unreadable, which only a process held to the modes of files finds it.
        bool unreadable = false;
    } cases[] = {
        {"a link to a device",
         [](const TempDir&, const std::string& path) {
             fs::create_symlink("/dev/null", path);
             return -1;
         },
         "it is not a regular file"},
        // The other end is held open, without blocking the test, so a game that opened the pipe
        // after all would not wait there for a writer; SQLite's reads at an offset then fail at
        // once on a pipe.
        {"a pipe",
         [](const TempDir&, const std::string& path) {
             EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
             return open(path.c_str(), O_RDWR | O_NONBLOCK);
         },
         "it is not a regular file"},
        {"a folder",
         [](const TempDir&, const std::string& path) {
             fs::create_directory(path);
             return -1;
         },
         "it is a folder"},
        {"a link to another program's database",
         [](const TempDir& dir, const std::string& path) {
             MakeDatabase(dir.File("other.db"),
                          "PRAGMA journal_mode = WAL; CREATE TABLE players (name TEXT, points "
                          "INTEGER); INSERT INTO players VALUES ('ann', 24056);");
             fs::create_symlink(dir.File("other.db"), path);
             return -1;
         },
         "it holds another schema (table players)"},
        {"our tables beside another program's",
         [](const TempDir&, const std::string& path) {
             MakeDatabase(path,
                          "CREATE TABLE reports (seq INTEGER PRIMARY KEY AUTOINCREMENT, "
                          "level_complete INTEGER NOT NULL, score REAL NOT NULL);"
                          "CREATE TABLE notes (text TEXT);");
             return -1;
         },
         "it holds another schema (table notes)"},
        {"not a database",
         [](const TempDir&, const std::string& path) {
             std::ofstream(path, std::ios::binary) << "reports=3\n" << std::string(8192, '\x7f');
             return -1;
         },
         "file is not a database"},
        {"unreadable",
         [](const TempDir& dir, const std::string& path) {
             { ServiceRecords(dir.Path()).AddReport(false, 3); }
             fs::permissions(path, fs::perms::none);
             return -1;
         },
         "unable to open database file", nullptr, true},
        {"a damaged file of ours",
         [](const TempDir& dir, const std::string&) {
             MakeDamagedRecords(dir.Path());
             return -1;
         },
         "the file is damaged", "services.sqlite.bad"},
        {"a damaged file of ours, with one kept before",
         [](const TempDir& dir, const std::string& path) {
             MakeDamagedRecords(dir.Path());
             std::ofstream(path + ".bad") << "kept before";
             return -1;
         },
         "the file is damaged", "services.sqlite.bad.2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir.File(ServiceRecords::FILE_NAME);
        const int heldOpen = c.make(dir, path);
        const std::string before = ReadBytes(path);
        std::vector<std::pair<std::string, std::string>> others;
        for (const auto& entry : fs::directory_iterator(dir.Path()))
            if (entry.path() != path)
                others.emplace_back(entry.path().string(), ReadBytes(entry.path().string()));
        // SQLite makes its companion files beside the file a link leads to.
        std::vector<std::string> companions;
        for (const std::string& file : {path, fs::weakly_canonical(path).string()})
            for (const char* suffix : {"-journal", "-wal", "-shm"})
                if (!fs::exists(file + suffix)) companions.push_back(file + suffix);

        Log::Clear();
        {
            HeldToFileModes asAPlayer;
            if (c.unreadable && Readable(path)) {
                std::cout << "[ SKIPPED  ] " << c.what << ": this process reads any file\n";
                continue;
            }
            testing_support::TestWorld::Options options;
            options.platform = platform::RuntimePlatform::Android;
            options.dataDir = dir.Path();
            testing_support::TestWorld world(std::move(options));
            scenes::RegisterScenes(world.Engine(), {});
            world.Load("Main");
            world.Seconds(5);
            platform::Services& services = world.Engine().GetServices();
            services.Reports().GameFinished(true, 40);
            const ServiceRecords& records = services.Records();
            EXPECT_EQ(records.Channels().size(), 1u);
            EXPECT_GE(records.Notifications().size(), 14u) << "the reminders of the scene start";
            ASSERT_FALSE(records.Reports().empty());
            EXPECT_EQ(records.Reports().back().score, 40);
        }
        if (heldOpen >= 0) close(heldOpen);

        EXPECT_TRUE(Logged("Services records: cannot use " + path + ": " + c.reason))
            << (Log::Lines().empty() ? "" : Log::Lines().front().text);
        EXPECT_TRUE(Logged("this run keeps them in memory"));
        if (c.keptAs) {
            EXPECT_FALSE(fs::exists(fs::symlink_status(path))) << "the next start makes a new one";
            EXPECT_TRUE(ReadBytes(dir.File(c.keptAs)) == before) << "kept whole";
            EXPECT_FALSE(before.empty());
        } else {
            EXPECT_TRUE(fs::exists(fs::symlink_status(path)));
            EXPECT_TRUE(ReadBytes(path) == before) << "left whole";
        }
        for (const auto& [other, bytes] : others) EXPECT_TRUE(ReadBytes(other) == bytes) << other;
        for (const std::string& companion : companions)
            EXPECT_FALSE(fs::exists(fs::symlink_status(companion))) << companion;
    }
}

TEST(ServiceRecordsFile, AFileThatRefusesWritesIsLoggedOncePerRunOfFailures) {
    // Our tables, with a rule that refuses every report: each write is tried and fails, as on a
    // full disk, while the other tables still take theirs.
    TempDir dir;
    MakeDatabase(dir.File(ServiceRecords::FILE_NAME),
                 "CREATE TABLE achievements (id TEXT PRIMARY KEY, progress REAL NOT NULL);"
                 "CREATE TABLE reports (seq INTEGER PRIMARY KEY AUTOINCREMENT,"
                 " level_complete INTEGER NOT NULL, score REAL NOT NULL);"
                 "CREATE TRIGGER full BEFORE INSERT ON reports BEGIN SELECT RAISE(ABORT, 'full');"
                 " END;");
    Log::Clear();
    ServiceRecords records(dir.Path());
    for (int i = 0; i < 30; ++i) records.AddReport(false, static_cast<float>(i));
    EXPECT_EQ(testing_support::LogLinesStartingWith("Services records:"), 1);
    records.SetProgress("first", 100);
    for (int i = 0; i < 30; ++i) records.AddReport(false, static_cast<float>(i));
    EXPECT_EQ(testing_support::LogLinesStartingWith("Services records:"), 2)
        << "a write that lands ends a run";
    EXPECT_TRUE(Logged("Services records: cannot write to " + dir.File(ServiceRecords::FILE_NAME)));
    EXPECT_EQ(records.Achievements().size(), 1u);
    EXPECT_TRUE(records.Reports().empty());
}
