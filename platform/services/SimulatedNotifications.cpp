// The simulated notification service.
#include "platform/services/SimulatedNotifications.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/services/ServiceRecords.h"

namespace platform {

// Keeps channels and notifications in the shared records and holds no state of its own. Both ways
// of sending first look the channel up there, so a channel has to be registered before anything is
// sent on it.
void SimulatedNotifications::RegisterChannel(const NotificationChannel& channel) {
    records_.SaveChannel(channel);
}

bool SimulatedNotifications::HasChannel(const std::string& channel) const {
    const auto channels = records_.Channels();
    const bool known = std::any_of(channels.begin(), channels.end(),
                                   [&](const NotificationChannel& c) { return c.id == channel; });
    if (!known) Log::Info("Notification dropped: no channel '" + channel + "' is registered");
    return known;
}

void SimulatedNotifications::SendNotification(const Notification& n, const std::string& channel,
                                              int id) {
    if (HasChannel(channel)) records_.AddNotification(id, channel, n);
}

int SimulatedNotifications::SendNotification(const Notification& n, const std::string& channel) {
    // 0 tells the caller that nothing was scheduled; chosen identifiers start at 1000001.
    if (!HasChannel(channel)) return 0;
    // With 7 as the largest kept identifier this gives 1000001; with 1000005 it gives 1000006.
    const int id = std::max(records_.LargestNotificationId(), CHOSEN_ID_BASE) + 1;
    records_.AddNotification(id, channel, n);
    return id;
}

void SimulatedNotifications::CancelNotification(int id) {
    records_.RemoveNotifications(id);
}

}  // namespace platform
