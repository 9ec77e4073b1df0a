// The publisher's report, kept in the local report log on every platform.
#pragma once

#include "platform/services/PublisherReporter.h"

namespace platform {

class ServiceRecords;

/// Each game-finished report is one record, in order.
class ReportLog : public PublisherReporter {
public:
    explicit ReportLog(ServiceRecords& records) : records_(records) {}
    void GameFinished(bool levelComplete, float score) override;

private:
    ServiceRecords& records_;
};

}  // namespace platform
