// What the game asks of the game-services client: sign-in, achievements and the leaderboard.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace platform {

/// Completion of a sign-in: success and the client's message.
using SignInDone = std::function<void(bool success, const std::string& message)>;
/// Completion of a report; the game ignores it, the client calls it all the same.
using ReportDone = std::function<void(bool success)>;

/// The game-services client. Its callbacks run once each, on the main thread, on a later frame
/// than the call.
class GameServicesClient {
public:
    virtual ~GameServicesClient() = default;

    virtual void Initialise() = 0;
    virtual void SetDebugLog(bool on) = 0;
    /// Makes this client the one later reports go to.
    virtual void Activate() = 0;
    /// An interactive sign-in.
    virtual void Authenticate(SignInDone done) = 0;
    virtual bool IsAuthenticated() const = 0;
    /// Progress of 100 unlocks the achievement.
    virtual void ReportProgress(const std::string& achievement, double progress,
                                ReportDone done) = 0;
    virtual void ReportScore(std::int64_t score, const std::string& leaderboard,
                             ReportDone done) = 0;
    /// Whether the client has achievements and leaderboard screens to open.
    virtual bool HasScreens() const = 0;
    virtual void ShowAchievementsUI() = 0;
    virtual void ShowLeaderboardUI() = 0;

    virtual void Pump(std::uint64_t frame) = 0;
};

}  // namespace platform
