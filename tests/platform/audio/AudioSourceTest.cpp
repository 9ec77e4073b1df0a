// Sources on scene objects: one-shots scaled by the source's volume, looping clips, and no
// sound from a source that is off.
#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "tests/support/TestWorld.h"

using namespace platform;
using testing_support::TestWorld;

namespace {

// Plays clips through an AudioSource on one scene object and checks what the audio system
// recorded. Each test gets a fresh world, whose scene is built in SetUp with a single speaker
// object. The tests change the state of the source or its object, ask for a sound, and read the
// recorded plays back through Heard(). Looping plays and one-shots land in the same history, so
// entries are told apart by their order.
class Sources : public ::testing::Test {
protected:
    void SetUp() override {
        world.Load("T", [this](Scene& s) {
            object = &s.CreateObject("speaker");
            source = &object->AddBehaviour<AudioSource>();
        });
    }
    const std::vector<AudioSystem::Played>& Heard() { return world.Engine().GetAudio().History(); }

    // Owns the scene that the two pointers below point into, so they are usable only after SetUp
    // has loaded it.
    TestWorld world;
    SceneObject* object = nullptr;
    AudioSource* source = nullptr;
};

}  // namespace

TEST_F(Sources, OneShotsScaleTheSourceVolumeAndOverlapTheLoop) {
    source->volume = 0.5f;
    source->clip = ClipLibrary::Get("theme_dawn");
    source->loop = true;
    source->Play();
    source->PlayOneShot(ClipLibrary::Get("collide"), 0.4f);
    ASSERT_EQ(Heard().size(), 2u);
    EXPECT_TRUE(Heard()[0].loop);
    // The one-shot's own scale multiplies the source volume: 0.4 * 0.5 = 0.2.
    EXPECT_FLOAT_EQ(Heard()[1].volume, 0.2f);
    EXPECT_FALSE(Heard()[1].loop);
    EXPECT_TRUE(source->IsPlaying());
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(Sources, ASourceThatIsOffOrMutedPlaysNothing) {
    struct Case {
        const char* name;
        void (*off)(SceneObject&, AudioSource&);
    };
    const Case cases[] = {
        {"disabled", [](SceneObject&, AudioSource& s) { s.SetEnabled(false); }},
        {"object inactive", [](SceneObject& o, AudioSource&) { o.SetActive(false); }},
        {"muted", [](SceneObject&, AudioSource& s) { s.mute = true; }},
    };
    auto clip = ClipLibrary::Get("button");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the audible one-shot that ended the previous case, which would otherwise fail the
        // empty check.
        world.Engine().GetAudio().ClearHistory();
        c.off(*object, *source);
        source->clip = clip;
        source->Play();
        source->PlayOneShot(clip);
        EXPECT_TRUE(Heard().empty());
        // Every switch is put back whichever one the case used. The one-shot that follows then
        // shows that the silence came from the switch and not from the clip.
        object->SetActive(true);
        source->SetEnabled(true);
        source->mute = false;
        source->PlayOneShot(clip);
        EXPECT_EQ(Heard().size(), 1u);
    }
}
