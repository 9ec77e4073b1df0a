// The "+N" that rises from a merge, fades and removes itself.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/tween/Easing.h"

namespace game {

/// On the floating merge-number template: from its first frame it rises `rise` units and fades
/// out over `duration` seconds, then destroys its object. Its text (a TextLabel on the object
/// or a child) is set by whoever made it.
class FloatingScoreText : public platform::Behaviour {
public:
    float rise = 2.5f;
    float duration = 0.9f;
    platform::Ease ease = platform::Ease::OutCubic;

    void Start() override;
};

}  // namespace game
