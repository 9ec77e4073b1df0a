// Tiny scenes for the physics tests: a floor, boxes, and behaviours that record what they hear.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/runtime/Engine.h"

namespace physics_test {

using platform::BoxCollider;
using platform::Quat;
using platform::RigidBody;
using platform::RigidBodySettings;
using platform::Scene;
using platform::SceneObject;
using platform::Vec3;

inline constexpr float CUBE = 1.6f;
inline constexpr float STEP = 0.02f;

/// Keeps, in order, every contact and trigger entry its object hears; `onContact` runs after a
/// contact is recorded.
class Recorder : public platform::Behaviour {
public:
    struct Heard {
        std::string other;
        float speed;
        bool trigger;
    };
    std::vector<Heard> heard;
    std::function<void(const platform::Collision&)> onContact;

    void OnCollisionEnter(const platform::Collision& c) override {
        heard.push_back({c.other ? c.other->Name() : "", c.relativeSpeed, false});
        if (onContact) onContact(c);
    }
    void OnTriggerEnter(SceneObject& other) override { heard.push_back({other.Name(), 0, true}); }

    int Count(std::string_view other) const {
        int n = 0;
        for (const Heard& h : heard) n += h.other == other ? 1 : 0;
        return n;
    }
};

inline RigidBodySettings Floating() {
    RigidBodySettings s;
    s.useGravity = false;
    s.angularDrag = 0;
    return s;
}

/// A static box with a Recorder; `size` is its full edge lengths.
inline SceneObject& AddSolid(Scene& scene, std::string name, Vec3 position, Vec3 size,
                             bool trigger = false, float friction = 0.5f,
                             SceneObject* parent = nullptr) {
    SceneObject& o = scene.CreateObject(std::move(name), parent);
    o.GetTransform().SetPosition(position);
    auto& c = o.AddBehaviour<BoxCollider>();
    c.size = size;
    c.isTrigger = trigger;
    c.friction = friction;
    o.AddBehaviour<Recorder>();
    return o;
}

/// A floor whose top face lies at y = 0.
inline SceneObject& AddFloor(Scene& scene, float friction = 0.5f) {
    return AddSolid(scene, "floor", {0, -0.5f, 0}, {200, 1, 200}, false, friction);
}

/// A body with a cube collider of `edge` and a Recorder.
inline SceneObject& AddCube(Scene& scene, std::string name, Vec3 position,
                            const RigidBodySettings& settings = {}, float edge = CUBE,
                            float friction = 0.5f, SceneObject* parent = nullptr) {
    SceneObject& o = scene.CreateObject(std::move(name), parent);
    o.GetTransform().SetPosition(position);
    o.AddBehaviour<RigidBody>(settings);
    auto& c = o.AddBehaviour<BoxCollider>();
    c.size = {edge, edge, edge};
    c.friction = friction;
    o.AddBehaviour<Recorder>();
    return o;
}

inline Recorder& Heard(SceneObject& o) {
    return *o.GetBehaviour<Recorder>();
}
inline RigidBody& Body(SceneObject& o) {
    return *o.GetBehaviour<RigidBody>();
}

/// One physics step and its delivery, as the engine's fixed step runs them.
inline void StepOnce(platform::Engine& engine) {
    platform::PhysicsWorld::Deliver(engine.GetPhysics().Step(STEP));
}

}  // namespace physics_test
