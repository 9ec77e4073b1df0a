// Game-finished reports, through the engine's reporting service.
#include "game/services/PublisherReport.h"

#include "platform/runtime/Engine.h"
#include "platform/services/PublisherReporter.h"
#include "platform/services/Services.h"

namespace game {

// Both calls look up the running engine's services each time and keep no state here: one passes a
// result on, the other hands back the recorded reports.
void PublisherReport::GameFinished(bool levelComplete, float score) {
    platform::Engine::Current().GetServices().Reports().GameFinished(levelComplete, score);
}

std::vector<PublisherReport::Report> PublisherReport::Reports() {
    return platform::Engine::Current().GetServices().Records().Reports();
}

}  // namespace game
