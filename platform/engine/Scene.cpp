// Object creation, wake-up, lookup and deferred destruction.
#include "platform/engine/Scene.h"

#include <algorithm>

#include "platform/engine/Assert.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/EngineContext.h"
#include "platform/engine/Scheduler.h"
#include "platform/engine/Template.h"

namespace platform {

// Owns the objects in creation order and takes them through waking, starting and destruction,
// while raw-pointer lists of behaviours serve the per-frame walks and lookups. A new behaviour
// enters its sorted lists at once, but its hooks wait until its object is awake and active; Start
// comes later still, from RunPendingStarts. Destroy only queues, and DestroyQueued or Clear does
// the removal through DestroyNow, which must take a behaviour out of the lists before its object
// is freed.
Scene::Scene(EngineContext& engine) : engine_(engine) {}

Scene::~Scene() {
    // Tear down in reverse creation order so children and late objects go first. An object
    // already torn down (a child of one torn down before it) leaves the list as it is met.
    while (!objects_.empty()) {
        if (objects_.back()->IsAlive()) {
            DestroyNow(*objects_.back());
            continue;
        }
        graveyard_.push_back(std::move(objects_.back()));
        objects_.pop_back();
    }
    Sweep();
    graveyard_.clear();
}

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name), NextSerial()));
    SceneObject& o = *objects_.back();
    if (parent) o.SetParent(parent, false);
    return o;
}

SceneObject& Scene::Instantiate(const Template& t, Vec3 position, Quat rotation,
                                SceneObject* parent) {
    // Created as a root so that the placement is set in world space before the parent is attached.
    SceneObject& o = CreateObject(t.name, nullptr);
    o.GetTransform().SetPositionAndRotation(position, rotation);
    if (parent) o.SetParent(parent, true);
    // The object is not awake yet, so behaviours added here are only listed; their hooks run in
    // Wake, once the whole object is built.
    if (t.build) t.build(o, t);
    Wake(o);
    return o;
}

void Scene::Wake(SceneObject& o) {
    // Set before the hooks run, so a behaviour added by an Awake is set up at once by
    // BehaviourAdded. The loop below meets it again, and the flags in SetUpAndEnable keep its
    // hooks from running twice.
    o.awake_ = true;
    if (!o.ActiveInHierarchy()) {
        for (SceneObject* c : o.children_) c->awake_ = true;
        return;
    }
    // Index loop: an Awake may add behaviours to its own object.
    for (std::size_t i = 0; i < o.behaviours_.size(); ++i) {
        Behaviour& b = *o.behaviours_[i];
        if (!o.ActiveInHierarchy()) break;
        SetUpAndEnable(b);
    }
    // Copied because hooks may attach or detach children during the walk.
    std::vector<SceneObject*> kids = o.children_;
    for (SceneObject* c : kids) {
        if (c->activeSelf_)
            Wake(*c);
        else
            c->awake_ = true;
    }
}

void Scene::DisableBehaviours(SceneObject& o) {
    for (auto& bp : o.behaviours_) {
        Behaviour& b = *bp;
        engine_.GetScheduler().DropOwner(b);
        if (b.live_) {
            SetLive(b, false);
            b.OnDisable();
        }
    }
}

void Scene::Sleep(SceneObject& o) {
    DisableBehaviours(o);
    std::vector<SceneObject*> kids = o.children_;
    for (SceneObject* c : kids)
        if (c->activeSelf_ && c->awake_) Sleep(*c);
}

void Scene::BehaviourAdded(Behaviour& b) {
    b.serial_ = NextSerial();
    // Kept sorted as they come: most come last, and the lists are walked twice a frame.
    if (b.hooks_ & Behaviour::UPDATE)
        updateOrder_.insert(
            std::upper_bound(updateOrder_.begin(), updateOrder_.end(), &b, &Scene::RunsBefore), &b);
    if ((b.hooks_ & Behaviour::FIXED_UPDATE) && !b.offFixedUpdate_) ListForFixedUpdate(b, true);
    if (const int list = b.SceneList(); list != Behaviour::NOT_LISTED) {
        MERGELANE_ASSERT(list >= 0 && list < LIST_COUNT, "a scene list number out of range");
        if (list >= 0 && list < LIST_COUNT) {
            auto& l = listed_[std::size_t(list)];
            l.insert(std::upper_bound(l.begin(), l.end(), &b, &Scene::CreatedBefore), &b);
        }
    }
    SceneObject& o = b.Object();
    if (!o.awake_ || !o.ActiveInHierarchy()) return;
    SetUpAndEnable(b);
}

void Scene::ListForFixedUpdate(Behaviour& b, bool listed) {
    // The list stays sorted by the run order (destroyed entries too, until the sweep), so a
    // behaviour's place is found by a search.
    auto& list = fixedUpdateOrder_;
    auto at = std::lower_bound(list.begin(), list.end(), &b, &Scene::RunsBefore);
    const bool there = at != list.end() && *at == &b;
    if (listed && !there && b.IsAlive())
        list.insert(at, &b);
    else if (!listed && there)
        list.erase(at);
}

void Scene::SetLive(Behaviour& b, bool live) {
    b.live_ = live;
    if (!(b.hooks_ & Behaviour::UPDATE)) return;
    auto& list = liveUpdateOrder_;
    auto at = std::lower_bound(list.begin(), list.end(), &b, &Scene::RunsBefore);
    const bool there = at != list.end() && *at == &b;
    if (live && !there) {
        list.insert(at, &b);
        ++updatesGoneLive_;
    } else if (!live && there) {
        list.erase(at);
    }
}

void Scene::SetUpAndEnable(Behaviour& b) {
    if (!b.awake_) {
        b.awake_ = true;
        b.Awake();
    }
    // The set-up hook may have hidden its own object.
    if (b.enabled_ && !b.live_ && b.Object().ActiveInHierarchy()) {
        SetLive(b, true);
        b.OnEnable();
    }
    ListForStart(b);
}

void Scene::ListForStart(Behaviour& b) {
    // Raised even when the behaviour is already listed, since one that was waiting may have just
    // become due.
    startsMayBeDue_ = true;
    if (b.started_ || b.listedForStart_) return;
    b.listedForStart_ = true;
    pendingStart_.push_back(&b);
}

void Scene::WakeAllPending() {
    // Index loop: set-up hooks may create objects, which wake on their own.
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        SceneObject& o = *objects_[i];
        // A child of a sleeping parent is skipped here because waking the parent reaches it.
        // Objects created by the hooks are appended and so visited in this same loop.
        if (!o.awake_ && (!o.parent_ || o.parent_->awake_)) Wake(o);
    }
}

// Class order outweighs age: order 0 on a new object runs before order 1 on an old one. Serials
// are unique, so two different behaviours never tie.
bool Scene::RunsBefore(const Behaviour* x, const Behaviour* y) {
    if (x->ExecutionOrder() != y->ExecutionOrder())
        return x->ExecutionOrder() < y->ExecutionOrder();
    if (x->object_->Serial() != y->object_->Serial())
        return x->object_->Serial() < y->object_->Serial();
    return x->serial_ < y->serial_;
}

bool Scene::CreatedBefore(const Behaviour* x, const Behaviour* y) {
    if (x->object_->Serial() != y->object_->Serial())
        return x->object_->Serial() < y->object_->Serial();
    return x->serial_ < y->serial_;
}

void Scene::RunPendingStarts() {
    // Listed behaviours that wait on a hidden object or a disabled flag stay listed; they can only
    // become due through a wake or an enable, which raises the flag again.
    while (startsMayBeDue_) {
        startsMayBeDue_ = false;
        std::vector<Behaviour*> due;
        std::vector<Behaviour*> keep;
        for (Behaviour* b : pendingStart_) {
            if (b->started_ || !b->IsAlive()) continue;
            (b->IsActiveAndEnabled() ? due : keep).push_back(b);
        }
        pendingStart_ = std::move(keep);
        if (due.empty()) return;
        std::sort(due.begin(), due.end(), &Scene::RunsBefore);
        for (Behaviour* b : due) {
            // A Start earlier in this batch may have disabled or destroyed a later one.
            if (b->started_ || !b->IsAlive()) continue;
            if (!b->IsActiveAndEnabled()) {
                pendingStart_.push_back(b);
                continue;
            }
            b->started_ = true;
            b->Start();
        }
    }
}

const std::vector<std::unique_ptr<SceneObject>>& Scene::Objects() const {
    Sweep();
    return objects_;
}

std::size_t Scene::ObjectCount() const {
    Sweep();
    return objects_.size();
}

const std::vector<Behaviour*>& Scene::RunOrder(void (Behaviour::*hook)()) const {
    Sweep();
    return hook == &Behaviour::Update ? updateOrder_ : fixedUpdateOrder_;
}

const std::vector<Behaviour*>& Scene::LiveUpdateOrder() const {
    Sweep();
    return liveUpdateOrder_;
}

const std::vector<Behaviour*>& Scene::Listed(int list) const {
    MERGELANE_ASSERT(list >= 0 && list < LIST_COUNT, "a scene list number out of range");
    Sweep();
    return listed_[std::size_t(list)];
}

void Scene::Destroy(SceneObject& o) {
    if (o.queuedForDestruction_ || !o.IsAlive()) return;
    o.queuedForDestruction_ = true;
    destroyQueue_.push_back(&o);
}

void Scene::DestroyQueued() {
    // OnDestroy hooks may queue more; keep going until the queue stays empty.
    while (!destroyQueue_.empty()) {
        std::vector<ObjectRef<SceneObject>> batch;
        for (SceneObject* o : destroyQueue_) batch.emplace_back(o);
        destroyQueue_.clear();
        for (auto& ref : batch)
            if (SceneObject* o = ref.Get()) DestroyNow(*o);
    }
    FreeDestroyed();
}

void Scene::DestroyNow(SceneObject& o) {
    if (!o.children_.empty()) {
        // Children go first, in their order, and each leaves its parent's list as it goes. The
        // list is turned round meanwhile, so each leaves from its end: a parent of thousands of
        // children goes in time linear in their number. What hooks add to it keeps its order.
        const std::vector<SceneObject*> kids = o.children_;
        std::reverse(o.children_.begin(), o.children_.end());
        for (SceneObject* c : kids)
            if (c->IsAlive()) DestroyNow(*c);
        std::reverse(o.children_.begin(), o.children_.end());
    }
    DisableBehaviours(o);
    for (auto& bp : o.behaviours_)
        if (bp->awake_) bp->OnDestroy();
    if (o.parent_) {
        auto& sib = o.parent_->children_;
        auto at = std::find(sib.rbegin(), sib.rend(), &o);
        if (at != sib.rend()) sib.erase(std::next(at).base());
        o.parent_ = nullptr;
        // Its physics parts left their world when it was disabled; one a hook brought back
        // must not stay counted on the parents.
        if (o.transform_.watches_ > 0)
            o.transform_.parent_->AddWatches(-o.transform_.watches_, o.transform_.moves_);
        o.transform_.parent_ = nullptr;
    }
    // From here the object reads as destroyed: its handles are empty and lookups pass it by, as
    // if it were gone. It leaves the scene's lists at the next sweep, all in one pass, and its
    // memory goes at the end of this round of destruction.
    for (auto& bp : o.behaviours_) bp->GetLifeline()->alive = false;
    o.GetLifeline()->alive = false;
    ++unswept_;
}

void Scene::Sweep() const {
    if (unswept_ == 0) return;
    unswept_ = 0;
    const auto gone = [](const Behaviour* b) { return !b->IsAlive(); };
    std::erase_if(updateOrder_, gone);
    std::erase_if(liveUpdateOrder_, gone);
    std::erase_if(fixedUpdateOrder_, gone);
    std::erase_if(pendingStart_, gone);
    for (auto& l : listed_) std::erase_if(l, gone);
    std::erase_if(destroyQueue_, [](const SceneObject* o) { return !o->IsAlive(); });
    std::size_t kept = 0;
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        if (!objects_[i]->IsAlive())
            graveyard_.push_back(std::move(objects_[i]));
        else if (kept++ != i)
            objects_[kept - 1] = std::move(objects_[i]);
    }
    objects_.resize(kept);
}

void Scene::FreeDestroyed() {
    Sweep();
    graveyard_.clear();
}

void Scene::Clear(std::string nextName) {
    std::vector<ObjectRef<SceneObject>> doomed;
    for (const auto& o : objects_)
        if (!o->parent_ && !o->survives_) doomed.emplace_back(o.get());
    for (auto& ref : doomed)
        if (SceneObject* o = ref.Get()) DestroyNow(*o);
    destroyQueue_.clear();
    FreeDestroyed();
    name_ = std::move(nextName);
}

SceneObject* Scene::Find(std::string_view name) const {
    for (const auto& o : objects_)
        if (o->name_ == name && o->ActiveInHierarchy() && o->IsAlive()) return o.get();
    return nullptr;
}

SceneObject* Scene::FindIncludingInactive(std::string_view name) const {
    for (const auto& o : objects_)
        if (o->name_ == name && o->IsAlive()) return o.get();
    return nullptr;
}

SceneObject* Scene::FindWithTag(std::string_view tag) const {
    for (const auto& o : objects_)
        if (o->tag_ == tag && o->ActiveInHierarchy() && o->IsAlive()) return o.get();
    return nullptr;
}

std::vector<SceneObject*> Scene::FindAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    for (const auto& o : objects_)
        if (o->tag_ == tag && o->ActiveInHierarchy() && o->IsAlive()) out.push_back(o.get());
    return out;
}

}  // namespace platform
