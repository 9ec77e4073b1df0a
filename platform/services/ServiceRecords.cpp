// The services' records in SQLite.
#include "platform/services/ServiceRecords.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>

#include "platform/engine/Log.h"
#include "platform/storage/Files.h"
#include "platform/storage/SqliteFileCheck.h"

namespace platform {

namespace {

// A commit appends to the write-ahead log without waiting for the disk, so fourteen reminders
// scheduled at a scene start cost no frame; a power cut may lose the last moments' records.
constexpr const char* SCHEMA =
    "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;"
    "CREATE TABLE IF NOT EXISTS achievements (id TEXT PRIMARY KEY, progress REAL NOT NULL);"
    "CREATE TABLE IF NOT EXISTS scores (leaderboard TEXT PRIMARY KEY, score INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS channels (id TEXT PRIMARY KEY, name TEXT, description TEXT,"
    " importance INTEGER, bypass_dnd INTEGER, badge INTEGER, lights INTEGER, vibration INTEGER,"
    " visibility INTEGER);"
    "CREATE TABLE IF NOT EXISTS notifications (seq INTEGER PRIMARY KEY AUTOINCREMENT,"
    " id INTEGER NOT NULL, channel TEXT, title TEXT, text TEXT, small_icon TEXT, large_icon TEXT,"
    " fire_time TEXT);"
    "CREATE TABLE IF NOT EXISTS reports (seq INTEGER PRIMARY KEY AUTOINCREMENT,"
    " level_complete INTEGER NOT NULL, score REAL NOT NULL);";

// The tables SCHEMA makes, as SqliteFileCheck reads them; sqlite_sequence is SQLite's own, made
// with the first AUTOINCREMENT table.
constexpr SqliteFileCheck::Table TABLES[] = {
    {"achievements", "id*,progress"},
    {"scores", "leaderboard*,score"},
    {"channels", "id*,name,description,importance,bypass_dnd,badge,lights,vibration,visibility"},
    {"notifications", "seq*,id,channel,title,text,small_icon,large_icon,fire_time"},
    {"reports", "seq*,level_complete,score"},
    {"sqlite_sequence", "name,seq"},
};

constexpr int BUSY_TIMEOUT_MS = 20;
// A run of failed writes is logged once, when it starts; a disk that keeps failing and
// recovering would still fill the log without a bound on the runs.
constexpr int MAX_LOGGED_FAILURE_RUNS = 10;
// A damaged file is kept as services.sqlite.bad, or .bad.2 and on when earlier ones are there;
// past this many the file stays where it is.
constexpr int MAX_KEPT_DAMAGED = 10;
// The files SQLite keeps beside a database; a log or a journal left beside a new file of the same
// name would be played into it.
constexpr const char* COMPANIONS[] = {"-wal", "-journal", "-shm"};

/// Counts failed writes so that a run of them is logged once: a full disk refuses every write.
class FailedWrites {
public:
    void Succeeded() { failing_ = false; }
    void Failed(const std::string& where, const std::string& why) {
        if (!failing_ && runs_ < MAX_LOGGED_FAILURE_RUNS) {
            ++runs_;
            Log::Error("Services records: cannot write to " + where + ": " + why +
                       "; further failures are not logged until a write succeeds");
        }
        failing_ = true;
    }

private:
    bool failing_ = false;
    int runs_ = 0;
};

}  // namespace

struct ServiceRecords::Impl {
    sqlite3* db = nullptr;
    /// The file the records are in, for log lines; "memory" when they are in none.
    std::string where = "memory";
    FailedWrites failures;
    ~Impl() { sqlite3_close_v2(db); }
};

namespace {

/// A prepared statement that finalises itself; binds by position from 1.
class Statement {
public:
    // A null database or SQL that does not compile leaves `stmt_` null. The binds then do nothing,
    // Run logs an error and Row returns false, so callers can chain calls without testing each
    // step.
    Statement(sqlite3* db, const char* sql) : db_(db) {
        if (db && sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) stmt_ = nullptr;
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Ok() const { return stmt_ != nullptr; }
    Statement& Text(int i, const std::string& v) {
        if (stmt_)
            sqlite3_bind_text(stmt_, i, v.c_str(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Int(int i, std::int64_t v) {
        if (stmt_) sqlite3_bind_int64(stmt_, i, v);
        return *this;
    }
    Statement& Real(int i, double v) {
        if (stmt_) sqlite3_bind_double(stmt_, i, v);
        return *this;
    }
    /// Runs a statement that returns no rows; a failure is logged once for a run of them.
    void Run(ServiceRecords::Impl& records) {
        if (!stmt_ || sqlite3_step(stmt_) != SQLITE_DONE) {
            records.failures.Failed(records.where, sqlite3_errmsg(db_));
            return;
        }
        records.failures.Succeeded();
        Files::Persist();
    }
    bool Row() { return stmt_ && sqlite3_step(stmt_) == SQLITE_ROW; }
    std::string ColText(int i) const {
        const unsigned char* t = sqlite3_column_text(stmt_, i);
        return t ? reinterpret_cast<const char*>(t) : "";
    }
    std::int64_t ColInt(int i) const { return sqlite3_column_int64(stmt_, i); }
    double ColReal(int i) const { return sqlite3_column_double(stmt_, i); }
    /// A column as JSON, by the type SQLite stored.
    nlohmann::json ColJson(int i) const {
        switch (sqlite3_column_type(stmt_, i)) {
            case SQLITE_INTEGER:
                return ColInt(i);
            case SQLITE_FLOAT:
                return ColReal(i);
            case SQLITE_NULL:
                return nullptr;
            default:
                return ColText(i);
        }
    }

private:
    // Borrowed from the caller, and used only to fetch the error text.
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

sqlite3* OpenDatabase(const std::string& path, int flags, std::string& why) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        why = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close_v2(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, BUSY_TIMEOUT_MS);
    return db;
}

bool Exists(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

// Moves a damaged file of ours, with its companions, to the first kept name that is free, so the
// next start makes a new file and the old one stays whole for a look. The name it took, or empty
// with the reason in `why`.
std::optional<std::string> SetAside(const std::string& path, std::string& why) {
    for (int n = 1; n <= MAX_KEPT_DAMAGED; ++n) {
        const std::string kept = path + ".bad" + (n == 1 ? std::string() : "." + std::to_string(n));
        bool taken = Exists(kept);
        for (const char* companion : COMPANIONS) taken = taken || Exists(kept + companion);
        if (taken) continue;
        // The data folder's lock keeps other copies of the game out between the look and the move.
        if (std::rename(path.c_str(), kept.c_str()) != 0) {
            why = std::string("it cannot be set aside (") + std::strerror(errno) + ")";
            return std::nullopt;
        }
        for (const char* companion : COMPANIONS)
            if (Exists(path + companion))
                std::rename((path + companion).c_str(), (kept + companion).c_str());
        Files::Persist();
        return kept;
    }
    why = "it stays, as every name to keep it by is taken";
    return std::nullopt;
}

// The address of a file for SQLite's URI form, which reads '?', '#' and '%' in a path as its own.
std::string FileUri(const std::string& path) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += HEX[c >> 4];
            uri += HEX[c & 15];
        }
    }
    return uri;
}

// Looks at a file that is already there through a read-only connection, so nothing is written to
// it before it is known to be ours and whole. True when it is; else `why` says what it is, and a
// damaged file of ours has been set aside.
bool CheckExisting(const std::string& path, std::string& why) {
    // Even a read-only connection to a database in WAL mode makes a log and a shared-memory file
    // beside it. With neither a log nor a journal there the file alone is the whole database, so
    // it is read as a file that cannot change, which makes nothing; with one there, SQLite reads
    // them with it.
    const bool alone = !Exists(path + "-wal") && !Exists(path + "-journal");
    sqlite3* db = alone ? OpenDatabase(FileUri(path) + "?immutable=1",
                                       SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, why)
                        : OpenDatabase(path, SQLITE_OPEN_READONLY, why);
    if (!db) return false;
    std::optional<std::string> problem = SqliteFileCheck::ForeignSchema(db, TABLES);
    bool damaged = false;
    if (!problem) {
        std::string check;
        if (SqliteFileCheck::ExecFirstText(db, "PRAGMA quick_check", &check)) {
            damaged = check != "ok";
        } else {
            const int code = sqlite3_errcode(db);
            damaged = code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
            check = sqlite3_errmsg(db);
        }
        // quick_check puts a line break after its heading.
        std::replace(check.begin(), check.end(), '\n', ' ');
        if (damaged)
            problem = "the file is damaged (" + check + ")";
        else if (check != "ok")
            problem = check;
    }
    sqlite3_close_v2(db);
    if (!problem) return true;
    why = *problem;
    if (damaged) {
        std::string notKept;
        std::optional<std::string> kept = SetAside(path, notKept);
        why += kept ? "; kept as " + *kept : "; " + notKept;
    }
    return false;
}

// Opens the records file for writing, or says in `why` why it cannot be used.
sqlite3* OpenFile(const std::string& path, std::string& why) {
    if (auto notRegular = SqliteFileCheck::NotARegularFile(path)) {
        why = *notRegular;
        return nullptr;
    }
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    if (Exists(path)) {
        if (!CheckExisting(path, why)) return nullptr;
        flags = SQLITE_OPEN_READWRITE;
    }
    sqlite3* db = OpenDatabase(path, flags, why);
    if (!db) return nullptr;
    auto fail = [&](const std::string& reason) -> sqlite3* {
        why = reason;
        sqlite3_close_v2(db);
        return nullptr;
    };
    // SQLite quietly opens a write-protected file read-only; every later write would fail.
    if (sqlite3_db_readonly(db, "main") == 1) return fail("the file is read-only");
    if (sqlite3_exec(db, SCHEMA, nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail(sqlite3_errmsg(db));
    return db;
}

}  // namespace

// Only the folder is remembered; the database is opened by the first call that needs it.
ServiceRecords::ServiceRecords(std::string dataDir) : dataDir_(std::move(dataDir)) {}

ServiceRecords::~ServiceRecords() = default;

ServiceRecords::Impl& ServiceRecords::Db() const {
    if (impl_) return *impl_;
    impl_ = std::make_unique<Impl>();
    std::string why;
    if (!dataDir_.empty()) {
        const std::string path = dataDir_ + "/" + FILE_NAME;
        impl_->db = OpenFile(path, why);
        if (impl_->db)
            impl_->where = path;
        else
            Log::Error("Services records: cannot use " + path + ": " + why +
                       "; this run keeps them in memory");
    }
    if (!impl_->db) {
        impl_->db = OpenDatabase(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, why);
        if (impl_->db) sqlite3_exec(impl_->db, SCHEMA, nullptr, nullptr, nullptr);
    }
    return *impl_;
}

void ServiceRecords::SetProgress(const std::string& achievement, double progress) {
    Impl& records = Db();
    Statement(records.db,
              "INSERT INTO achievements (id, progress) VALUES (?1, ?2) ON CONFLICT(id) DO UPDATE "
              "SET progress = max(progress, excluded.progress)")
        .Text(1, achievement)
        .Real(2, progress)
        .Run(records);
}

void ServiceRecords::SetScore(const std::string& leaderboard, std::int64_t score) {
    Impl& records = Db();
    Statement(records.db,
              "INSERT INTO scores (leaderboard, score) VALUES (?1, ?2) ON CONFLICT(leaderboard) "
              "DO UPDATE SET score = max(score, excluded.score)")
        .Text(1, leaderboard)
        .Int(2, score)
        .Run(records);
}

void ServiceRecords::SaveChannel(const NotificationChannel& c) {
    Impl& records = Db();
    Statement(records.db,
              "INSERT OR REPLACE INTO channels (id, name, description, importance, bypass_dnd, "
              "badge, lights, vibration, visibility) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)")
        .Text(1, c.id)
        .Text(2, c.name)
        .Text(3, c.description)
        .Int(4, c.importance)
        .Int(5, c.canBypassDnd)
        .Int(6, c.canShowBadge)
        .Int(7, c.enableLights)
        .Int(8, c.enableVibration)
        .Int(9, c.lockScreenVisibility)
        .Run(records);
}

void ServiceRecords::AddNotification(int id, const std::string& channel, const Notification& n) {
    Impl& records = Db();
    Statement(records.db,
              "INSERT INTO notifications (id, channel, title, text, small_icon, large_icon, "
              "fire_time) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)")
        .Int(1, id)
        .Text(2, channel)
        .Text(3, n.title)
        .Text(4, n.text)
        .Text(5, n.smallIcon)
        .Text(6, n.largeIcon)
        .Text(7, n.fireTime.ToIso())
        .Run(records);
}

void ServiceRecords::RemoveNotifications(int id) {
    Impl& records = Db();
    Statement(records.db, "DELETE FROM notifications WHERE id = ?1").Int(1, id).Run(records);
}

void ServiceRecords::AddReport(bool levelComplete, float score) {
    Impl& records = Db();
    Statement(records.db, "INSERT INTO reports (level_complete, score) VALUES (?1, ?2)")
        .Int(1, levelComplete)
        .Real(2, score)
        .Run(records);
}

// Sorted by identifier, not by the order in which progress was reported.
std::vector<AchievementRecord> ServiceRecords::Achievements() const {
    std::vector<AchievementRecord> out;
    Statement s(Db().db, "SELECT id, progress FROM achievements ORDER BY id");
    while (s.Row()) out.push_back({s.ColText(0), s.ColReal(1)});
    return out;
}

std::vector<ScoreRecord> ServiceRecords::Scores() const {
    std::vector<ScoreRecord> out;
    Statement s(Db().db, "SELECT leaderboard, score FROM scores ORDER BY leaderboard");
    while (s.Row()) out.push_back({s.ColText(0), s.ColInt(1)});
    return out;
}

std::vector<NotificationChannel> ServiceRecords::Channels() const {
    std::vector<NotificationChannel> out;
    // The column order here is what the numbers in the loop below refer to; a change to one needs
    // the same change to the other.
    Statement s(Db().db,
                "SELECT id, name, description, importance, bypass_dnd, badge, lights, vibration, "
                "visibility FROM channels ORDER BY id");
    while (s.Row()) {
        NotificationChannel c;
        c.id = s.ColText(0);
        c.name = s.ColText(1);
        c.description = s.ColText(2);
        c.importance = static_cast<int>(s.ColInt(3));
        c.canBypassDnd = s.ColInt(4) != 0;
        c.canShowBadge = s.ColInt(5) != 0;
        c.enableLights = s.ColInt(6) != 0;
        c.enableVibration = s.ColInt(7) != 0;
        c.lockScreenVisibility = static_cast<int>(s.ColInt(8));
        out.push_back(c);
    }
    return out;
}

std::vector<NotificationRecord> ServiceRecords::Notifications() const {
    std::vector<NotificationRecord> out;
    // `seq` gives the order of scheduling, which may differ from the order of fire times.
    Statement s(Db().db,
                "SELECT id, channel, title, text, small_icon, large_icon, fire_time FROM "
                "notifications ORDER BY seq");
    while (s.Row()) {
        NotificationRecord r;
        r.id = static_cast<int>(s.ColInt(0));
        r.channel = s.ColText(1);
        r.notification.title = s.ColText(2);
        r.notification.text = s.ColText(3);
        r.notification.smallIcon = s.ColText(4);
        r.notification.largeIcon = s.ColText(5);
        // A time that cannot be parsed leaves the default `fireTime`, and the record is still
        // returned.
        if (auto t = LocalDateTime::ParseIso(s.ColText(6))) r.notification.fireTime = *t;
        out.push_back(r);
    }
    return out;
}

std::vector<ReportRecord> ServiceRecords::Reports() const {
    std::vector<ReportRecord> out;
    // The score was widened from a float when stored, so narrowing it back loses nothing.
    Statement s(Db().db, "SELECT level_complete, score FROM reports ORDER BY seq");
    while (s.Row()) out.push_back({s.ColInt(0) != 0, static_cast<float>(s.ColReal(1))});
    return out;
}

// MAX over an empty table is NULL, which COALESCE turns into 0; the other 0 covers a statement
// that could not run. Rows with identifiers 3, 9 and 5 give 9, and once 9 is removed the answer is
// 5.
int ServiceRecords::LargestNotificationId() const {
    Statement s(Db().db, "SELECT COALESCE(MAX(id), 0) FROM notifications");
    return s.Row() ? static_cast<int>(s.ColInt(0)) : 0;
}

bool ServiceRecords::Print(const std::string& dataDir, std::ostream& out, std::ostream& err) {
    const std::string path = dataDir + "/" + FILE_NAME;
    // Opening a pipe to read would wait for a writer for ever.
    std::string why = SqliteFileCheck::NotARegularFile(path).value_or("");
    sqlite3* db = why.empty() ? OpenDatabase(path, SQLITE_OPEN_READONLY, why) : nullptr;
    if (!db) {
        err << "mergelane: no services records in the data folder (" << why << ")\n";
        return false;
    }
    using nlohmann::json;
    struct Query {
        const char* kind;
        const char* sql;
        std::vector<const char*> names;
    };
    const Query queries[] = {
        {"achievement", "SELECT id, progress FROM achievements ORDER BY id", {"id", "progress"}},
        {"score",
         "SELECT leaderboard, score FROM scores ORDER BY leaderboard",
         {"leaderboard", "score"}},
        {"channel",
         "SELECT id, name, description, importance FROM channels ORDER BY id",
         {"id", "name", "description", "importance"}},
        {"notification",
         "SELECT id, channel, title, text, fire_time FROM notifications ORDER BY seq",
         {"id", "channel", "title", "text", "fireTime"}},
        {"report",
         "SELECT level_complete, score FROM reports ORDER BY seq",
         {"levelComplete", "score"}},
    };
    bool ok = true;
    for (const Query& q : queries) {
        Statement s(db, q.sql);
        if (!s.Ok()) {
            err << "mergelane: the services records cannot be read: " << sqlite3_errmsg(db) << "\n";
            ok = false;
            break;
        }
        while (s.Row()) {
            json line = {{"record", q.kind}};
            for (int i = 0; i < static_cast<int>(q.names.size()); ++i)
                line[q.names[static_cast<std::size_t>(i)]] = s.ColJson(i);
            if (line.contains("levelComplete")) line["levelComplete"] = line["levelComplete"] != 0;
            out << line.dump() << "\n";
        }
    }
    sqlite3_close_v2(db);
    return ok;
}

}  // namespace platform
