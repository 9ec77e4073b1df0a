// What a board cube hands back to the game around it, and the little it asks of that game.
#pragma once

#include <optional>
#include <vector>

#include "game/board/ElementSkin.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Instance.h"
#include "platform/engine/ObjectRef.h"
#include "platform/render/Material.h"

namespace platform {
class SceneObject;
}  // namespace platform

namespace game {

class Cube;

/// One thing that happened to a cube, in the order it happened. The cube has already done its own
/// part (value, faces, material, flags) when it hands an event on; score, sound, effects,
/// advertising, achievements and the spawn are the host's reactions.
struct CubeEvent {
    enum class Kind {
        /// A cube object was made.
        SPAWNED,
        /// The waiting cube was released and flies along the field.
        THROWN,
        /// Any contact; `speed` is the relative speed of the pair.
        TOUCHED,
        /// `cube` meets its equal `other`; `other` is lifted next, then `cube` leaves the board.
        MERGED,
        /// `cube` has left the board after a merge, at its own place.
        MERGED_AWAY,
        /// `cube` doubled to `value` by a merge or a heart and jumps; `offerReward` for the
        /// merge's own lift (not for a lift of a given force).
        LIFTED,
        /// The bomb `cube` and the cube `other` it hit have left the board.
        BOMBED,
        /// The heart `cube` upgrades `other`, which is lifted next.
        HEART_USED,
        /// The heart `cube` has left the board after an upgrade.
        HEART_SPENT,
        /// The tornado `cube` touched `other` and has left the board.
        TORNADO_TOUCHED,
        /// The heavy `cube` was hit by the thrown cube; `value` hits are left.
        HEAVY_HIT,
        /// The heavy `cube` broke and has left the board.
        HEAVY_BROKEN,
        /// `cube` is in tornado flight (`landed` false) or has just ended it (`landed` true).
        FLYING,
    };

    Kind kind;
    Cube& cube;
    platform::SceneObject* other = nullptr;
    int value = 0;
    float speed = 0;
    bool offerReward = false;
    bool landed = false;
};

/// The game a board cube plays in: the gameplay scene's spawn controller, which keeps the list of
/// board cubes. Cubes and the board file reach it through `instance` (cubes are made, by the pool
/// or a template, before anyone could hand them a reference); a scene without one (the start
/// scene's rain) leaves its cubes plain and silent. The gameplay manager holds it as its
/// scene-set reference.
class CubeHost : public platform::Behaviour {
public:
    static platform::Instance<CubeHost> instance;

    /// Takes what a cube's event means to the game.
    virtual void OnCubeEvent(const CubeEvent& event) = 0;
    /// A fresh number for a cube entering the board.
    virtual int NextCubeId() = 0;
    virtual bool IsGameOver() const = 0;
    /// The colour and the skin a cube of `value` wears.
    virtual platform::Color ColorOf(int value) const = 0;
    virtual std::optional<ElementSkin> SkinOf(int value) const = 0;
    /// Draws the value of a cube that replaces a broken heavy cube.
    virtual int DrawReplacementValue() const = 0;
    /// Takes `cube` off the list of board cubes; brings the next cube when it was the one that
    /// waited on the launch point.
    virtual void LeaveBoard(const platform::SceneObject& cube) = 0;
    /// Lists `cube` as a board cube.
    virtual void JoinBoard(platform::SceneObject& cube) = 0;
    /// The board cubes, in the order they were placed.
    virtual const std::vector<platform::ObjectRef<platform::SceneObject>>& BoardCubes() const = 0;
    /// Takes every board cube off the board (out of any parent, back to the pool).
    virtual void ClearBoard() = 0;

    /// Starts a game on the current field (the value 2, the first cube, the timer).
    virtual void StartGame() = 0;
    /// Makes `point` the launch point (a field change's new field).
    virtual void SetLaunchPoint(platform::SceneObject* point) = 0;
    /// Builds a starting pattern: a board with no saved cubes.
    virtual void StartNewBoard() = 0;
    /// Starts a drop of numbered cubes: an arcade game whose saved board is empty.
    virtual void StartArcadeDrop() = 0;
};

}  // namespace game
