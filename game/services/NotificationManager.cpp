// Reminder notifications on the one channel of the game.
#include "game/services/NotificationManager.h"

#include "game/rules/GameConstants.h"
#include "platform/engine/EngineContext.h"
#include "platform/services/NotificationService.h"
#include "platform/services/Services.h"

namespace game {

// Builds reminders that share one pair of icons and hands them to the notification service. Awake
// registers the channel that the send calls name, so it has to run before them. Score and
// tournament reminders carry separate ids, so renewing the score reminders does not name the
// tournament one.
platform::Instance<NotificationManager> NotificationManager::instance;

namespace {

constexpr int SCORE_REMINDER_ID = 1000;
constexpr int TOURNAMENT_REMINDER_ID = 1001;
constexpr const char* CHANNEL_ID = "default_channel";

platform::Notification Reminder(std::string title, std::string text,
                                const platform::LocalDateTime& fireTime) {
    return {std::move(title), std::move(text), "icon_0", "icon_1", fireTime};
}

}  // namespace

void NotificationManager::Awake() {
    instance = this;
    defaultNotificationChannel = {
        CHANNEL_ID, "Default Channel", "Mergelane", 3, false, false, false, false, 0};
    GetEngine().Service<platform::Services>().Notifications().RegisterChannel(
        defaultNotificationChannel);
}

void NotificationManager::SendNotification(const std::string& score) {
    platform::NotificationService& service =
        GetEngine().Service<platform::Services>().Notifications();
    // Has to come before the loop: the new reminders carry the same id, so a later cancel would
    // name them too.
    service.CancelNotification(SCORE_REMINDER_ID);
    // Counting from 1 puts the first reminder one full interval away, not at once. With an
    // interval of 12 hours, k = 3 would fall 3 * 12 * 3600 = 129600 seconds from now.
    for (int k = 1; k <= GameConstants::DAY_LIMIT_TO_SEND_NOTIFICATION * 2; ++k) {
        const platform::LocalDateTime at = platform::Clock::Now().AddSeconds(
            std::int64_t{k} * GameConstants::HOURS_TO_SEND_NOTIFICATION * 3600);
        service.SendNotification(Reminder("Hey you!", "Try to beat your last score : " + score, at),
                                 CHANNEL_ID, SCORE_REMINDER_ID);
    }
}

void NotificationManager::SendTournament(const platform::LocalDateTime& fireTime) {
    GetEngine().Service<platform::Services>().Notifications().SendNotification(
        Reminder("Hey you!", "Ready for the Tournament?", fireTime), CHANNEL_ID,
        TOURNAMENT_REMINDER_ID);
}

void NotificationManager::SendNotification() {
    GetEngine().Service<platform::Services>().Notifications().SendNotification(
        Reminder("Hey you!\xF0\x9F\x98\x80", "Try to beat your last score : 1586",
                 platform::Clock::Now().AddSeconds(10)),
        CHANNEL_ID);
}

}  // namespace game
