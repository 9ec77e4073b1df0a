// The desktop's game-services client.
#include "platform/services/DesktopGameServices.h"

namespace platform {

void DesktopGameServices::Authenticate(SignInDone done) {
    // An empty callback is not posted, because the pump calls each entry without a test and an
    // empty std::function throws.
    if (done) answers_.Post([done = std::move(done)] { done(false, NOT_AVAILABLE); });
}

// The achievement and progress are dropped; only the failed answer is queued.
void DesktopGameServices::ReportProgress(const std::string&, double, ReportDone done) {
    if (done) answers_.Post([done = std::move(done)] { done(false); });
}

void DesktopGameServices::ReportScore(std::int64_t, const std::string&, ReportDone done) {
    if (done) answers_.Post([done = std::move(done)] { done(false); });
}

}  // namespace platform
