// Timed invocations and routines. Entries are matched to their behaviour by address and
// lifeline; every entry of a behaviour is dropped before the behaviour's memory is freed.
#include "platform/engine/Scheduler.h"

#include <algorithm>

#include "platform/engine/SceneObject.h"

namespace platform {

namespace {
// Game time is a sum of frame lengths; without slack a 0.5 s delay could miss its frame.
constexpr double EPSILON = 1e-7;
}  // namespace

Scheduler::~Scheduler() {
    for (auto& r : routines_)
        if (r->handle) r->handle.destroy();
}

bool Scheduler::OwnerLive(const std::shared_ptr<const Lifeline>& life, const Behaviour* owner) {
    if (!owner) return true;
    return life && life->alive && owner->Object().ActiveInHierarchy();
}

void Scheduler::Invoke(Behaviour& owner, std::string name, double due, float repeat,
                       std::function<void()> fn) {
    invocations_.push_back(
        {owner.GetLifeline(), &owner, std::move(name), due, repeat, std::move(fn), false});
}

void Scheduler::InvokeUnowned(double due, std::function<void()> fn) {
    invocations_.push_back({nullptr, nullptr, {}, due, -1.0f, std::move(fn), false});
}

void Scheduler::Cancel(const Behaviour& owner, const std::string* name) {
    for (auto& inv : invocations_)
        if (inv.owner == &owner && (!name || inv.name == *name)) inv.cancelled = true;
}

bool Scheduler::IsInvoking(const Behaviour& owner, const std::string& name) const {
    return std::any_of(invocations_.begin(), invocations_.end(), [&](const Invocation& inv) {
        return inv.owner == &owner && !inv.cancelled && inv.name == name;
    });
}

RoutineId Scheduler::Start(Behaviour& owner, Routine routine, double now) {
    auto handle = routine.Release();
    if (!handle) return 0;
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = nextId_++;
    entry->life = owner.GetLifeline();
    entry->owner = &owner;
    entry->handle = handle;
    RoutineEntry& e = *entry;
    routines_.push_back(std::move(entry));
    RoutineId id = e.id;
    Resume(e, now);
    return id;
}

void Scheduler::Arm(RoutineEntry& e, double now) {
    const RoutineWait& w = e.handle.promise().wait;
    // Every wait lasts at least until the next frame, so a routine that waits in a loop can never
    // spin within one frame, and a zero wait means "next frame".
    e.wakeFrame = frame_ + 1;
    e.wakeTime = w.kind == RoutineWait::Kind::Seconds ? now + w.seconds : now;
}

void Scheduler::Resume(RoutineEntry& e, double now) {
    e.running = true;
    e.handle.resume();
    e.running = false;
    if (e.cancelled || e.handle.done()) {
        Drop(e);
        return;
    }
    Arm(e, now);
}

void Scheduler::Drop(RoutineEntry& e) {
    e.cancelled = true;
    // A routine that stops itself is still on the stack; Resume frees it when it returns.
    if (!e.running && e.handle) {
        e.handle.destroy();
        e.handle = {};
    }
}

void Scheduler::Stop(RoutineId id) {
    for (auto& r : routines_)
        if (r->id == id) Drop(*r);
}

void Scheduler::StopAll(const Behaviour& owner) {
    for (auto& r : routines_)
        if (r->owner == &owner) Drop(*r);
}

void Scheduler::DropOwner(const Behaviour& owner) {
    Cancel(owner, nullptr);
    StopAll(owner);
}

void Scheduler::RunDue(double now, std::uint64_t frame) {
    frame_ = frame;

    // Due invocations, earliest first; one that was added while running waits for a later frame.
    std::vector<std::size_t> due;
    for (std::size_t i = 0; i < invocations_.size(); ++i) {
        Invocation& inv = invocations_[i];
        if (inv.cancelled) continue;
        if (!OwnerLive(inv.life, inv.owner)) {
            inv.cancelled = inv.owner != nullptr && (!inv.life || !inv.life->alive);
            continue;
        }
        if (inv.due <= now + EPSILON) due.push_back(i);
    }
    std::stable_sort(due.begin(), due.end(), [&](std::size_t a, std::size_t b) {
        return invocations_[a].due < invocations_[b].due;
    });
    for (std::size_t i : due) {
        if (invocations_[i].cancelled || !OwnerLive(invocations_[i].life, invocations_[i].owner))
            continue;
        std::function<void()> fn = invocations_[i].fn;
        if (invocations_[i].repeat > 0) {
            // Catch up by whole periods so a long frame does not pile up calls.
            do invocations_[i].due += invocations_[i].repeat;
            while (invocations_[i].due <= now + EPSILON);
        } else {
            invocations_[i].cancelled = true;
        }
        fn();  // may add invocations: re-index after it, never hold a reference across
    }

    std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineEntry& e = *routines_[i];
        if (e.cancelled || !e.handle) continue;
        if (!OwnerLive(e.life, e.owner)) {
            Drop(e);
            continue;
        }
        if (frame >= e.wakeFrame && now + EPSILON >= e.wakeTime) Resume(e, now);
    }
    Sweep();
}

void Scheduler::Sweep() {
    invocations_.erase(std::remove_if(invocations_.begin(), invocations_.end(),
                                      [](const Invocation& inv) { return inv.cancelled; }),
                       invocations_.end());
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [](const auto& r) { return r->cancelled && !r->running; }),
                    routines_.end());
}

}  // namespace platform
