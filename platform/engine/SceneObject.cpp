// Activation, parenting and behaviour attachment of scene objects.
#include "platform/engine/SceneObject.h"

#include <algorithm>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Scene.h"

namespace platform {

// Keeps an object's place in the tree and its active state in step with the scene's hooks.
// Activation and re-parenting both record the old hierarchy state, make their change, then hand
// that state to PropagateActive, which refreshes the cached flags and wakes or sleeps the subtree
// only if the result differs. Attached behaviours are passed on to the scene, which may set them
// up at once.
SceneObject::SceneObject(Scene& scene, std::string name, std::uint64_t serial)
    : scene_(scene), name_(std::move(name)), serial_(serial), transform_(*this) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    bool was = ActiveInHierarchy();
    activeSelf_ = active;
    PropagateActive(was);
}

void SceneObject::RefreshActiveInHierarchy() {
    bool now = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    // Descendants depend on this object only through this flag, so an unchanged value ends the
    // walk here.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    for (SceneObject* c : children_) c->RefreshActiveInHierarchy();
}

void SceneObject::PropagateActive(bool wasActive) {
    RefreshActiveInHierarchy();
    bool now = ActiveInHierarchy();
    // An object not yet awake gets its flag updated but no hooks; those wait for its first Wake.
    if (wasActive == now || !awake_) return;
    if (now)
        scene_.Wake(*this);
    else
        scene_.Sleep(*this);
}

void SceneObject::SetSurvivesSceneChange(bool survives) {
    // Only roots survive on their own; a child goes with its parent.
    if (survives && parent_) SetParent(nullptr);
    survives_ = survives;
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    bool was = ActiveInHierarchy();
    // Read before the parent changes, since the world placement is restored from these; scale is
    // not.
    Vec3 pos = transform_.Position();
    Quat rot = transform_.Rotation();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    // The watches on this object and below it leave the old parents for the new ones.
    const std::int64_t watches = transform_.watches_;
    std::uint64_t* const moves = transform_.moves_;
    if (watches > 0 && transform_.parent_) transform_.parent_->AddWatches(-watches, moves);
    parent_ = parent;
    transform_.parent_ = parent ? &parent->transform_ : nullptr;
    if (watches > 0 && transform_.parent_) transform_.parent_->AddWatches(watches, moves);
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        transform_.SetPosition(pos);
        transform_.SetRotation(rot);
    } else {
        transform_.SetLocalPosition(transform_.LocalPosition());
    }
    // Comes last, so hooks see the new parent and placement. An active object moved under a hidden
    // parent goes from true to false and sleeps.
    PropagateActive(was);
}

SceneObject* SceneObject::FindChild(std::string_view name) const {
    for (SceneObject* c : children_)
        if (c->name_ == name) return c;
    return nullptr;
}

SceneObject* SceneObject::FindDescendant(std::string_view name) const {
    // Each child's subtree is searched before its next sibling, so a deep match under the first
    // child beats a direct second child.
    for (SceneObject* c : children_) {
        if (c->name_ == name) return c;
        if (SceneObject* d = c->FindDescendant(name)) return d;
    }
    return nullptr;
}

void SceneObject::Attach(std::unique_ptr<Behaviour> b, std::uint8_t hooks) {
    Behaviour& ref = *b;
    ref.object_ = this;
    ref.hooks_ = hooks;
    behaviours_.push_back(std::move(b));
    // Needs the owner and hooks set above: the scene sorts by them and may run Awake before this
    // returns.
    scene_.BehaviourAdded(ref);
}

}  // namespace platform
