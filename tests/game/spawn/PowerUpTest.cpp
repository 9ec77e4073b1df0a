// Power-ups on the launch point: placing, the counts, the cool-downs, what each does when
// thrown, and the heavy-cube drop.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "game/persistence/JsonHelper.h"
#include "game/persistence/StorageManager.h"
#include "game/rules/GamePrefs.h"
#include "game/rules/Wallet.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Time.h"
#include "platform/render/ui/Button.h"
#include "platform/render/ui/Image.h"
#include "platform/render/ui/Text.h"
#include "platform/runtime/Engine.h"
#include "platform/storage/Files.h"
#include "scenes/MainGameplay.h"
#include "tests/game/board/BoardScene.h"

namespace board_test {
namespace {

using game::CubeSpawnController;
using game::GameplayManager;
using platform::ObjectRef;
using platform::SceneObject;

// One row ties together the places where a power-up shows: its button and count text in the scene,
// its type on the launch point, its count in the wallet, its saved key and its overlay on the
// controller.
struct PowerUp {
    const char* name;
    const char* button;
    Cube::Type type;
    game::Wallet::PowerUp count;
    const char* key;
    const char* countText;
    // Read as `s.Spawner().*p.overlay`, so the row can be built before a scene and its controller
    // exist.
    ObjectRef<platform::Image> CubeSpawnController::*overlay;
};

// The first three button tests run over this table, so a row added here is covered by them. The
// expected count after one press in the cool-down test then needs a look too, because the starting
// counts differ.
const PowerUp POWER_UPS[] = {
    {"bomb", scenes::hud::BOMB_BUTTON, Cube::Type::BOMB, game::Wallet::PowerUp::BOMB,
     game::GamePrefs::COUNTER_BOMB, "BombButtonCountText", &CubeSpawnController::coldDownBomb},
    {"heart", scenes::hud::HEART_BUTTON, Cube::Type::HEART, game::Wallet::PowerUp::HEART,
     game::GamePrefs::COUNTER_HEARTH, "HeartButtonCountText", &CubeSpawnController::coldDownHeart},
    {"tornado", scenes::hud::TORNADO_BUTTON, Cube::Type::TORNADO, game::Wallet::PowerUp::TORNADO,
     game::GamePrefs::COUNTER_TORNADO, "TornadoButtonCountText",
     &CubeSpawnController::coldDownTornado},
};

// The search includes inactive objects, so hidden parts of the HUD can be reached. The name must
// exist and carry a Button, because both results are dereferenced unchecked.
platform::Button& ButtonOf(BoardScene& s, const char* name) {
    return *s.world.Scene().FindIncludingInactive(name)->GetBehaviour<platform::Button>();
}

std::string TextOf(BoardScene& s, const char* name) {
    return s.world.Scene().FindIncludingInactive(name)->GetBehaviour<platform::Text>()->text;
}

TEST(PowerUpButton, TheLastUnitTakesTheLaunchPointAndLeavesNoCoolDown) {
    for (const PowerUp& p : POWER_UPS) {
        SCOPED_TRACE(p.name);
        BoardScene s;
        // Set to one unit so that a single press uses up the supply.
        game::Wallet::SetCount(p.count, 1);
        // Held as an ObjectRef, because the press takes this cube off the launch point and the
        // checks below still ask about it.
        ObjectRef<Cube> waiting(s.Launch());
        ASSERT_TRUE(ButtonOf(s, p.button).Click());

        EXPECT_EQ(game::Wallet::Count(p.count), 0);
        // The count is kept in three places that must agree after the press: the wallet, the saved
        // preference and the text on the button.
        EXPECT_EQ(s.world.Engine().GetPrefs().Get(p.key), 0);
        EXPECT_EQ(TextOf(s, p.countText), "0");
        // The button is blocked because nothing is left. No cool-down is running that could free
        // it later.
        EXPECT_FALSE(ButtonOf(s, p.button).interactable);
        // Placing came first and spent the unit, so arming found nothing to arm.
        EXPECT_FALSE(s.Spawner().PowerUpCoolDown(p.count).running);
        EXPECT_FALSE((s.Spawner().*p.overlay)->Object().ActiveSelf());

        Cube& placed = s.Launch();
        EXPECT_EQ(placed.type, p.type);
        EXPECT_NEAR(
            platform::Distance(placed.GetTransform().Position(), scenes::field::LAUNCH_POINT), 0,
            0.05f);
        EXPECT_FALSE(s.Listed(ObjectRef<Cube>(placed))) << "power-ups are not board cubes";
        EXPECT_FALSE(BoardScene::OnBoard(waiting)) << "the waiting cube went back to the pool";
        EXPECT_FALSE(s.Listed(waiting));
        // A later press does nothing: nothing left.
        ButtonOf(s, p.button).interactable = true;
        // The button was enabled by hand, so the click goes through. Refusing it is then up to the
        // code behind the button, which has to look at the count.
        EXPECT_TRUE(ButtonOf(s, p.button).Click());
        EXPECT_EQ(s.Launch().Object().Name(), placed.Object().Name());
        // The same object at the same address shows that the placed power-up was left alone and
        // not replaced by an equal one.
        EXPECT_EQ(&s.Launch(), &placed);
        EXPECT_FALSE(s.Spawner().PowerUpCoolDown(p.count).running);
    }
}

TEST(PowerUpButton, ACoolDownFallsLinearlyAndFreesTheButtonInTheFirstFramePastItsLength) {
    for (const PowerUp& p : POWER_UPS) {
        SCOPED_TRACE(p.name);
        BoardScene s;
        ASSERT_TRUE(ButtonOf(s, p.button).Click());
        // A new game starts with two tornadoes and three of the others, so one press leaves 1 or
        // 2.
        EXPECT_EQ(game::Wallet::Count(p.count), p.type == Cube::Type::TORNADO ? 1 : 2);
        platform::Image& overlay = *(s.Spawner().*p.overlay);
        EXPECT_TRUE(overlay.Object().ActiveSelf());
        // Checked before a frame has run: the overlay starts full at the press itself.
        EXPECT_FLOAT_EQ(overlay.fillAmount, 1);
        float last = 1;
        float elapsed = 0;
        int frames = 0;
        // The cap makes a cool-down that does not end fail the test instead of hanging it. At 60
        // frames a second a minute takes 3600 frames, so 4000 leaves some room.
        while (!ButtonOf(s, p.button).interactable && frames < 4000) {
            s.world.Frames(1);
            ++frames;
            elapsed += platform::Time::DeltaTime();
            // The frame that frees the button is left out, because the overlay is switched off
            // then and its fill no longer follows the line.
            if (!ButtonOf(s, p.button).interactable) {
                // One frame's share of the minute each frame.
                EXPECT_NEAR(last - overlay.fillAmount, platform::Time::DeltaTime() / 60, 1e-4);
                last = overlay.fillAmount;
                EXPECT_LE(elapsed, 60.0f + 1e-3f);
            }
        }
        // Together with the next check this pins the release to one frame: the total has passed 60
        // s, but without the last frame it had not.
        EXPECT_GT(elapsed, 60.0f);
        EXPECT_LT(elapsed - platform::Time::DeltaTime(), 60.0f + 1e-3f) << "a frame late";
        EXPECT_FALSE(overlay.Object().ActiveSelf());
        EXPECT_FALSE(s.Spawner().PowerUpCoolDown(p.count).running);
        EXPECT_EQ(s.Spawner().PowerUpCoolDown(p.count).elapsed, 0)
            << "the next cool-down starts from 0";
    }
}

TEST(PowerUpButton, PressedJustAfterAThrowTheThrownCubeStaysOnTheBoard) {
    for (const PowerUp& p : POWER_UPS) {
        SCOPED_TRACE(p.name);
        BoardScene s;
        // An ObjectRef can still be asked about the cube if the press takes it away, where a plain
        // reference could not.
        ObjectRef<Cube> thrown(s.Launch());
        s.Tap(*thrown);
        // Inside the half second between a throw and the next spawn. The thrown cube is still the
        // controller's current one, so the press must tell a flying cube from a waiting one.
        s.world.Seconds(0.2);
        ASSERT_TRUE(ButtonOf(s, p.button).Click());
        EXPECT_TRUE(BoardScene::OnBoard(thrown)) << "the thrown cube was taken off mid-flight";
        EXPECT_TRUE(s.Listed(thrown));
        EXPECT_GT(BoardScene::Velocity(*thrown).z, 1) << "and it flies on";
        // What the throw's spawn would have saved is saved, with the thrown cube in it.
        game::StorageManager::instance->FinishWrites();
        const auto saved = game::JsonHelper::FromJson(
            *platform::Files::ReadText(game::StorageManager::instance->FilePath()));
        ASSERT_TRUE(saved.ok);
        // One entry, the thrown cube. The power-up on the launch point is not a board cube and is
        // not saved.
        EXPECT_EQ(saved.wrapper.Items.size(), 1u);

        Cube& placed = s.Launch();
        EXPECT_EQ(placed.type, p.type);
        // Runs past the moment when the throw's own spawn would have come, half a second after the
        // release.
        s.world.Seconds(1);
        EXPECT_EQ(&s.Launch(), &placed) << "no second launch cube stacked on the power-up";
        // Goes over the list and not just the current launch cube, so a normal cube hidden under
        // the power-up is found as well.
        for (Cube* c : s.BoardCubes())
            EXPECT_GT(platform::Distance(c->GetTransform().Position(), scenes::field::LAUNCH_POINT),
                      1)
                << "a cube waits under the power-up";
    }
}

TEST(PowerUpButton, ASecondPowerUpReplacesTheFirstWhoseUnitStaysSpentAndGameOverPlacesNone) {
    BoardScene s;
    ASSERT_TRUE(ButtonOf(s, scenes::hud::BOMB_BUTTON).Click());
    // The reference turns false once its object is destroyed, which is what the check after the
    // next frame relies on.
    ObjectRef<Cube> bomb(s.Launch());
    ASSERT_TRUE(ButtonOf(s, scenes::hud::HEART_BUTTON).Click());
    // Gives the destruction of the replaced bomb a frame to take effect.
    s.world.Frames(1);
    EXPECT_FALSE(bomb) << "the bomb was destroyed";
    EXPECT_EQ(s.Launch().type, Cube::Type::HEART);
    // Three at the start less the one placed: replacing the bomb does not give its unit back.
    EXPECT_EQ(game::Wallet::Count(game::Wallet::PowerUp::BOMB), 2);
    EXPECT_EQ(game::Wallet::Count(game::Wallet::PowerUp::HEART), 2);

    s.Gameplay().isGameOver = true;
    // Called directly on the controller, so the refusal comes from the game being over and not
    // from a disabled button.
    s.Spawner().SpawnTornado();
    EXPECT_EQ(s.Launch().type, Cube::Type::HEART);
    EXPECT_EQ(game::Wallet::Count(game::Wallet::PowerUp::TORNADO), 2);
}

TEST(PowerUpButton, AFingerHoldingTheWaitingCubeHoldsNothingOnceAPowerUpTakesItsPlace) {
    BoardScene s;
    ObjectRef<Cube> held(s.Launch());
    // Worked out before the press, while the held cube still stands on the launch point.
    const platform::Vec2 at = s.ScreenOf(held->GetTransform().Position());
    // There is no Ended yet, so the finger is still down when the button is clicked.
    s.world.Touch(platform::TouchPhase::Began, at);
    ASSERT_TRUE(ButtonOf(s, scenes::hud::BOMB_BUTTON).Click());
    ObjectRef<Cube> bomb(s.Launch());
    // The put-away cube handed out again at once as a board cube elsewhere, as a full pool
    // does.
    ASSERT_FALSE(held->Object().ActiveSelf());
    // The cube went back to the pool and was not destroyed, so the old reference still leads to
    // the same object.
    Cube& reused = *held;
    reused.Object().SetActive(true);
    reused.Object().GetBehaviour<platform::RigidBody>()->SetPosition({0, 0.81f, 6});
    // A drag of 200 pixels and a release would shift and throw a cube the finger still held. Both
    // the reused cube and the bomb must stay as they are.
    s.world.Touch(platform::TouchPhase::Moved, {at.x + 200, at.y});
    s.world.Touch(platform::TouchPhase::Ended, {at.x + 200, at.y});
    EXPECT_FALSE(reused.IsShooted()) << "the board cube was thrown by a finger that let go";
    EXPECT_NEAR(reused.GetTransform().Position().x, 0, 0.01f);
    EXPECT_FALSE(bomb->IsShooted()) << "the power-up was never touched";
    s.world.Seconds(1);
    // The bomb still waits after a second, so the release did not start a spawn either.
    EXPECT_EQ(&s.Launch(), bomb.Get());
}

TEST(PowerUpThrown, TheBombTakesItselfAndTheCubeItHitsOffTheBoard) {
    BoardScene s;
    // Stands in the way of a straight throw, so a plain tap on the bomb is enough to hit it.
    ObjectRef<Cube> target(s.Place(64, {0, 0, 0}));
    ASSERT_TRUE(ButtonOf(s, scenes::hud::BOMB_BUTTON).Click());
    ObjectRef<Cube> bomb(s.Launch());
    s.Tap(*bomb);
    s.world.Seconds(1.5);
    EXPECT_FALSE(BoardScene::OnBoard(target));
    EXPECT_FALSE(s.Listed(target));
    // The reference is tested before it is used: a destroyed bomb and one that was merely switched
    // off both pass.
    EXPECT_FALSE(bomb && bomb->Object().ActiveInHierarchy());
    // The cool-down lasts a minute and 1.5 s have gone by, so its running out cannot have freed
    // the button.
    EXPECT_TRUE(ButtonOf(s, scenes::hud::BOMB_BUTTON).interactable) << "its hit frees the button";
    // This smoke lives for 2 s, so it can still be found 1.5 s after the throw.
    EXPECT_NE(s.world.Scene().Find("ExplotionSmoke"), nullptr);
}

TEST(PowerUpThrown, TheHeartMergesANumberedCubeUpAndTakesAHitOffAHeavyOne) {
    {
        // Each half has its own block, so the first scene is gone before the second one is built.
        BoardScene s;
        ObjectRef<Cube> target(s.Place(8, {0, 0, 0}));
        ASSERT_TRUE(ButtonOf(s, scenes::hud::HEART_BUTTON).Click());
        ObjectRef<Cube> heart(s.Launch());
        s.Tap(*heart);
        EXPECT_TRUE(heart->Object().FindDescendant("HeartParticle")->ActiveSelf())
            << "its hearts show once thrown";
        s.world.Seconds(1.5);
        // Read through the reference taken before the throw: the target itself goes from 8 to 16
        // and is not replaced by a new cube.
        EXPECT_EQ(target->GetValue(), 16);
        EXPECT_FALSE(heart && heart->Object().ActiveInHierarchy());
        EXPECT_TRUE(ButtonOf(s, scenes::hud::HEART_BUTTON).interactable);
    }
    {
        BoardScene s;
        ObjectRef<Cube> wood(s.PlaceHeavy(Cube::HEAVY_TYPE::WOOD, {0, 0, 0}));
        ASSERT_TRUE(ButtonOf(s, scenes::hud::HEART_BUTTON).Click());
        ObjectRef<Cube> heart(s.Launch());
        s.Tap(*heart);
        s.world.Seconds(1.5);
        // The heart counts as one hit on a heavy cube, which stays on the board with one hit fewer
        // to go.
        EXPECT_EQ(wood->countToBroken, game::GameConstants::COUNT_TO_BROKEN_WOOD - 1);
        EXPECT_EQ(BoardScene::Faces(*wood), "4");
        EXPECT_FALSE(heart && heart->Object().ActiveInHierarchy());
        EXPECT_FALSE(ButtonOf(s, scenes::hud::HEART_BUTTON).interactable)
            << "a heart spent on a heavy cube does not free the button";
    }
}

TEST(PowerUpThrown, TheTornadoLiftsCubesCloserThanSixAndNotAtSix) {
    // The limit itself is outside: 5.9 is lifted, 6.0 is not.
    const struct {
        float distance;
        bool lifted;
    } cases[] = {{5.9f, true}, {6.0f, false}, {3.0f, true}, {6.5f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        BoardScene s;
        Cube& touched = s.Place(4, {0, 0, 0});
        Cube& around = s.Place(8, {0, 0, 0.0f + c.distance});
        SceneObject& node = s.world.Scene().CreateObject("TornadoNode");
        // The tornado sits exactly on the touched cube, so the case's distance is also the
        // distance from the tornado to the other cube.
        node.GetTransform().SetPosition(touched.GetTransform().Position());
        // Called without a throw and before a physics step, so the cubes are still exactly where
        // they were placed. The 6.0 case depends on that.
        s.Spawner().ExplotionTornado(node.GetTransform(), touched.Object());
        EXPECT_TRUE(touched.IsFly());
        EXPECT_EQ(around.IsFly(), c.lifted);
    }
}

TEST(HeavyDrop, DropsOneToFourHeavyCubesASecondApartThenRestartsTheWaveCountdown) {
    BoardScene s;
    s.Spawner().StopWaveCountdown();
    std::set<int> counts;
    for (int run = 0; run < 12; ++run) {
        const std::size_t before = s.Spawner().BoardCubes().size();
        // The previous round ended with the countdown running again. It is stopped here so that
        // the loop below waits for the restart made by this drop.
        s.Spawner().StopWaveCountdown();
        s.Spawner().SpawnSpecialCube(Cube::HEAVY_TYPE::IRON);
        const std::size_t first = s.Spawner().BoardCubes().size() - before;
        EXPECT_EQ(first, 1u) << "the first drops at once";
        // The newest cube is the last entry of the list.
        Cube& dropped = *s.Spawner().BoardCubes().back()->GetBehaviour<Cube>();
        EXPECT_EQ(dropped.heavyType, Cube::HEAVY_TYPE::IRON);
        EXPECT_EQ(dropped.countToBroken, game::GameConstants::COUNT_TO_BROKEN_IRON);
        EXPECT_TRUE(dropped.isFalling);
        EXPECT_GT(dropped.GetTransform().Position().y, 6) << "from a drop point high up";
        int seconds = 0;
        // The running countdown marks the end of the drop. The cap of 10 seconds keeps the loop
        // from hanging if it does not start.
        while (!s.Spawner().WaveCountdown().running && seconds < 10) {
            s.world.Seconds(1);
            ++seconds;
        }
        const auto n = static_cast<int>(s.Spawner().BoardCubes().size() - before);
        EXPECT_GE(n, 1);
        EXPECT_LE(n, 4);
        // The first cube falls at once and the countdown starts a second after the last: three
        // cubes fall at 0, 1 and 2 s, and the countdown runs from 3 s.
        EXPECT_EQ(seconds, n) << "n cubes take n seconds";
        counts.insert(n);
    }
    // If the four counts are equally likely, twelve rounds show fewer than three different ones
    // about 0.15 % of the time.
    EXPECT_GE(counts.size(), 3u) << "the count is drawn";
}

TEST(HeavyDrop, TheDeveloperKeysDropWoodIronAndRock) {
    const struct {
        platform::Key key;
        Cube::HEAVY_TYPE kind;
    } keys[] = {{platform::Key::A, Cube::HEAVY_TYPE::WOOD},
                {platform::Key::S, Cube::HEAVY_TYPE::IRON},
                {platform::Key::D, Cube::HEAVY_TYPE::ROCK}};
    for (const auto& k : keys) {
        BoardScene s;
        const std::size_t before = s.Spawner().BoardCubes().size();
        // The key is queued and taken up in the following frame.
        s.world.Input().QueueKey(k.key);
        s.world.Frames(1);
        // Exactly one more, since the rest of a drop comes a second apart. Asserted because the
        // next line reads the last entry.
        ASSERT_EQ(s.Spawner().BoardCubes().size(), before + 1);
        EXPECT_EQ(s.Spawner().BoardCubes().back()->GetBehaviour<Cube>()->heavyType, k.kind);
    }
}

}  // namespace
}  // namespace board_test
