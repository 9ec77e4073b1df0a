// Animator clips, trail history and particle bursts, stepped by game time.
#include <gtest/gtest.h>

#include <memory>

#include <ostream>
#include <string>

#include "platform/engine/SceneObject.h"
#include "platform/render/Animator.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/TrailRenderer.h"
#include "platform/render/gl/ParticleSimulator.h"
#include "tests/support/TestWorld.h"

namespace {

using platform::AnimationClip;
using platform::Animator;
using platform::EffectKind;
using platform::ParticleSimulator;
using platform::Scene;
using platform::Vec3;

// Steps effects by chosen spans of game time and checks the state they leave. The animator tests
// share a fixture whose object rests at scale 2, so a clip that settled back to 1 would show; they
// fire a trigger, let time pass and read the transform. The trail test moves an object frame by
// frame and swaps the render backend, on which keeping points depends. The burst tests need no
// world: they sample a burst at given ages and compare the particles.
struct AnimatorClips : ::testing::Test {
    testing_support::TestWorld world;
    // Points into the scene that SetUp loads, so it can be used only after that and while the
    // scene stays loaded.
    Animator* animator = nullptr;
    void SetUp() override {
        world.Load("fx", [&](Scene& s) {
            auto& o = s.CreateObject("preview");
            o.GetTransform().SetLocalScale({2, 2, 2});
            animator = &o.AddBehaviour<Animator>();
            animator->clips["Start"] = {AnimationClip::Kind::Pop, 0.5f};
            animator->clips["Spin"] = {AnimationClip::Kind::Spin, 0.5f};
        });
    }
    Vec3 Scale() const { return animator->GetTransform().LocalScale(); }
};

TEST_F(AnimatorClips, APopSwellsAndSettlesBackExactly) {
    animator->SetTrigger("Start");
    // Half way through the 0.5 s clip; the further 0.3 s below makes 0.55 s, just past its end.
    world.Seconds(0.25);
    EXPECT_GT(Scale().x, 2.5f);
    world.Seconds(0.3);
    EXPECT_EQ(Scale(), (Vec3{2, 2, 2}));
    EXPECT_FALSE(animator->IsPlaying());
    EXPECT_EQ(animator->LastTrigger(), "Start");
}

TEST_F(AnimatorClips, RetriggeringMidClipDoesNotDrift) {
    // Each new trigger comes 0.2 s into a 0.5 s pop, while the scale is off its resting value.
    // Taking that swollen scale as the new rest would leave the object larger after each round,
    // which is why the final comparison is exact.
    for (int i = 0; i < 5; ++i) {
        animator->SetTrigger("Start");
        world.Seconds(0.2);
    }
    world.Seconds(0.6);
    EXPECT_EQ(Scale(), (Vec3{2, 2, 2}));
}

TEST_F(AnimatorClips, DisablingMidClipRestoresTheRestingPlacement) {
    animator->SetTrigger("Spin");
    world.Seconds(0.2);
    EXPECT_NE(animator->GetTransform().LocalRotation(), platform::Quat::Identity());
    animator->Object().SetActive(false);
    // No frame runs between hiding and this check, so the disabling itself must put the rotation
    // back. Showing the object again does not resume the clip.
    EXPECT_EQ(animator->GetTransform().LocalRotation(), platform::Quat::Identity());
    animator->Object().SetActive(true);
    EXPECT_FALSE(animator->IsPlaying());
}

TEST_F(AnimatorClips, AnUnknownTriggerIsRecordedButPlaysNothing) {
    animator->SetTrigger("Nope");
    world.Seconds(0.2);
    EXPECT_EQ(animator->LastTrigger(), "Nope");
    EXPECT_FALSE(animator->IsPlaying());
    EXPECT_EQ(Scale(), (Vec3{2, 2, 2}));
}

/// A renderer that draws nothing: a trail keeps points only for a game that draws.
class NoDrawing : public platform::RenderBackend {
public:
    void Render(Scene&) override {}
};

TEST(TrailRenderer, KeepsRecentPositionsAndForgetsTeleports) {
    testing_support::TestWorld world;
    world.Engine().SetRenderBackend(std::make_unique<NoDrawing>());
    platform::TrailRenderer* trail = nullptr;
    world.Load("fx", [&](Scene& s) {
        trail = &s.CreateObject("cube").AddBehaviour<platform::TrailRenderer>();
    });
    trail->time = 0.2f;
    for (int i = 0; i < 30; ++i) {
        // Steps of 0.1 count as motion and add to the trail; the later jump from 2.9 to 40 counts
        // as a teleport and drops the older points.
        trail->GetTransform().SetPosition({0, 0, 0.1f * float(i)});
        world.Frames(1);
    }
    // 0.2 s at 60 frames a second: the last dozen or so points remain, newest last.
    EXPECT_GE(trail->Points().size(), 11u);
    EXPECT_LE(trail->Points().size(), 14u);
    EXPECT_FLOAT_EQ(trail->Points().back().position.z, 2.9f);
    trail->GetTransform().SetPosition({0, 0, 40});
    world.Frames(1);
    EXPECT_EQ(trail->Points().size(), 1u)
        << "a pooled cube moved to the launch point leaves no streak";
    // Standing still for more than twice the trail's 0.2 s lets the old points expire.
    world.Seconds(0.5);
    EXPECT_LE(trail->Points().size(), 1u);

    world.Engine().SetRenderBackend(nullptr);
    world.Frames(1);
    EXPECT_TRUE(trail->Points().empty()) << "a game that draws nothing keeps no trail";
}

struct BurstCase {
    EffectKind kind;
    const char* name;
};

/// Names the case in test listings and failure messages instead of dumping its bytes.
void PrintTo(const BurstCase& c, std::ostream* os) {
    *os << c.name;
}

class Bursts : public ::testing::TestWithParam<BurstCase> {};

TEST_P(Bursts, ShowAtOnceFadeByTheirDurationAndReplayTheSame) {
    ParticleSimulator::Burst b;
    b.kind = GetParam().kind;
    b.count = 20;
    b.duration = 1.2f;
    b.seed = 42;
    const Vec3 origin{1, 2, 3};
    // Two samples at the same age must match exactly, so a burst can be replayed from its fields
    // and its age alone. The third age, 1.21 s, is just past the 1.2 s duration, when no particle
    // may be left.
    std::vector<platform::ParticleInstance> early, again, late;
    ParticleSimulator::Sample(b, 0.05f, origin, early);
    ParticleSimulator::Sample(b, 0.05f, origin, again);
    ParticleSimulator::Sample(b, 1.21f, origin, late);
    ASSERT_FALSE(early.empty());
    EXPECT_TRUE(late.empty());
    // The loop indexes both lists with one counter, so unequal sizes have to end the test here.
    ASSERT_EQ(early.size(), again.size());
    for (std::size_t i = 0; i < early.size(); ++i) {
        EXPECT_EQ(early[i].position, again[i].position);
        EXPECT_LT(Distance(early[i].position, origin), 3.0f) << "particles start near the effect";
        EXPECT_GE(early[i].color.a, 0.0f);
        EXPECT_LE(early[i].color.a, 1.0f);
    }
}

// The last argument makes each case's name part of its test's name, so the names must be unique
// and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(AllKinds, Bursts,
                         ::testing::Values(BurstCase{EffectKind::MergeBurst, "MergeBurst"},
                                           BurstCase{EffectKind::BombSmoke, "BombSmoke"},
                                           BurstCase{EffectKind::Hearts, "Hearts"},
                                           BurstCase{EffectKind::Stars, "Stars"},
                                           BurstCase{EffectKind::WhiteSmoke, "WhiteSmoke"},
                                           BurstCase{EffectKind::Whirl, "Whirl"},
                                           BurstCase{EffectKind::Coins, "Coins"},
                                           BurstCase{EffectKind::Confetti, "Confetti"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
