// Cube look, lift, tornado flight, touch handlers and the contact rules of the board.
#include "game/board/Cube.h"

#include <cmath>
#include <string>

#include "game/board/ContactRules.h"
#include "game/board/CubeHost.h"
#include "game/board/CubeValue.h"
#include "game/board/Pool_Manager.h"
#include "game/rules/GameConstants.h"
#include "game/rules/GameTags.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextLabel.h"
#include "platform/render/TrailRenderer.h"

namespace game {

using platform::SceneObject;
using platform::Vec3;

namespace {

CubeHost* Host() {
    return CubeHost::instance.Get();
}

Pool_Manager* Pool() {
    return Pool_Manager::instance.Get();
}

// Returns the cube to the pool, or destroys it in a scene that has no pool. MergeContact,
// BombContact and TornadoContact call it after their last event, because the event carries
// references to the cubes.
void GiveToPool(SceneObject& cube) {
    if (Pool_Manager* pool = Pool())
        pool->DesactiveCube(cube);
    else
        cube.GetScene().Destroy(cube);
}

void LeaveBoard(const SceneObject& cube) {
    if (CubeHost* host = Host()) host->LeaveBoard(cube);
}

}  // namespace

void Cube::Tell(CubeEvent event) const {
    if (CubeHost* host = Host()) host->OnCubeEvent(event);
}

void Cube::Awake() {
    Tell({.kind = CubeEvent::Kind::SPAWNED, .cube = *this});
}

// Clears what the previous use of a pooled cube left behind. Value, type and countToBroken are not
// touched, so a reused cube keeps its old ones until SetValue, SetType or SetSpecial runs.
void Cube::OnEnable() {
    // The object of a reused cube stays the same, so this count is how InputManager notices that
    // the cube a finger held has since been handed out again.
    ++life;
    CubeHost* host = Host();
    cubeId = host ? host->NextCubeId() : 0;
    isShooted = false;
    isCollided = false;
    outOfPlay = false;
    isFalling = false;
    isFly = false;
    ListForFixedUpdate(false);
    crossCount = 0;
    // A reused cube jumps from where it left the board to the launch point; a trail still on
    // would streak across the field.
    if (auto* trail = Object().GetBehaviourInChildren<platform::TrailRenderer>(true))
        trail->SetEnabled(false);
}

void Cube::SetSpecial(HEAVY_TYPE type_) {
    isFalling = true;
    type = Type::HEAVY;
    heavyType = type_;
    const platform::Material* look = nullptr;
    int hits = 0;
    switch (type_) {
        case HEAVY_TYPE::WOOD:
            look = &wood;
            hits = GameConstants::COUNT_TO_BROKEN_WOOD;
            break;
        case HEAVY_TYPE::ROCK:
            look = &rock;
            hits = GameConstants::COUNT_TO_BROKEN_ROCK;
            break;
        case HEAVY_TYPE::IRON:
            look = &iron;
            hits = GameConstants::COUNT_TO_BROKEN_IRON;
            break;
        case HEAVY_TYPE::NONE:
            return;
    }
    // The material is copied in directly and not through UpdateValue, which would put cubeMaterial
    // back and write the value on the faces in place of the hits.
    if (platform::MeshRenderer* main = MainMesh()) main->material = *look;
    ShowOnFaces(hits);
    countToBroken = hits;
}

void Cube::SetType(Type kind) {
    type = kind;
    heavyType = HEAVY_TYPE::NONE;
}

void Cube::ShowAimLine(bool shown) {
    if (aimLine) aimLine->SetActive(shown);
}

// Only prepares the flight; the movement happens in FixedUpdate, which needs both the flag and the
// listing.
void Cube::FlyAround(Vec3 centre) {
    pivotAroundTornado = centre;
    isFly = true;
    ListForFixedUpdate(true);
}

// Each step turns the cube around the pivot's vertical axis and moves it up, until
// timeToFlyTornado has passed. At speed 4 for 2 s, an upright cube is moved up by about 8 units.
void Cube::FixedUpdate() {
    if (!isFly) return;
    Tell({.kind = CubeEvent::Kind::FLYING, .cube = *this});

    const float dt = platform::Time::DeltaTime();
    timingToFlyTornado += dt;
    platform::Transform& t = GetTransform();
    t.RotateAround(pivotAroundTornado, Vec3::Up(), dt * GameConstants::DrawTornadoTorque());
    // The climb is taken along the cube's own axes, so a tipped cube climbs along its up turned
    // twice; the flight has always looked like that.
    t.TranslateLocal(t.Up() * (dt * speedToFly));

    // Past two thirds of the flight, about 1.33 s of 2 s, every step starts another forward push
    // of 20, so the push is renewed until the flight ends.
    if (timingToFlyTornado > timeToFlyTornado * 2.0f / 3.0f) StartRoutine(PushBottom(0, 20));
    if (timingToFlyTornado > timeToFlyTornado) {
        // The landing is reported while isFly is still true. The timer then goes back to 0 so that
        // the next flight gets its full length.
        Tell({.kind = CubeEvent::Kind::FLYING, .cube = *this, .landed = true});
        isFly = false;
        ListForFixedUpdate(false);
        timingToFlyTornado = 0;
    }
}

// Waits, then replaces the body's whole velocity: whatever upward speed is left from a jump ends
// when the push comes.
platform::Routine Cube::PushBottom(float time, float pushForce) {
    co_await platform::WaitForSeconds(time);
    if (auto* body = Object().GetBehaviour<platform::RigidBody>())
        body->SetVelocity(Vec3::Forward() * pushForce);
}

// Answers false without moving the cube once the game is over, which makes MergeLift skip the
// doubling too. Without a host the game never counts as over.
bool Cube::LiftAndPush(float force) {
    if (CubeHost* host = Host(); host && host->IsGameOver()) return false;
    if (auto* body = Object().GetBehaviour<platform::RigidBody>())
        body->SetVelocity(Vec3::Up() * force);
    StartRoutine(
        PushBottom(GameConstants::TIME_TO_PUSH, GameConstants::PUSH_FORCE_STRENGTH_FOR_CUBE));
    return true;
}

void Cube::MergeLift(float force, bool offerReward) {
    if (!LiftAndPush(force)) return;
    // Doubled before the event so that LIFTED carries the new value: a cube of 4 reports 8. A cube
    // already at CUBE_VALUE_MAX keeps its value but still jumps and reports.
    value = DoubleCubeValue(value);
    Tell({.kind = CubeEvent::Kind::LIFTED,
          .cube = *this,
          .value = value,
          .offerReward = offerReward});
    UpdateValue();
}

void Cube::FlyUp() {
    MergeLift(GameConstants::UP_FORCE_STRENGTH_FOR_CUBE, true);
}

void Cube::FlyUp(float force) {
    MergeLift(force, false);
}

void Cube::SetValue(int _value) {
    value = _value;
    UpdateValue();
}

void Cube::ShowOnFaces(int number) {
    const std::string text = std::to_string(number);
    for (auto& label : valueText)
        if (label) label->text = text;
}

// Rebuilds the look from the plain cube each time and lays the skin over it, so nothing of an
// earlier value's skin remains.
void Cube::UpdateValue() {
    const CubeHost* host = Host();
    platform::MeshRenderer* main = MainMesh();
    if (main) {
        main->material = cubeMaterial;
        // Must follow the copy above, which overwrites the colour along with the rest of the
        // material.
        main->material.color = host ? host->ColorOf(value) : platform::Color::White();
    }
    ShowOnFaces(value);

    std::optional<ElementSkin> skin;
    if (host) skin = host->SkinOf(value);
    for (auto& r : meshRenderer)
        if (r) r->Object().SetActive(false);
    if (main) main->Object().SetActive(true);
    if (!skin) return;
    if (skin->type != 0) {
        const auto k = static_cast<std::size_t>(skin->type);
        // A type without a mesh of its own keeps the plain coloured cube: with three entries, type
        // 2 shows entry 2 and type 3 changes nothing. A negative type becomes a huge index and
        // fails the same test.
        if (k < meshRenderer.size() && meshRenderer[k]) {
            if (main) main->Object().SetActive(false);
            meshRenderer[k]->Object().SetActive(true);
        }
    } else if (main && skin->material) {
        main->material = *skin->material;
    }
}

// Maps the touch to the depth in mZCoord, which OnTouchDown stores, so the result is only
// meaningful after a touch has begun.
platform::Vec3 Cube::GetTouchAsWorldPoint(Vec3 screen) const {
    platform::Camera* camera = platform::Camera::Main();
    if (!camera) return GetTransform().Position();
    return camera->ScreenToWorldPoint({screen.x, screen.y, mZCoord});
}

namespace {

bool IsFinite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

void Cube::OnTouchDown(Vec3 screen) {
    if (isShooted) return;
    platform::Camera* camera = platform::Camera::Main();
    if (!camera) return;
    // Stored first because GetTouchAsWorldPoint on the next line reads it.
    mZCoord = camera->WorldToScreenPoint(GetTransform().Position()).z;
    // Keeps the gap between finger and cube so the cube does not jump to the finger. A cube at x
    // 1.0 touched at 1.3 gives -0.3, and dragging to 2.0 then puts it at 1.7.
    mOffset = GetTransform().Position() - GetTouchAsWorldPoint(screen);
    // A touch far off the screen maps to no world point; the drag then follows the finger
    // from where the cube is.
    if (!IsFinite(mOffset)) mOffset = Vec3{};
}

void Cube::OnTouchDrag(Vec3 screen) {
    if (isShooted) return;
    const Vec3 q = GetTouchAsWorldPoint(screen) + mOffset;
    // A point the camera cannot map (a touch far off the screen) leaves the cube where it is:
    // the clamp below would pass a NaN straight through to the body.
    if (!std::isfinite(q.x)) return;
    const Vec3 now = GetTransform().Position();
    // Only x follows the finger, held within the field: 5.2 becomes 4.0.
    const Vec3 to{platform::Clamp(q.x, -DRAG_LIMIT_X, DRAG_LIMIT_X), now.y, now.z};
    if (auto* body = Object().GetBehaviour<platform::RigidBody>())
        body->SetPosition(to);
    else
        GetTransform().SetPosition(to);
}

// The release position is not used: the cube flies straight ahead from where the last drag left
// it.
void Cube::OnTouchUp(Vec3) {
    if (isShooted) return;
    if (auto* trail = Object().GetBehaviourInChildren<platform::TrailRenderer>(true)) {
        // The trail wears the cube's own colour, whatever value it was given while waiting.
        if (platform::MeshRenderer* main = MainMesh()) trail->color = main->material.color;
        trail->SetEnabled(true);
    }
    // From here on all three touch handlers return early, so a cube is thrown once until OnEnable
    // clears the flag.
    isShooted = true;
    if (aimLine) aimLine->SetActive(false);
    if (auto* body = Object().GetBehaviour<platform::RigidBody>())
        body->SetVelocity(Vec3::Forward() * GameConstants::FORWARD_FORCE_STRENGTH_FOR_CUBE);

    Tell({.kind = CubeEvent::Kind::THROWN, .cube = *this});
    if (type == Type::HEART)
        if (SceneObject* hearts = Object().FindDescendant("HeartParticle")) hearts->SetActive(true);
}

void Cube::OnCollisionEnter(const platform::Collision& collision) {
    SceneObject* other = collision.other.Get();
    if (!other) return;

    if (isFalling && (other->CompareTag(GameTags::FLOOR) || other->CompareTag(GameTags::CUBE))) {
        isFalling = false;
        if (cubeAudio) cubeAudio->Stop();
    }
    // Sent before the checks below, so contacts with the floor, or of a cube that is out of play,
    // are still reported.
    Tell({.kind = CubeEvent::Kind::TOUCHED, .cube = *this, .speed = collision.relativeSpeed});

    if (!other->CompareTag(GameTags::CUBE) || isCollided || outOfPlay) return;
    Cube* otherCube = other->GetBehaviour<Cube>();
    // The second call for a merged pair ends here or at the check above, because the cube that
    // merged away still carries its mark.
    if (!otherCube || otherCube->isCollided || otherCube->outOfPlay) return;

    switch (DecideContact({type, value}, {otherCube->type, otherCube->value})) {
        case ContactRule::NONE:
            break;
        case ContactRule::MERGE:
            MergeContact(*otherCube);
            break;
        case ContactRule::BOMB:
            BombContact(*other);
            break;
        case ContactRule::HEART:
        case ContactRule::HEART_ON_HEAVY:
            HeartContact(*otherCube);
            break;
        case ContactRule::TORNADO:
            TornadoContact(*other);
            break;
        case ContactRule::HEAVY_HIT:
            HeavyContact(*otherCube);
            break;
    }
}

void Cube::MergeContact(Cube& other) {
    // Announced before the lift, while both cubes still hold their equal values.
    Tell({.kind = CubeEvent::Kind::MERGED, .cube = *this, .other = &other.Object()});
    other.isCollided = true;
    isCollided = true;
    other.FlyUp();
    // The doubled cube can take part in contacts again at once. This cube keeps its own mark until
    // it is enabled again.
    other.isCollided = false;
    LeaveBoard(Object());
    Tell({.kind = CubeEvent::Kind::MERGED_AWAY, .cube = *this});
    GiveToPool(Object());
}

// Both cubes are off the board list before the event and go to the pool after it, so the host can
// still read them where they met.
void Cube::BombContact(SceneObject& other) {
    LeaveBoard(Object());
    LeaveBoard(other);
    Tell({.kind = CubeEvent::Kind::BOMBED, .cube = *this, .other = &other});
    GiveToPool(Object());
    GiveToPool(other);
}

void Cube::HeartContact(Cube& other) {
    if (other.type == Type::HEAVY) {
        GiveToPool(Object());
        // No break check follows: a heavy cube with 1 hit left shows 0 and stays until the next
        // HeavyContact.
        --other.countToBroken;
        other.ShowOnFaces(other.countToBroken);
        return;
    }
    other.isCollided = true;
    isCollided = true;
    Tell({.kind = CubeEvent::Kind::HEART_USED, .cube = *this, .other = &other.Object()});
    other.FlyUp();
    other.isCollided = false;
    LeaveBoard(Object());
    Tell({.kind = CubeEvent::Kind::HEART_SPENT, .cube = *this});
    GiveToPool(Object());
}

void Cube::TornadoContact(SceneObject& other) {
    // Only the tornado leaves the board list: the cube it touched stays on the board, so it must
    // stay listed to be saved, lifted by later tornadoes and cleared by a field change.
    LeaveBoard(Object());
    // Nothing here moves the surrounding cubes; lifting them is the host's reaction to this event.
    Tell({.kind = CubeEvent::Kind::TORNADO_TOUCHED, .cube = *this, .other = &other});
    GiveToPool(Object());
}

void Cube::HeavyContact(Cube& other) {
    // The contact rules see only kinds and values, so changing the thrown cube's kind keeps its
    // later contacts from taking further hits.
    other.SetType(Type::NORMAL);
    --countToBroken;
    ShowOnFaces(countToBroken);
    platform::MeshRenderer* main = MainMesh();
    if (main && heavyType == HEAVY_TYPE::WOOD) main->material = wood;
    if (main && heavyType == HEAVY_TYPE::IRON) main->material = iron;
    Tell({.kind = CubeEvent::Kind::HEAVY_HIT, .cube = *this, .value = countToBroken});
    // With 2 hits left, the first hit shows 1 and returns here; the second reaches 0 and goes on
    // to break the cube.
    if (!HeavyBreaks(countToBroken)) return;

    LeaveBoard(Object());
    Tell({.kind = CubeEvent::Kind::HEAVY_BROKEN, .cube = *this});
    if (Pool_Manager* pool = Pool()) {
        // The replacement is taken before this cube goes back to the pool, so the broken cube is
        // not yet free to be handed out as its own replacement.
        SceneObject& next = pool->GetCube(GetTransform().Position(), platform::Quat::Identity(),
                                          false, Type::NORMAL);
        if (Cube* replacement = next.GetBehaviour<Cube>()) {
            // The replacement is a new board cube, not a merge: it takes its value first and
            // only jumps, so a reused pool object's stale value is never doubled, scored or
            // recorded as reached.
            CubeHost* host = Host();
            replacement->SetValue(host ? host->DrawReplacementValue() : 2);
            replacement->LiftAndPush(GameConstants::UP_FORCE_STRENGTH_FOR_CUBE);
            if (host) host->JoinBoard(next);
        }
    }
    GiveToPool(Object());
}

}  // namespace game
