// The game-services client where there is none: sign-in fails, reports go nowhere.
#pragma once

#include "platform/services/GameServicesClient.h"
#include "platform/services/MainThreadQueue.h"

namespace platform {

/// Sign-in answers failure with a message; reports complete as failed; there are no screens.
class DesktopGameServices : public GameServicesClient {
public:
    static constexpr const char* NOT_AVAILABLE = "Game services are not available on this platform";

    void Initialise() override {}
    void SetDebugLog(bool) override {}
    void Activate() override {}
    void Authenticate(SignInDone done) override;
    bool IsAuthenticated() const override { return false; }
    void ReportProgress(const std::string& achievement, double progress, ReportDone done) override;
    void ReportScore(std::int64_t score, const std::string& leaderboard, ReportDone done) override;
    bool HasScreens() const override { return false; }
    void ShowAchievementsUI() override {}
    void ShowLeaderboardUI() override {}
    void Pump(std::uint64_t frame) override { answers_.Pump(frame); }

private:
    MainThreadQueue answers_;
};

}  // namespace platform
