// The publisher's reporting service: one report per finished game.
#pragma once

namespace platform {

class PublisherReporter {
public:
    virtual ~PublisherReporter() = default;
    virtual void GameFinished(bool levelComplete, float score) = 0;
};

}  // namespace platform
