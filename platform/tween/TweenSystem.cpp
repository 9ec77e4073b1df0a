// Tweens of position, rotation, scale and plain values, stepped in the frame's tween phase.
#include "platform/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/EngineContext.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/tween/TweenAnchor.h"

namespace platform {

namespace {

// Frame times are floats summed into doubles; without this slack a pass that should end on a
// frame boundary can end one frame late.
constexpr double TIME_SLACK = 1e-5;

enum class Kind { Move, Rotate, Scale, Value };

struct Entry {
    TweenId id = 0;
    ObjectRef<SceneObject> target;
    Kind kind = Kind::Move;
    TweenSpace space = TweenSpace::World;
    Vec3 from{};
    Vec3 to{};
    std::function<void(float)> onUpdate;
    TweenSettings settings;
    double startTime = 0;
    bool started = false;
    bool dead = false;
};

Vec3 ReadStart(const Entry& e, const Transform& t) {
    switch (e.kind) {
        case Kind::Move:
            return e.space == TweenSpace::World ? t.Position() : t.LocalPosition();
        case Kind::Rotate:
            return (e.space == TweenSpace::World ? t.Rotation() : t.LocalRotation()).EulerAngles();
        case Kind::Scale:
            return t.LocalScale();
        case Kind::Value:
            return e.from;
    }
    return {};
}

void Apply(Entry& e, SceneObject& target, float progress) {
    Vec3 v = Lerp(e.from, e.to, progress);
    Transform& t = target.GetTransform();
    switch (e.kind) {
        case Kind::Move:
            if (e.space == TweenSpace::World)
                t.SetPosition(v);
            else
                t.SetLocalPosition(v);
            break;
        case Kind::Rotate: {
            Quat q = Quat::Euler(v.x, v.y, v.z);
            if (e.space == TweenSpace::World)
                t.SetRotation(q);
            else
                t.SetLocalRotation(q);
            break;
        }
        case Kind::Scale:
            t.SetLocalScale(v);
            break;
        case Kind::Value:
            if (e.onUpdate) e.onUpdate(v.x);
            break;
    }
}

}  // namespace

struct TweenSystem::Impl {
    std::vector<std::unique_ptr<Entry>> entries;
    TweenId nextId = 1;
    double now = 0;

    TweenId Add(SceneObject& target, std::unique_ptr<Entry> e) {
        // A tween on an object that is off or on its way out would be dropped before it moved;
        // refusing it also keeps behaviours from being attached while the object is torn down.
        if (!target.ActiveInHierarchy() || target.IsQueuedForDestruction()) return 0;
        if (!target.GetBehaviour<TweenAnchor>()) target.AddBehaviour<TweenAnchor>();
        e->id = nextId++;
        e->target = target;
        // Counted from the game time of the frame that made it: a tween made during a frame's
        // update has not moved yet when that frame's tween phase runs.
        e->startTime = target.GetScene().GetEngine().GetTime().time;
        TweenId id = e->id;
        entries.push_back(std::move(e));
        return id;
    }

    TweenId AddTransform(SceneObject& target, Kind kind, TweenSpace space, Vec3 to,
                         TweenSettings settings) {
        auto e = std::make_unique<Entry>();
        e->kind = kind;
        e->space = space;
        e->to = to;
        e->settings = std::move(settings);
        return Add(target, std::move(e));
    }

    Entry* Find(TweenId id) const {
        for (const auto& e : entries)
            if (e->id == id && !e->dead) return e.get();
        return nullptr;
    }
};

TweenSystem::TweenSystem() : impl_(std::make_unique<Impl>()) {}
TweenSystem::~TweenSystem() = default;

TweenId TweenSystem::Move(SceneObject& target, Vec3 to, TweenSettings settings, TweenSpace space) {
    return impl_->AddTransform(target, Kind::Move, space, to, std::move(settings));
}

TweenId TweenSystem::Rotate(SceneObject& target, Vec3 toDegrees, TweenSettings settings,
                            TweenSpace space) {
    return impl_->AddTransform(target, Kind::Rotate, space, toDegrees, std::move(settings));
}

TweenId TweenSystem::Scale(SceneObject& target, Vec3 to, TweenSettings settings) {
    return impl_->AddTransform(target, Kind::Scale, TweenSpace::World, to, std::move(settings));
}

TweenId TweenSystem::Value(SceneObject& owner, float from, float to,
                           std::function<void(float)> onUpdate, TweenSettings settings) {
    auto e = std::make_unique<Entry>();
    e->kind = Kind::Value;
    e->from = {from, 0, 0};
    e->to = {to, 0, 0};
    e->onUpdate = std::move(onUpdate);
    e->settings = std::move(settings);
    return impl_->Add(owner, std::move(e));
}

void TweenSystem::Cancel(TweenId id) {
    if (Entry* e = impl_->Find(id)) e->dead = true;
}

void TweenSystem::CancelAll(const SceneObject& target) {
    for (const auto& e : impl_->entries)
        if (e->target.Get() == &target) e->dead = true;
}

bool TweenSystem::IsRunning(TweenId id) const {
    return impl_->Find(id) != nullptr;
}

bool TweenSystem::IsTweening(const SceneObject& target) const {
    for (const auto& e : impl_->entries)
        if (!e->dead && e->target.Get() == &target) return true;
    return false;
}

std::size_t TweenSystem::Count() const {
    return static_cast<std::size_t>(std::count_if(impl_->entries.begin(), impl_->entries.end(),
                                                  [](const auto& e) { return !e->dead; }));
}

double TweenSystem::Now() const {
    return impl_->now;
}

void TweenSystem::Advance(float dt) {
    Impl& m = *impl_;
    m.now += dt;
    // Entries are owned through pointers, so one stays put while a callback adds tweens; those
    // added now wait for the next frame.
    const std::size_t count = m.entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& e = *m.entries[i];
        if (e.dead) continue;
        SceneObject* target = e.target.Get();
        if (!target || !target->ActiveInHierarchy()) {
            e.dead = true;
            continue;
        }
        const TweenSettings& s = e.settings;
        double elapsed = m.now - e.startTime - std::max(0.0f, s.delay);
        if (elapsed + TIME_SLACK < 0) continue;
        if (!e.started) {
            e.started = true;
            e.from = ReadStart(e, target->GetTransform());
        }
        const bool endless = s.loopCount <= 0;
        double passes = s.duration > 0 ? (elapsed + TIME_SLACK) / s.duration : 0;
        if (s.duration <= 0 || (!endless && passes >= s.loopCount)) {
            // The last pass of a ping-pong with an even count runs back to the start.
            bool backAtStart = s.pingPong && s.loopCount > 0 && s.loopCount % 2 == 0;
            Apply(e, *target, backAtStart ? 0.0f : 1.0f);
            if (endless || e.dead) continue;
            e.dead = true;
            if (std::function<void()> done = std::move(e.settings.onComplete)) done();
            continue;
        }
        double pass = std::floor(passes);
        float fraction = static_cast<float>(std::clamp(passes - pass, 0.0, 1.0));
        if (s.pingPong && static_cast<long long>(pass) % 2 == 1) fraction = 1.0f - fraction;
        Apply(e, *target, EaseValue(s.ease, fraction));
    }
    std::erase_if(m.entries, [](const auto& e) { return e->dead; });
}

}  // namespace platform
