// The object store of the running scene: creation, wake-up, lookup and deferred destruction.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/SceneObject.h"

namespace platform {

class Behaviour;
class EngineContext;
struct Template;

/// Holds every object of the running scene and those that survive scene changes, in creation
/// order. Objects made by a scene builder wake (set-up and enable hooks) when the builder
/// returns; objects made during play wake before Instantiate returns.
class Scene {
public:
    explicit Scene(EngineContext& engine);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    /// Name of the scene that was loaded last.
    const std::string& Name() const { return name_; }

    /// A new object, not yet awake; add behaviours and children, then Wake() it (scene builders
    /// need not: the scene wakes everything they made when they return).
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    /// Makes an object from a template at a world placement under `parent`, sets it up and, when
    /// active, enables it before returning.
    SceneObject& Instantiate(const Template& t, Vec3 position, Quat rotation,
                             SceneObject* parent = nullptr);
    /// Set-up and enable hooks of a created object and its children, parents first; also used
    /// when an object becomes active again.
    void Wake(SceneObject& object);
    /// Disable hooks of an object that stopped being active, and its children; drops the
    /// routines and invocations of their behaviours.
    void Sleep(SceneObject& object);

    /// Queues for destruction at the end of the frame; twice is harmless.
    void Destroy(SceneObject& object);

    /// First active object with this name, or nullptr; inactive objects are skipped so a hidden
    /// copy never answers for the live one.
    SceneObject* Find(std::string_view name) const;
    /// First object with this name, active or not.
    SceneObject* FindIncludingInactive(std::string_view name) const;
    /// First active object with this tag, or nullptr.
    SceneObject* FindWithTag(std::string_view tag) const;
    std::vector<SceneObject*> FindAllWithTag(std::string_view tag) const;
    /// Every behaviour of type T on active objects, in creation order.
    template <class T>
    std::vector<T*> FindBehaviours(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitBehaviours<T>(includeInactive, [&](T* t) {
            out.push_back(t);
            return false;
        });
        return out;
    }
    template <class T>
    T* FindBehaviour(bool includeInactive = false) const {
        T* found = nullptr;
        VisitBehaviours<T>(includeInactive, [&](T* t) {
            found = t;
            return true;
        });
        return found;
    }

    /// All objects in creation order (roots and children).
    const std::vector<std::unique_ptr<SceneObject>>& Objects() const;
    std::size_t ObjectCount() const;
    EngineContext& GetEngine() const { return engine_; }

    /// The behaviours that have `hook` (Update or FixedUpdate), in run order: by
    /// ExecutionOrder, then creation. Valid until the next change.
    const std::vector<Behaviour*>& RunOrder(void (Behaviour::*hook)()) const;
    /// Those of RunOrder(Update) whose enable hooks have run and no disable since, in the same
    /// order: the only ones an update can be due to, a pass that enables none. Valid until the
    /// next change.
    const std::vector<Behaviour*>& LiveUpdateOrder() const;
    /// The run order: by class order, then object creation, then behaviour creation.
    static bool RunsBefore(const Behaviour* x, const Behaviour* y);
    /// Counts the behaviours with an Update that have become live (enable hooks run): a pass
    /// over LiveUpdateOrder() that sees it change must look at the whole run order for the rest.
    std::uint64_t UpdatesGoneLive() const { return updatesGoneLive_; }

    /// How many lists Listed() keeps.
    static constexpr int LIST_COUNT = 8;
    /// The behaviours whose class joins `list` (Behaviour::SceneList), in creation order: by
    /// object, then behaviour, as Objects() holds them. Each stays from its creation until it is
    /// destroyed, active or not, enabled or not. Valid until the next change.
    const std::vector<Behaviour*>& Listed(int list) const;

    // Engine-facing.
    void RunPendingStarts();
    void DestroyQueued();
    /// Destroys every object that does not survive scene changes, at once.
    void Clear(std::string nextName);
    void WakeAllPending();
    void BehaviourAdded(Behaviour& b);
    /// A behaviour that may have become active and enabled without having started.
    void ListForStart(Behaviour& b);
    /// Puts a behaviour into the physics steps' list at its place, or takes it out.
    void ListForFixedUpdate(Behaviour& b, bool listed);
    /// Marks a behaviour live (its enable hooks are to run) or not (its disable hooks are), and
    /// keeps LiveUpdateOrder() with it.
    void SetLive(Behaviour& b, bool live);
    std::uint64_t NextSerial() { return ++serial_; }

private:
    /// Calls `fn` on each behaviour of type T in creation order until it returns true.
    template <class T, class Fn>
    void VisitBehaviours(bool includeInactive, Fn&& fn) const {
        for (const auto& o : objects_) {
            if (!o->IsAlive() || (!includeInactive && !o->ActiveInHierarchy())) continue;
            for (const auto& b : o->Behaviours())
                if (auto* t = dynamic_cast<T*>(b.get()))
                    if (fn(t)) return;
        }
    }
    /// Runs the disable and destroy hooks of an object and its children, children first, and
    /// marks them destroyed; they leave the lists at the next Sweep.
    void DestroyNow(SceneObject& object);
    /// Takes the objects destroyed since the last sweep out of every list, in one pass over
    /// each; their memory waits in the graveyard. Every accessor that hands out a list sweeps
    /// first, so no caller meets a destroyed object.
    void Sweep() const;
    /// Sweeps, then frees the destroyed objects: at the end of each round of destruction.
    void FreeDestroyed();
    /// The order of Listed(): object creation, then behaviour creation.
    static bool CreatedBefore(const Behaviour* x, const Behaviour* y);
    /// Disable hooks of one object's live behaviours; drops their routines and invocations.
    void DisableBehaviours(SceneObject& object);
    /// Set-up (once) and enable hooks of one behaviour of an active object.
    void SetUpAndEnable(Behaviour& b);

    EngineContext& engine_;
    std::string name_;
    // The lists below may still hold objects destroyed since the last sweep (see Sweep), which
    // is why a const accessor may change them.
    mutable std::vector<std::unique_ptr<SceneObject>> objects_;
    mutable std::vector<SceneObject*> destroyQueue_;
    mutable std::vector<Behaviour*> updateOrder_;
    mutable std::vector<Behaviour*> liveUpdateOrder_;
    std::uint64_t updatesGoneLive_ = 0;
    mutable std::vector<Behaviour*> fixedUpdateOrder_;
    mutable std::array<std::vector<Behaviour*>, LIST_COUNT> listed_;
    mutable std::vector<Behaviour*> pendingStart_;
    /// Objects destroyed and swept but not yet freed.
    mutable std::vector<std::unique_ptr<SceneObject>> graveyard_;
    /// Objects destroyed since the last sweep.
    mutable std::size_t unswept_ = 0;
    bool startsMayBeDue_ = false;
    std::uint64_t serial_ = 0;
};

}  // namespace platform
