// The preference store reading a file it did not write. The first byte picks the file: either
// these bytes as they are, or a prefs table of our shape (declared strictly or loosely) holding
// the rows the rest describes, of any SQLite type. The store must open or refuse without harm,
// read back every 32-bit integer it was given, and stay writable when it opened.
#include <sqlite3.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>

#include "platform/engine/Log.h"
#include "platform/storage/SqlitePreferenceStore.h"

namespace {

const std::string& Folder() {
    static const std::string folder = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "mergelane-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        return pattern;
    }();
    return folder;
}

void RemoveFiles(const std::string& file) {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        std::filesystem::remove(file + suffix, ec);
}

// Rows are separated by 0xFF; a row is a type byte, a key up to a zero byte, then the value.
std::map<std::string, std::int32_t> WriteRows(const std::string& file, std::string_view rows,
                                              bool strict) {
    std::map<std::string, std::int32_t> integers;
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) std::abort();
    // No syncs: the file only has to exist, not survive a power cut.
    sqlite3_exec(db, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
    sqlite3_exec(db,
                 strict ? "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT "
                          "NULL) WITHOUT ROWID"
                        : "CREATE TABLE prefs (key TEXT PRIMARY KEY, value) WITHOUT ROWID",
                 nullptr, nullptr, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)", -1, &insert,
                       nullptr);
    while (!rows.empty()) {
        std::size_t end = rows.find('\xff');
        std::string_view row = rows.substr(0, end);
        rows = end == std::string_view::npos ? std::string_view() : rows.substr(end + 1);
        if (row.empty()) continue;
        const unsigned type = static_cast<unsigned char>(row[0]) % 5;
        row.remove_prefix(1);
        std::size_t keyEnd = row.find('\0');
        std::string key(row.substr(0, keyEnd));
        std::string_view value = keyEnd == std::string_view::npos ? "" : row.substr(keyEnd + 1);
        sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        std::int64_t number = 0;
        for (char c : value.substr(0, 8)) number = number << 8 | static_cast<unsigned char>(c);
        switch (type) {
            case 0:
                sqlite3_bind_int64(insert, 2, number);
                break;
            case 1:
                sqlite3_bind_double(insert, 2, static_cast<double>(number) / 7.0);
                break;
            case 2:
                sqlite3_bind_text(insert, 2, value.data(), static_cast<int>(value.size()),
                                  SQLITE_TRANSIENT);
                break;
            case 3:
                sqlite3_bind_blob(insert, 2, value.data(), static_cast<int>(value.size()),
                                  SQLITE_TRANSIENT);
                break;
            default:
                sqlite3_bind_null(insert, 2);
        }
        if (sqlite3_step(insert) == SQLITE_DONE) {
            integers.erase(key);
            // What the table holds now is what the store must read back, when it fits.
            sqlite3_stmt* read = nullptr;
            sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &read, nullptr);
            sqlite3_bind_text(read, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            if (sqlite3_step(read) == SQLITE_ROW &&
                sqlite3_column_type(read, 0) == SQLITE_INTEGER) {
                sqlite3_int64 held = sqlite3_column_int64(read, 0);
                if (held >= INT32_MIN && held <= INT32_MAX)
                    integers[key] = static_cast<std::int32_t>(held);
            }
            sqlite3_finalize(read);
        }
        sqlite3_reset(insert);
        sqlite3_clear_bindings(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return integers;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::Log::SetQuiet(true);
    if (size == 0) return 0;
    const std::string file = Folder() + "/" + platform::SqlitePreferenceStore::FILE_NAME;
    RemoveFiles(file);
    const unsigned mode = data[0] % 3;
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    std::map<std::string, std::int32_t> expected;
    if (mode == 0)
        std::ofstream(file, std::ios::binary) << rest;
    else
        expected = WriteRows(file, rest, mode == 1);

    {
        auto store = platform::SqlitePreferenceStore::Open(Folder());
        const bool opened = dynamic_cast<platform::SqlitePreferenceStore*>(store.get()) != nullptr;
        if (opened)
            for (const auto& [key, value] : expected)
                if (store->Get(key) != value) std::abort();
        store->Set("coins", 5);
        if (store->SetMax("highscore", 7) < 7 || store->Get("coins") != 5) std::abort();
        store->Remove("coins");
    }
    platform::Log::Clear();
    RemoveFiles(file);
    return 0;
}
