// Cube look, lift, tornado flight, touch handlers and the contact rules of the board.
#include "game/board/Cube.h"

#include <cmath>
#include <string>

#include "game/ads/AdvertinsingManager.h"
#include "game/board/CubeValue.h"
#include "game/board/Pool_Manager.h"
#include "game/play/GameplayManager.h"
#include "game/play/ScoreManager.h"
#include "game/presentation/ColorFactory.h"
#include "game/presentation/SoundManager.h"
#include "game/rules/GameConstants.h"
#include "game/rules/GamePrefs.h"
#include "game/rules/GameTags.h"
#include "game/services/ArchivmentManager.h"
#include "game/spawn/CubeSpawnController.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextLabel.h"
#include "platform/render/TrailRenderer.h"
#include "platform/render/ui/Button.h"

namespace game {

using platform::SceneObject;
using platform::Vec3;

namespace {

// A missing sound manager counts as sound off, so callers need no null check of their own for the
// setting.
bool SoundEffectsOn() {
    return SoundManager::instance && SoundManager::instance->SoundToogle();
}

/// The shared controller's sound manager, which holds the cube clips.
SoundManager* CubeSounds() {
    // The setting is read from SoundManager::instance, but the clips come through the spawn
    // controller's reference. Either can be missing without the other, so callers test both
    // SoundEffectsOn() and this result.
    if (!CubeSpawnController::instance) return nullptr;
    return CubeSpawnController::instance->SoundManagerRef.Get();
}

// Call this before GiveToPool: it looks at whether the cube was thrown, and OnEnable clears that
// mark when the cube is used again. A thrown cube has already asked for its successor in
// OnTouchUp, so the IsShooted test keeps one cube from bringing two.
void RemoveFromBoard(CubeSpawnController* controller, const SceneObject& cube) {
    if (!controller) return;
    controller->RemoveFromSpawns(cube);
    // A board piled up to the launch point can merge the waiting cube away. Only a throw brings
    // the next cube, so without one in its place the game would wait for ever.
    const Cube* leaving = cube.GetBehaviour<Cube>();
    if (controller->tempCube.Get() == &cube && leaving && !leaving->IsShooted())
        controller->InvokeSpawnCube();
}

// Without a pool the object is destroyed, so the contact handlers read the cube's transform for
// particles and positions before they call this.
void GiveToPool(SceneObject& cube) {
    if (Pool_Manager::instance)
        Pool_Manager::instance->DesactiveCube(cube);
    else
        cube.GetScene().Destroy(cube);
}

void CountAchievement(const std::string& id, const std::string& counter, int limit) {
    if (ArchivmentManager::instance) ArchivmentManager::instance->Counters(id, counter, limit);
}

// Takes a pointer to member so that one helper serves the bomb, heart and tornado buttons. The
// button is looked up on the shared controller, not on the cube's own reference.
void MakeInteractable(platform::ObjectRef<platform::Button> CubeSpawnController::*button) {
    CubeSpawnController* spawn = CubeSpawnController::instance.Get();
    if (!spawn) return;
    if (platform::Button* b = (spawn->*button).Get()) b->interactable = true;
}

}  // namespace

void Cube::Awake() {
    if (!SoundEffectsOn()) return;
    SoundManager* sounds = CubeSounds();
    if (sounds && cubeAudio) cubeAudio->PlayOneShot(sounds->cubeSpawnAudio);
}

// Resets what the previous use left behind. It matters most for `isCollided`: a cube merged away
// keeps that mark set when it goes to the pool, and a reused cube still carrying it would ignore
// all cube contacts.
void Cube::OnEnable() {
    ++life;
    cubeId = CubeSpawnController::instance ? CubeSpawnController::instance->NextCubeId() : 0;
    isShooted = false;
    isCollided = false;
    isFalling = false;
    isFly = false;
    crossCount = 0;
    // A reused cube jumps from where it left the board to the launch point; a trail still on
    // would streak across the field.
    if (auto* trail = Object().GetBehaviourInChildren<platform::TrailRenderer>(true))
        trail->SetEnabled(false);
}

// Sets up the falling state, the material and the hit count together. The count goes both to the
// faces and to `countToBroken`, so the number shown starts equal to the hits left.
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
        // There is no material for NONE, so `look` is still null here; returning keeps it from
        // being dereferenced below.
        case HEAVY_TYPE::NONE:
            return;
    }
    if (platform::MeshRenderer* main = MainMesh()) main->material = *look;
    ShowOnFaces(hits);
    countToBroken = hits;
}

void Cube::SetRef(CubeSpawnController& cubeSpawnController) {
    CubeSpawnControllerRef = cubeSpawnController;
}

// Flies the cube around the tornado's pivot while it climbs, for `timeToFlyTornado` seconds. The
// game-over line is switched off on each flying step and switched on again when the time has run
// out.
void Cube::FixedUpdate() {
    if (!isFly) return;
    GameplayManager* gameplay = GameplayManager::instance.Get();
    if (gameplay && gameplay->lineGameOver) gameplay->lineGameOver->SetActive(false);

    const float dt = platform::Time::DeltaTime();
    timingToFlyTornado += dt;
    platform::Transform& t = GetTransform();
    // Both the turn and the climb are scaled by the step time, so the flight does not depend on
    // the step length. At `speedToFly` 4 the climb alone adds about 8 units to an upright cube
    // over 2 seconds.
    t.RotateAround(pivotAroundTornado, Vec3::Up(),
                   dt * GameConstants::PUSH_FORCE_TORQUE_FOR_CUBE_TORNADO());
    // The climb is taken along the cube's own axes, so a tipped cube climbs along its up turned
    // twice; the flight has always looked like that.
    t.TranslateLocal(t.Up() * (dt * speedToFly));

    // The last third of the flight pushes the cube forward. With 2 seconds of flight the push
    // begins once the timer passes about 1.33 s, and each later step starts it again with no
    // delay.
    if (timingToFlyTornado > timeToFlyTornado * 2.0f / 3.0f) StartRoutine(PushBottom(0, 20));
    if (timingToFlyTornado > timeToFlyTornado) {
        if (gameplay && gameplay->lineGameOver) gameplay->lineGameOver->SetActive(true);
        isFly = false;
        // The timer goes back to zero so that the cube's next flight runs its full length.
        timingToFlyTornado = 0;
    }
}

// The body is looked up after the wait, not before it, so it is the one the cube has when the push
// is due. The push sets the whole velocity, which ends a climb that is still going on instead of
// adding to it.
platform::Routine Cube::PushBottom(float time, float pushForce) {
    co_await platform::WaitForSeconds(time);
    if (auto* body = Object().GetBehaviour<platform::RigidBody>())
        body->SetVelocity(Vec3::Forward() * pushForce);
}

// The result tells MergeLift whether to go on with doubling and scoring. A cube without a
// controller, or whose controller has no gameplay manager, is treated as being in a running game.
// A cube without a body still returns true.
bool Cube::LiftAndPush(float force) {
    CubeSpawnController* controller = CubeSpawnControllerRef.Get();
    if (controller && controller->GameplayManagerRef && controller->GameplayManagerRef->isGameOver)
        return false;
    if (auto* body = Object().GetBehaviour<platform::RigidBody>())
        body->SetVelocity(Vec3::Up() * force);
    StartRoutine(
        PushBottom(GameConstants::TIME_TO_PUSH, GameConstants::PUSH_FORCE_STRENGTH_FOR_CUBE));
    return true;
}

// Everything after the lift uses the doubled value: two cubes of 8 leave one of 16, and 16 is what
// the floating score, the achievements, the score and the recorded value receive. Doubling must
// therefore stay ahead of those calls, and UpdateValue comes last to show the result.
void Cube::MergeLift(float force, bool offerReward) {
    if (!LiftAndPush(force)) return;
    value = DoubleCubeValue(value);

    if (offerReward && AdvertinsingManager::instance) {
        // The rate limit must be hit exactly and also needs the one-time preference, which counts
        // as true while nothing is stored. The advertising limit is exclusive, so a value equal to
        // it makes no offer by that test.
        const bool rateOffer = value == GameConstants::LIMIT_POINTS_RATE &&
                               GamePrefs::GetBool(GamePrefs::ONE_TIME_RATE, true);
        if (rateOffer || value > GameConstants::LIMIT_POINTS_ADVERTISING)
            AdvertinsingManager::instance->OpenReward(value);
    }

    CubeSpawnController* controller = CubeSpawnControllerRef.Get();
    ScoreManager* score = controller ? controller->ScoreManagerRef.Get() : nullptr;
    if (score) score->UIScore(GetTransform(), value);
    if (SoundEffectsOn() && controller && controller->SoundManagerRef && cubeAudio)
        cubeAudio->PlayOneShot(controller->SoundManagerRef->cubeMatchAudio);
    if (ArchivmentManager::instance) ArchivmentManager::instance->CubeCheckValue(value);
    if (score) score->AddScore(value);
    if (controller) controller->AddValue(value);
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

// Rebuilds the look from nothing but the value and the shared controller's tables, so it can be
// called again at any time. Without a controller the cube turns white and keeps its plain mesh.
void Cube::UpdateValue() {
    CubeSpawnController* shared = CubeSpawnController::instance.Get();
    platform::MeshRenderer* main = MainMesh();
    if (main) {
        // The base material is put back before the colour is set, so a wood, iron or skin material
        // from earlier does not remain under the new colour.
        main->material = cubeMaterial;
        ColorFactory* colors = shared ? shared->ColorFactoryRef.Get() : nullptr;
        main->material.color = colors ? colors->GetColorByValue(value) : platform::Color::White();
    }
    ShowOnFaces(value);

    std::optional<ElementSkin> skin;
    if (shared) skin = shared->GetSkin(value);
    // All meshes are hidden and the plain one is shown again before the skin is applied. A cube
    // that loses its skin, or gets another one, therefore never keeps the old mesh visible.
    for (auto& r : meshRenderer)
        if (r) r->Object().SetActive(false);
    if (main) main->Object().SetActive(true);
    if (!skin) return;
    if (skin->type != 0) {
        const auto k = static_cast<std::size_t>(skin->type);
        // The plain mesh is hidden only when the skin's own mesh exists. A skin of type 2 on a
        // cube with two entries (0 and 1) leaves the plain mesh showing, so the cube does not
        // vanish.
        if (k < meshRenderer.size() && meshRenderer[k]) {
            if (main) main->Object().SetActive(false);
            meshRenderer[k]->Object().SetActive(true);
        }
    } else if (main && skin->material) {
        main->material = *skin->material;
    }
}

// Uses the depth stored by OnTouchDown, so the touch is mapped onto the cube's distance from the
// camera. Without a main camera it gives the cube's own position.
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
    // The depth must be stored before the next line, because GetTouchAsWorldPoint reads it.
    mZCoord = camera->WorldToScreenPoint(GetTransform().Position()).z;
    // Keeping the offset stops the cube from jumping its centre under the finger. With the cube at
    // x = 1 and the touch at 0.8 the offset is 0.2; dragging to 2 puts the cube at 2.2, and
    // dragging to 3.9 gives 4.1, which is clamped to 4.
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
    // Only x follows the finger; height and depth keep their present values.
    const Vec3 to{platform::Clamp(q.x, -DRAG_LIMIT_X, DRAG_LIMIT_X), now.y, now.z};
    if (auto* body = Object().GetBehaviour<platform::RigidBody>())
        body->SetPosition(to);
    else
        GetTransform().SetPosition(to);
}

// Throws the cube. From here on `isShooted` makes all three touch handlers return at once, so a
// cube is thrown once per enabling.
void Cube::OnTouchUp(Vec3) {
    if (isShooted) return;
    if (auto* trail = Object().GetBehaviourInChildren<platform::TrailRenderer>(true)) {
        // The trail wears the cube's own colour, whatever value it was given while waiting.
        if (platform::MeshRenderer* main = MainMesh()) trail->color = main->material.color;
        trail->SetEnabled(true);
    }
    // Set before InvokeSpawnCube below, so the cube already counts as thrown by the time the next
    // one is asked for.
    isShooted = true;
    if (aimLine) aimLine->SetActive(false);
    if (auto* body = Object().GetBehaviour<platform::RigidBody>())
        body->SetVelocity(Vec3::Forward() * GameConstants::FORWARD_FORCE_STRENGTH_FOR_CUBE);

    CubeSpawnController* controller = CubeSpawnControllerRef.Get();
    // Each throw starts a new merge chain; MergeContact adds to it through ChainMerge.
    if (controller) controller->chainMergeCubes = 0;
    if (SoundEffectsOn() && controller && controller->SoundManagerRef && cubeAudio)
        cubeAudio->PlayOneShot(controller->SoundManagerRef->cubeThrowAudio);
    if (controller) controller->InvokeSpawnCube();
    if (type == Type::HEART)
        if (SceneObject* hearts = Object().FindDescendant("HeartParticle")) hearts->SetActive(true);
}

// Ends the fall, plays the hit sound, then hands a cube contact to the rule for this cube's own
// type. The sound comes before the tag and mark checks, so it also plays for floors, walls and
// contacts that lead to nothing.
void Cube::OnCollisionEnter(const platform::Collision& collision) {
    SceneObject* other = collision.other.Get();
    if (!other) return;

    if (isFalling && (other->CompareTag(GameTags::FLOOR) || other->CompareTag(GameTags::CUBE))) {
        isFalling = false;
        if (cubeAudio) cubeAudio->Stop();
    }
    // The clip is scaled by impact speed against throw speed: a hit at full throw speed gives 1,
    // one at half that speed gives 0.5.
    if (SoundEffectsOn() && cubeAudio)
        if (SoundManager* sounds = CubeSounds())
            cubeAudio->PlayOneShot(
                sounds->cubeCollideAudio,
                collision.relativeSpeed / GameConstants::FORWARD_FORCE_STRENGTH_FOR_CUBE);

    // Both cubes' marks are checked because the handler runs on each of them. After a merge the
    // cube that left stays marked, so its own call stops here, and the survivor's call stops at
    // the check of the other cube.
    if (!other->CompareTag(GameTags::CUBE) || isCollided) return;
    Cube* otherCube = other->GetBehaviour<Cube>();
    if (!otherCube || otherCube->isCollided) return;

    switch (type) {
        case Type::NORMAL:
        case Type::PLAYER:
            MergeContact(*otherCube);
            break;
        case Type::BOMB:
            BombContact(*other);
            break;
        case Type::HEART:
            HeartContact(*otherCube);
            break;
        case Type::TORNADO:
            TornadoContact(*other);
            break;
        case Type::HEAVY:
            HeavyContact(*otherCube);
            break;
    }
}

// The cube whose handler runs first disappears and the other one stays and is lifted. Heavy and
// power-up cubes carry 0 while numbered cubes start at 2, so the value test alone keeps them from
// merging.
void Cube::MergeContact(Cube& other) {
    if (!IsSameValued(other.value)) return;
    CubeSpawnController* controller = CubeSpawnControllerRef.Get();
    if (controller) {
        controller->ChainMerge();
        controller->posChainMergeCubeTemp = GetTransform().Position();
    }
    other.isCollided = true;
    isCollided = true;
    other.FlyUp();
    // The survivor is unmarked so that it can merge again in its next contact. This cube stays
    // marked until it is enabled again.
    other.isCollided = false;
    RemoveFromBoard(controller, Object());
    if (controller) controller->ExplotionParticle(GetTransform());
    GiveToPool(Object());
}

// The bomb takes the touched cube with it, whatever that cube's type or value. Both leave the
// board list before either goes to the pool, and the particles are placed while the bomb's
// transform is still in use.
void Cube::BombContact(SceneObject& other) {
    CubeSpawnController* controller = CubeSpawnControllerRef.Get();
    RemoveFromBoard(controller, Object());
    RemoveFromBoard(controller, other);
    if (controller) {
        controller->ExplotionSmokeParticle(GetTransform());
        controller->ExplotionParticle(GetTransform());
    }
    CountAchievement(ArchivmentManager::BOMBERMAN, ArchivmentManager::BOMBERMAN_COUNTER,
                     ArchivmentManager::BOMBERMAN_COUNTER_LIMIT);
    MakeInteractable(&CubeSpawnController::bombButton);
    GiveToPool(Object());
    GiveToPool(other);
}

// A numbered cube is lifted and doubled without needing an equal partner: a heart touching a 32
// leaves a 64. A heavy cube has no value to double, so it loses a hit instead.
void Cube::HeartContact(Cube& other) {
    if (other.type == Type::HEAVY) {
        GiveToPool(Object());
        --other.countToBroken;
        other.ShowOnFaces(other.countToBroken);
        return;
    }
    CubeSpawnController* controller = CubeSpawnControllerRef.Get();
    other.isCollided = true;
    isCollided = true;
    CountAchievement(ArchivmentManager::BROKEN_HEART, ArchivmentManager::BROKEN_COUNTER,
                     ArchivmentManager::BROKEN_COUNTER_LIMIT);
    other.FlyUp();
    other.isCollided = false;
    RemoveFromBoard(controller, Object());
    if (controller) controller->ExplotionHeartParticle(GetTransform());
    MakeInteractable(&CubeSpawnController::heartButton);
    GiveToPool(Object());
}

void Cube::TornadoContact(SceneObject& other) {
    CubeSpawnController* controller = CubeSpawnControllerRef.Get();
    // Only the tornado leaves the board list: the cube it touched stays on the board, so it must
    // stay listed to be saved, lifted by later tornadoes and cleared by a field change.
    RemoveFromBoard(controller, Object());
    if (controller) controller->ExplotionTornado(GetTransform(), other);
    if (SoundManager::instance) SoundManager::instance->PlayWoosh();
    MakeInteractable(&CubeSpawnController::tornadoButton);
    GiveToPool(Object());
}

// Only a freshly thrown cube, still of type PLAYER, counts as a hit. Turning it to NORMAL spends
// the throw, so the same cube bouncing back takes no second hit.
void Cube::HeavyContact(Cube& other) {
    if (other.type != Type::PLAYER) return;
    other.type = Type::NORMAL;
    --countToBroken;
    ShowOnFaces(countToBroken);

    SoundManager* sounds = CubeSounds();
    const bool soundOn = SoundEffectsOn() && sounds && cubeAudio;
    platform::MeshRenderer* main = MainMesh();
    if (heavyType == HEAVY_TYPE::WOOD) {
        if (main) main->material = wood;
        if (soundOn) cubeAudio->PlayOneShot(sounds->crashWood);
    } else if (heavyType == HEAVY_TYPE::IRON) {
        if (main) main->material = iron;
        if (soundOn) cubeAudio->PlayOneShot(sounds->crashMetal);
    }
    CubeSpawnController* shared = CubeSpawnController::instance.Get();
    if (shared) shared->ExplotionStarParticle(GetTransform());
    // With 1 hit left this contact makes 0 and the cube breaks. Hearts lower the count without
    // breaking the cube, so it may already stand at 0; the next throw then makes -1, which is why
    // the test is not for exactly 0.
    if (countToBroken >= 1) return;

    RemoveFromBoard(shared, Object());
    if (shared) shared->ExplotionSmokeWhiteParticle(GetTransform(), heavyType);
    if (heavyType == HEAVY_TYPE::WOOD)
        CountAchievement(ArchivmentManager::CARPENTER, ArchivmentManager::CARPENTER_COUNTER,
                         ArchivmentManager::CARPENTER_LIMIT);

    if (Pool_Manager::instance) {
        // The new cube is taken while this one is still on the board, so it appears where the
        // heavy cube stood. It is NORMAL, not PLAYER, so it cannot itself count as a hit on
        // another heavy cube.
        SceneObject& next = Pool_Manager::instance->GetCube(
            GetTransform().Position(), platform::Quat::Identity(), false, Type::NORMAL);
        if (Cube* replacement = next.GetBehaviour<Cube>()) {
            // The replacement is a new board cube, not a merge: it takes its value first and
            // only jumps, so a reused pool object's stale value is never doubled, scored or
            // recorded as reached.
            if (shared) replacement->SetRef(*shared);
            // Without a controller there is no field to choose a value from, so the lowest cube
            // value, 2, is used.
            replacement->SetValue(shared ? shared->GetRandomValueBasedOnPlayField() : 2);
            replacement->LiftAndPush(GameConstants::UP_FORCE_STRENGTH_FOR_CUBE);
            // The replacement must be added to the board list here, since this handler took only
            // the broken cube out of it.
            if (shared) shared->cubesSpawns.emplace_back(next);
        }
    }
    // Comes last because the particles and the replacement above still need this cube's transform.
    GiveToPool(Object());
}

}  // namespace game
