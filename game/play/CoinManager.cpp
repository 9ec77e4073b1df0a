// Coin pick-up: the spin, the wait after landing, and the flight to the coin counter.
#include "game/play/CoinManager.h"

#include "game/rules/GameTags.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/tween/Tween.h"

namespace game {

// Update turns the coin by frame time, while a contact with the floor or a cube leads through the
// wait in TimeDelay to MoveCoinToStore, which starts the flight. With the default values the coin
// has shrunk away 0.9 seconds after the contact: 0.3 of waiting and 0.6 of flight.
void CoinManager::Update() {
    platform::Transform& t = GetTransform();
    t.SetLocalRotation(
        t.LocalRotation() *
        platform::Quat::AngleAxis(3.0f * platform::Time::DeltaTime(), platform::Vec3::Up()));
}

void CoinManager::OnCollisionEnter(const platform::Collision& collision) {
    platform::SceneObject* other = collision.other.Get();
    if (!other) return;
    if (other->CompareTag(GameTags::FLOOR) || other->CompareTag(GameTags::CUBE))
        StartRoutine(TimeDelay(delayTimeToMove));
}

void CoinManager::MoveCoinToStore() {
    if (platform::SceneObject* store = GetScene().Find("PositionStore")) posStore = store;
    platform::SceneObject* target = posStore.Get();
    // Without a target the method ends before the physics is switched off, so the coin stays on
    // the board.
    if (!target) return;
    // In flight the coin is only a picture: it no longer falls or bumps into the board.
    if (auto* body = Object().GetBehaviour<platform::RigidBody>()) body->SetEnabled(false);
    if (auto* collider = Object().GetBehaviour<platform::BoxCollider>())
        collider->SetEnabled(false);

    platform::TweenSettings settings;
    settings.delay = delay;
    settings.duration = duration;
    settings.ease = static_cast<platform::Ease>(easeType);
    settings.loopCount = loopCount;
    // The callback holds a handle instead of this, so a coin destroyed before its flight ends
    // raises no event.
    settings.onComplete = [self = platform::ObjectRef<CoinManager>(this)] {
        if (CoinManager* coin = self.Get(); coin && coin->PostTweenEvent) coin->PostTweenEvent();
    };
    platform::Tween::Move(Object(), target->GetTransform().Position(), settings);
    // Runs on the same settings as the move, so the coin reaches zero size as it arrives.
    platform::Tween::Scale(Object(), platform::Vec3::Zero(), settings);
}

platform::Routine CoinManager::TimeDelay(float time) {
    co_await platform::WaitForSeconds(time);
    MoveCoinToStore();
}

}  // namespace game
