// The services' records in SQLite.
#include "platform/services/ServiceRecords.h"

#include <sqlite3.h>

#include <nlohmann/json.hpp>
#include <ostream>

#include "platform/engine/Log.h"
#include "platform/storage/Files.h"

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

/// A prepared statement that finalises itself; binds by position from 1.
class Statement {
public:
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
    /// Runs a statement that returns no rows; a failure is logged.
    void Run() {
        if (!stmt_ || sqlite3_step(stmt_) != SQLITE_DONE) {
            Log::Error(std::string("Services records: a write failed: ") + sqlite3_errmsg(db_));
            return;
        }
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
    sqlite3_busy_timeout(db, 20);
    return db;
}

}  // namespace

struct ServiceRecords::Impl {
    sqlite3* db = nullptr;
    ~Impl() { sqlite3_close_v2(db); }
};

ServiceRecords::ServiceRecords(std::string dataDir) : dataDir_(std::move(dataDir)) {}

ServiceRecords::~ServiceRecords() = default;

ServiceRecords::Impl& ServiceRecords::Db() const {
    if (impl_) return *impl_;
    impl_ = std::make_unique<Impl>();
    std::string why;
    if (!dataDir_.empty()) {
        const std::string path = dataDir_ + "/" + FILE_NAME;
        impl_->db = OpenDatabase(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, why);
        if (impl_->db && sqlite3_exec(impl_->db, SCHEMA, nullptr, nullptr, nullptr) != SQLITE_OK) {
            why = sqlite3_errmsg(impl_->db);
            sqlite3_close_v2(impl_->db);
            impl_->db = nullptr;
        }
        if (!impl_->db)
            Log::Error("Services records: cannot use " + std::string(FILE_NAME) + " (" + why +
                       "); this run keeps them in memory");
    }
    if (!impl_->db) {
        impl_->db = OpenDatabase(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, why);
        if (impl_->db) sqlite3_exec(impl_->db, SCHEMA, nullptr, nullptr, nullptr);
    }
    return *impl_;
}

void ServiceRecords::SetProgress(const std::string& achievement, double progress) {
    Statement(Db().db,
              "INSERT INTO achievements (id, progress) VALUES (?1, ?2) ON CONFLICT(id) DO UPDATE "
              "SET progress = max(progress, excluded.progress)")
        .Text(1, achievement)
        .Real(2, progress)
        .Run();
}

void ServiceRecords::SetScore(const std::string& leaderboard, std::int64_t score) {
    Statement(Db().db,
              "INSERT INTO scores (leaderboard, score) VALUES (?1, ?2) ON CONFLICT(leaderboard) "
              "DO UPDATE SET score = max(score, excluded.score)")
        .Text(1, leaderboard)
        .Int(2, score)
        .Run();
}

void ServiceRecords::SaveChannel(const NotificationChannel& c) {
    Statement(Db().db,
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
        .Run();
}

void ServiceRecords::AddNotification(int id, const std::string& channel, const Notification& n) {
    Statement(Db().db,
              "INSERT INTO notifications (id, channel, title, text, small_icon, large_icon, "
              "fire_time) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)")
        .Int(1, id)
        .Text(2, channel)
        .Text(3, n.title)
        .Text(4, n.text)
        .Text(5, n.smallIcon)
        .Text(6, n.largeIcon)
        .Text(7, n.fireTime.ToIso())
        .Run();
}

void ServiceRecords::RemoveNotifications(int id) {
    Statement(Db().db, "DELETE FROM notifications WHERE id = ?1").Int(1, id).Run();
}

void ServiceRecords::AddReport(bool levelComplete, float score) {
    Statement(Db().db, "INSERT INTO reports (level_complete, score) VALUES (?1, ?2)")
        .Int(1, levelComplete)
        .Real(2, score)
        .Run();
}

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
        if (auto t = LocalDateTime::ParseIso(s.ColText(6))) r.notification.fireTime = *t;
        out.push_back(r);
    }
    return out;
}

std::vector<ReportRecord> ServiceRecords::Reports() const {
    std::vector<ReportRecord> out;
    Statement s(Db().db, "SELECT level_complete, score FROM reports ORDER BY seq");
    while (s.Row()) out.push_back({s.ColInt(0) != 0, static_cast<float>(s.ColReal(1))});
    return out;
}

int ServiceRecords::LargestNotificationId() const {
    Statement s(Db().db, "SELECT COALESCE(MAX(id), 0) FROM notifications");
    return s.Row() ? static_cast<int>(s.ColInt(0)) : 0;
}

bool ServiceRecords::Print(const std::string& dataDir, std::ostream& out, std::ostream& err) {
    const std::string path = dataDir + "/" + FILE_NAME;
    std::string why;
    sqlite3* db = OpenDatabase(path, SQLITE_OPEN_READONLY, why);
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
