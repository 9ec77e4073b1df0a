// The publisher's game-finished report.
#pragma once

#include <vector>

namespace game {

/// Told once per finished game. Reports are kept in order for the services log.
class PublisherReport {
public:
    struct Report {
        bool levelComplete = false;
        float score = 0;
    };

    static void GameFinished(bool levelComplete, float score);
    static const std::vector<Report>& Reports();
    static void Clear();
};

}  // namespace game
