// Position, rotation and scale of a scene object relative to its parent.
#pragma once

#include <cstdint>

#include "platform/engine/Math.h"

namespace platform {

class SceneObject;

/// The placement of one scene object. Local values are relative to the parent; world values
/// follow the parent chain. Moving a parent moves its children with it.
class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}

    Vec3 LocalPosition() const { return localPosition_; }
    Quat LocalRotation() const { return localRotation_; }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalPosition(Vec3 p);
    void SetLocalRotation(Quat r);
    void SetLocalScale(Vec3 s);

    /// World placement; read for every body and board cube each step, so an object at the
    /// scene's root (most of them) reads its local values inline.
    Vec3 Position() const { return parent_ ? ParentedPosition() : localPosition_; }
    Quat Rotation() const { return parent_ ? ParentedRotation() : localRotation_; }
    /// World scale, ignoring rotation of the parents (no shear).
    Vec3 LossyScale() const;
    void SetPosition(Vec3 world);
    void SetRotation(Quat world);
    void SetPositionAndRotation(Vec3 world, Quat rotation);

    Vec3 Forward() const { return Rotation() * Vec3::Forward(); }
    Vec3 Up() const { return Rotation() * Vec3::Up(); }
    Vec3 Right() const { return Rotation() * Vec3::Right(); }

    /// Moves by `delta`, taken along the object's own axes.
    void TranslateLocal(Vec3 delta);
    /// Turns around the world axis through `point` by `degrees`; the orientation turns with it.
    void RotateAround(Vec3 point, Vec3 axis, float degrees);

    Mat4 LocalToWorld() const;
    SceneObject& Owner() const { return owner_; }

    /// Bumped by every change of this transform or of a parent's; physics compares it to know
    /// when game code has moved a body directly.
    std::uint64_t Version() const { return parent_ ? version_ + parent_->Version() : version_; }

    /// From now on every change of this transform or of a parent's adds one to `moves`, until
    /// the matching Unwatch: a watcher of many transforms learns from one number whether any of
    /// them moved. Watches nest and follow the object when it is re-parented; all the watches
    /// under one parent share one counter.
    void Watch(std::uint64_t& moves) { AddWatches(1, &moves); }
    void Unwatch() { AddWatches(-1, moves_); }
    /// Watches on this transform and on those below it.
    std::int64_t Watches() const { return watches_; }

private:
    friend class SceneObject;
    friend class Scene;

    void Touch() {
        ++version_;
        if (moves_) ++*moves_;
    }
    /// Adds `n` watches here and on every parent; a transform with none left hears no more.
    void AddWatches(std::int64_t n, std::uint64_t* moves);
    Vec3 ParentedPosition() const;
    Quat ParentedRotation() const;

    SceneObject& owner_;
    /// The parent object's transform, kept by SceneObject with its parent.
    Transform* parent_ = nullptr;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
    std::uint64_t version_ = 0;
    std::uint64_t* moves_ = nullptr;
    std::int64_t watches_ = 0;
};

}  // namespace platform
