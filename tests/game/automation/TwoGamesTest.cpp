// Games in one process share nothing: the balancing runs play many at once, each on its thread.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "game/automation/AutoPlayer.h"
#include "game/rules/GameConstants.h"
#include "scenes/SceneList.h"
#include "tests/support/TestWorld.h"

namespace {

struct Game {
    std::uint32_t seed;
    int throws;
    /// Tuning-panel change made before the first throw, which must stay in this game.
    float forwardForce;
};

// A whole bot session as the command line's autoplay runs it, on the calling thread.
std::string Play(const Game& game) {
    testing_support::TestWorld::Options options;
    options.seed = game.seed;
    testing_support::TestWorld world(std::move(options));
    scenes::RegisterScenes(world.Engine(), {});
    world.Load("Main");
    game::GameConstants::FORWARD_FORCE_STRENGTH_FOR_CUBE = game.forwardForce;
    game::AutoPlayer bot(world.Engine(), world.Input(), game.seed);
    return bot.Play(game.throws).ToJson();
}

TEST(TwoGames, OnTwoThreadsAtOnceEachEndsAsItDoesAlone) {
    // Different seeds and tuning, so anything one game leaks into the other shows in a summary.
    const Game first{3, 120, 45.0f};
    const Game second{8, 150, 40.0f};
    const std::string firstAlone = Play(first);
    const std::string secondAlone = Play(second);
    ASSERT_NE(firstAlone, secondAlone);

    std::string firstBeside, secondBeside;
    std::atomic<int> ready{0};
    auto run = [&ready](const Game& game, std::string& out) {
        // Both start together, so their frames interleave for the whole session.
        ready.fetch_add(1);
        while (ready.load() < 2) std::this_thread::yield();
        out = Play(game);
    };
    std::thread a(run, std::cref(first), std::ref(firstBeside));
    std::thread b(run, std::cref(second), std::ref(secondBeside));
    a.join();
    b.join();

    EXPECT_EQ(firstBeside, firstAlone);
    EXPECT_EQ(secondBeside, secondAlone);
}

}  // namespace
