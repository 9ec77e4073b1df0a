// The pool of numbered cube objects: the only way numbered cubes enter and leave the board.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/board/Cube.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Instance.h"
#include "platform/engine/Math.h"
#include "platform/engine/ObjectRef.h"

namespace platform {
class SceneObject;
struct Template;
}  // namespace platform

namespace game {

/// Keeps the numbered cube objects made from the cube template and hands disabled ones out again,
/// so merges and spawns do not create and destroy objects during play. A pooled cube is in use
/// while it is enabled and free while disabled; it is recognised by its name "RoundedCube_<n>".
class Pool_Manager : public platform::Behaviour {
public:
    static platform::Instance<Pool_Manager> instance;

    /// The cube template; shared with the spawn controller.
    std::shared_ptr<platform::Template> cubePrefab;

    void Awake() override;

    /// An enabled cube at `position`. Types other than NORMAL get a fresh object outside the pool
    /// (the caller makes it heavy or special). A reused cube keeps its old value: callers set the
    /// value they want. `aimLine` shows the aim line and, on a reused cube, drops `rotation`.
    platform::SceneObject& GetCube(platform::Vec3 position, platform::Quat rotation, bool aimLine,
                                   Cube::Type type);
    /// Takes a cube off the board: a pooled cube is detached from any parent and disabled for
    /// reuse, anything else is destroyed at the end of the frame.
    void DesactiveCube(platform::SceneObject& cube);

    /// Index of the next free pooled cube, searching on from the one handed out last; -1 (with
    /// the error line "All Cubes are on uses") when every pooled cube is in use.
    int NexCube();
    int NextIterator(int temp) const;

    const std::vector<platform::ObjectRef<platform::SceneObject>>& Cubes() const { return cubes; }

    static inline const std::string POOLED_NAME_PREFIX = "RoundedCube_";

private:
    platform::SceneObject& MakeCube(platform::Vec3 position, platform::Quat rotation);
    /// A cube from the template under the next unused pooled name; not yet in the list.
    platform::SceneObject& MakeNamed(platform::Vec3 position, platform::Quat rotation);
    platform::SceneObject& MakePooled(platform::Vec3 position, platform::Quat rotation,
                                      bool aimLine);
    bool IsFree(int index) const;

    std::vector<platform::ObjectRef<platform::SceneObject>> cubes;
    int it_cubes = 0;
    /// Number of the next pooled cube's name; names are never handed out twice, so a name always
    /// finds its own cube even after a heavy pooled cube has left the list.
    int nextNumber = 0;
};

}  // namespace game
