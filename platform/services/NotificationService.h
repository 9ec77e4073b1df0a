// What the game asks of the local-notifications service.
#pragma once

#include <string>

#include "platform/engine/Clock.h"

namespace platform {

/// A notification channel as the service describes it. The numbers are the service's own:
/// importance none 0, low 2, default 3, high 4; lock-screen visibility secret -1, private 0,
/// public 1.
struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 3;
    bool canBypassDnd = false;
    bool canShowBadge = false;
    bool enableLights = false;
    bool enableVibration = false;
    int lockScreenVisibility = 0;
};

/// A notification to schedule; everything the service offers beyond these stays empty.
struct Notification {
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    LocalDateTime fireTime;
};

/// The local-notifications service. Main thread only.
class NotificationService {
public:
    virtual ~NotificationService() = default;

    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    /// Schedules `n` under the identifier `id`; several may share one identifier.
    virtual void SendNotification(const Notification& n, const std::string& channel, int id) = 0;
    /// Schedules `n` under an identifier the service chooses, and returns it.
    virtual int SendNotification(const Notification& n, const std::string& channel) = 0;
    /// Removes every notification under `id`, scheduled or already shown.
    virtual void CancelNotification(int id) = 0;
};

}  // namespace platform
