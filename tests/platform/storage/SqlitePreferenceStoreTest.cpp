// The player's preferences on disk: survival across reopening, odd keys, damaged files.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/storage/SqlitePreferenceStore.h"
#include "tests/support/TestWorld.h"

using namespace platform;
using namespace std::string_literals;
using testing_support::TempDir;

namespace {

std::string PrefsFile(const TempDir& dir) {
    return dir.File(SqlitePreferenceStore::FILE_NAME);
}

// A folder reads as no bytes.
std::string ReadBytes(const std::string& path) {
    if (!std::filesystem::is_regular_file(path)) return {};
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool IsSqlite(const PreferenceStore& store) {
    return dynamic_cast<const SqlitePreferenceStore*>(&store) != nullptr;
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

}  // namespace

TEST(SqlitePreferenceStore, ValuesSurviveClosingAndReopening) {
    TempDir dir;
    {
        auto store = SqlitePreferenceStore::Open(dir.Path());
        ASSERT_TRUE(IsSqlite(*store));
        store->Set("coins", 1000);
        store->Set("coins", 1250);
        store->Set("highscore", INT32_MAX);
        store->Set("counter_bomb", INT32_MIN);
        store->Set("first_time", 1);
        store->Remove("first_time");
        store->Remove("never_written");
    }
    auto store = SqlitePreferenceStore::Open(dir.Path());
    ASSERT_TRUE(IsSqlite(*store));
    EXPECT_EQ(store->Get("coins"), 1250);
    EXPECT_EQ(store->Get("highscore"), INT32_MAX);
    EXPECT_EQ(store->Get("counter_bomb"), INT32_MIN);
    EXPECT_FALSE(store->HasKey("first_time"));
    EXPECT_EQ(store->GetInt("first_time", 1), 1);

    store->Clear();
    store.reset();
    store = SqlitePreferenceStore::Open(dir.Path());
    EXPECT_FALSE(store->HasKey("coins"));
    EXPECT_FALSE(store->HasKey("highscore"));
}

TEST(SqlitePreferenceStore, AnyTextIsAKeyOfItsOwn) {
    // Skin flags are keyed by catalogue text, so keys come from data files, not from code.
    const std::string keys[] = {
        "broken_heart_counter ",
        "broken_heart_counter",
        "'",
        "\"",
        "'; DROP TABLE x; --",
        "'); DELETE FROM prefs; --",
        "%_*?",
        "\xc3\xa9t\xc3\xa9 \xf0\x9f\xa7\x80",  // été 🧀
        "e\xcc\x81t\xc3\xa9",                  // the same word with a combining accent
        "",
        "nul\0inside"s,
        std::string(5000, 'k'),
    };
    TempDir dir;
    {
        auto store = SqlitePreferenceStore::Open(dir.Path());
        ASSERT_TRUE(IsSqlite(*store));
        for (int i = 0; i < static_cast<int>(std::size(keys)); ++i) store->Set(keys[i], i + 1);
    }
    auto store = SqlitePreferenceStore::Open(dir.Path());
    ASSERT_TRUE(IsSqlite(*store));
    for (int i = 0; i < static_cast<int>(std::size(keys)); ++i)
        EXPECT_EQ(store->Get(keys[i]), i + 1) << "key #" << i;
    EXPECT_FALSE(store->HasKey("nul"));
    EXPECT_FALSE(store->HasKey("x"));
}

TEST(SqlitePreferenceStore, AWriteIsOnDiskBeforeSetReturns) {
    TempDir dir;
    auto writer = SqlitePreferenceStore::Open(dir.Path());
    writer->Set("coins", 77);
    writer->Set("game_mode", 1);
    writer->Remove("game_mode");
    // A second connection sees only what was committed; the writer stays open, as if the game
    // were killed now.
    auto reader = SqlitePreferenceStore::TryOpen(PrefsFile(dir));
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->Get("coins"), 77);
    EXPECT_FALSE(reader->HasKey("game_mode"));
}

TEST(SqlitePreferenceStore, UnusableFileFallsBackToMemoryAndIsLeftAsItWas) {
    struct Case {
        const char* what;
        void (*make)(const std::string& path);
    } cases[] = {
        {"not a database",
         [](const std::string& path) {
             std::ofstream(path, std::ios::binary) << "coins=1000\nthis is not SQLite at all\n"
                                                   << std::string(8192, '\x7f');
         }},
        {"a database whose pages were cut off",
         [](const std::string& path) {
             {
                 auto store = SqlitePreferenceStore::TryOpen(path);
                 for (int i = 0; i < 3000; ++i) store->Set("skin_" + std::to_string(i), i);
             }
             std::filesystem::resize_file(path, 3 * 4096);
         }},
        {"a folder in the way",
         [](const std::string& path) { std::filesystem::create_directory(path); }},
        // SQLite would read the device as an empty database and make its journal beside it.
        {"a link to a device",
         [](const std::string& path) { std::filesystem::create_symlink("/dev/null", path); }},
        // Reading a pipe nobody writes to would hold the start for ever.
        {"a link to a pipe",
         [](const std::string& path) {
             ASSERT_EQ(mkfifo((path + ".pipe").c_str(), 0600), 0);
             std::filesystem::create_symlink(path + ".pipe", path);
         }},
        {"a link that leads nowhere",
         [](const std::string& path) { std::filesystem::create_symlink(path + ".gone", path); }},
        {"another program's database",
         [](const std::string& path) {
             MakeDatabase(path,
                          "CREATE TABLE scores (name TEXT, points INTEGER);"
                          "INSERT INTO scores VALUES ('ann', 24056);");
         }},
        {"a prefs table of other columns",
         [](const std::string& path) {
             MakeDatabase(path,
                          "CREATE TABLE prefs (name TEXT PRIMARY KEY, amount REAL);"
                          "INSERT INTO prefs VALUES ('coins', 2.5);");
         }},
        {"our table beside another program's",
         [](const std::string& path) {
             MakeDatabase(path,
                          "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT "
                          "NULL) WITHOUT ROWID; CREATE TABLE notes (text TEXT);");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        c.make(PrefsFile(dir));
        std::string before = ReadBytes(PrefsFile(dir));
        // SQLite makes its companion files beside the file a link leads to.
        std::vector<std::string> companions;
        for (const std::string& file :
             {PrefsFile(dir), std::filesystem::weakly_canonical(PrefsFile(dir)).string()})
            for (const char* suffix : {"-journal", "-wal", "-shm"})
                if (!std::filesystem::exists(file + suffix)) companions.push_back(file + suffix);
        Log::Clear();
        {
            auto store = SqlitePreferenceStore::Open(dir.Path());
            EXPECT_FALSE(IsSqlite(*store));
            store->Set("coins", 5);
            EXPECT_EQ(store->Get("coins"), 5);
        }
        bool logged = false;
        for (const auto& line : Log::Lines())
            logged |= line.text.find("Preferences: cannot use") != std::string::npos;
        EXPECT_TRUE(logged);
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(PrefsFile(dir))));
        EXPECT_EQ(ReadBytes(PrefsFile(dir)), before);
        for (const std::string& companion : companions)
            EXPECT_FALSE(std::filesystem::exists(companion)) << companion;
    }
}

TEST(SqlitePreferenceStore, AFileThatRefusesEveryWriteIsLoggedOncePerRunOfFailures) {
    // The table has our shape, so the file opens; its rules then refuse every change.
    const char* schemas[] = {
        "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL CHECK (0)) "
        "WITHOUT ROWID",
        "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID;"
        "CREATE TRIGGER no_insert BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'no'); END;"
        "CREATE TRIGGER no_delete BEFORE DELETE ON prefs BEGIN SELECT RAISE(ABORT, 'no'); END;",
    };
    for (const char* schema : schemas) {
        SCOPED_TRACE(schema);
        TempDir dir;
        MakeDatabase(PrefsFile(dir), schema);
        auto store = SqlitePreferenceStore::Open(dir.Path());
        ASSERT_TRUE(IsSqlite(*store));
        Log::Clear();
        for (int i = 0; i < 30; ++i) store->Set("coins", i);
        // The values still hold for this run.
        EXPECT_EQ(store->SetMax("highscore", 5), 5);
        EXPECT_EQ(store->Get("coins"), 29);
        store->Remove("coins");
        store->Clear();
        EXPECT_EQ(testing_support::LogLinesStartingWith("Preferences:"), 1);
    }
}

TEST(SqlitePreferenceStore, SetMaxNeverLowersWhatTheFileHolds) {
    // Two connections that each read the file at start, as two copies of the game would.
    TempDir dir;
    auto first = SqlitePreferenceStore::TryOpen(PrefsFile(dir));
    auto second = SqlitePreferenceStore::TryOpen(PrefsFile(dir));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->SetMax("highscore", 24056), 24056);
    EXPECT_EQ(second->SetMax("highscore", 16988), 24056);
    EXPECT_EQ(second->Get("highscore"), 24056);
    EXPECT_EQ(second->SetMax("highscore", 30000), 30000);
    EXPECT_EQ(first->SetMax("highscore", INT32_MIN), 30000);
    first.reset();
    second.reset();
    auto reopened = SqlitePreferenceStore::TryOpen(PrefsFile(dir));
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->Get("highscore"), 30000);

    // Values put in the file by hand that the store cannot read count as absent, not as larger.
    const char* unreadable[] = {"'hello'", "1099511627776", "2.5", "x'00ff'", "-1099511627776"};
    for (const char* stored : unreadable) {
        SCOPED_TRACE(stored);
        TempDir other;
        MakeDatabase(PrefsFile(other),
                     (std::string("CREATE TABLE prefs (key TEXT PRIMARY KEY, value) WITHOUT ROWID;"
                                  "INSERT INTO prefs VALUES ('highscore', ") +
                      stored + ")")
                         .c_str());
        auto store = SqlitePreferenceStore::Open(other.Path());
        ASSERT_TRUE(IsSqlite(*store));
        EXPECT_EQ(store->SetMax("highscore", 7), 7);
        store.reset();
        EXPECT_EQ(SqlitePreferenceStore::Open(other.Path())->Get("highscore"), 7);
    }

    MemoryPreferenceStore memory;
    EXPECT_EQ(memory.SetMax("highscore", -3), -3);
    EXPECT_EQ(memory.SetMax("highscore", -7), -3);
    EXPECT_EQ(memory.SetMax("highscore", 9), 9);
}

TEST(SqlitePreferenceStore, ManyWritesKeepTheLogFileSmall) {
    // Without checkpoints the write-ahead log grows by a page per write for as long as the game
    // runs. An unbroken stream of writes is the hard case: the helper thread never sees the log
    // fully copied back, so the log would only ever grow.
    TempDir dir;
    Log::Clear();
    auto store = SqlitePreferenceStore::Open(dir.Path());
    ASSERT_TRUE(IsSqlite(*store));
    constexpr int WRITES = 12000;
    for (int i = 0; i < WRITES; ++i) store->Set("coins", i);
    auto wal = std::filesystem::file_size(PrefsFile(dir) + "-wal");
    EXPECT_EQ(store->Get("coins"), WRITES - 1);
#if defined(MERGELANE_ONE_THREAD)
    // With no helper, the write that takes the log to a thousand pages copies it all back, and
    // the next write starts the log over: it never holds many more frames (a page and a header
    // each) than that.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(PrefsFile(dir).c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &stmt, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    const auto page = static_cast<std::uintmax_t>(sqlite3_column_int(stmt, 0));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    EXPECT_LE(wal, 32 + 1010 * (page + 24)) << "WAL bytes";
    EXPECT_EQ(testing_support::LogLinesStartingWith("Preferences:"), 0)
        << "writes that checkpoint are no fault";
#else
    EXPECT_LT(wal, WRITES * 4096u / 3) << "WAL bytes";
#endif
}
