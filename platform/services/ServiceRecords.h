// What the services have been told, kept in an SQLite file in the data folder.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/NotificationService.h"

namespace platform {

struct AchievementRecord {
    std::string id;
    double progress = 0;
};

struct ScoreRecord {
    std::string leaderboard;
    std::int64_t score = 0;
};

struct NotificationRecord {
    int id = 0;
    std::string channel;
    Notification notification;
};

struct ReportRecord {
    bool levelComplete = false;
    float score = 0;
};

/// The records of one game's services in "services.sqlite": achievement progress and
/// leaderboard scores (one row per identifier, updated in place), channels, scheduled
/// notifications (one row each, so several may share an identifier) and game reports in order.
/// Every text is bound as a parameter. The file is opened on first use, so a game that records
/// nothing makes none. A file the records cannot use is not written to: one that is not a regular
/// file (a folder, a device, a pipe, a link to one), a database of another shape, a read-only or
/// unreadable one; a damaged file of ours is set aside whole as services.sqlite.bad (.bad.2 and on
/// when earlier ones are kept). The records are then kept in memory for the run and a line says
/// why. Without a data folder everything stays in memory. A write the file refuses (a full disk)
/// is lost and logged, once for a run of such failures. Main thread only.
class ServiceRecords {
public:
    static constexpr const char* FILE_NAME = "services.sqlite";

    explicit ServiceRecords(std::string dataDir);
    ~ServiceRecords();
    ServiceRecords(const ServiceRecords&) = delete;
    ServiceRecords& operator=(const ServiceRecords&) = delete;

    void SetProgress(const std::string& achievement, double progress);
    void SetScore(const std::string& leaderboard, std::int64_t score);
    void SaveChannel(const NotificationChannel& channel);
    void AddNotification(int id, const std::string& channel, const Notification& n);
    void RemoveNotifications(int id);
    void AddReport(bool levelComplete, float score);

    std::vector<AchievementRecord> Achievements() const;
    std::vector<ScoreRecord> Scores() const;
    std::vector<NotificationChannel> Channels() const;
    std::vector<NotificationRecord> Notifications() const;
    std::vector<ReportRecord> Reports() const;
    /// The largest identifier of any kept notification, 0 when there is none.
    int LargestNotificationId() const;

    /// Prints every record of the file in `dataDir` as one JSON object a line. False, with the
    /// reason on `err`, when there is no such file, it is not a regular file or it cannot be read.
    static bool Print(const std::string& dataDir, std::ostream& out, std::ostream& err);

    struct Impl;

private:
    Impl& Db() const;
    std::string dataDir_;
    mutable std::unique_ptr<Impl> impl_;
};

}  // namespace platform
