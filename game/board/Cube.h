// The behaviour on every cube object: value, kind, look, merge lift, tornado flight, touch and
// contact handling.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/ObjectRef.h"
#include "platform/render/Material.h"

namespace platform {
class AudioSource;
class MeshRenderer;
class SceneObject;
class TextLabel;
}  // namespace platform

namespace game {

class CubeHost;
struct CubeEvent;

/// A board, launch, heavy or power-up cube. Numbered cubes carry a power of two of at least 2;
/// heavy and power-up cubes carry 0 and a heavy cube shows its hits left on its faces. The
/// contact handler runs after the physics step, once on each cube of a touching pair; the
/// `isCollided` marks keep a pair from acting twice.
class Cube : public platform::Behaviour {
public:
    enum class Type : std::int32_t {
        NORMAL = 0,
        PLAYER = 1,
        BOMB = 2,
        HEART = 3,
        TORNADO = 4,
        HEAVY = 5
    };
    enum class HEAVY_TYPE : std::int32_t { NONE = 0, WOOD = 1, IRON = 2, ROCK = 3 };

    Type type = Type::NORMAL;
    HEAVY_TYPE heavyType = HEAVY_TYPE::NONE;
    /// Spawn, throw, contact and merge sounds; on heavy cubes its own clip is the falling sound.
    platform::ObjectRef<platform::AudioSource> cubeAudio;
    /// Entry 0: the plain cube mesh; entry k >= 1: the alternative mesh of skin type k. Each sits
    /// on its own child object, which is what a skin hides and shows.
    std::vector<platform::ObjectRef<platform::MeshRenderer>> meshRenderer;
    /// Shown while the cube waits on the launch point.
    platform::ObjectRef<platform::SceneObject> aimLine;
    /// One label per face: the value, or the hits left on a heavy cube.
    std::vector<platform::ObjectRef<platform::TextLabel>> valueText;
    /// Entries into the game-over line's volume since the cube was last enabled.
    int crossCount = 0;
    platform::Material cubeMaterial;
    platform::Material wood;
    platform::Material iron;
    platform::Material rock;
    /// Hits left before a heavy cube breaks; hearts may take it to 0 or below.
    int countToBroken = 0;
    /// A heavy cube that has not yet touched the floor or another cube.
    bool isFalling = false;
    /// No operation reads it.
    float speedAroundToFly = 0;
    /// The world point a flying cube circles around; written by the tornado.
    platform::Vec3 pivotAroundTornado{};

    /// Out of the physics steps until a tornado sends it flying.
    Cube() { ListForFixedUpdate(false); }

    void Awake() override;
    void OnEnable() override;
    /// Tornado flight, once per physics step while the cube flies.
    void FixedUpdate() override;
    void OnCollisionEnter(const platform::Collision& collision) override;

    /// Makes the cube heavy of the given material; its value is left alone (0 on a fresh cube).
    void SetSpecial(HEAVY_TYPE type);
    /// Gives the cube a kind that is not heavy (SetSpecial makes heavy cubes): no heavy material.
    void SetType(Type kind);
    /// Shows or hides the aim line; it shows only while the cube waits on the launch point.
    void ShowAimLine(bool shown);
    /// Starts the tornado flight around the world point `centre`.
    void FlyAround(platform::Vec3 centre);
    /// Counts one entry into the game-over line's volume; answers the entries so far.
    int EnterGameOverLine() { return ++crossCount; }

    /// Screen positions are (pixel x, pixel y, 0), through the main camera.
    void OnTouchDown(platform::Vec3 screen);
    void OnTouchDrag(platform::Vec3 screen);
    void OnTouchUp(platform::Vec3 screen);

    /// The merge lift: jump, forward push 0.25 s later and doubling, handed on as a LIFTED event
    /// (reward offer, floating score, sound, achievements, score and the recorded value). Does
    /// nothing once the game is over.
    void FlyUp();
    /// As FlyUp() with `force` as the upward speed and no reward offer.
    void FlyUp(float force);

    void SetValue(int _value);
    int GetValue() const { return value; }
    /// Refreshes material, colour, face labels and skin from the value.
    void UpdateValue();

    bool IsShooted() const { return isShooted; }
    /// In tornado flight: from FlyAround until the flight ends after `timeToFlyTornado`.
    bool IsFly() const { return isFly; }
    /// Counts the cube's enablings: a pooled cube handed out again gets a new count.
    unsigned Life() const { return life; }
    /// A number for this cube from the moment it was last enabled until it leaves the board, so
    /// a script can follow one cube from frame to frame; 0 when no spawn controller numbered it.
    int CubeId() const { return cubeId; }
    bool IsCollided() const { return isCollided; }
    /// Takes the cube out of play while its field slides away: its contacts still sound, but it
    /// merges, explodes, upgrades and counts hits no more, so nothing it meets scores. The pool
    /// handing it out again puts it back in play.
    void LeaveGame() { outOfPlay = true; }

    /// The sideways bound of a dragged cube: the field's edges as the player sees them.
    static constexpr float DRAG_LIMIT_X = 4.0f;
    /// Height (of its centre) below which a cube has left the field: the floor's top is y = 0
    /// wherever a field is in use, and nothing below it stops a fall.
    static constexpr float BELOW_FIELD_Y = -5.0f;

private:
    /// The plain cube mesh (entry 0), or nullptr on a cube built without one.
    platform::MeshRenderer* MainMesh() const {
        return meshRenderer.empty() ? nullptr : meshRenderer[0].Get();
    }
    platform::Vec3 GetTouchAsWorldPoint(platform::Vec3 screen) const;
    bool IsSameValued(int _value) const { return value == _value; }
    /// Steps 2-3 of the lift (jump, then the delayed forward push); true when it ran.
    bool LiftAndPush(float force);
    platform::Routine PushBottom(float time, float pushForce);
    void MergeLift(float force, bool offerReward);
    void ShowOnFaces(int number);

    /// Hands `event` to the host, when the scene has one.
    void Tell(CubeEvent event) const;
    void MergeContact(Cube& other);
    void BombContact(platform::SceneObject& other);
    void HeartContact(Cube& other);
    void TornadoContact(platform::SceneObject& other);
    void HeavyContact(Cube& other);

    platform::Vec3 mOffset{};
    float mZCoord = 0;
    bool isShooted = false;
    bool isCollided = false;
    /// Set by LeaveGame(): contacts only sound.
    bool outOfPlay = false;
    unsigned life = 0;
    int cubeId = 0;
    int value = 0;
    /// In tornado flight; the cube is in the physics steps exactly while this holds.
    bool isFly = false;
    float timeToFlyTornado = 2.0f;
    float timingToFlyTornado = 0;
    float speedToFly = 4.0f;
};

}  // namespace game
