// The gameplay scene "Main", headless, with an empty board: what the board tests play on.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>

#include "game/board/Cube.h"
#include "game/board/Pool_Manager.h"
#include "game/play/GameplayManager.h"
#include "game/play/ScoreManager.h"
#include "game/rules/GameConstants.h"
#include "game/spawn/CubeSpawnController.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/TextLabel.h"
#include "scenes/FieldLayout.h"
#include "scenes/MainScene.h"
#include "tests/support/TestWorld.h"

namespace board_test {

using game::Cube;
using platform::Vec3;

/// Loads "Main" as the game does, but with the starting pattern switched off so each test lays
/// out its own board. `frames` frames run at once (0 leaves every scene start pending).
class BoardScene {
public:
    explicit BoardScene(int frames = 1) {
        world.Load("Main", scenes::BuildMainScene);
        if (platform::SceneObject* patterns = world.Scene().Find("PatternManager"))
            patterns->SetActive(false);
        world.Frames(frames);
    }

    testing_support::TestWorld world;

    game::CubeSpawnController& Spawner() { return *game::CubeSpawnController::instance; }
    game::Pool_Manager& Pool() { return *game::Pool_Manager::instance; }
    game::ScoreManager& Score() { return *game::ScoreManager::instance; }
    game::GameplayManager& Gameplay() { return *game::GameplayManager::instance; }
    platform::Camera& Camera() { return *platform::Camera::Main(); }

    /// The cube waiting on the launch point.
    Cube& Launch() {
        platform::SceneObject* o = Spawner().TempCube().Get();
        EXPECT_NE(o, nullptr) << "no cube waits on the launch point";
        return *o->GetBehaviour<Cube>();
    }

    /// A numbered board cube from the pool, resting at `at` (on the floor when y is left 0).
    Cube& Place(int value, Vec3 at) {
        if (at.y == 0) at.y = scenes::field::CUBE_SIZE / 2 + 0.01f;
        platform::SceneObject& o =
            Pool().GetCube(at, platform::Quat::Identity(), false, Cube::Type::NORMAL);
        Cube& c = *o.GetBehaviour<Cube>();
        c.SetValue(value);
        Spawner().JoinBoard(o);
        return c;
    }

    /// A heavy board cube, listed like a dropped one.
    Cube& PlaceHeavy(Cube::HEAVY_TYPE kind, Vec3 at) {
        if (at.y == 0) at.y = scenes::field::CUBE_SIZE / 2 + 0.01f;
        platform::SceneObject& o =
            Pool().GetCube(at, platform::Quat::Identity(), false, Cube::Type::HEAVY);
        Cube& c = *o.GetBehaviour<Cube>();
        c.SetSpecial(kind);
        Spawner().JoinBoard(o);
        return c;
    }

    /// A power-up cube as the power-up buttons make it: outside the pool and the board list.
    Cube& PlaceSpecial(Cube::Type type, Vec3 at) {
        if (at.y == 0) at.y = scenes::field::CUBE_SIZE / 2 + 0.01f;
        platform::SceneObject& o = Pool().GetCube(at, platform::Quat::Identity(), false, type);
        Cube& c = *o.GetBehaviour<Cube>();
        c.type = type;
        return c;
    }

    /// The contact handler of both cubes, in the order the engine might report them.
    static void Touch(Cube& first, Cube& second, float speed = 20) {
        platform::ObjectRef<Cube> a(first), b(second);
        platform::ObjectRef<platform::SceneObject> ao(first.Object()), bo(second.Object());
        if (a && a->Object().ActiveInHierarchy()) a->OnCollisionEnter({bo, speed, {}});
        if (b && b->Object().ActiveInHierarchy()) b->OnCollisionEnter({ao, speed, {}});
    }

    /// On the board: enabled, and not on its way to destruction.
    static bool OnBoard(const platform::ObjectRef<Cube>& c) {
        return c && c->Object().ActiveInHierarchy() && !c->Object().IsQueuedForDestruction();
    }

    bool Listed(const platform::ObjectRef<Cube>& c) {
        if (!c) return false;
        const auto& list = Spawner().BoardCubes();
        return std::any_of(list.begin(), list.end(),
                           [&](const auto& e) { return e.Get() == &c->Object(); });
    }

    /// Cubes of the board list still on the board, other than the one waiting to be thrown.
    std::vector<Cube*> BoardCubes() {
        std::vector<Cube*> out;
        for (const auto& e : Spawner().BoardCubes())
            if (e && e->ActiveInHierarchy() && e.Get() != Spawner().TempCube().Get())
                out.push_back(e->GetBehaviour<Cube>());
        return out;
    }

    static bool SameRotation(platform::Quat a, platform::Quat b) {
        const float dot = a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z;
        return std::abs(std::abs(dot) - 1) < 1e-5f;
    }

    static std::string Faces(const Cube& c) {
        std::string shown;
        for (const auto& label : c.valueText) {
            if (!label) continue;
            if (shown.empty())
                shown = label->text;
            else if (label->text != shown)
                return "<faces differ>";
        }
        return shown;
    }

    static Vec3 Velocity(const Cube& c) {
        return c.Object().GetBehaviour<platform::RigidBody>()->Velocity();
    }

    platform::Vec2 ScreenOf(Vec3 world) {
        const Vec3 s = Camera().WorldToScreenPoint(world);
        return {s.x, s.y};
    }

    /// A tap (down and up without moving) on a cube, as a finger would.
    void Tap(const Cube& c) {
        const platform::Vec2 p = ScreenOf(c.GetTransform().Position());
        world.Touch(platform::TouchPhase::Began, p);
        world.Touch(platform::TouchPhase::Ended, p);
    }
};

}  // namespace board_test
