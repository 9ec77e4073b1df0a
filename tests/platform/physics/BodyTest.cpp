// Rigid bodies: torque, mass, gravity and drag, direct placement, sleeping, kinematic bodies,
// collider size and scale, and repeatable runs.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "platform/engine/Log.h"
#include "tests/platform/physics/PhysicsScene.h"
#include "tests/support/TestWorld.h"

namespace physics_test {
namespace {

using testing_support::TestWorld;

// Builds a small world for each case, acts on its bodies through velocity, torque, settings or
// transforms, steps the simulation and compares the outcome with worked numbers. Some tests call
// the fixed physics step directly, where an exact count of steps matters; others run whole frames
// or seconds of the world, where bodies need time to fall, settle or sleep. Bodies set to float
// take no gravity and no angular drag, so whatever motion they show comes from the test. The last
// test runs one busy scene twice and compares the results bit by bit.
TEST(Body, TorqueActsDuringTheNextStepOnly) {
    TestWorld world;
    world.Load("Air", [](Scene& s) { AddCube(s, "spinner", {0, 0, 0}, Floating()); });
    RigidBody& body = Body(*world.Scene().Find("spinner"));

    body.AddTorque({0.5f, 0, 0});
    StepOnce(world.Engine());
    // A solid cube turns about an axis through its centre with inertia m * (2 edge^2) / 12.
    const float inertia = 1.0f * 2 * CUBE * CUBE / 12;
    // With an edge of 1.6 the inertia is about 0.427, so one step of 0.02 s gives 0.5 / 0.427 *
    // 0.02, about 0.0234 rad/s.
    const float spin = body.AngularVelocity().x;
    EXPECT_NEAR(spin, 0.5f / inertia * STEP, 1e-4f);
    for (int i = 0; i < 5; ++i) StepOnce(world.Engine());
    // With no angular drag the spin holds, so any change here would mean the torque was applied
    // again.
    EXPECT_FLOAT_EQ(body.AngularVelocity().x, spin);

    // A body that leaves the world before its step loses the torque (a pooled cube put away).
    body.AddTorque({0.5f, 0, 0});
    body.Object().SetActive(false);
    body.Object().SetActive(true);
    StepOnce(world.Engine());
    // The spin itself survives being disabled and enabled; only the pending torque is lost.
    EXPECT_FLOAT_EQ(body.AngularVelocity().x, spin);
}

TEST(Body, AMassChangedAtRunTimeCarriesTheImpact) {
    struct Case {
        float mass;
        float simulatedMass;
        bool logged;
    };
    // Not a positive mass: kept as given, simulated as a very light body.
    const Case cases[] = {{1, 1, false}, {3, 3, false}, {-1, 1e-3f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mass);
        TestWorld world;
        world.Load("Air", [](Scene& s) {
            AddCube(s, "thrown", {0, 0, 0}, Floating());
            AddCube(s, "target", {0, 0, 3}, Floating());
        });
        RigidBody& thrown = Body(*world.Scene().Find("thrown"));
        RigidBody& target = Body(*world.Scene().Find("target"));
        // Emptied first, so that the count below covers SetMass alone.
        platform::Log::Clear();
        thrown.SetMass(c.mass);
        EXPECT_EQ(platform::Log::Lines().size(), c.logged ? 1u : 0u);
        EXPECT_EQ(thrown.Mass(), c.mass);
        thrown.SetVelocity({0, 0, 10});
        // Read soon after the hit, which comes at about 0.15 s: behind the lightest body the
        // pair moves at 1 cm/s, slow enough to come to rest in a while.
        world.Seconds(0.25);
        // The target, of mass 1, carries off what momentum the thrown body had.
        ASSERT_GT(target.GetTransform().Position().z, 3.0f);
        const float momentum = c.simulatedMass * thrown.Velocity().z + target.Velocity().z;
        // The target starts at rest, so the total stays at what the throw gave: 30 for a mass of
        // 3. The tolerance scales with the mass, or the lightest case would pass with almost any
        // result.
        EXPECT_NEAR(momentum, c.simulatedMass * 10, 1e-3f * c.simulatedMass * 10);
    }
}

TEST(Body, GravityAndDragActAsSet) {
    struct Case {
        const char* what;
        RigidBodySettings settings;
        // Runs after loading, on the live body; null means the settings it was created with are
        // tested as they are.
        std::function<void(RigidBody&)> change;
        Vec3 velocityAfterOneSecond;
    };
    RigidBodySettings falling = Floating();
    falling.useGravity = true;
    RigidBodySettings dragged = Floating();
    dragged.drag = 1;
    const Case cases[] = {
        {"falls", falling, nullptr, {0, -9.81f, 0}},
        {"floats", Floating(), nullptr, {0, 0, 0}},
        {"gravity switched off", falling, [](RigidBody& b) { b.SetUseGravity(false); }, {0, 0, 0}},
        // Each step scales the velocity by 1 / (1 + drag * step), as the body settings promise.
        {"drag",
         dragged,
         [](RigidBody& b) {
             b.SetVelocity({10, 0, 0});
         },
         {3.7153f, 0, 0}},
        {"drag set later",
         Floating(),
         [](RigidBody& b) {
             b.SetDrag(1);
             b.SetVelocity({10, 0, 0});
         },
         {3.7153f, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestWorld world;
        world.Load("Air", [&](Scene& s) { AddCube(s, "box", {0, 0, 0}, c.settings); });
        RigidBody& body = Body(*world.Scene().Find("box"));
        if (c.change) c.change(body);
        // 50 steps of 0.02 s make the one second that the expected velocities are given for.
        for (int i = 0; i < 50; ++i) StepOnce(world.Engine());
        EXPECT_NEAR(platform::Distance(body.Velocity(), c.velocityAfterOneSecond), 0, 1e-3f);
    }
}

TEST(Body, MovingItsTransformMovesTheBodyAtTheNextStep) {
    TestWorld world;
    world.Load("Air", [](Scene& s) {
        AddCube(s, "loose", {0, 0, 0}, Floating());
        SceneObject& field = s.CreateObject("field");
        // The friction is spelled out only to reach the parent argument after it.
        AddCube(s, "carried", {0, 0, 10}, Floating(), CUBE, 0.5f, &field);
    });
    SceneObject& loose = *world.Scene().Find("loose");
    Body(loose).SetVelocity({1, 0, 0});
    loose.GetTransform().SetPosition({0, 10, 0});
    StepOnce(world.Engine());
    // The body starts from its new place and still moves one step at 1 m/s, so x is 0.02: placing
    // it keeps its velocity.
    EXPECT_NEAR(platform::Distance(loose.GetTransform().Position(), {STEP, 10, 0}), 0, 1e-5f);
    EXPECT_FLOAT_EQ(Body(loose).Velocity().x, 1.0f);

    // A field sliding away carries its cubes along.
    SceneObject& carried = *world.Scene().Find("carried");
    for (int i = 1; i <= 10; ++i) {
        world.Scene().Find("field")->GetTransform().SetPosition({i * 1.0f, 0, 0});
        StepOnce(world.Engine());
    }
    EXPECT_NEAR(platform::Distance(carried.GetTransform().Position(), {10, 0, 10}), 0, 1e-4f);
    // The local position must stay near zero too. If the parent's move were also written into the
    // child, the cube would drift away from its field.
    EXPECT_NEAR(carried.GetTransform().LocalPosition().x, 0, 1e-4f);
}

TEST(Body, APartAtRestFollowsEveryWayGameCodeOrAParentMovesIt) {
    // A resting part (a static box, or a body put to rest) under root -> middle, moved only
    // through its parents; after the next step Bullet must have it where its transform says.
    enum class Middle { Plain, Kinematic, Floating };
    struct Case {
        const char* what;
        bool body;
        Middle middle;
        std::function<void(TestWorld&)> move;
    };
    const auto find = [](TestWorld& w, const char* name) -> SceneObject& {
        return *w.Scene().Find(name);
    };
    const Case cases[] = {
        {"the root moved", false, Middle::Plain,
         [&](TestWorld& w) {
             find(w, "root").GetTransform().SetPosition({5, 0, 0});
         }},
        {"the root turned", true, Middle::Plain,
         [&](TestWorld& w) {
             find(w, "root").GetTransform().RotateAround({0, 0, 2}, {0, 1, 0}, 90);
         }},
        // Re-parented, and then the new parent moves on.
        {"re-parented", false, Middle::Plain,
         [&](TestWorld& w) {
             find(w, "part").SetParent(&find(w, "elsewhere"), false);
             StepOnce(w.Engine());
             find(w, "elsewhere").GetTransform().SetPosition({5, 0, 5});
         }},
        {"its parent re-parented", true, Middle::Plain,
         [&](TestWorld& w) {
             find(w, "middle").SetParent(&find(w, "elsewhere"), false);
             StepOnce(w.Engine());
             find(w, "elsewhere").GetTransform().SetPosition({5, 0, 5});
         }},
        {"a kinematic parent moved by its transform", true, Middle::Kinematic,
         [&](TestWorld& w) {
             find(w, "middle").GetTransform().SetPosition({5, 0, 0});
         }},
        {"carried by a moving body", false, Middle::Floating,
         [&](TestWorld& w) {
             RigidBody& carrier = Body(find(w, "middle"));
             carrier.SetVelocity({10, 0, 0});
             for (int i = 0; i < 25; ++i) StepOnce(w.Engine());
             carrier.SetVelocity({0, 0, 0});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestWorld world;
        world.Load("Air", [&](Scene& s) {
            SceneObject& root = s.CreateObject("root");
            s.CreateObject("elsewhere").GetTransform().SetPosition({5, 0, 0});
            SceneObject& middle = s.CreateObject("middle", &root);
            if (c.middle != Middle::Plain) {
                RigidBodySettings settings = Floating();
                settings.isKinematic = c.middle == Middle::Kinematic;
                middle.AddBehaviour<RigidBody>(settings);
            }
            if (c.body)
                AddCube(s, "part", {0, 0, 0}, Floating(), CUBE, 0.5f, &middle);
            else
                AddSolid(s, "part", {0, 0, 0}, {CUBE, CUBE, CUBE}, false, 0.5f, &middle);
        });
        SceneObject& part = *world.Scene().Find("part");
        if (c.body) Body(part).Sleep();
        for (int i = 0; i < 3; ++i) StepOnce(world.Engine());
        c.move(world);
        StepOnce(world.Engine());

        const Vec3 at = part.GetTransform().Position();
        ASSERT_GT(platform::Distance(at, {0, 0, 0}), 1);
        const auto hitFrom = [](Vec3 p) {
            auto hit = platform::Physics::Raycast({{p.x, 10, p.z}, {0, -1, 0}});
            return hit ? hit->object.Get() : nullptr;
        };
        EXPECT_EQ(hitFrom(at), &part);
        EXPECT_EQ(hitFrom({0, 0, 0}), nullptr);
    }
}

TEST(Body, SleepsAtRestAndWakesWhenPushed) {
    TestWorld world;
    world.Load("Lane", [](Scene& s) {
        AddFloor(s);
        AddCube(s, "box", {0, CUBE / 2, 0});
    });
    RigidBody& body = Body(*world.Scene().Find("box"));
    // Long enough for the box to settle and fall asleep; the assertion below keeps the rest from
    // running on a body that was never asleep.
    world.Seconds(4);
    ASSERT_TRUE(body.IsSleeping());
    body.SetVelocity({0, 0, 3});
    // No step has run since the push, so setting the velocity must itself wake the body.
    EXPECT_FALSE(body.IsSleeping());
    world.Seconds(0.5);
    EXPECT_GT(world.Scene().Find("box")->GetTransform().Position().z, 0.5f);
}

TEST(Body, ABodyPutToRestHoldsUntilWokenWhileTheOthersFlyOn) {
    // Three falling cubes; the middle one is put to rest by game code on one of these routes,
    // and the step then writes back only the bodies that can move.
    struct Case {
        const char* what;
        int sleeps;
        bool outAndBack;
    };
    const Case cases[] = {
        {"put to rest once", 1, false},
        {"put to rest twice", 2, false},
        {"put to rest, then out of the world and back", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestWorld world;
        world.Load("Air", [](Scene& s) {
            for (int i = 0; i < 3; ++i) AddCube(s, "c" + std::to_string(i), {i * 3.0f, 10, 0});
        });
        SceneObject* cubes[3];
        for (int i = 0; i < 3; ++i) cubes[i] = world.Scene().Find("c" + std::to_string(i));
        RigidBody& held = Body(*cubes[1]);
        for (int i = 0; i < c.sleeps; ++i) held.Sleep();
        // Back in the world a body starts awake and falls again.
        if (c.outAndBack) {
            cubes[1]->SetActive(false);
            cubes[1]->SetActive(true);
        }
        for (int i = 0; i < 10; ++i) StepOnce(world.Engine());
        EXPECT_LT(cubes[0]->GetTransform().Position().y, 10);
        EXPECT_LT(cubes[2]->GetTransform().Position().y, 10);
        if (c.outAndBack) {
            EXPECT_LT(cubes[1]->GetTransform().Position().y, 10);
            continue;
        }
        EXPECT_EQ(cubes[1]->GetTransform().Position().y, 10);
        EXPECT_TRUE(held.IsSleeping());

        held.SetVelocity({0, 0, 2});
        for (int i = 0; i < 10; ++i) StepOnce(world.Engine());
        EXPECT_GT(cubes[1]->GetTransform().Position().z, 0.2f);
        EXPECT_LT(cubes[1]->GetTransform().Position().y, 10);
        EXPECT_LT(cubes[2]->GetTransform().Position().y, cubes[1]->GetTransform().Position().y);
    }
}

TEST(Body, ABodyAtRestWakesOnlyWhenWhatItTouchesMoves) {
    // A row of four cubes along the lane, face to face, and one more on top of the first.
    struct Case {
        const char* what;
        const char* moved;
        Vec3 velocity;
        // What must happen: the far end of the row stays at rest, is pushed along, or the top
        // cube falls to the floor.
        enum class Then { FarEndRests, FarEndPushed, TopFalls } then;
    };
    const Case cases[] = {
        {"a cube slid slowly along the row", "top", {0.5f, 0, 0}, Case::Then::FarEndRests},
        {"a hard hit at the near end", "thrown", {0, 0, 20}, Case::Then::FarEndPushed},
        {"the top cube's support knocked away", "r0", {6, 0, 0}, Case::Then::TopFalls},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestWorld world;
        world.Load("Lane", [](Scene& s) {
            AddFloor(s);
            for (int i = 0; i < 4; ++i)
                AddCube(s, "r" + std::to_string(i), {0, CUBE / 2, i * CUBE});
            AddCube(s, "top", {0, CUBE * 1.5f, 0});
            // Starts 6.4 m short of the row, face to face, so it rests apart from it until it is
            // thrown.
            AddCube(s, "thrown", {0, CUBE / 2, -8});
        });
        world.Seconds(3);
        SceneObject& farEnd = *world.Scene().Find("r3");
        SceneObject& top = *world.Scene().Find("top");
        ASSERT_TRUE(Body(farEnd).IsSleeping());
        ASSERT_TRUE(Body(top).IsSleeping());
        const float farZ = farEnd.GetTransform().Position().z;

        Body(*world.Scene().Find(c.moved)).SetVelocity(c.velocity);
        bool farEndWoke = false;
        for (int frame = 0; frame < 90; ++frame) {
            world.Frames(1);
            // Looked at after every frame, since a body could wake and fall asleep again before
            // the end.
            farEndWoke |= !Body(farEnd).IsSleeping();
        }
        const float farMoved = farEnd.GetTransform().Position().z - farZ;
        switch (c.then) {
            case Case::Then::FarEndRests:
                EXPECT_FALSE(farEndWoke);
                // Exact on purpose: a body that slept throughout has not moved at all.
                EXPECT_EQ(farMoved, 0);
                // The slide is slow enough that the top cube stays up on the row.
                EXPECT_NEAR(top.GetTransform().Position().y, CUBE * 1.5f, 0.05f);
                break;
            case Case::Then::FarEndPushed:
                // The push goes through the whole row as through one body.
                EXPECT_GT(farMoved, 0.2f);
                break;
            case Case::Then::TopFalls:
                // From 2.4, on top of its support, down to 0.8, resting on the floor.
                EXPECT_NEAR(top.GetTransform().Position().y, CUBE / 2, 0.05f);
                break;
        }
    }
}

TEST(Body, AHardHitWakesTwoContactsDeepAtOnceAndThePushGoesOnFromThere) {
    // A row of six cubes at rest along the lane, face to face, and a cube thrown into its near end.
    constexpr int ROW = 6;
    TestWorld world;
    world.Load("Lane", [](Scene& s) {
        AddFloor(s);
        for (int i = 0; i < ROW; ++i) AddCube(s, "r" + std::to_string(i), {0, CUBE / 2, i * CUBE});
        AddCube(s, "thrown", {0, CUBE / 2, -3});
    });
    world.Seconds(3);
    std::vector<RigidBody*> row;
    for (int i = 0; i < ROW; ++i)
        row.push_back(&Body(*world.Scene().Find("r" + std::to_string(i))));
    for (RigidBody* b : row) ASSERT_TRUE(b->IsSleeping());
    const float farZ = row.back()->GetTransform().Position().z;

    Body(*world.Scene().Find("thrown")).SetVelocity({0, 0, 20});
    int steps = 0;
    while (row[0]->IsSleeping() && steps < 50) {
        StepOnce(world.Engine());
        ++steps;
    }
    // The step of the hit: the cube hit and the next two wake; the rest of the row still rests,
    // a wall for this step.
    ASSERT_FALSE(row[0]->IsSleeping());
    for (int i = 1; i < ROW; ++i)
        EXPECT_EQ(row[static_cast<std::size_t>(i)]->IsSleeping(), i > 2) << i;

    // The push goes on from there, each cube waking as the one before it moves against it.
    for (int i = 0; i < 90; ++i) StepOnce(world.Engine());
    EXPECT_GT(row.back()->GetTransform().Position().z - farZ, 0.2f);
}

TEST(Body, AKinematicBodyFollowsItsTransformAndPushes) {
    TestWorld world;
    RigidBodySettings kinematic;
    kinematic.isKinematic = true;
    world.Load("Air", [&](Scene& s) {
        AddCube(s, "pusher", {0, 0, -2}, kinematic);
        AddCube(s, "box", {0, 0, 0}, Floating());
    });
    SceneObject& pusher = *world.Scene().Find("pusher");
    for (int i = 1; i <= 40; ++i) {
        // 0.05 m per step of 0.02 s is 2.5 m/s. The faces meet when the centres are 1.6 apart, at
        // z = -1.6, about the eighth step.
        pusher.GetTransform().SetPosition({0, 0, -2 + 0.05f * i});
        StepOnce(world.Engine());
    }
    // Equal to the last bit, because the simulation must not write its own placement back to a
    // kinematic body. The expected value repeats the loop's expression so that it rounds the same
    // way.
    EXPECT_EQ(pusher.GetTransform().Position().z, -2 + 0.05f * 40);
    EXPECT_EQ(pusher.GetTransform().Position().y, 0);
    EXPECT_GT(world.Scene().Find("box")->GetTransform().Position().z, 0.3f);
    // The whole push counts as one touch, not one per step.
    EXPECT_EQ(Heard(pusher).Count("box"), 1);
}

TEST(Body, TheColliderBoxFollowsSizeCentreAndScale) {
    struct Case {
        const char* what;
        Vec3 scale;
        Vec3 center;
        // Height of the transform, not of the box. With the box centre 0.5 above it, the transform
        // rests at 0.8 - 0.5 = 0.3; at scale 2 both the half edge and the offset double, giving
        // 1.6 - 1 = 0.6.
        float restingHeight;
        Vec3 scaleLater;
    };
    const Case cases[] = {
        {"plain", {1, 1, 1}, {}, CUBE / 2, {1, 1, 1}},
        {"scaled", {2, 2, 2}, {}, CUBE, {2, 2, 2}},
        {"off centre", {1, 1, 1}, {0, 0.5f, 0}, CUBE / 2 - 0.5f, {1, 1, 1}},
        {"off centre and scaled", {2, 2, 2}, {0, 0.5f, 0}, CUBE - 1, {2, 2, 2}},
        {"scaled after landing", {1, 1, 1}, {}, CUBE * 1.5f, {3, 3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestWorld world;
        world.Load("Lane", [&](Scene& s) {
            AddFloor(s);
            SceneObject& box = AddCube(s, "box", {0, 4, 0});
            box.GetTransform().SetLocalScale(c.scale);
            box.GetBehaviour<BoxCollider>()->center = c.center;
        });
        SceneObject& box = *world.Scene().Find("box");
        world.Seconds(2);
        // In the first four cases this sets the same scale again and must change nothing. The last
        // grows from 1 to 3, so its resting height goes from 0.8 to 2.4.
        box.GetTransform().SetLocalScale(c.scaleLater);
        world.Seconds(2);
        EXPECT_NEAR(box.GetTransform().Position().y, c.restingHeight, 0.05f);
    }
}

TEST(Body, ItsColliderIsItsShapeWhicheverCameFirst) {
    struct Case {
        const char* what;
        std::function<void(Scene&)> build;
        // Runs once the scene is loaded, for a part added to an object already in the world; null
        // where the build step does it all.
        std::function<void(Scene&)> afterLoad;
    };
    auto box = [](Scene& s) -> SceneObject& {
        SceneObject& o = s.CreateObject("box");
        o.GetTransform().SetPosition({0, 4, 0});
        return o;
    };
    const Case cases[] = {
        {"body first",
         [&](Scene& s) {
             SceneObject& o = box(s);
             o.AddBehaviour<RigidBody>();
             o.AddBehaviour<BoxCollider>().size = {CUBE, CUBE, CUBE};
         },
         nullptr},
        {"collider first",
         [&](Scene& s) {
             SceneObject& o = box(s);
             o.AddBehaviour<BoxCollider>().size = {CUBE, CUBE, CUBE};
             o.AddBehaviour<RigidBody>();
         },
         nullptr},
        {"body added to a standing box",
         [&](Scene& s) {
             box(s).AddBehaviour<BoxCollider>().size = {CUBE, CUBE, CUBE};
         },
         [](Scene& s) { s.Find("box")->AddBehaviour<RigidBody>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestWorld world;
        world.Load("Lane", [&](Scene& s) {
            AddFloor(s);
            c.build(s);
        });
        if (c.afterLoad) c.afterLoad(world.Scene());
        world.Seconds(2);
        // The floor has a collider but no rigid body, so it is not counted.
        EXPECT_EQ(world.Engine().GetPhysics().BodyCount(), 1u);
        // Nothing is left standing where the box was: from above, the first thing is its top.
        auto hit = platform::Physics::Raycast({{0, 10, 0}, {0, -1, 0}});
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->object->Name(), "box");
        // The landed box has its top at 1.6. A copy left at the starting height of 4 would be hit
        // first, at 4.8.
        EXPECT_NEAR(hit->point.y, CUBE, 0.05f);
    }
}

/// Every body's placement, bit for bit, and every contact heard, after a throw into a pile.
std::vector<float> ThrowIntoPile() {
    // A fresh world for each call, so that nothing from the first run carries over into the
    // second.
    TestWorld world;
    world.Load("Pile", [](Scene& s) {
        AddFloor(s);
        // Three columns, two rows and two layers, 1.7 apart, which leaves gaps of 0.1 between the
        // cubes. Cube 7, for example, stands at x = 0, y = 2.5, z = 0.
        for (int i = 0; i < 12; ++i)
            AddCube(s, "c" + std::to_string(i),
                    {static_cast<float>(i % 3) * 1.7f - 1.7f, CUBE / 2 + (i / 6) * 1.7f,
                     static_cast<float>((i / 3) % 2) * 1.7f});
        AddCube(s, "thrown", {0.3f, CUBE / 2, -12});
    });
    Body(*world.Scene().Find("thrown")).SetVelocity({0, 0, 45});
    world.Seconds(3);
    std::vector<float> out;
    for (const auto& o : world.Scene().Objects()) {
        Vec3 p = o->GetTransform().Position();
        Quat q = o->GetTransform().Rotation();
        out.insert(out.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
        // A name goes in as its length, so the order and speeds of the contacts are compared, but
        // names of equal length look the same.
        for (const Recorder::Heard& h : Heard(*o).heard)
            out.insert(out.end(), {static_cast<float>(h.other.size()), h.speed});
    }
    return out;
}

TEST(Body, TheSameThrowRepeatsExactly) {
    const std::vector<float> first = ThrowIntoPile();
    const std::vector<float> second = ThrowIntoPile();
    // Must stop the test on a mismatch, since the comparison below reads as many bytes from both
    // as the first one holds.
    ASSERT_EQ(first.size(), second.size());
    // Compares bits, not values: even 0 against -0 would count as a difference.
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
}

}  // namespace
}  // namespace physics_test
