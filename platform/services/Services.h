// The outside services one game talks to, made for the platform it runs on.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/services/ServiceConfig.h"

namespace platform {

class AdNetwork;
class GameServicesClient;
class NotificationService;
class PublisherReporter;
class ServiceRecords;
class SimulatedAdNetwork;
class SimulatedGameServices;

/// The four services of one engine and their records. On the desktop each behaves as its SDK
/// does where it is not available; on the simulated phone they play through and keep what they
/// are told. The publisher's report goes to the local report log on both.
class Services {
public:
    /// Records go to "services.sqlite" in `dataDir` (in memory when it is empty); the
    /// identifiers come from the configuration under `assetsDir`.
    static std::unique_ptr<Services> Desktop(const std::string& dataDir,
                                             const std::string& assetsDir = {});
    static std::unique_ptr<Services> SimulatedPhone(const std::string& dataDir,
                                                    const std::string& assetsDir = {});

    ~Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    AdNetwork& Ads() { return *ads_; }
    GameServicesClient& Games() { return *games_; }
    NotificationService& Notifications() { return *notifications_; }
    PublisherReporter& Reports() { return *reports_; }
    const ServiceConfig& Config() const { return config_; }
    ServiceRecords& Records() { return *records_; }
    const ServiceRecords& Records() const { return *records_; }
    /// The simulated services, for steering; empty on the desktop.
    SimulatedAdNetwork* SimulatedAds() { return simulatedAds_; }
    SimulatedGameServices* SimulatedGames() { return simulatedGames_; }

    /// Once a frame on the main thread: loads progress and answers due by now are delivered.
    void Pump(double now, std::uint64_t frame);

private:
    Services(const std::string& dataDir, const std::string& assetsDir);

    ServiceConfig config_;
    std::unique_ptr<ServiceRecords> records_;
    std::unique_ptr<AdNetwork> ads_;
    std::unique_ptr<GameServicesClient> games_;
    std::unique_ptr<NotificationService> notifications_;
    std::unique_ptr<PublisherReporter> reports_;
    SimulatedAdNetwork* simulatedAds_ = nullptr;
    SimulatedGameServices* simulatedGames_ = nullptr;
};

}  // namespace platform
