// A named, tagged node of a scene: transform, children and behaviours.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/ObjectRef.h"
#include "platform/engine/Transform.h"

namespace platform {

class Behaviour;
class Scene;

/// One object of a scene. The scene owns it; everything else holds an ObjectRef.
class SceneObject : public Tracked {
public:
    SceneObject(Scene& scene, std::string name, std::uint64_t serial);
    ~SceneObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    /// The object's own flag; it takes part only when it and all its parents are active.
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    /// Runs the enable or disable hooks of every behaviour that changes state, at once.
    void SetActive(bool active);

    /// Kept across scene changes (objects such as a fade or the ad adapter that outlive a scene).
    bool SurvivesSceneChange() const { return survives_; }
    void SetSurvivesSceneChange(bool survives);

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }

    SceneObject* Parent() const { return parent_; }
    const std::vector<SceneObject*>& Children() const { return children_; }
    /// Re-parents (nullptr: the scene root). With `worldPositionStays` the world placement is
    /// kept, otherwise the local values are.
    void SetParent(SceneObject* parent, bool worldPositionStays = true);
    /// A direct child by name, or nullptr.
    SceneObject* FindChild(std::string_view name) const;
    /// A descendant (depth first, this object excluded) by name, or nullptr.
    SceneObject* FindDescendant(std::string_view name) const;

    /// Adds a behaviour. If the object is already awake and active it is set up and enabled at
    /// once; otherwise that happens when the object wakes (see Scene).
    template <class T, class... Args>
    T& AddBehaviour(Args&&... args) {
        auto b = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *b;
        Attach(std::move(b), T::template HooksOf<T>());
        return ref;
    }

    template <class T>
    T* GetBehaviour() const {
        for (const auto& b : behaviours_)
            if (auto* t = dynamic_cast<T*>(b.get())) return t;
        return nullptr;
    }
    /// This object's behaviour of type T, or the first found in its descendants (depth first).
    template <class T>
    T* GetBehaviourInChildren(bool includeInactive = false) const {
        if (auto* t = GetBehaviour<T>()) return t;
        for (SceneObject* c : children_) {
            if (!includeInactive && !c->ActiveSelf()) continue;
            if (auto* t = c->GetBehaviourInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetBehavioursInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetBehaviourInParent() const {
        for (const SceneObject* o = this; o; o = o->parent_)
            if (auto* t = o->GetBehaviour<T>()) return t;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Behaviour>>& Behaviours() const { return behaviours_; }
    Scene& GetScene() const { return scene_; }
    /// Creation serial: objects made earlier run their hooks first within a phase.
    std::uint64_t Serial() const { return serial_; }
    bool IsAwake() const { return awake_; }
    bool IsQueuedForDestruction() const { return queuedForDestruction_; }

private:
    friend class Scene;

    void Attach(std::unique_ptr<Behaviour> b, std::uint8_t hooks);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        for (const auto& b : behaviours_)
            if (auto* t = dynamic_cast<T*>(b.get())) out.push_back(t);
        for (SceneObject* c : children_)
            if (includeInactive || c->ActiveSelf()) c->CollectInChildren(out, includeInactive);
    }
    /// Sets the kept hierarchy flag from the own flag and the parent's, down the subtree.
    void RefreshActiveInHierarchy();
    /// Refreshes the hierarchy flag, then wakes or sleeps the subtree if it changed.
    void PropagateActive(bool wasActive);

    Scene& scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    std::uint64_t serial_;
    bool activeSelf_ = true;
    /// Kept up to date on every change of an own flag or a parent: asked for every behaviour
    /// in every phase of a frame.
    bool activeInHierarchy_ = true;
    bool awake_ = false;
    bool survives_ = false;
    bool queuedForDestruction_ = false;
    Transform transform_;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Behaviour>> behaviours_;
};

}  // namespace platform
