// A notification service that keeps every notification it is given.
#pragma once

#include "platform/services/NotificationService.h"

namespace platform {

class ServiceRecords;

/// Each scheduled notification is its own record, so several may share an identifier and a
/// cancel removes them all. A notification on a channel that was never registered is dropped
/// with a log line, as the phone's service drops it.
class SimulatedNotifications : public NotificationService {
public:
    /// Identifiers the service chooses start above this, clear of the game's own.
    static constexpr int CHOSEN_ID_BASE = 1000000;

    explicit SimulatedNotifications(ServiceRecords& records) : records_(records) {}

    void RegisterChannel(const NotificationChannel& channel) override;
    void SendNotification(const Notification& n, const std::string& channel, int id) override;
    int SendNotification(const Notification& n, const std::string& channel) override;
    void CancelNotification(int id) override;

private:
    bool HasChannel(const std::string& channel) const;
    ServiceRecords& records_;
};

}  // namespace platform
