// The local report log.
#include "platform/services/ReportLog.h"

#include "platform/services/ServiceRecords.h"

namespace platform {

void ReportLog::GameFinished(bool levelComplete, float score) {
    records_.AddReport(levelComplete, score);
}

}  // namespace platform
