// The back key, screen by screen, and the gameplay screen's first sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/board/Cube.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/render/ui/Button.h"
#include "platform/runtime/Engine.h"
#include "scenes/SceneList.h"
#include "scenes/StartScene.h"
#include "scenes/StorePanel.h"
#include "tests/support/TestWorld.h"

namespace {

// Runs one press of the back key per table row, each on a fresh world, and compares where the game
// ends up: another screen, the same screen with its panel closed, or a quit request. A second test
// counts the spawn sounds of a newly loaded gameplay scene against its cubes. Scenes must be
// registered before they can be loaded by name, and a queued key takes effect only when a frame
// runs.
TEST(BackKey, GoesBackOneScreenAndClosesAnOpenPanelFirst) {
    const struct {
        const char* scene;
        /// A button that opens a panel first; empty: none.
        const char* opens;
        const char* panel;
        /// Where the press leads; empty: the game quits.
        const char* to;
    } cases[] = {
        {"Start", "", "", ""},
        {"Start", scenes::start::STORE_BUTTON, scenes::store::PANEL, "Start"},
        {"Skins", "", "", "Start"},
        {"Main", "", "", "Start"},
        {"Main", "HudStoreButton", scenes::store::PANEL, "Main"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.opens);
        testing_support::TestWorld world;
        scenes::RegisterScenes(world.Engine(), {});
        world.Load(c.scene);
        world.Frames(2);
        if (*c.opens) {
            // The panel has to be really open before the key is pressed; otherwise the later check
            // that it is gone would pass without proving anything.
            ASSERT_TRUE(world.Scene().Find(c.opens)->GetBehaviour<platform::Button>()->Click());
            world.Frames(1);
            ASSERT_NE(world.Scene().Find(c.panel), nullptr);
        }
        world.Input().QueueKey(platform::Key::Escape);
        world.Frames(1);
        // Leaves time for a fade and a scene change to finish, so the checks see the final screen
        // and not the one being left.
        world.Seconds(1.2);
        if (*c.panel) {
            EXPECT_EQ(world.Scene().Find(c.panel), nullptr);
        }
        if (*c.to) {
            EXPECT_FALSE(world.Engine().QuitRequested());
            // In the panel rows the target is the screen already showing, so a press that closed
            // the panel and also went back would fail here.
            EXPECT_EQ(world.Scene().Name(), c.to);
        } else {
            EXPECT_TRUE(world.Engine().QuitRequested());
        }
    }
}

TEST(GameplayScreen, TheVeryFirstCubeOfAGameMakesItsSpawnSound) {
    testing_support::TestWorld world;
    scenes::RegisterScenes(world.Engine(), {});
    // The history is cleared before loading, so that the sounds counted below come from this scene
    // alone.
    world.Engine().GetAudio().ClearHistory();
    world.Load("Main");
    world.Frames(1);
    // Every cube sounds once, when it is first made: the launch cube as well as the pattern's.
    const auto& played = world.Engine().GetAudio().History();
    const auto spawns = std::count_if(played.begin(), played.end(),
                                      [](const auto& p) { return p.clip == "spawn"; });
    // Without this, a scene with no sounds and no cubes would satisfy the equality below.
    EXPECT_GE(spawns, 1);
    EXPECT_EQ(static_cast<std::size_t>(spawns),
              world.Scene().FindBehaviours<game::Cube>(true).size());
}

}  // namespace
