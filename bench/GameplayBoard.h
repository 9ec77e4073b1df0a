// The gameplay scene with a board laid out by hand, as the frame benchmarks measure it: the same
// cubes in the same places whatever is measured, none of them equal to a neighbour it touches.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "game/board/Cube.h"
#include "game/board/Pool_Manager.h"
#include "game/spawn/CubeSpawnController.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/RenderBackend.h"
#include "platform/runtime/Engine.h"
#include "platform/storage/PreferenceStore.h"
#include "scenes/FieldLayout.h"
#include "scenes/MainScene.h"

namespace bench {

using platform::Quat;
using platform::Vec3;
namespace field = scenes::field;

constexpr float FRAME = 1.0f / 60.0f;
/// The cube in flight goes back to the launch point this often, so one is always flying.
constexpr int FRAMES_PER_THROW = 30;
constexpr float THROW_SPEED = 45.0f;

/// In the awake board every cube is sent up this fast this often: it is in the air longer than
/// a body takes to come to rest, so none of them ever does.
constexpr int FRAMES_PER_HOP = 30;
/// Frames the game runs before it is timed: the board comes to rest.
constexpr int SETTLE_FRAMES = 181;
constexpr float HOP_SPEED = 3.0f;

/// Four columns of twelve on the floor between the game-over line and the far wall, clear of
/// the middle lane the thrown cube runs down and not touching each other; past 48, further
/// layers resting on the first. The board stays at rest.
std::vector<Vec3> BoardLayout(int count) {
    std::vector<Vec3> out;
    constexpr float FLOOR_Y = field::CUBE_SIZE / 2 + 0.01f;
    for (int level = 0; static_cast<int>(out.size()) < count; ++level)
        for (float x : {-3.6f, -1.9f, 1.9f, 3.6f})
            for (int row = 0; row < 12 && static_cast<int>(out.size()) < count; ++row)
                out.push_back({x, FLOOR_Y + field::CUBE_SIZE * static_cast<float>(level),
                               -6.6f + 1.7f * static_cast<float>(row)});
    return out;
}

/// Neighbours on the floor alternate 2 and 4 and each layer above holds one value of its own,
/// so no two equal cubes ever touch and merge.
int LayoutValue(std::size_t index, Vec3 at) {
    const int level = static_cast<int>(at.y / field::CUBE_SIZE);
    return level == 0 ? (index % 2 ? 4 : 2) : 4 << level;
}

/// The game as it runs: the real scene "Main", its managers and HUD, the pool and the field,
/// with `count` cubes laid out on the board and one thrown down the free lane every
/// FRAMES_PER_THROW frames; with `awake`, every board cube hops every FRAMES_PER_HOP frames.
class GameplayBoard {
public:
    GameplayBoard(int count, bool awake, platform::EngineConfig config = {})
        : engine_(std::move(config)), awake_(awake) {
        engine_.RegisterScene("Main", scenes::BuildMainScene);
        engine_.LoadSceneNow("Main");
        // The starting pattern would add cubes of its own; the board is laid out here.
        if (platform::SceneObject* patterns = engine_.GetScene().Find("PatternManager"))
            patterns->SetActive(false);
        engine_.RunFrame(FRAME);

        game::CubeSpawnController& spawn = *game::CubeSpawnController::instance;
        std::size_t i = 0;
        for (Vec3 p : BoardLayout(count)) {
            platform::SceneObject& o = game::Pool_Manager::instance->GetCube(
                p, Quat::Identity(), false, game::Cube::Type::NORMAL);
            game::Cube& c = *o.GetBehaviour<game::Cube>();
            c.SetValue(LayoutValue(i++, p));
            spawn.JoinBoard(o);
        }
        thrown_ = spawn.TempCube()->GetBehaviour<game::Cube>();
        thrown_->SetValue(1024);
        for (int f = 1; f < SETTLE_FRAMES; ++f) engine_.RunFrame(FRAME);
    }

    void Frame() {
        if (frame_++ % FRAMES_PER_THROW == 0) {
            auto* body = thrown_->Object().GetBehaviour<platform::RigidBody>();
            body->SetPosition(field::LAUNCH_POINT);
            body->SetRotation(Quat::Identity());
            body->SetAngularVelocity(Vec3::Zero());
            body->SetVelocity({0, 0, THROW_SPEED});
            // Each return crosses the game-over line again; the game must go on.
            thrown_->crossCount = 0;
        }
        if (awake_ && frame_ % FRAMES_PER_HOP == 1)
            for (platform::RigidBody* body : BoardBodies()) {
                Vec3 v = body->Velocity();
                body->SetVelocity({v.x, HOP_SPEED, v.z});
            }
        engine_.RunFrame(FRAME);
    }

    /// Placements of the 60 board cubes, in the order they were laid out.
    std::vector<std::pair<Vec3, Quat>> Board() const {
        std::vector<std::pair<Vec3, Quat>> out;
        for (const auto& e : game::CubeSpawnController::instance->BoardCubes())
            if (e && e.Get() != &thrown_->Object())
                out.push_back({e->GetTransform().Position(), e->GetTransform().Rotation()});
        return out;
    }
    Vec3 ThrownAt() const { return thrown_->GetTransform().Position(); }
    /// Cubes at rest, the thrown one included.
    int Resting() const {
        int n = thrown_->Object().GetBehaviour<platform::RigidBody>()->IsSleeping() ? 1 : 0;
        for (platform::RigidBody* body : BoardBodies()) n += body->IsSleeping() ? 1 : 0;
        return n;
    }
    platform::Engine& Engine() { return engine_; }

private:
    std::vector<platform::RigidBody*> BoardBodies() const {
        std::vector<platform::RigidBody*> out;
        for (const auto& e : game::CubeSpawnController::instance->BoardCubes())
            if (e && e.Get() != &thrown_->Object())
                out.push_back(e->GetBehaviour<platform::RigidBody>());
        return out;
    }

    platform::Engine engine_;
    bool awake_;
    game::Cube* thrown_ = nullptr;
    int frame_ = 0;
};

}  // namespace bench
