// Handing cubes out of the pool and taking them back.
#include "game/board/Pool_Manager.h"

#include "game/rules/GameConstants.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/physics/RigidBody.h"

namespace game {

using platform::ObjectRef;
using platform::Quat;
using platform::SceneObject;
using platform::Vec3;

platform::Instance<Pool_Manager> Pool_Manager::instance;

namespace {

void ShowAimLine(SceneObject& cube, bool show) {
    if (Cube* c = cube.GetBehaviour<Cube>()) c->ShowAimLine(show);
}

}  // namespace

void Pool_Manager::Awake() {
    instance = this;
    cubes.clear();
}

SceneObject& Pool_Manager::MakeCube(Vec3 position, Quat rotation) {
    MERGELANE_ASSERT(cubePrefab != nullptr, "the pool needs the cube template");
    return Instantiate(*cubePrefab, position, rotation);
}

SceneObject& Pool_Manager::MakeNamed(Vec3 position, Quat rotation) {
    SceneObject& cube = MakeCube(position, rotation);
    cube.SetName(POOLED_NAME_PREFIX + std::to_string(nextNumber++));
    return cube;
}

SceneObject& Pool_Manager::MakePooled(Vec3 position, Quat rotation, bool aimLine) {
    SceneObject& cube = MakeNamed(position, rotation);
    ShowAimLine(cube, aimLine);
    cubes.emplace_back(cube);
    return cube;
}

SceneObject& Pool_Manager::GetCube(Vec3 position, Quat rotation, bool aimLine, Cube::Type type) {
    if (type != Cube::Type::NORMAL) {
        // Made from the template, whose line is shown: a dropped heavy cube keeps none.
        SceneObject& cube = MakeCube(position, rotation);
        ShowAimLine(cube, aimLine);
        return cube;
    }
    if (static_cast<int>(cubes.size()) < GameConstants::CUBES_LIMIT_SPAWN)
        return MakePooled(position, rotation, aimLine);

    const int i = NexCube();
    // Every pooled cube is on the board: taking one would pull a board cube away, so the pool
    // grows by one instead.
    if (i < 0) return MakePooled(position, rotation, aimLine);
    const auto index = static_cast<std::size_t>(i);
    // Destroyed with something it was parented to; its slot gets a new cube.
    if (!cubes[index]) cubes[index] = MakeNamed(position, rotation);
    SceneObject& c = *cubes[index];
    const Quat placed = aimLine ? Quat::Identity() : rotation;
    c.GetTransform().SetPositionAndRotation(position, placed);
    ShowAimLine(c, aimLine);
    if (Cube* cube = c.GetBehaviour<Cube>()) cube->SetType(Cube::Type::NORMAL);
    c.SetActive(true);
    // After enabling: a body that was out of the world comes back where it was told to be and
    // at rest, whatever it carried when it left the board.
    if (auto* body = c.GetBehaviour<platform::RigidBody>()) {
        body->SetPosition(position);
        body->SetRotation(placed);
        body->SetVelocity(Vec3::Zero());
        body->SetAngularVelocity(Vec3::Zero());
    }
    return c;
}

void Pool_Manager::DesactiveCube(SceneObject& cube) {
    // Nothing below changes the list before the match returns, so it is walked in place.
    for (std::size_t i = 0; i < cubes.size(); ++i) {
        SceneObject* pooled = cubes[i].Get();
        if (!pooled || pooled->Name() != cube.Name()) continue;
        Cube* c = pooled->GetBehaviour<Cube>();
        if (c && c->type == Cube::Type::HEAVY) {
            cubes.erase(cubes.begin() + static_cast<std::ptrdiff_t>(i));
            Destroy(cube);
            return;
        }
        if (c) c->SetType(Cube::Type::NORMAL);
        // A pooled cube may still hang under an old field that is about to be destroyed with
        // its children; the pool must keep its own objects alive.
        pooled->SetParent(nullptr);
        pooled->SetActive(false);
        return;
    }
    Destroy(cube);
}

bool Pool_Manager::IsFree(int index) const {
    const SceneObject* c = cubes[static_cast<std::size_t>(index)].Get();
    return !c || !c->ActiveSelf();
}

int Pool_Manager::NextIterator(int temp) const {
    return temp + 1 > static_cast<int>(cubes.size()) - 1 ? 0 : temp + 1;
}

int Pool_Manager::NexCube() {
    if (cubes.empty()) return -1;
    const int start = NextIterator(it_cubes);
    int i = start;
    do {
        if (IsFree(i)) {
            it_cubes = i;
            return i;
        }
        i = NextIterator(i);
    } while (i != start);
    platform::Log::Error("All Cubes are on uses");
    return -1;
}

}  // namespace game
