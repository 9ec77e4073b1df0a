// The controller's effects: what each makes, where, for how long, and the tornado's lift.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/board/Pool_Manager.h"
#include "game/presentation/ColorFactory.h"
#include "game/presentation/SoundManager.h"
#include "game/rules/GameConstants.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/ParticleEffect.h"
#include "tests/game/play/GameplayWorld.h"

namespace {

using game::Cube;
using platform::Quat;
using platform::SceneObject;
using platform::Vec3;
using testing_support::GameplayWorld;

/// A board cube of `value` resting at `at`, listed as the controller lists them.
SceneObject& BoardCube(GameplayWorld& g, Vec3 at, int value = 8) {
    // Taking a cube from the pool and listing it on the board are separate steps. The value is set
    // in between, so the cube is already numbered when it joins the list.
    SceneObject& o =
        game::Pool_Manager::instance->GetCube(at, Quat::Identity(), false, Cube::Type::NORMAL);
    o.GetBehaviour<Cube>()->SetValue(value);
    g.Spawn().JoinBoard(o);
    return o;
}

TEST(Effects, EachShowsItsTemplateAtItsPlaceForItsLifetime) {
    using Call = std::function<void(game::CubeSpawnController&, platform::Transform&)>;
    // `name` is both the trace label and the name the effect is looked up by in the scene.
    // `nodeRotation` tells whether the effect takes over the node's rotation or stays unturned.
    struct Case {
        const char* name;
        Call call;
        // Added along the world axes and not turned with the node: for the heart, (1, 2, 3) plus
        // (0, 0, -5) must give (1, 2, -2) although the node is rotated.
        Vec3 offset;
        bool nodeRotation;
        double lifetime;
    } cases[] = {
        {"ExplotionStars", [](auto& c, auto& n) { c.ExplotionStarParticle(n); }, {}, false, 2},
        {"Explotion", [](auto& c, auto& n) { c.ExplotionParticle(n); }, {}, true, 2},
        {"ExplotionSmoke", [](auto& c, auto& n) { c.ExplotionSmokeParticle(n); }, {}, true, 2},
        {"ExplotionHeart",
         [](auto& c, auto& n) { c.ExplotionHeartParticle(n); },
         {0, 0, -5},
         true,
         3},
        {"ExplotionSmokeWhite",
         [](auto& c, auto& n) { c.ExplotionSmokeWhiteParticle(n, Cube::HEAVY_TYPE::IRON); },
         {},
         true,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh world per case, so the search by name cannot find an effect left from an earlier
        // row.
        GameplayWorld g;
        // With an unturned node both kinds of effect would have the identity rotation, and the
        // check on w could not tell them apart.
        const Quat turned = Quat::Euler(0, 40, 0);
        SceneObject& node = g.world.Scene().CreateObject("Node");
        node.GetTransform().SetPositionAndRotation({1, 2, 3}, turned);
        c.call(g.Spawn(), node.GetTransform());
        SceneObject* effect = g.world.Scene().Find(c.name);
        ASSERT_NE(effect, nullptr);
        EXPECT_NEAR(platform::Distance(effect->GetTransform().Position(), Vec3{1, 2, 3} + c.offset),
                    0, 1e-4);
        const Quat expected = c.nodeRotation ? turned : Quat::Identity();
        // q and -q are the same rotation, so the sign of w is dropped before comparing.
        EXPECT_NEAR(std::abs(effect->GetTransform().Rotation().w), std::abs(expected.w), 1e-4);
        EXPECT_NE(effect->GetBehaviour<platform::ParticleEffect>(), nullptr);
        // The two checks stand on either side of the lifetime: for 2 s the effect must still be
        // there at 1.9 s and be gone at 2.1 s.
        g.world.Seconds(c.lifetime - 0.1);
        EXPECT_NE(g.world.Scene().Find(c.name), nullptr) << "gone before its lifetime";
        g.world.Seconds(0.2);
        EXPECT_EQ(g.world.Scene().Find(c.name), nullptr) << "outlived its lifetime";
    }
}

TEST(Effects, AMergeBurstWearsTheColourOfTheCubeItMakes) {
    GameplayWorld g;
    // The cube still holds 8 when the burst is made. The burst must therefore take the colour for
    // the doubled value, 16.
    SceneObject& cube = BoardCube(g, {0, 0.8f, 5}, 8);
    g.Spawn().ExplotionParticle(cube.GetTransform());
    auto* burst = g.world.Scene().Find("Explotion")->GetBehaviour<platform::ParticleEffect>();
    // Asking the controller's own colour factory keeps the test independent of the actual palette.
    EXPECT_EQ(burst->color, g.Spawn().ColorFactoryRef->GetColorByValue(16));
}

TEST(Effects, ABrokenHeavyCubeCrashesInItsMaterial) {
    struct Case {
        Cube::HEAVY_TYPE type;
        // The table is filled before a world exists, so it names the clip by pointer to member.
        // The pointer is applied to the world's SoundManager in the final comparison. Wood and
        // rock share one clip.
        game::SoundManager::Clip game::SoundManager::*clip;
    } cases[] = {{Cube::HEAVY_TYPE::WOOD, &game::SoundManager::explotionWoodAudio},
                 {Cube::HEAVY_TYPE::ROCK, &game::SoundManager::explotionWoodAudio},
                 {Cube::HEAVY_TYPE::IRON, &game::SoundManager::explotionMetalAudio}};
    for (const Case& c : cases) {
        GameplayWorld g;
        SceneObject& node = g.world.Scene().CreateObject("Node");
        g.Spawn().ExplotionSmokeWhiteParticle(node.GetTransform(), c.type);
        auto* audio =
            g.world.Scene().Find("ExplotionSmokeWhite")->GetBehaviour<platform::AudioSource>();
        ASSERT_NE(audio, nullptr);
        EXPECT_EQ(audio->clip, g.Spawn().SoundManagerRef.Get()->*c.clip);
    }
}

TEST(Effects, ATornadoLiftsTheCubesNearItAndTheOneItTouchedOnce) {
    GameplayWorld g;
    // The touched cube lies beside the tornado and stays listed, as the contact rule leaves it.
    SceneObject& near = BoardCube(g, {2, 0.8f, 4});
    // Measured from the tornado at (0, 0.8, 4), this cube is about 8.9 away, while `near` is 2 and
    // `touched` 1.6 away.
    SceneObject& far = BoardCube(g, {-4, 0.8f, 12});
    SceneObject& touched = BoardCube(g, {0, 0.8f, 5.6f});
    // A cube of the same make outside the whirl, given the strongest spin one lift can draw.
    SceneObject& gauge = BoardCube(g, {-4, 0.8f, -4});
    // Off the list and also about 8.9 away, the gauge takes no part in the lift. It moves just by
    // what is set on it by hand below.
    g.Spawn().RemoveFromSpawns(gauge);
    // Heavy enough that one lift's spin stays under the turning speed limit, so two would show.
    for (SceneObject* cube : {&near, &far, &touched, &gauge})
        cube->GetBehaviour<platform::RigidBody>()->SetMass(20);
    SceneObject& node = g.world.Scene().CreateObject("Node");
    node.GetTransform().SetPosition({0, 0.8f, 4});

    // `touched` is passed by reference and is also on the board list, so the call meets the same
    // cube by two routes and must still lift it once.
    g.Spawn().ExplotionTornado(node.GetTransform(), touched);
    auto* gaugeBody = gauge.GetBehaviour<platform::RigidBody>();
    // The gauge gets the tornado's upward push as well, so its body moves like the lifted ones
    // while the spins are compared.
    gaugeBody->SetVelocity(Vec3::Up() * game::GameConstants::PUSH_FORCE_STRENGTH_FOR_CUBE_TORNADO);
    gaugeBody->AddTorque(Vec3::Right() * 299.0f);
    for (SceneObject* lifted : {&near, &touched}) {
        Cube* cube = lifted->GetBehaviour<Cube>();
        EXPECT_TRUE(cube->IsFly()) << lifted->Name();
        // The pivot is the tornado's position, the same for both cubes, and not the place where
        // the cube stood.
        EXPECT_NEAR(platform::Distance(cube->pivotAroundTornado, {0, 0.8f, 4}), 0, 1e-5);
        // Read before a physics step has run, so gravity has not yet taken anything off the 10.
        EXPECT_NEAR(lifted->GetBehaviour<platform::RigidBody>()->Velocity().y, 10, 1e-4);
    }
    EXPECT_FALSE(far.GetBehaviour<Cube>()->IsFly()) << "beyond the reach of the whirl";
    EXPECT_NE(g.world.Scene().Find("ExplotionTornado"), nullptr);

    // One physics step turns each lifted cube's torque into spin; a second lift of the same
    // cube would add a second torque of at least 200 and spin it faster than the gauge.
    g.world.Seconds(0.02);
    const float most = gaugeBody->AngularVelocity().x;
    // The limits below are fractions of this value and would mean nothing if the gauge had not
    // turned.
    ASSERT_GT(most, 0);
    for (SceneObject* lifted : {&near, &touched}) {
        const float spin = lifted->GetBehaviour<platform::RigidBody>()->AngularVelocity().x;
        // One lift draws a torque of at least 200 against the gauge's 299, a ratio of about 0.67,
        // so 0.6 lets the weakest lift pass.
        EXPECT_GT(spin, most * 0.6f) << lifted->Name() << " was not spun";
        // Two lifts would add up to at least 400 against 299, about 1.34 times the gauge, well
        // over this limit.
        EXPECT_LE(spin, most * 1.01f) << lifted->Name() << " was lifted more than once";
    }
}

}  // namespace
