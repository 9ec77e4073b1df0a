// Game-finished reports, kept in memory until the services records take them.
#include "game/services/PublisherReport.h"

namespace game {

namespace {
std::vector<PublisherReport::Report>& Store() {
    static std::vector<PublisherReport::Report> reports;
    return reports;
}
}  // namespace

void PublisherReport::GameFinished(bool levelComplete, float score) {
    Store().push_back({levelComplete, score});
}

const std::vector<PublisherReport::Report>& PublisherReport::Reports() {
    return Store();
}

void PublisherReport::Clear() {
    Store().clear();
}

}  // namespace game
