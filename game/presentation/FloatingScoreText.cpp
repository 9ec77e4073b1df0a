// The "+N" that rises from a merge, fades and removes itself.
#include "game/presentation/FloatingScoreText.h"

#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/TextLabel.h"
#include "platform/tween/Tween.h"

namespace game {

void FloatingScoreText::Start() {
    platform::SceneObject& self = Object();
    const platform::Vec3 top = GetTransform().Position() + platform::Vec3{0, rise, 0};
    platform::TweenSettings move;
    move.duration = duration;
    move.ease = ease;
    platform::ObjectRef<platform::SceneObject> me(self);
    move.onComplete = [me] {
        if (platform::SceneObject* o = me.Get()) o->GetScene().Destroy(*o);
    };
    platform::Tween::Move(self, top, std::move(move));

    platform::ObjectRef<platform::TextLabel> label(
        self.GetBehaviourInChildren<platform::TextLabel>());
    if (!label) return;
    // Stays solid for the first half so the number can be read, then fades as it slows.
    platform::TweenSettings fade;
    fade.delay = duration * 0.5f;
    fade.duration = duration * 0.5f;
    fade.ease = platform::Ease::InQuad;
    const float alpha = label->color.a;
    platform::Tween::Value(
        self, alpha, 0.0f,
        [label](float a) {
            if (label) label->color.a = a;
        },
        std::move(fade));
}

}  // namespace game
