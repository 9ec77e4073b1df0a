// Handles to scene objects and behaviours that read as empty once their target is destroyed.
#pragma once

#include <memory>

#include "platform/engine/Assert.h"

namespace platform {

/// Shared between a tracked object and every handle to it; `alive` drops at destruction.
struct Lifeline {
    bool alive = true;
};

/// Base of everything a handle can point at: scene objects and behaviours.
class Tracked {
public:
    Tracked() : lifeline_(std::make_shared<Lifeline>()) {}
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;
    virtual ~Tracked() { lifeline_->alive = false; }

    const std::shared_ptr<Lifeline>& GetLifeline() const { return lifeline_; }
    bool IsAlive() const { return lifeline_->alive; }

private:
    std::shared_ptr<Lifeline> lifeline_;
};

/// A handle to a scene object or behaviour. Reads as empty (false, Get() == nullptr) once the
/// target has been destroyed at an end of frame; a target queued for destruction still reads.
template <class T>
class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(std::nullptr_t) {}
    ObjectRef(T* target) : ptr_(target) {
        if (target) life_ = target->GetLifeline();
    }
    ObjectRef(T& target) : ObjectRef(&target) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> ObjectRef(const ObjectRef<U>& other)
        : ObjectRef(static_cast<T*>(other.Get())) {}

    T* Get() const { return life_ && life_->alive ? ptr_ : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const {
        T* p = Get();
        MERGELANE_ASSERT(p != nullptr, "dereferenced an empty ObjectRef");
        return p;
    }
    T& operator*() const { return *operator->(); }
    void Reset() {
        life_.reset();
        ptr_ = nullptr;
    }

    /// Two handles are equal when they point at the same live target, or are both empty.
    friend bool operator==(const ObjectRef& a, const ObjectRef& b) { return a.Get() == b.Get(); }
    friend bool operator==(const ObjectRef& a, const T* b) { return a.Get() == b; }

private:
    std::shared_ptr<const Lifeline> life_;
    T* ptr_ = nullptr;
};

}  // namespace platform
