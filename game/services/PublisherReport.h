// The publisher's game-finished report.
#pragma once

#include <vector>

#include "platform/services/ServiceRecords.h"

namespace game {

/// Told once per finished game; the reports go to the running engine's report log, in order.
class PublisherReport {
public:
    using Report = platform::ReportRecord;

    static void GameFinished(bool levelComplete, float score);
    /// What the running engine's report log holds, oldest first.
    static std::vector<Report> Reports();
};

}  // namespace game
