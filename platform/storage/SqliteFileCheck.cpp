// Checks of an SQLite file that only look: at the path, and at the database's schema.
#include "platform/storage/SqliteFileCheck.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace platform {

namespace {

std::string Message(sqlite3* db) {
    return db ? sqlite3_errmsg(db) : "out of memory";
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
    const unsigned char* t = sqlite3_column_text(stmt, column);
    return t ? reinterpret_cast<const char*>(t) : "";
}

}  // namespace

// SQLite opens whatever the path leads to: a link to a device would have it read the device and
// make its journal beside it, and a pipe would block the start for ever. An absent file is fine
// (it is made); a link that leads nowhere is not, or SQLite would make the file at its end.
std::optional<std::string> SqliteFileCheck::NotARegularFile(const std::string& path) {
    struct stat link {};
    if (lstat(path.c_str(), &link) != 0) {
        if (errno == ENOENT) return std::nullopt;
        return std::string("cannot look at the file (") + std::strerror(errno) + ")";
    }
    struct stat target {};
    if (stat(path.c_str(), &target) != 0) return std::string("it is a link that leads nowhere");
    if (S_ISREG(target.st_mode)) return std::nullopt;
    if (S_ISDIR(target.st_mode)) return std::string("it is a folder");
    return std::string("it is not a regular file");
}

// The file is ours to change only when it holds nothing or our tables as we make them; a
// database of any other shape belongs to someone else.
std::optional<std::string> SqliteFileCheck::ForeignSchema(sqlite3* db,
                                                          std::span<const Table> tables) {
    auto listed = [&](const std::string& name) {
        for (const Table& t : tables)
            if (name == t.name) return true;
        return false;
    };
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT type, name, tbl_name FROM sqlite_schema", -1, &stmt,
                           nullptr) != SQLITE_OK)
        return Message(db);
    std::optional<std::string> foreign;
    std::vector<std::string> present;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const std::string type = ColumnText(stmt, 0), owner = ColumnText(stmt, 2);
        if (!listed(owner)) {
            if (!foreign)
                foreign = "it holds another schema (" + type + " " + ColumnText(stmt, 1) + ")";
        } else if (type == "table") {
            present.push_back(owner);
        }
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) return Message(db);
    if (foreign) return foreign;

    for (const Table& t : tables) {
        bool found = false;
        for (const std::string& name : present) found = found || name == t.name;
        if (!found) continue;
        if (sqlite3_prepare_v2(db, "SELECT name, pk FROM pragma_table_info(?1)", -1, &stmt,
                               nullptr) != SQLITE_OK)
            return Message(db);
        sqlite3_bind_text(stmt, 1, t.name, -1, SQLITE_STATIC);
        std::string columns;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            if (!columns.empty()) columns += ",";
            columns += ColumnText(stmt, 0);
            if (sqlite3_column_int(stmt, 1) != 0) columns += "*";
        }
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE) return Message(db);
        if (columns != t.columns)
            return "its " + std::string(t.name) + " table has other columns (" + columns +
                   ", * marks the key)";
    }
    return std::nullopt;
}

bool SqliteFileCheck::ExecFirstText(sqlite3* db, const char* sql, std::string* first) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) return false;
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW && first) *first = ColumnText(stmt, 0);
    while (rc == SQLITE_ROW) rc = sqlite3_step(stmt);
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE;
}

}  // namespace platform
