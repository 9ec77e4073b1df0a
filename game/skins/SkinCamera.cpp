// The skin preview.
#include "game/skins/SkinCamera.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/render/Animator.h"

namespace game {

// Turns the preview by elapsed time, so its pace does not depend on the frame rate: at 40 degrees
// per second a frame of 0.05 s adds 2 degrees. BuySkin works apart from the turning, and both pass
// over empty references.
void SkinCamera::Update() {
    platform::SceneObject* t = turntable.Get();
    if (!t) return;
    platform::Transform& tr = t->GetTransform();
    tr.SetLocalRotation(
        platform::Quat::AngleAxis(turnSpeed * platform::Time::DeltaTime(), platform::Vec3::Up()) *
        tr.LocalRotation());
}

void SkinCamera::BuySkin() {
    if (platform::SceneObject* stars = starParticles.Get()) {
        // Shown again restarts the burst.
        stars->SetActive(false);
        stars->SetActive(true);
    }
    if (platform::Animator* a = animator.Get()) a->SetTrigger("Start");
}

}  // namespace game
