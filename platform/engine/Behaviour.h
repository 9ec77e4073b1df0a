// The base of every component attached to a scene object, with the engine's lifecycle hooks.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

#include "platform/engine/Math.h"
#include "platform/engine/ObjectRef.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"

namespace platform {

class Transform;
class Scene;
class EngineContext;
struct Template;

/// What a contact-begin callback receives. Delivered after the physics step that started the
/// touch, once to each of the two objects.
struct Collision {
    /// The other object of the pair.
    ObjectRef<SceneObject> other;
    /// Length of the relative velocity of the two bodies at the contact, in units per second,
    /// read before the solver resolved the impact.
    float relativeSpeed = 0;
    /// A world point of the contact.
    Vec3 point{};
};

using RoutineId = unsigned long long;

/// A component with lifecycle hooks. Order of a behaviour's life: Awake (once), OnEnable,
/// Start (once, before its first FixedUpdate or Update), FixedUpdate/Update/contacts while enabled
/// and active, OnDisable, OnDestroy. Routines and timed invocations it starts end when its object
/// is disabled or destroyed.
class Behaviour : public Tracked {
public:
    /// The per-frame and per-step hooks, for the scene's run lists.
    enum Hook : std::uint8_t { UPDATE = 1, FIXED_UPDATE = 2 };
    /// Which of those hooks class T has: the scene lists a behaviour only for the phases in
    /// which it has something to run.
    template <class T>
    static constexpr std::uint8_t HooksOf() {
        return (std::is_same_v<decltype(&T::Update), void (Behaviour::*)()> ? 0 : UPDATE) |
               (std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()> ? 0
                                                                                 : FIXED_UPDATE);
    }

    Behaviour() = default;
    ~Behaviour() override;

    SceneObject& Object() const { return *object_; }
    Transform& GetTransform() const;
    Scene& GetScene() const;
    /// What the engine running this behaviour's scene shares with its parts.
    EngineContext& GetEngine() const;

    bool Enabled() const { return enabled_; }
    /// Enables or disables this behaviour alone; its hooks run when its object is active.
    void SetEnabled(bool enabled);
    /// Asked for every behaviour in every phase of a frame, so it reads its kept flags inline.
    bool IsActiveAndEnabled() const { return enabled_ && awake_ && object_->ActiveInHierarchy(); }
    bool HasStarted() const { return started_; }

    /// Takes this behaviour out of the physics steps (false) or back in at its place in their
    /// order (true, as every behaviour starts). For one whose FixedUpdate has nothing to do most
    /// of the time, so the steps pass it by at no cost: a cube steps only while it flies. Asked
    /// during a step, it takes effect from the next one.
    void ListForFixedUpdate(bool listed);

    /// Lower runs earlier within a phase; equal orders run in creation order.
    virtual int ExecutionOrder() const { return 0; }

    /// The scene list this class's behaviours join (see Scene::Listed), or NOT_LISTED. The layer
    /// that reads a list numbers it (the renderer, one list per kind of drawable), so that it
    /// reaches its components without searching every behaviour of the scene each frame.
    virtual int SceneList() const { return NOT_LISTED; }
    static constexpr int NOT_LISTED = -1;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    /// Runs before each physics step (0.02 s of game time).
    virtual void FixedUpdate() {}
    /// Contact begin, called after the physics step in which the two bodies started touching.
    virtual void OnCollisionEnter(const Collision&) {}
    /// A body entered a trigger volume of this object, or this object's body entered one.
    virtual void OnTriggerEnter(SceneObject&) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    /// Calls `fn` once, in the first frame whose time is past `delay` seconds from now.
    void Invoke(std::string name, float delay, std::function<void()> fn);
    /// Calls `fn` after `delay`, then every `rate` seconds.
    void InvokeRepeating(std::string name, float delay, float rate, std::function<void()> fn);
    void CancelInvoke(const std::string& name);
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;

    /// Runs the routine at once up to its first wait; it then resumes in the routine phase.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    /// Makes an object from a template at a world placement (see Scene::Instantiate).
    SceneObject& Instantiate(const Template& t, Vec3 position, Quat rotation,
                             SceneObject* parent = nullptr) const;
    /// Queues `object` (and its children) for destruction at the end of this frame, or at the end
    /// of the first frame past `delay` seconds.
    void Destroy(SceneObject& object, float delay = 0) const;

private:
    friend class SceneObject;
    friend class Scene;

    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool awake_ = false;
    bool started_ = false;
    /// Enable hooks ran and no disable since; keeps OnEnable/OnDisable paired.
    bool live_ = false;
    /// In the scene's list of behaviours waiting for their Start.
    bool listedForStart_ = false;
    std::uint8_t hooks_ = 0;
    /// Left out of the physics steps by ListForFixedUpdate.
    bool offFixedUpdate_ = false;
    std::uint64_t serial_ = 0;
};

}  // namespace platform
