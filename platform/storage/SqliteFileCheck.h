// The checks an SQLite file of the data folder passes before the game writes to it.
#pragma once

#include <optional>
#include <span>
#include <string>

struct sqlite3;

namespace platform {

/// What the stores on SQLite files ask of a file before they change it: that it is a regular file
/// (SQLite opens whatever a path leads to), and that a database already there has the shape the
/// store makes. Each answer is empty when the file passes, else the reason, worded for a log line.
class SqliteFileCheck {
public:
    /// One table a store makes: its name and its columns in order, joined by commas, with a `*`
    /// after each column of the primary key ("key*,value").
    struct Table {
        const char* name;
        const char* columns;
    };

    /// Refuses anything but a regular file or no file at all (which SQLite makes): a folder, a
    /// device, a pipe, a link to one of those or a link that leads nowhere. Only looks at the
    /// path, so it never blocks on a pipe.
    static std::optional<std::string> NotARegularFile(const std::string& path);

    /// Refuses a database that holds anything but `tables` (some of them may be missing), or one
    /// of them with other columns; SQLite's own tables count only when listed. Only reads, so it
    /// runs before anything could write to the file. A database that cannot be read is refused
    /// with SQLite's message.
    static std::optional<std::string> ForeignSchema(sqlite3* db, std::span<const Table> tables);

    /// Runs a statement that may return rows and keeps the first column of the first row in
    /// `first` (when given). False when the statement fails; sqlite3_errmsg says why.
    static bool ExecFirstText(sqlite3* db, const char* sql, std::string* first);
};

}  // namespace platform
