// A game-services client that signs in and keeps what it is told.
#pragma once

#include <string>

#include "platform/services/GameServicesClient.h"
#include "platform/services/MainThreadQueue.h"

namespace platform {

class ServiceRecords;

/// Sign-in succeeds on the frame after it is asked for (unless a test makes it fail).
/// Achievement progress and leaderboard scores are kept per identifier in the records, never
/// lower than what is kept; a report made before sign-in completes as failed and keeps nothing.
/// The two screens are remembered as the last one opened.
class SimulatedGameServices : public GameServicesClient {
public:
    static constexpr const char* SIGN_IN_REFUSED = "The player did not sign in";

    explicit SimulatedGameServices(ServiceRecords& records) : records_(records) {}

    void Initialise() override { initialised_ = true; }
    void SetDebugLog(bool on) override { debugLog_ = on; }
    void Activate() override { active_ = true; }
    void Authenticate(SignInDone done) override;
    bool IsAuthenticated() const override { return authenticated_; }
    void ReportProgress(const std::string& achievement, double progress, ReportDone done) override;
    void ReportScore(std::int64_t score, const std::string& leaderboard, ReportDone done) override;
    bool HasScreens() const override { return true; }
    void ShowAchievementsUI() override { lastScreen_ = "achievements"; }
    void ShowLeaderboardUI() override { lastScreen_ = "leaderboards"; }
    void Pump(std::uint64_t frame) override { answers_.Pump(frame); }

    /// While set, sign-in answers failure.
    void SetSignInFails(bool fails) { signInFails_ = fails; }
    /// Signs the player in or out at once, as the system's own account screen would.
    void SetAuthenticated(bool on) { authenticated_ = on; }
    /// "achievements", "leaderboards" or empty.
    const std::string& LastScreen() const { return lastScreen_; }
    bool Active() const { return initialised_ && active_; }

private:
    ServiceRecords& records_;
    MainThreadQueue answers_;
    std::string lastScreen_;
    bool initialised_ = false;
    bool active_ = false;
    bool debugLog_ = false;
    bool authenticated_ = false;
    bool signInFails_ = false;
};

}  // namespace platform
