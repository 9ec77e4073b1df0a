// Timed invocations and routines, owned by behaviours and run in the frame's timer phase.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Coroutine.h"
#include "platform/engine/Routine.h"

namespace platform {

/// Keeps every pending invocation and routine. The engine calls RunDue once per frame with the
/// frame's game time; entries whose behaviour has gone or whose object is inactive are dropped.
class Scheduler {
public:
    Scheduler() = default;
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    void Invoke(Behaviour& owner, std::string name, double due, float repeat,
                std::function<void()> fn);
    /// An invocation that belongs to no behaviour (delayed destruction); survives scene changes.
    void InvokeUnowned(double due, std::function<void()> fn);
    void Cancel(const Behaviour& owner, const std::string* name);
    bool IsInvoking(const Behaviour& owner, const std::string& name) const;

    RoutineId Start(Behaviour& owner, Routine routine, double now);
    void Stop(RoutineId id);
    void StopAll(const Behaviour& owner);

    /// Drops everything owned by `owner` (its object was disabled or is being destroyed).
    void DropOwner(const Behaviour& owner);

    /// Due invocations first, then routines whose wait has ended.
    void RunDue(double now, std::uint64_t frame);

    std::size_t PendingInvocations() const { return invocations_.size(); }
    std::size_t RunningRoutines() const { return routines_.size(); }

private:
    struct Invocation {
        std::shared_ptr<const Lifeline> life;
        const Behaviour* owner;
        std::string name;
        double due;
        float repeat;
        std::function<void()> fn;
        bool cancelled = false;
    };
    struct RoutineEntry {
        RoutineId id;
        std::shared_ptr<const Lifeline> life;
        const Behaviour* owner;
        std::coroutine_handle<Routine::promise_type> handle;
        double wakeTime = 0;
        std::uint64_t wakeFrame = 0;
        bool running = false;
        bool cancelled = false;
    };

    void Arm(RoutineEntry& e, double now);
    void Resume(RoutineEntry& e, double now);
    /// Marks the routine stopped and frees its frame unless it is the one running.
    void Drop(RoutineEntry& e);
    static bool OwnerLive(const std::shared_ptr<const Lifeline>& life, const Behaviour* owner);
    void Sweep();

    std::vector<Invocation> invocations_;
    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    RoutineId nextId_ = 1;
    std::uint64_t frame_ = 0;
};

}  // namespace platform
