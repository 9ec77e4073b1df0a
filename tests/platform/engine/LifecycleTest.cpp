// The lifecycle, frame order and object rules that game behaviours rely on.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "tests/support/TestWorld.h"

using namespace platform;
using testing_support::TestWorld;

namespace {

// Drives a small engine world frame by frame and checks which behaviour hooks run, in what order,
// and what becomes of objects. Recorders append each hook to the global g_calls list as it runs,
// so a test loads a scene, advances frames and compares the list, or one label's share of it, with
// the expected sequence. Tests often empty the list midway so that only the hooks of the next
// change are left. The last test uses g_sights in the same way, storing what the scene looked like
// from inside each destroy hook.
std::vector<std::string> g_calls;

/// Writes every hook it receives as "<label>.<hook>".
class Recorder : public Behaviour {
public:
    explicit Recorder(std::string label, int order = 0, bool stepping = true)
        : label_(std::move(label)), order_(order) {
        // Called from the constructor, so the behaviour is out of the steps before its Awake and
        // misses the very first one too.
        if (!stepping) ListForFixedUpdate(false);
    }
    int ExecutionOrder() const override { return order_; }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

protected:
    // A subclass that overrides a hook has to call this itself, or the hook is missing from
    // g_calls.
    void Note(const char* hook) { g_calls.push_back(label_ + "." + hook); }

private:
    std::string label_;
    int order_;
};

/// In its first step, takes itself out of the steps and `next` in.
class Handover : public Recorder {
public:
    Handover(std::string label, Behaviour& next) : Recorder(std::move(label)), next_(next) {}
    // Notes its step before leaving the list, so "hand" shows up in exactly one step and `next` is
    // listed while that step is still running.
    void FixedUpdate() override {
        Note("FixedUpdate");
        ListForFixedUpdate(false);
        next_.ListForFixedUpdate(true);
    }

private:
    // Not owned: the behaviour must still exist when the first step comes.
    Behaviour& next_;
};

// Gives one label's hooks in call order, without the label. The dot is part of the prefix, so
// "first" matches "first.Update" but not "first2.Update".
std::vector<std::string> CallsOf(const std::string& label) {
    std::vector<std::string> out;
    for (const auto& c : g_calls)
        if (c.rfind(label + ".", 0) == 0) out.push_back(c.substr(label.size() + 1));
    return out;
}

class Lifecycle : public ::testing::Test {
protected:
    // The list is global and outlives the fixture, so hooks left from an earlier test would
    // otherwise count in this one.
    void SetUp() override { g_calls.clear(); }
    TestWorld world;
};

}  // namespace

TEST_F(Lifecycle, HooksRunInEngineOrderAndEndAtDestruction) {
    SceneObject* obj = nullptr;
    // The builder runs before Load returns, which is why `obj` can be used straight after it.
    world.Load("T", [&](Scene& s) {
        obj = &s.CreateObject("a");
        obj->AddBehaviour<Recorder>("a");
    });
    EXPECT_EQ(CallsOf("a"), (std::vector<std::string>{"Awake", "OnEnable"}));
    world.Frames(1);  // 1/60 s: no physics step yet
    EXPECT_EQ(CallsOf("a"), (std::vector<std::string>{"Awake", "OnEnable", "Start", "Update"}));
    world.Frames(1);  // accumulated 2/60 s > 0.02 s: one step before the update
    EXPECT_EQ(CallsOf("a").back(), "Update");
    // Entries 0 to 3 are the hooks already checked above, so index 4 is the first hook of the
    // second frame.
    EXPECT_EQ(CallsOf("a")[4], "FixedUpdate");

    // The raw pointer would dangle once the object is gone; the reference turns false instead and
    // can still be tested.
    ObjectRef<SceneObject> ref(obj);
    obj->GetBehaviour<Recorder>()->Destroy(*obj);
    EXPECT_TRUE(ref) << "queued objects live until the end of the frame";
    world.Frames(1);
    EXPECT_FALSE(ref);
    auto calls = CallsOf("a");
    // Keeps the unsigned `size() - 2` below from wrapping round on a short list.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[calls.size() - 2], "OnDisable");
    EXPECT_EQ(calls.back(), "OnDestroy");
}

TEST_F(Lifecycle, InstantiateRunsSetUpAndEnableBeforeReturningAndStartBeforeFirstUpdate) {
    Template t{"thing", {}, [](SceneObject& o, const Template&) { o.AddBehaviour<Recorder>("t"); }};
    world.Load("T", [](Scene&) {});
    SceneObject& made = world.Scene().Instantiate(t, {1, 2, 3}, Quat::Identity());
    // No frame has run since Instantiate, so both hooks must have come from inside that call.
    EXPECT_EQ(CallsOf("t"), (std::vector<std::string>{"Awake", "OnEnable"}));
    EXPECT_NEAR(made.GetTransform().Position().y, 2.0f, 1e-6);
    world.Frames(1);
    EXPECT_EQ(CallsOf("t"), (std::vector<std::string>{"Awake", "OnEnable", "Start", "Update"}));
}

TEST_F(Lifecycle, ActiveFlagCoversChildrenAndEachBehaviourTogglesAlone) {
    SceneObject *parent = nullptr, *child = nullptr;
    world.Load("T", [&](Scene& s) {
        parent = &s.CreateObject("p");
        child = &s.CreateObject("c", parent);
        parent->AddBehaviour<Recorder>("p");
        child->AddBehaviour<Recorder>("c");
    });
    world.Frames(1);
    g_calls.clear();
    parent->SetActive(false);
    // The child's own flag was never touched; hiding the parent alone is enough to disable the
    // child's behaviour.
    EXPECT_EQ(CallsOf("c"), (std::vector<std::string>{"OnDisable"}));
    world.Frames(1);
    EXPECT_TRUE(CallsOf("c").size() == 1) << "no updates while a parent is inactive";
    parent->SetActive(true);
    EXPECT_EQ(CallsOf("c").back(), "OnEnable");

    g_calls.clear();
    auto* rec = child->GetBehaviour<Recorder>();
    rec->SetEnabled(false);
    // The second call changes nothing and must not add another OnDisable, or a later OnEnable
    // would have two to answer.
    rec->SetEnabled(false);
    EXPECT_EQ(CallsOf("c"), (std::vector<std::string>{"OnDisable"})) << "hooks stay paired";
    world.Frames(1);
    EXPECT_EQ(CallsOf("p").back(), "Update");
    EXPECT_EQ(CallsOf("c").size(), 1u);
}

TEST_F(Lifecycle, ExecutionOrderPerClassThenCreationOrder) {
    world.Load("T", [](Scene& s) {
        s.CreateObject("late").AddBehaviour<Recorder>("late", 10);
        s.CreateObject("first").AddBehaviour<Recorder>("first");
        s.CreateObject("second").AddBehaviour<Recorder>("second");
        s.CreateObject("early").AddBehaviour<Recorder>("early", -10);
    });
    // Awake and OnEnable already ran during the load; only what the first frame adds is compared.
    g_calls.clear();
    world.Frames(1);
    // Picks one hook across all labels and keeps the call order, the opposite cut to CallsOf.
    auto only = [](const char* hook) {
        std::vector<std::string> out;
        for (const auto& c : g_calls)
            if (c.ends_with(hook)) out.push_back(c);
        return out;
    };
    EXPECT_EQ(only(".Start"), (std::vector<std::string>{"early.Start", "first.Start",
                                                        "second.Start", "late.Start"}));
    // A behaviour added later to an older object runs with that object; one whose object is
    // gone runs no more.
    world.Scene().Find("first")->AddBehaviour<Recorder>("first2");
    world.Scene().Destroy(*world.Scene().Find("second"));
    // This frame carries out the queued destruction and lets "first2" start; the one after it is a
    // plain frame to compare.
    world.Frames(1);
    g_calls.clear();
    world.Frames(1);
    // "first2" was added last of all, yet runs before "late" (order 10) and straight after
    // "first", the older behaviour on its object.
    EXPECT_EQ(only(".Update"), (std::vector<std::string>{"early.Update", "first.Update",
                                                         "first2.Update", "late.Update"}));
}

TEST_F(Lifecycle, ABehaviourOutOfTheStepsKeepsItsOtherHooksAndRejoinsAtItsPlace) {
    Recorder* b = nullptr;
    world.Load("T", [&](Scene& s) {
        s.CreateObject("late").AddBehaviour<Recorder>("late", 10);
        s.CreateObject("a").AddBehaviour<Recorder>("a");
        // Created between "a" and "d", which fixes its place in the steps even while it is out of
        // them.
        b = &s.CreateObject("b").AddBehaviour<Recorder>("b", 0, false);
        auto& d = s.CreateObject("d").AddBehaviour<Recorder>("d", 0, false);
        s.CreateObject("hand").AddBehaviour<Handover>("hand", d);
    });
    auto steps = [] {
        std::vector<std::string> out;
        for (const auto& c : g_calls)
            if (c.ends_with(".FixedUpdate")) out.push_back(c.substr(0, c.find('.')));
        return out;
    };
    world.Frames(2);  // the first step comes in the second frame
    EXPECT_EQ(steps(), (std::vector<std::string>{"a", "hand", "late"}))
        << "one taken in during a step steps from the next one";
    EXPECT_EQ(CallsOf("b"),
              (std::vector<std::string>{"Awake", "OnEnable", "Start", "Update", "Update"}));
    g_calls.clear();
    // One step falls in this frame: 2/60 s less one step leaves 0.0133 s, and 1/60 s more makes
    // 0.03 s. The next two frames reach 0.0267 s and 0.0233 s, so they hold one step each as well.
    world.Frames(1);
    EXPECT_EQ(steps(), (std::vector<std::string>{"a", "d", "late"}));

    b->ListForFixedUpdate(true);
    b->ListForFixedUpdate(true);  // twice is once
    g_calls.clear();
    world.Frames(1);
    // "b" joined the list after "d" but steps before it, because creation order decides and not
    // the time of joining.
    EXPECT_EQ(steps(), (std::vector<std::string>{"a", "b", "d", "late"}));

    b->SetEnabled(false);  // listed, but a disabled behaviour does not step
    g_calls.clear();
    world.Frames(1);
    EXPECT_EQ(steps(), (std::vector<std::string>{"a", "d", "late"}));
}

TEST_F(Lifecycle, DestroyTakesChildrenIsHarmlessTwiceAndCanWait) {
    SceneObject *parent = nullptr, *child = nullptr, *later = nullptr;
    world.Load("T", [&](Scene& s) {
        parent = &s.CreateObject("p");
        child = &s.CreateObject("c", parent);
        later = &s.CreateObject("later");
        parent->AddBehaviour<Recorder>("p");
    });
    ObjectRef<SceneObject> childRef(child), laterRef(later);
    Behaviour& b = *parent->GetBehaviour<Recorder>();
    // The delay counts from here, in world time: 1/60 + 1.9 s is still short of 2 s, and 0.2 s
    // more passes it.
    b.Destroy(*later, 2.0f);
    b.Destroy(*parent);
    // The parent is already queued but lives until the end of the frame, so the reference is still
    // valid for this second request.
    world.Scene().Destroy(*parent);
    world.Frames(1);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(world.Scene().Find("p"), nullptr);
    world.Seconds(1.9);
    EXPECT_TRUE(laterRef);
    world.Seconds(0.2);
    EXPECT_FALSE(laterRef);
}

TEST_F(Lifecycle, SceneChangeKeepsOnlySurvivorsAndTheLastRequestWins) {
    world.Engine().RegisterScene("A", [](Scene& s) {
        s.CreateObject("keeper").SetSurvivesSceneChange(true);
        s.CreateObject("local");
    });
    world.Engine().RegisterScene("B", [](Scene& s) { s.CreateObject("b"); });
    world.Engine().RegisterScene("C", [](Scene& s) { s.CreateObject("c"); });
    world.Load("A");
    ObjectRef<SceneObject> local(world.Scene().Find("local"));
    SceneManager::LoadScene("B");
    // Replaces the pending request for "B", so none of B's objects turn up below.
    SceneManager::LoadScene("C");
    EXPECT_EQ(SceneManager::ActiveSceneName(), "A") << "loading waits for the end of the frame";
    world.Frames(1);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "C");
    EXPECT_FALSE(local);
    EXPECT_NE(world.Scene().Find("keeper"), nullptr);
    EXPECT_NE(world.Scene().Find("c"), nullptr);
    EXPECT_EQ(world.Scene().Find("b"), nullptr);
    // An unregistered name is reported by the return value.
    EXPECT_FALSE(world.Engine().LoadSceneNow("Nowhere"));
}

TEST_F(Lifecycle, FindByNameAndTagSkipsInactive) {
    world.Load("T", [](Scene& s) {
        SceneObject& a = s.CreateObject("cube");
        a.SetTag("floor");
        SceneObject& b = s.CreateObject("cube");
        b.SetTag("floor");
        a.SetActive(false);
    });
    EXPECT_EQ(world.Scene().FindAllWithTag("floor").size(), 1u);
    // Both cubes share the name, so the flag tells them apart: an active result is the second
    // cube, an inactive one the first, which Find passes over.
    EXPECT_TRUE(world.Scene().Find("cube")->ActiveSelf());
    EXPECT_FALSE(world.Scene().FindIncludingInactive("cube")->ActiveSelf());
}

TEST_F(Lifecycle, ABehaviourWaitingHiddenOrDisabledStartsOnceItTakesPart) {
    SceneObject *hidden = nullptr, *plain = nullptr;
    world.Load("T", [&](Scene& s) {
        hidden = &s.CreateObject("hidden");
        hidden->AddBehaviour<Recorder>("h");
        // Hidden within the builder, before the hooks of the load run, so even Awake is held back.
        // A disabled behaviour on an active object, as on "plain", does get its Awake.
        hidden->SetActive(false);
        plain = &s.CreateObject("plain");
        plain->AddBehaviour<Recorder>("d").SetEnabled(false);
    });
    world.Frames(5);
    EXPECT_TRUE(CallsOf("h").empty()) << "an object hidden from the start is not set up";
    EXPECT_EQ(CallsOf("d"), (std::vector<std::string>{"Awake"}));

    hidden->SetActive(true);
    plain->GetBehaviour<Recorder>()->SetEnabled(true);
    world.Frames(1);
    // Start comes before the first physics step or update the behaviour takes part in.
    for (const char* label : {"h", "d"}) {
        auto calls = CallsOf(label);
        ASSERT_GE(calls.size(), 4u) << label;
        // Only the first three hooks and the last are fixed. Six frames make 0.1 s, exactly five
        // steps of 0.02 s, so a FixedUpdate may or may not stand between Start and Update.
        EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 3),
                  (std::vector<std::string>{"Awake", "OnEnable", "Start"}))
            << label;
        EXPECT_EQ(calls.back(), "Update") << label;
    }
}

namespace {

/// Runs `action` in its next update, once.
class OneShot : public Recorder {
public:
    using Recorder::Recorder;
    std::function<void()> action;
    void Update() override {
        Note("Update");
        // The member is emptied before the call, so the action cannot run twice, and it could set
        // a new one for the next update.
        if (action) std::exchange(action, nullptr)();
    }
};

}  // namespace

TEST_F(Lifecycle, AnUpdateThatShowsOrHidesOthersChangesOnlyTheRestOfItsPass) {
    std::map<std::string, SceneObject*> o;
    OneShot* shot = nullptr;
    world.Load("T", [&](Scene& s) {
        // The order of this list is the creation order, and with equal execution order also the
        // order of the update pass. The map sorts by name but serves only for lookup.
        for (const char* name : {"before", "shot", "after", "enabled", "hidden", "first"}) {
            o[name] = &s.CreateObject(name);
            if (std::string(name) == "shot")
                shot = &o[name]->AddBehaviour<OneShot>(name, 0, false);
            else
                o[name]->AddBehaviour<Recorder>(name, 0, false);
        }
        o["first"]->SetActive(false);
    });
    world.Frames(2);
    o["before"]->SetActive(false);
    o["after"]->SetActive(false);
    o["enabled"]->GetBehaviour<Recorder>()->SetEnabled(false);
    world.Frames(2);
    // Runs in the middle of the pass: "before" has had its turn, the four after "shot" have not.
    shot->action = [&] {
        o["before"]->SetActive(true);
        o["after"]->SetActive(true);
        o["enabled"]->GetBehaviour<Recorder>()->SetEnabled(true);
        o["hidden"]->SetActive(false);
        o["first"]->SetActive(true);
    };
    g_calls.clear();
    world.Frames(1);
    // Those shown later in the pass update in it; one shown earlier waits for the next frame,
    // and one that has never started starts first.
    EXPECT_EQ(CallsOf("before"), (std::vector<std::string>{"OnEnable"}));
    EXPECT_EQ(CallsOf("after"), (std::vector<std::string>{"OnEnable", "Update"}));
    EXPECT_EQ(CallsOf("enabled"), (std::vector<std::string>{"OnEnable", "Update"}));
    EXPECT_EQ(CallsOf("hidden"), (std::vector<std::string>{"OnDisable"}));
    // Set up at once but not updated, since its Start has not run; that comes at the head of the
    // next frame.
    EXPECT_EQ(CallsOf("first"), (std::vector<std::string>{"Awake", "OnEnable"}));
    g_calls.clear();
    world.Frames(1);
    for (const char* name : {"before", "shot", "after", "enabled"})
        EXPECT_EQ(CallsOf(name).back(), "Update") << name;
    EXPECT_TRUE(CallsOf("hidden").empty());
    EXPECT_EQ(CallsOf("first").front(), "Start");
}

namespace {

/// What a destroy hook sees of the scene: the objects it can still find by name, the objects
/// and behaviours the scene lists, and the children its parent still has.
struct Sight {
    std::string who;
    std::vector<std::string> found;
    std::vector<std::string> listed;
    // Includes the behaviour whose hook is running.
    std::size_t witnesses = 0;
    std::vector<std::string> siblings;
};
// One entry per destroy hook, in the order the hooks ran.
std::vector<Sight> g_sights;

class Witness : public Behaviour {
public:
    void OnDestroy() override {
        const Scene& scene = GetScene();
        Sight s;
        s.who = Object().Name();
        for (const char* name : {"c0", "c1", "c2", "row", "other"})
            if (scene.FindIncludingInactive(name)) s.found.push_back(name);
        for (const auto& o : scene.Objects()) s.listed.push_back(o->Name());
        s.witnesses = scene.FindBehaviours<Witness>(true).size();
        // Objects at the top of the scene, such as "row" and "other", have no parent and leave
        // `siblings` empty.
        if (const SceneObject* parent = Object().Parent())
            for (const SceneObject* c : parent->Children()) s.siblings.push_back(c->Name());
        // Makes the comparison independent of the order in which the parent holds its children.
        std::sort(s.siblings.begin(), s.siblings.end());
        g_sights.push_back(std::move(s));
    }
};

}  // namespace

TEST_F(Lifecycle, EachDestroyHookSeesTheObjectsDestroyedBeforeItAsGone) {
    for (const bool sceneChange : {false, true}) {
        SCOPED_TRACE(sceneChange ? "scene change" : "destroy");
        world.Load("T", [](Scene& s) {
            SceneObject& row = s.CreateObject("row");
            row.AddBehaviour<Witness>();
            for (const char* name : {"c0", "c1", "c2"})
                s.CreateObject(name, &row).AddBehaviour<Witness>();
            s.CreateObject("other").AddBehaviour<Witness>();
        });
        // Has to follow the load: in the second round, loading "T" removes the "other" left over
        // from the first, and its hook adds a sight.
        g_sights.clear();
        ObjectRef<SceneObject> first(world.Scene().Find("c0"));
        if (sceneChange)
            world.Load("Empty", [](Scene&) {});
        else
            world.Scene().Destroy(*world.Scene().Find("row"));
        world.Frames(1);
        EXPECT_FALSE(first);

        // Children go first, in creation order, then their parent. Each hook still sees its own
        // object but none destroyed before it: at "c1", "c0" is gone from the names, the list and
        // the siblings, and the count is 4, not 5.
        std::vector<Sight> want = {
            {"c0",
             {"c0", "c1", "c2", "row", "other"},
             {"row", "c0", "c1", "c2", "other"},
             5,
             {"c0", "c1", "c2"}},
            {"c1", {"c1", "c2", "row", "other"}, {"row", "c1", "c2", "other"}, 4, {"c1", "c2"}},
            {"c2", {"c2", "row", "other"}, {"row", "c2", "other"}, 3, {"c2"}},
            {"row", {"row", "other"}, {"row", "other"}, 2, {}},
        };
        // Destroying "row" leaves "other" alone, so it gets a hook only when the whole scene goes.
        if (sceneChange) want.push_back({"other", {"other"}, {"other"}, 1, {}});
        // Stops here on a wrong count, because the loop indexes g_sights by the length of `want`.
        ASSERT_EQ(g_sights.size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i) {
            SCOPED_TRACE(want[i].who);
            EXPECT_EQ(g_sights[i].who, want[i].who);
            EXPECT_EQ(g_sights[i].found, want[i].found);
            EXPECT_EQ(g_sights[i].listed, want[i].listed);
            EXPECT_EQ(g_sights[i].witnesses, want[i].witnesses);
            EXPECT_EQ(g_sights[i].siblings, want[i].siblings);
        }
        EXPECT_EQ(world.Scene().ObjectCount(), sceneChange ? 0u : 1u);
    }
}
