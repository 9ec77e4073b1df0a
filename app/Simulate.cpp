// The simulator: fresh engines on worker threads, each playing whole bot games from its own
// temporary data folder, and the statistics of their results in game order.
#include "app/Simulate.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#if !defined(MERGELANE_ONE_THREAD)
#include <thread>
#endif

#include "app/CommandLine.h"
#include "game/automation/AimingBot.h"
#include "game/automation/AutoPlayer.h"
#include "game/automation/GameProbe.h"
#include "game/automation/TuningValues.h"
#include "game/rules/GameConstants.h"
#include "game/rules/GamePrefs.h"
#include "game/rules/GameScenes.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Log.h"
#include "platform/input/Input.h"
#include "platform/render/RenderBackend.h"
#include "platform/runtime/Engine.h"
#include "platform/services/Services.h"
#include "platform/storage/Files.h"
#include "platform/storage/JsonValue.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/storage/TemporaryFolder.h"
#include "scenes/SceneList.h"

namespace app {

namespace {

// The three limits are repeated as text in ReadPlan's refusals, so a change here needs the same
// change there. MAX_GAMES and MAX_JOBS together also keep the shared game counter in RunSimulate
// far below the int limit.
constexpr int MAX_GAMES = 1000000;
constexpr int MAX_THROWS = 1000000;
constexpr int MAX_JOBS = 256;
constexpr const char* USAGE =
    "simulate --games N --throws M [--mode NORMAL|ARCADE] [--seed S] [--jobs J] "
    "[--bot aim|random] [--set NAME=VALUE ...] [--csv FILE]";

/// What every game of a run is played with.
struct Plan {
    // ReadPlan fills the plan and RunSimulate adds the folders and may lower the job count, all
    // before a worker starts. From then on the threads only read it, so it needs no lock.
    int games = 0;
    int throws = 0;
    game::GameConstants::GAME_MODE mode = game::GameConstants::GAME_MODE::NORMAL;
    std::uint32_t seed = 1;
    int jobs = 1;
    bool aim = true;
    std::vector<std::pair<std::string, float>> settings;
    // Empty means no CSV file is written, which is why ReadPlan refuses an empty name.
    std::string csv;
    std::string assets;
    /// Where the games' data folders go: unless TMPDIR names a folder, one in memory where the
    /// system has one, since every throw saves the board and a disk's flushes would pace the
    /// games.
    std::string folders;
};

/// One game's outcome, a CSV row.
struct GameResult {
    std::uint32_t seed = 0;
    int score = 0;
    int highest = 0;
    int throws = 0;
    double mergesPerThrow = 0;
    int heavySeen = 0;
    // Counts the frames after which the bot had more coins than before, not the coins: a rise of
    // 50 in one frame adds one.
    int chainPayments = 0;
    int coinsEarned = 0;
    bool gameOver = false;
};

// Returns the exit code so that a caller can report and leave in one statement. In ReadPlan the
// int becomes a filled optional, which there means failure.
int Usage(const std::string& why) {
    std::cerr << "mergelane: " << why << " (" << USAGE << ")\n";
    return CommandLine::USAGE_ERROR;
}

/// A decimal number as JSON writes one ("0.25", "-3", "1e2") that fits a float.
std::optional<float> Decimal(const std::string& text) {
    // Going through the JSON parser makes the whole word one JSON value, whose kind is then
    // checked: a word like true parses but is no number.
    auto number = platform::JsonValue::Parse(text);
    auto value = number && number->IsNumber() ? number->AsDouble() : std::nullopt;
    // The test is made on the float, not on the double: 1e39 is finite as a double but lies beyond
    // a float's range of about 3.4e38, turns into infinity and is refused.
    if (!value || !std::isfinite(static_cast<float>(*value))) return std::nullopt;
    return static_cast<float>(*value);
}

/// Reads the words after "simulate"; the exit code on a usage error.
std::optional<int> ReadPlan(const std::vector<std::string>& args, Plan& plan) {
    bool games = false, throws = false;
    // Each round takes two words, the option here and its value by the second increment below, so
    // every option must have a value. A repeated option overwrites the earlier one, except --set,
    // which adds up.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (i + 1 >= args.size()) return Usage(option + " takes a value");
        const std::string& value = args[++i];
        // Captures the current option and value by reference, so it may only be used within this
        // round of the loop.
        auto refuse = [&](const char* takes) {
            return Usage(option + " takes " + takes + ", got '" + value + "'");
        };
        if (option == "--games") {
            auto n = CommandLine::ParseCount(value, 1, MAX_GAMES);
            if (!n) return refuse("a whole number from 1 to 1000000");
            plan.games = *n;
            games = true;
        } else if (option == "--throws") {
            auto n = CommandLine::ParseCount(value, 1, MAX_THROWS);
            if (!n) return refuse("a whole number from 1 to 1000000");
            plan.throws = *n;
            throws = true;
        } else if (option == "--mode") {
            if (value == "NORMAL")
                plan.mode = game::GameConstants::GAME_MODE::NORMAL;
            else if (value == "ARCADE")
                plan.mode = game::GameConstants::GAME_MODE::ARCADE;
            else
                return refuse("NORMAL or ARCADE");
        } else if (option == "--seed") {
            auto s = CommandLine::ParseSeed(value);
            if (!s) return refuse("a whole number from 0 to 4294967295");
            plan.seed = *s;
        } else if (option == "--jobs") {
            auto n = CommandLine::ParseCount(value, 1, MAX_JOBS);
            if (!n) return refuse("a whole number from 1 to 256");
            plan.jobs = *n;
        } else if (option == "--bot") {
            if (value != "aim" && value != "random") return refuse("aim or random");
            plan.aim = value == "aim";
        } else if (option == "--set") {
            const auto eq = value.find('=');
            // Without an equals sign eq is npos and the whole word becomes the name. An unknown
            // name is therefore reported as such first, and a known one without a value is refused
            // at the number below.
            const std::string name = value.substr(0, eq);
            const auto names = game::TuningValueNames();
            if (std::find(names.begin(), names.end(), name) == names.end()) {
                std::string known;
                for (std::string_view n : names)
                    known += (known.empty() ? "" : ", ") + std::string(n);
                std::cerr << "mergelane: simulate --set knows no setting '" << name
                          << "' (it knows " << known << ")\n";
                return CommandLine::USAGE_ERROR;
            }
            auto number = eq == std::string::npos ? std::nullopt : Decimal(value.substr(eq + 1));
            if (!number) return refuse("NAME=VALUE with a decimal number");
            // Pairs keep the order of the command line and PlayGame applies them in that order, so
            // with the same name given twice the later value is set last.
            plan.settings.emplace_back(name, *number);
        } else if (option == "--csv") {
            if (value.empty()) return refuse("a file name");
            plan.csv = value;
        } else {
            return Usage("simulate has no option '" + option + "'");
        }
    }
    if (!games || !throws) return Usage("simulate needs --games and --throws");
    return std::nullopt;
}

/// The memory file system of a Linux system.
constexpr const char* MEMORY_FOLDER = "/dev/shm";

/// Frames between two looks for heavy cubes on the board: often enough to see every one, which
/// takes several hits to break.
constexpr std::uint64_t HEAVY_LOOK_FRAMES = 15;

/// A quick player: after a second the bot throws whether or not the board has come to rest.
constexpr double SETTLE_SECONDS = 1.0;

/// A Wednesday noon: outside the weekly tournament, the same for every game.
constexpr platform::LocalDateTime GAME_CLOCK{2027, 1, 6, 12, 0, 0, 3};

/// Plays game `index`; empty when it has no data folder to play in (a game without one would
/// save its board in the working folder).
std::optional<GameResult> PlayGame(const Plan& plan, int index) {
    GameResult result;
    // The sum is unsigned and wraps: with seed 4294967295 game 0 gets that seed and game 1 gets
    // seed 0. The heading in PrintTable computes its last seed the same way.
    result.seed = plan.seed + static_cast<std::uint32_t>(index);
    // A fresh folder a game: the board file of one game must not become the next one's board.
    platform::TemporaryFolder folder("mergelane-simulate", plan.folders);
    if (folder.Path().empty()) return std::nullopt;
    platform::EngineConfig config;
    config.seed = result.seed;
    config.clockStart = GAME_CLOCK;
    config.dataDir = folder.Path();
    config.assetsDir = plan.assets;
    auto input = std::make_unique<platform::ScriptedInput>();
    // The reference is taken before the pointer is moved away. Moving a unique_ptr leaves the
    // object where it is, so the bot can still queue touches on the input the engine now owns.
    platform::ScriptedInput& touches = *input;
    config.input = std::move(input);
    // Declared after the folder, so it is destroyed before it: the engine is gone by the time its
    // data folder is removed.
    platform::Engine engine(std::move(config));
    scenes::RegisterScenes(engine, {});
    // Settings and mode are put in place before the scene is loaded, so whatever it reads on
    // starting is already this run's. ReadPlan has checked the names.
    for (const auto& [name, value] : plan.settings) game::SetTuningValue(name, value);
    engine.GetPrefs().Set(game::GamePrefs::GAME_MODE, static_cast<std::int32_t>(plan.mode));
    engine.LoadSceneNow(game::GameScenes::GAMEPLAY_SCENE_MAIN);

    game::AutoPlayer bot(engine, touches, result.seed);
    // One result stands for one game: without a restart, a lost game ends with fewer throws than
    // planned instead of mixing in a second board.
    bot.restartAfterGameOver = false;
    bot.settleSeconds = SETTLE_SECONDS;
    // Without --bot aim the hook stays as AutoPlayer set it, and the bot chooses its throws by
    // itself.
    if (plan.aim)
        bot.aim = [] {
            platform::JsonValue state = platform::JsonValue::MakeObject();
            game::GameProbe::Fill(state);
            return game::AimingBot::ChooseX(state);
        };
    // Holds cube ids, so a heavy cube seen at many looks still counts once.
    std::set<int> heavies;
    const int startCoins = game::GameProbe::Coins();
    int coins = startCoins;
    // Runs after each frame of Play below and changes these locals by reference, so it must not
    // outlive this function.
    bot.afterFrame = [&] {
        const int now = game::GameProbe::Coins();
        if (now > coins) result.chainPayments++;
        // Updated after a fall too, so that coins spent and then earned again register as a new
        // rise.
        coins = now;
        if (engine.GetTime().frameCount % HEAVY_LOOK_FRAMES != 0) return;
        for (const game::CubeView& c : game::GameProbe::BoardCubes())
            if (c.type == game::Cube::Type::HEAVY) heavies.insert(c.id);
    };
    const game::AutoplaySummary summary = bot.Play(plan.throws);
    result.score = summary.score;
    result.highest = summary.highest;
    result.throws = summary.throws;
    // The cast prevents integer division: 5 merges in 4 throws give 1.25, not 1. No throws give 0
    // instead of a division by zero.
    result.mergesPerThrow = summary.throws > 0 ? double(summary.merges) / summary.throws : 0;
    result.heavySeen = static_cast<int>(heavies.size());
    // The net change over the game, so any coins spent reduce it.
    result.coinsEarned = game::GameProbe::Coins() - startCoins;
    result.gameOver = game::GameProbe::IsGameOver();
    return result;
}

struct Statistic {
    double mean = 0, median = 0, p90 = 0;
};

// Takes its own copy because it sorts. For 10, 1, 3, 2 the mean is 4, the median (2 + 3) / 2 =
// 2.5, and p90 has rank ceil(3.6) = 4, which is the value 10. No values give zeros.
Statistic Describe(std::vector<double> values) {
    Statistic s;
    if (values.empty()) return s;
    std::sort(values.begin(), values.end());
    double sum = 0;
    for (double v : values) sum += v;
    const std::size_t n = values.size();
    s.mean = sum / double(n);
    s.median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    // The nearest rank: the smallest value at least 90 % of the games reach or stay below.
    const auto rank = static_cast<std::size_t>(std::ceil(0.9 * double(n)));
    // Ranks count from 1 and indexes from 0. The lower bound of 1 keeps the subtraction from
    // wrapping round.
    s.p90 = values[std::max<std::size_t>(rank, 1) - 1];
    return s;
}

void PrintTable(const Plan& plan, const std::vector<GameResult>& results) {
    std::string with;
    // Builds a tail such as ", with A=1 B=2.5", which stays empty when nothing was set.
    for (const auto& [name, value] : plan.settings) {
        char text[64];
        std::snprintf(text, sizeof text, "%g", double(value));
        with += (with.empty() ? ", with " : " ") + name + "=" + text;
    }
    std::printf("%d games of up to %d throws, %s, %s bot, seeds %u to %u%s\n", plan.games,
                plan.throws,
                plan.mode == game::GameConstants::GAME_MODE::ARCADE ? "ARCADE" : "NORMAL",
                plan.aim ? "aim" : "random", plan.seed,
                plan.seed + static_cast<std::uint32_t>(plan.games - 1), with.c_str());
    std::printf("%-18s %12s %12s %12s\n", "", "mean", "median", "p90");
    // Pairs a label with the way to read its number from a result. The lambdas capture nothing, so
    // they convert to plain function pointers, and a new statistic needs just one more row. Game
    // over counts as 1 or 0, which makes its mean the share of games lost: 3 of 4 gives 0.75.
    struct Row {
        const char* name;
        double (*of)(const GameResult&);
    };
    const Row rows[] = {
        {"score", [](const GameResult& r) { return double(r.score); }},
        {"highest cube", [](const GameResult& r) { return double(r.highest); }},
        {"throws", [](const GameResult& r) { return double(r.throws); }},
        {"merges per throw", [](const GameResult& r) { return r.mergesPerThrow; }},
        {"heavy cubes seen", [](const GameResult& r) { return double(r.heavySeen); }},
        {"chain payments", [](const GameResult& r) { return double(r.chainPayments); }},
        {"coins earned", [](const GameResult& r) { return double(r.coinsEarned); }},
        {"game over", [](const GameResult& r) { return r.gameOver ? 1.0 : 0.0; }},
    };
    for (const Row& row : rows) {
        std::vector<double> values;
        values.reserve(results.size());
        for (const GameResult& r : results) values.push_back(row.of(r));
        const Statistic s = Describe(std::move(values));
        std::printf("%-18s %12.2f %12.2f %12.2f\n", row.name, s.mean, s.median, s.p90);
    }
    const auto overs = std::count_if(results.begin(), results.end(),
                                     [](const GameResult& r) { return r.gameOver; });
    std::printf("game overs: %ld of %d\n", static_cast<long>(overs), plan.games);
    std::fflush(stdout);
}

bool WriteCsv(const std::string& path, const std::vector<GameResult>& results) {
    std::ofstream out(path, std::ios::out | std::ios::trunc);
    if (!out) return false;
    out << "game,seed,score,highest,throws,merges_per_throw,heavy_seen,chain_payments,"
           "coins_earned,game_over\n";
    // The row number is the game's index, since each worker stores its result under that index
    // whatever order the games finish in.
    for (std::size_t i = 0; i < results.size(); ++i) {
        const GameResult& r = results[i];
        char merges[32];
        std::snprintf(merges, sizeof merges, "%.4f", r.mergesPerThrow);
        out << i << ',' << r.seed << ',' << r.score << ',' << r.highest << ',' << r.throws << ','
            << merges << ',' << r.heavySeen << ',' << r.chainPayments << ',' << r.coinsEarned << ','
            << (r.gameOver ? 1 : 0) << '\n';
    }
    // Buffered rows may fail only when they are written out, for instance on a full disk, so the
    // stream is flushed before its state is returned.
    out.flush();
    return static_cast<bool>(out);
}

}  // namespace

int RunSimulate(const SubcommandCall& call) {
    Plan plan;
    // A filled optional is the exit code of a usage error, already reported; an empty one means
    // the plan is ready.
    if (auto failed = ReadPlan(call.args, plan)) return *failed;
    plan.assets = platform::Files::AssetsFolder(call.program);
    // A temporary folder the user chose is kept to.
    if (std::error_code ec;
        !std::getenv("TMPDIR") && std::filesystem::is_directory(MEMORY_FOLDER, ec))
        plan.folders = MEMORY_FOLDER;
#if defined(MERGELANE_ONE_THREAD)
    // A build for one thread plays every game on it.
    plan.jobs = 1;
#endif
    // Thousands of games would bury the table under their log lines.
    platform::Log::SetQuiet(true);

    // Sized in full before the threads start, so the vector never reallocates and each worker
    // writes a different element without a lock.
    std::vector<GameResult> results(static_cast<std::size_t>(plan.games));
    std::atomic<int> next{0};
    std::atomic<bool> noFolder{false};
    int done = 0;
    std::mutex progress;
    auto work = [&] {
        // The atomic increment hands each index to exactly one worker, and a quick worker simply
        // takes more games. Each worker leaves on drawing an index past the end.
        for (int i = next++; i < plan.games && !noFolder; i = next++) {
            std::optional<GameResult> result = PlayGame(plan, i);
            if (!result) {
                // Tells the other workers to stop too; each still finishes the game it is playing.
                noFolder = true;
                break;
            }
            results[static_cast<std::size_t>(i)] = *result;
            // Covers both the count and its printing, so the progress numbers appear in rising
            // order and lines do not mix.
            std::lock_guard<std::mutex> lock(progress);
            std::fprintf(stderr, "\rsimulate: %d of %d games", ++done, plan.games);
            std::fflush(stderr);
        }
    };
#if defined(MERGELANE_ONE_THREAD)
    work();
#else
    std::vector<std::thread> helpers;
    // Starts at 1 because the calling thread works as well, and starts no more threads than there
    // are games: 8 jobs for 3 games make 2 helpers and the caller.
    for (int j = 1; j < std::min(plan.jobs, plan.games); ++j) helpers.emplace_back(work);
    work();
    // Must come before the results are read, and before the locals that the workers use by
    // reference go away.
    for (std::thread& t : helpers) t.join();
#endif
    // The progress line returns to its start with each update and has no line end of its own.
    std::fprintf(stderr, "\n");
    // Leaves before the table, where games never played would count as results full of zeros.
    if (noFolder) {
        std::cerr << "mergelane: cannot make a data folder for the games in the temporary folder\n";
        return 1;
    }

    PrintTable(plan, results);
    // The table is out by now, so a CSV file that cannot be written costs the exit code but not
    // the statistics.
    if (!plan.csv.empty() && !WriteCsv(plan.csv, results)) {
        std::cerr << "mergelane: cannot write the CSV file '" << plan.csv << "'\n";
        return 1;
    }
    return 0;
}

}  // namespace app
