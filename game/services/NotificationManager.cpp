// Notifications: registration only for now; scheduling comes with the notification work.
#include "game/services/NotificationManager.h"

namespace game {

platform::Instance<NotificationManager> NotificationManager::instance;

void NotificationManager::Awake() {
    instance = this;
}

void NotificationManager::SendNotification(const std::string&) {}

void NotificationManager::SendTournament(const platform::LocalDateTime&) {}

void NotificationManager::SendNotification() {}

}  // namespace game
