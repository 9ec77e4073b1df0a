// Coin pick-up: the spin; landing and flight come with the coin work.
#include "game/play/CoinManager.h"

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

namespace game {

void CoinManager::Update() {
    platform::Transform& t = GetTransform();
    t.SetLocalRotation(
        t.LocalRotation() *
        platform::Quat::AngleAxis(3.0f * platform::Time::DeltaTime(), platform::Vec3::Up()));
}

void CoinManager::OnCollisionEnter(const platform::Collision&) {}

void CoinManager::MoveCoinToStore() {}

platform::Routine CoinManager::TimeDelay(float time) {
    co_await platform::WaitForSeconds(time);
    MoveCoinToStore();
}

}  // namespace game
