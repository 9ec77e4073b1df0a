// World placement through the parent chain.
#include "platform/engine/Transform.h"

#include "platform/engine/Assert.h"

namespace platform {

void Transform::SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    Touch();
}
void Transform::SetLocalRotation(Quat r) {
    // Kept at unit length because SetPosition and SetRotation use Conjugate as the inverse, which
    // holds only for unit quaternions.
    localRotation_ = r.Normalized();
    Touch();
}
void Transform::SetLocalScale(Vec3 s) {
    localScale_ = s;
    Touch();
}

// Walks from this transform to the root, so a parent's own Touch reaches the counter. With two
// watched children the parent holds 2 watches, yet moving it adds one, not two.
void Transform::AddWatches(std::int64_t n, std::uint64_t* moves) {
    for (Transform* t = this; t; t = t->parent_) {
        MERGELANE_ASSERT(!t->moves_ || t->moves_ == moves, "a transform is watched by one world");
        t->watches_ += n;
        MERGELANE_ASSERT(t->watches_ >= 0, "a transform unwatched more often than watched");
        // Unwatch passes the counter by value, so clearing it here does not disturb the check on
        // the parents further up.
        t->moves_ = t->watches_ > 0 ? moves : nullptr;
    }
}

// Needs a parent. The local offset is scaled, then turned, then moved; SetPosition undoes these
// steps in reverse order.
Vec3 Transform::ParentedPosition() const {
    const Transform& pt = *parent_;
    Vec3 s = pt.LossyScale();
    Vec3 scaled{localPosition_.x * s.x, localPosition_.y * s.y, localPosition_.z * s.z};
    return pt.Position() + pt.Rotation() * scaled;
}

Quat Transform::ParentedRotation() const {
    return (parent_->Rotation() * localRotation_).Normalized();
}

Vec3 Transform::LossyScale() const {
    if (!parent_) return localScale_;
    Vec3 ps = parent_->LossyScale();
    return {ps.x * localScale_.x, ps.y * localScale_.y, ps.z * localScale_.z};
}

void Transform::SetPosition(Vec3 world) {
    if (!parent_) {
        SetLocalPosition(world);
        return;
    }
    const Transform& pt = *parent_;
    Vec3 local = pt.Rotation().Conjugate() * (world - pt.Position());
    Vec3 s = pt.LossyScale();
    // An axis the parents scale to zero cannot be divided back, so its local value becomes 0. With
    // an unrotated parent at x = 10 and scale 2, world x = 14 gives local x = 2.
    SetLocalPosition(
        {s.x != 0 ? local.x / s.x : 0, s.y != 0 ? local.y / s.y : 0, s.z != 0 ? local.z / s.z : 0});
}

void Transform::SetRotation(Quat world) {
    SetLocalRotation(parent_ ? parent_->Rotation().Conjugate() * world : world);
}

void Transform::SetPositionAndRotation(Vec3 world, Quat rotation) {
    SetPosition(world);
    SetRotation(rotation);
}

void Transform::TranslateLocal(Vec3 delta) {
    SetPosition(Position() + Rotation() * delta);
}

// Half a turn about the y axis through the origin takes (2, 0, 0) to (-2, 0, 0). SetPosition
// leaves the rotation alone, so the last line still reads the old one.
void Transform::RotateAround(Vec3 point, Vec3 axis, float degrees) {
    Quat q = Quat::AngleAxis(degrees, axis);
    Vec3 offset = Position() - point;
    SetPosition(point + q * offset);
    SetRotation(q * Rotation());
}

Mat4 Transform::LocalToWorld() const {
    return Mat4::TRS(Position(), Rotation(), LossyScale());
}

}  // namespace platform
