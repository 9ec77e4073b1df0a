// Building a starting pattern cube by cube.
#include "game/spawn/Patterns.h"

#include "game/board/Cube.h"
#include "game/board/CubeHost.h"
#include "game/board/Pool_Manager.h"
#include "game/presentation/GenericButtonTween.h"
#include "platform/engine/SceneObject.h"

namespace game {

// Starts a routine that fills the board one cube at a time: each point takes a cube from the pool
// DROP_HEIGHT above its resting place, joins it to the board and leaves a tween to lower it.
void Patterns::Init() {
    StartRoutine(CreateCube());
}

platform::Routine Patterns::CreateCube() {
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Looked up again after each wait: the managers may have gone with their scene.
        const PatternPoint point = points[i];
        Pool_Manager* pool = Pool_Manager::instance.Get();
        CubeHost* board = CubeHost::instance.Get();
        platform::SceneObject* place = point.spawnPoint.Get();
        // A missing manager or place ends the whole build, not just this cube.
        if (!pool || !board || !place) co_return;

        const platform::Vec3 rest = place->GetTransform().Position();
        platform::SceneObject& object =
            pool->GetCube(rest + platform::Vec3{0, DROP_HEIGHT, 0}, platform::Quat::Identity(),
                          false, Cube::Type::NORMAL);
        board->JoinBoard(object);
        Cube* cube = object.GetBehaviour<Cube>();
        if (auto* tween = object.GetBehaviour<GenericButtonTween>())
            tween->MoveCube(rest, easeType, time);
        if (cube) {
            cube->SetValue(point.value);
            cube->ShowAimLine(false);
        }
        // The wait is as long as the drop and follows the last cube too: 8 points at 0.25 seconds
        // take about 2 seconds.
        co_await platform::WaitForSeconds(time);
    }
}

}  // namespace game
