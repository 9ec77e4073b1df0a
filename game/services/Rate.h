// The one-time rate prompt.
#pragma once

#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/ObjectRef.h"

namespace platform {
class Image;
class SceneObject;
}  // namespace platform

namespace game {

/// One to five stars. Five and the rate button open the game's store page; four or fewer show
/// the thanks instead. Any answer, and declining, clears `one_time_rate`.
class Rate : public platform::Behaviour {
public:
    /// The stars, from the first.
    std::vector<platform::ObjectRef<platform::Image>> rateStars;
    platform::ObjectRef<platform::SceneObject> rateThanks;
    /// Once four stars or fewer were chosen, it stays so while the panel lives.
    bool activeThanks = false;

    void Start() override;

    void RateStar(int rate);
    void ButtonRate();
    void NotRate();
};

}  // namespace game
