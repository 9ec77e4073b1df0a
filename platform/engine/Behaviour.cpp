// Per-behaviour enabling and the helpers behaviours call into the engine with.
#include "platform/engine/Behaviour.h"

#include "platform/engine/EngineContext.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Scheduler.h"

namespace platform {

// Forwards a component's requests to the scene and scheduler that run it. Each call finds them
// through the owning object: object, then scene, then engine context. Timed calls and routines are
// handed to the scheduler with this behaviour as owner and with times counted from the current
// game time. The object pointer starts null, so most of these helpers work only once the behaviour
// is attached, not in its constructor.
Behaviour::~Behaviour() = default;

Transform& Behaviour::GetTransform() const {
    return object_->GetTransform();
}
Scene& Behaviour::GetScene() const {
    return object_->GetScene();
}
EngineContext& Behaviour::GetEngine() const {
    return object_->GetScene().GetEngine();
}

// Before Awake or on an inactive object only the flag is stored, and no hook runs here. Otherwise
// live_ decides, so OnEnable and OnDisable stay paired.
void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!awake_ || !object_->ActiveInHierarchy()) return;
    if (enabled && !live_) {
        object_->GetScene().SetLive(*this, true);
        OnEnable();
        // Comes after OnEnable because Start must follow it.
        object_->GetScene().ListForStart(*this);
    } else if (!enabled && live_) {
        object_->GetScene().SetLive(*this, false);
        OnDisable();
    }
}

// The stored flag is the inverse of the argument, so equal states return early. A class without
// its own FixedUpdate changes only the flag.
void Behaviour::ListForFixedUpdate(bool listed) {
    if (offFixedUpdate_ == !listed) return;
    offFixedUpdate_ = !listed;
    // Before its object has it, the scene lists it by the flag when it arrives.
    if (object_ && (hooks_ & FIXED_UPDATE)) object_->GetScene().ListForFixedUpdate(*this, listed);
}

void Behaviour::Invoke(std::string name, float delay, std::function<void()> fn) {
    EngineContext& e = GetEngine();
    // The scheduler takes an absolute due time: at time 10 with delay 2 it is 12. The interval of
    // -1 stands for no repeat.
    e.GetScheduler().Invoke(*this, std::move(name), e.GetTime().time + delay, -1.0f, std::move(fn));
}

void Behaviour::InvokeRepeating(std::string name, float delay, float rate,
                                std::function<void()> fn) {
    EngineContext& e = GetEngine();
    e.GetScheduler().Invoke(*this, std::move(name), e.GetTime().time + delay, rate, std::move(fn));
}

void Behaviour::CancelInvoke(const std::string& name) {
    GetEngine().GetScheduler().Cancel(*this, &name);
}
void Behaviour::CancelInvoke() {
    // A null name cancels under every name, where the overload above passes one.
    GetEngine().GetScheduler().Cancel(*this, nullptr);
}
bool Behaviour::IsInvoking(const std::string& name) const {
    return GetEngine().GetScheduler().IsInvoking(*this, name);
}

// Returns 0 when refused. Only the object's activity is tested, so a disabled behaviour on an
// active object can still start one.
RoutineId Behaviour::StartRoutine(Routine routine) {
    EngineContext& e = GetEngine();
    // A routine on an inactive object is refused: disabling drops routines, so one started while
    // hidden would otherwise outlive the rule that a hidden object runs nothing.
    if (!object_->ActiveInHierarchy()) return 0;
    return e.GetScheduler().Start(*this, std::move(routine), e.GetTime().time);
}
void Behaviour::StopRoutine(RoutineId id) {
    GetEngine().GetScheduler().Stop(id);
}
void Behaviour::StopAllRoutines() {
    GetEngine().GetScheduler().StopAll(*this);
}

SceneObject& Behaviour::Instantiate(const Template& t, Vec3 position, Quat rotation,
                                    SceneObject* parent) const {
    return GetScene().Instantiate(t, position, rotation, parent);
}

// A zero or negative delay queues the destruction now.
void Behaviour::Destroy(SceneObject& object, float delay) const {
    EngineContext& e = GetEngine();
    if (delay <= 0) {
        e.GetScene().Destroy(object);
        return;
    }
    // The object may be gone before the delay ends, so a tracked reference is kept and tested
    // instead of a plain pointer.
    ObjectRef<SceneObject> ref(object);
    // Scheduled without an owner, because an owned call would be dropped if this behaviour's
    // object were disabled or destroyed first.
    e.GetScheduler().InvokeUnowned(e.GetTime().time + delay, [ref, &e] {
        if (SceneObject* o = ref.Get()) e.GetScene().Destroy(*o);
    });
}

}  // namespace platform
