// Making the services of one game.
#include "platform/services/Services.h"

#include "platform/services/DesktopAdNetwork.h"
#include "platform/services/DesktopGameServices.h"
#include "platform/services/DesktopNotifications.h"
#include "platform/services/ReportLog.h"
#include "platform/services/ServiceRecords.h"
#include "platform/services/SimulatedAdNetwork.h"
#include "platform/services/SimulatedGameServices.h"
#include "platform/services/SimulatedNotifications.h"

namespace platform {

// Builds one game's set of services in one of two variants and forwards the frame tick to them.
// Both factories share this constructor, which loads the configuration and makes the records and
// the report log, then fill in the advertising, game and notification services. The records must
// come before whatever holds a reference to them, and their earlier place among the members
// destroys them after it.
Services::Services(const std::string& dataDir, const std::string& assetsDir)
    : config_(ServiceConfig::Load(assetsDir)),
      records_(std::make_unique<ServiceRecords>(dataDir)),
      reports_(std::make_unique<ReportLog>(*records_)) {}

Services::~Services() = default;

std::unique_ptr<Services> Services::Desktop(const std::string& dataDir,
                                            const std::string& assetsDir) {
    // The constructor is private, so std::make_unique could not call it from here.
    std::unique_ptr<Services> s(new Services(dataDir, assetsDir));
    s->ads_ = std::make_unique<DesktopAdNetwork>();
    s->games_ = std::make_unique<DesktopGameServices>();
    s->notifications_ = std::make_unique<DesktopNotifications>();
    return s;
}

std::unique_ptr<Services> Services::SimulatedPhone(const std::string& dataDir,
                                                   const std::string& assetsDir) {
    std::unique_ptr<Services> s(new Services(dataDir, assetsDir));
    auto ads = std::make_unique<SimulatedAdNetwork>(s->config_.AdKey("appKey"));
    // A plain second pointer to what ads_ owns, taken before the move empties the local one.
    s->simulatedAds_ = ads.get();
    s->ads_ = std::move(ads);
    auto games = std::make_unique<SimulatedGameServices>(*s->records_);
    s->simulatedGames_ = games.get();
    s->games_ = std::move(games);
    s->notifications_ = std::make_unique<SimulatedNotifications>(*s->records_);
    return s;
}

void Services::Pump(double now, std::uint64_t frame) {
    ads_->Pump(now, frame);
    games_->Pump(frame);
}

}  // namespace platform
