// Games in one process share nothing: the balancing runs play many at once, each on its thread.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "game/automation/AutoPlayer.h"
#include "game/frontend/FrontProbe.h"
#include "game/rules/GameConstants.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/ui/Button.h"
#include "platform/storage/JsonValue.h"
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

/// Runs `play` for each game alone, then for both at once on two threads, and expects each to end
/// as it did alone.
template <class Session, class Play>
void ExpectBesideAsAlone(const Session& first, const Session& second, Play play) {
    const std::string firstAlone = play(first);
    const std::string secondAlone = play(second);
    ASSERT_NE(firstAlone, secondAlone);

    std::string firstBeside, secondBeside;
    std::atomic<int> ready{0};
    auto run = [&ready, &play](const Session& session, std::string& out) {
        // Both start together, so their frames interleave for the whole session.
        ready.fetch_add(1);
        while (ready.load() < 2) std::this_thread::yield();
        out = play(session);
    };
    std::thread a(run, std::cref(first), std::ref(firstBeside));
    std::thread b(run, std::cref(second), std::ref(secondBeside));
    a.join();
    b.join();

    EXPECT_EQ(firstBeside, firstAlone);
    EXPECT_EQ(secondBeside, secondAlone);
}

TEST(TwoGames, OnTwoThreadsAtOnceEachEndsAsItDoesAlone) {
    // Different seeds and tuning, so anything one game leaks into the other shows in a summary.
    ExpectBesideAsAlone(Game{3, 120, 45.0f}, Game{8, 150, 40.0f}, Play);
}

struct FrontVisit {
    std::uint32_t seed;
    /// The catalogue row bought on the skins screen.
    int skin;
};

/// The front scenes as a player goes through them: the start screen's cube rain, the skins
/// screen with one purchase and its coin count-up, and back. Each step's probe state goes into
/// the summary, with where the rain's cubes are (drawn from the engine's random source).
std::string Visit(const FrontVisit& visit) {
    testing_support::TestWorld::Options options;
    options.seed = visit.seed;
    testing_support::TestWorld world(std::move(options));
    scenes::RegisterScenes(world.Engine(), {});
    std::string summary;
    auto note = [&] {
        platform::JsonValue state = platform::JsonValue::MakeObject();
        game::FrontProbe::Fill(state);
        summary += world.Scene().Name() + " " + state.Dump() + "\n";
        for (const auto& o : world.Scene().Objects()) {
            if (!o->ActiveInHierarchy()) continue;
            const platform::Vec3 p = o->GetTransform().Position();
            summary +=
                std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z) + " ";
        }
        summary += "\n";
    };
    auto click = [&](const std::string& name) {
        platform::SceneObject* o = world.Scene().FindIncludingInactive(name);
        auto* button = o ? o->GetBehaviour<platform::Button>() : nullptr;
        EXPECT_TRUE(button && button->Click()) << name;
    };
    world.Load("Start");
    world.Seconds(8);
    note();
    click("SkinsButton");
    world.Seconds(2);
    note();
    click("SkinBuy_" + std::to_string(visit.skin));
    world.Seconds(4);
    note();
    click("SkinsBackButton");
    world.Seconds(2);
    note();
    return summary;
}

TEST(TwoGames, TheFrontScenesOfTwoGamesAtOnceEachGoAsAlone) {
    ExpectBesideAsAlone(FrontVisit{5, 0}, FrontVisit{9, 2}, Visit);
}

}  // namespace
