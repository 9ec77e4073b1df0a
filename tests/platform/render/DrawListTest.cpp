// The renderer's lists of drawables: exactly the scene's components of each kind, in the order a
// search of the scene would find them, whatever order they were added, hidden or destroyed in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/render/Camera.h"
#include "platform/render/DashedLineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/TextLabel.h"
#include "platform/render/TrailRenderer.h"
#include "platform/render/ui/Text.h"
#include "platform/render/ui/UiRect.h"
#include "tests/support/TestWorld.h"

namespace {

using namespace platform;

/// The names of the objects in a list of behaviours, in its order.
std::vector<std::string> Names(const std::vector<Behaviour*>& list) {
    std::vector<std::string> out;
    for (const Behaviour* b : list) out.push_back(b->Object().Name());
    return out;
}

/// What a search of every behaviour finds for class T, hidden objects included.
template <class T>
std::vector<Behaviour*> Searched(const Scene& s) {
    std::vector<Behaviour*> out;
    for (T* t : s.FindBehaviours<T>(true)) out.push_back(t);
    return out;
}

/// Each kind's list holds what the search finds, in the same order.
void ExpectListsMatchSearch(const Scene& s) {
    EXPECT_EQ(s.Listed(MeshRenderer::SCENE_LIST), Searched<MeshRenderer>(s));
    EXPECT_EQ(s.Listed(TextLabel::SCENE_LIST), Searched<TextLabel>(s));
    EXPECT_EQ(s.Listed(ParticleEffect::SCENE_LIST), Searched<ParticleEffect>(s));
    EXPECT_EQ(s.Listed(TrailRenderer::SCENE_LIST), Searched<TrailRenderer>(s));
    EXPECT_EQ(s.Listed(DashedLineRenderer::SCENE_LIST), Searched<DashedLineRenderer>(s));
    EXPECT_EQ(s.Listed(Camera::SCENE_LIST), Searched<Camera>(s));
    EXPECT_EQ(s.Listed(UiRect::SCENE_LIST), Searched<UiRect>(s));
}

TEST(DrawLists, OrderIsByObjectCreationThenBehaviourWhateverOrderTheyWereAddedIn) {
    testing_support::TestWorld world;
    world.Load("lists", [](Scene& s) {
        SceneObject& a = s.CreateObject("a");
        SceneObject& b = s.CreateObject("b");
        b.AddBehaviour<MeshRenderer>();
        SceneObject& child = s.CreateObject("a's child", &a);
        child.AddBehaviour<MeshRenderer>();
        // Added last, to the first object: drawn first, as a search of the scene finds it.
        a.AddBehaviour<MeshRenderer>();
        a.AddBehaviour<TextLabel>();
        b.AddBehaviour<TextLabel>();
        a.AddBehaviour<TextLabel>();
    });
    const Scene& s = world.Scene();
    EXPECT_EQ(Names(s.Listed(MeshRenderer::SCENE_LIST)),
              (std::vector<std::string>{"a", "b", "a's child"}));
    EXPECT_EQ(Names(s.Listed(TextLabel::SCENE_LIST)), (std::vector<std::string>{"a", "a", "b"}));
    ExpectListsMatchSearch(s);
}

TEST(DrawLists, HiddenAndDisabledStayInPlaceDestroyedLeaveAtTheEndOfTheFrame) {
    testing_support::TestWorld world;
    const Template spark{"spark", {}, [](SceneObject& o, const Template&) {
                             o.AddBehaviour<ParticleEffect>();
                             o.AddBehaviour<TrailRenderer>();
                             o.AddBehaviour<MeshRenderer>();
                         }};
    std::vector<SceneObject*> made;
    world.Load("lists", [&](Scene& s) {
        s.CreateObject("camera").AddBehaviour<Camera>();
        for (int i = 0; i < 8; ++i) {
            SceneObject& o = s.CreateObject("cube " + std::to_string(i));
            o.AddBehaviour<MeshRenderer>();
            s.CreateObject("label", &o).AddBehaviour<TextLabel>();
            if (i % 3 == 0) o.AddBehaviour<DashedLineRenderer>();
            made.push_back(&o);
        }
        SceneObject& hud = s.CreateObject("hud");
        hud.AddBehaviour<UiRect>();
        s.CreateObject("score", &hud).AddBehaviour<UiRect>();
        hud.AddBehaviour<Text>();
    });
    Scene& s = world.Scene();
    made[1]->SetActive(false);
    made[2]->GetBehaviour<MeshRenderer>()->SetEnabled(false);
    s.Destroy(*made[3]);
    // Queued: still in the scene, and still listed, until the frame ends.
    EXPECT_EQ(s.Listed(MeshRenderer::SCENE_LIST).size(), 8u);
    s.Instantiate(spark, {0, 1, 0}, Quat::Identity());
    made[5]->AddBehaviour<ParticleEffect>();
    world.Frames(1);
    EXPECT_EQ(s.Listed(MeshRenderer::SCENE_LIST).size(), 8u) << "seven cubes and the spark";
    EXPECT_EQ(s.Listed(TextLabel::SCENE_LIST).size(), 7u) << "the label went with its cube";
    ExpectListsMatchSearch(s);

    made[1]->SetActive(true);
    made[2]->GetBehaviour<MeshRenderer>()->SetEnabled(true);
    s.Destroy(*made[0]);
    world.Frames(1);
    ExpectListsMatchSearch(s);
}

TEST(DrawLists, ASceneChangeKeepsOnlyTheSurvivorsComponents) {
    testing_support::TestWorld world;
    world.Load("first", [](Scene& s) {
        SceneObject& kept = s.CreateObject("kept");
        kept.SetSurvivesSceneChange(true);
        kept.AddBehaviour<MeshRenderer>();
        s.CreateObject("gone").AddBehaviour<MeshRenderer>();
    });
    world.Load("second", [](Scene& s) { s.CreateObject("new").AddBehaviour<MeshRenderer>(); });
    EXPECT_EQ(Names(world.Scene().Listed(MeshRenderer::SCENE_LIST)),
              (std::vector<std::string>{"kept", "new"}));
    ExpectListsMatchSearch(world.Scene());
}

}  // namespace
