// Reminder notifications that invite the player back.
#pragma once

#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Instance.h"
#include "platform/engine/ObjectRef.h"
#include "platform/services/NotificationService.h"

namespace game {

/// Schedules the score reminders and the tournament reminder on the one notification channel.
class NotificationManager : public platform::Behaviour {
public:
    static platform::Instance<NotificationManager> instance;

    void Awake() override;

    /// Replaces the score reminders of the coming week with ones that quote `score`.
    void SendNotification(const std::string& score);
    /// Schedules the tournament reminder at `fireTime`, local time.
    void SendTournament(const platform::LocalDateTime& fireTime);
    /// A test notification 10 s from now.
    void SendNotification();

private:
    /// Registered with the service at every set-up, also when it already exists.
    platform::NotificationChannel defaultNotificationChannel;
};

}  // namespace game
