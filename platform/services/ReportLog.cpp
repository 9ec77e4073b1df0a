// The local report log.
#include "platform/services/ReportLog.h"

#include <cmath>
#include <string>

#include "platform/engine/Log.h"
#include "platform/services/ServiceRecords.h"

namespace platform {

void ReportLog::GameFinished(bool levelComplete, float score) {
    records_.AddReport(levelComplete, score);
#if defined(__EMSCRIPTEN__)
    // A browser has no `services show`: the report is read in the page's console.
    Log::Info(std::string("Report: a game finished") + (levelComplete ? ", level complete" : "") +
              ", score " + std::to_string(std::lround(score)));
#endif
}

}  // namespace platform
