// The notification service where there is none: every call returns without effect.
#pragma once

#include "platform/services/NotificationService.h"

namespace platform {

class DesktopNotifications : public NotificationService {
public:
    void RegisterChannel(const NotificationChannel&) override {}
    void SendNotification(const Notification&, const std::string&, int) override {}
    int SendNotification(const Notification&, const std::string&) override { return 0; }
    void CancelNotification(int) override {}
};

}  // namespace platform
