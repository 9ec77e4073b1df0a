// The simulated game-services client.
#include "platform/services/SimulatedGameServices.h"

#include "platform/services/ServiceRecords.h"

namespace platform {

// Answers sign-in and reports through a queue that Pump empties, so a callback runs from there and
// not inside the call that asked. Reports reach the records at once, but only while the player is
// signed in.
void SimulatedGameServices::Authenticate(SignInDone done) {
    const bool success = !signInFails_;
    answers_.Post([this, success, done = std::move(done)] {
        authenticated_ = success;
        if (done) done(success, success ? "" : SIGN_IN_REFUSED);
    });
}

void SimulatedGameServices::ReportProgress(const std::string& achievement, double progress,
                                           ReportDone done) {
    // Decided at the call: a sign-in delivered before the answer does not turn this report into a
    // kept one.
    const bool kept = authenticated_;
    if (kept) records_.SetProgress(achievement, progress);
    if (done) answers_.Post([kept, done = std::move(done)] { done(kept); });
}

void SimulatedGameServices::ReportScore(std::int64_t score, const std::string& leaderboard,
                                        ReportDone done) {
    const bool kept = authenticated_;
    if (kept) records_.SetScore(leaderboard, score);
    if (done) answers_.Post([kept, done = std::move(done)] { done(kept); });
}

}  // namespace platform
