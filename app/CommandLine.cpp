// The game's options, read with CLI11 and then checked to the last character: a value the game
// would have to guess at is refused, so a script learns of its typo at once.
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <iostream>
#include <limits>
#include <string_view>

#include "app/Subcommands.h"

namespace app {

namespace {

// Turns the argument list into checked Options, or into an exit code when no game is to run. CLI11
// only splits the arguments; numbers, times and sizes arrive as text and go through the strict
// parsers here, which return nothing for a value they cannot take whole. Parse then checks the
// options one after another and stops at the first bad one, so one run reports one error. Rules
// between options, such as those of --replay, come after the values they depend on.
constexpr int MIN_WINDOW_SIDE = 64;
constexpr int MAX_WINDOW_SIDE = 8192;
constexpr int MAX_AUTOPLAY = 1000000;
constexpr int MAX_FRAMES = 100000000;

/// A whole number of digits only (no sign, blank, base prefix or exponent) within [low, high].
template <typename T>
std::optional<T> ParseWhole(std::string_view text, T low, T high) {
    // from_chars would take a leading minus for a signed type, so the first character must be a
    // digit. This also settles the empty text before front() is read.
    if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
    T value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Two cases fail here: a number too large for T, which from_chars reports as an error, and
    // text left over, as in "12x", where the parse stops at the x before the end.
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    if (value < low || value > high) return std::nullopt;
    return value;
}

// Returns the usage error code, so a caller can report and build its Result in a single
// expression.
int Refuse(std::string_view option, std::string_view takes, const std::string& got) {
    std::cerr << "mergelane: " << option << " takes " << takes << ", got '" << got << "'\n";
    return CommandLine::USAGE_ERROR;
}

}  // namespace

// Splits at the first 'x': "540x960" gives 540 and 960, while "540x960x2" leaves "960x2" as the
// height and is refused. The outputs are written only once both sides are good, so a failed call
// leaves the caller's size as it was.
bool CommandLine::ParseWindowSize(const std::string& text, int& width, int& height) {
    auto x = text.find('x');
    if (x == std::string::npos) return false;
    std::string_view view(text);
    auto w = ParseWhole(view.substr(0, x), MIN_WINDOW_SIDE, MAX_WINDOW_SIDE);
    auto h = ParseWhole(view.substr(x + 1), MIN_WINDOW_SIDE, MAX_WINDOW_SIDE);
    if (!w || !h) return false;
    width = *w;
    height = *h;
    return true;
}

std::optional<int> CommandLine::ParseCount(const std::string& text, int low, int high) {
    return ParseWhole<int>(text, low, high);
}

// Parsed as 32 bits unsigned, since the upper half of the range would not fit an int; 4294967296
// overflows and is refused.
std::optional<std::uint32_t> CommandLine::ParseSeed(const std::string& text) {
    return ParseWhole<std::uint32_t>(text, 0, std::numeric_limits<std::uint32_t>::max());
}

std::optional<platform::LocalDateTime> CommandLine::ParseClock(const std::string& text) {
    // The shape is checked here, digit by digit, so that nothing after the seconds (a zone, a
    // fraction) is silently dropped; the calendar's own checks stay with the clock.
    static constexpr std::string_view SHAPE = "dddd-dd-ddTdd:dd:dd";
    if (text.size() != SHAPE.size()) return std::nullopt;
    for (std::size_t i = 0; i < SHAPE.size(); ++i) {
        bool digit = text[i] >= '0' && text[i] <= '9';
        // A 'd' in SHAPE stands for one digit, and any other character must match itself.
        // "2024-03-01T09:30:00" passes; the same text with a Z at the end has 20 characters
        // instead of 19 and has already failed on length.
        if (SHAPE[i] == 'd' ? !digit : text[i] != SHAPE[i]) return std::nullopt;
    }
    // Year 0000 fits the shape, so it needs a check of its own.
    if (text.compare(0, 4, "0000") == 0) return std::nullopt;
    return platform::LocalDateTime::ParseIso(text);
}

CommandLine::Result CommandLine::Parse(int argc, const char* const* argv) {
    CLI::App cli{"Mergelane: throw the cubes, merge equal numbers, go for the highest cube.",
                 "mergelane"};
    cli.set_version_flag("--version", std::string("mergelane ") + MERGELANE_VERSION);
    Options opt;
    // Options with their own syntax are bound to strings, not to numbers, so that our parsers and
    // not CLI11's conversions decide what is valid.
    std::string seed, clock, window, frames, autoplay;
    auto* sceneOption =
        cli.add_option("--scene", opt.scene, "Start at a named scene (Main, Start, ...)")
            ->type_name("NAME");
    auto* dataOption =
        cli.add_option("--data-dir", opt.dataDir, "Folder of the preferences and the saved board")
            ->type_name("DIR");
    auto* seedOption = cli.add_option("--seed", seed, "Seed of the random source, 0 to 4294967295")
                           ->type_name("N");
    auto* clockOption = cli.add_option("--clock", clock, "Start the local clock at this local time")
                            ->type_name("YYYY-MM-DDTHH:MM:SS");
    cli.add_flag("--phone", opt.phone, "Phone platform with simulated services");
    cli.add_flag("--headless", opt.headless, "No window and no sound");
    cli.add_flag("--drive", opt.drive, "JSON-lines automation on standard input and output");
    auto* autoplayOption =
        cli.add_option("--autoplay", autoplay, "A bot throws N cubes, then prints a summary")
            ->type_name("N");
    auto* screenshotOption =
        cli.add_option("--screenshot", opt.screenshot, "Write a PNG of the last frame to FILE")
            ->type_name("FILE");
    auto* framesOption =
        cli.add_option("--frames", frames, "Run N frames, then exit")->type_name("N");
    auto* windowOption =
        cli.add_option("--window", window, "Window size, each side 64 to 8192 (default 540x960)")
            ->type_name("WxH");
    cli.add_flag("--fps", opt.fps, "Show the frame rate");
    cli.add_flag("--developer", opt.developer, "Show the tuning panel");
    std::string until;
    auto* recordOption =
        cli.add_option("--record", opt.record, "Record the game into FILE (JSON lines)")
            ->type_name("FILE");
    auto* replayOption =
        cli.add_option("--replay", opt.replay, "Replay the game recorded in FILE, print its hash")
            ->type_name("FILE");
    auto* untilOption =
        cli.add_option("--until", until, "With --replay: stop after frame N, print the state")
            ->type_name("N");

    std::string tools;
    // An empty verb or argument adds no blank, so the help has no doubled or trailing spaces.
    for (const Subcommand& t : Subcommands())
        tools += std::string("\n  mergelane ") + t.name + (*t.verb ? " " : "") + t.verb +
                 (*t.takes ? " " : "") + t.takes;
    if (!tools.empty()) cli.footer("Tools:" + tools);

    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help and --version end the parse with exit code 0 and print as CLI11 prints them;
        // any other of its errors is a usage error like ours, one line and exit code 2.
        if (e.get_exit_code() == 0) return {std::nullopt, cli.exit(e)};
        std::cerr << "mergelane: " << e.what() << " (mergelane --help lists the options)\n";
        return {std::nullopt, USAGE_ERROR};
    }

    // Counts occurrences instead of looking at the value, which tells an option left out from one
    // given an empty text, such as --scene "".
    auto given = [](const CLI::Option* option) { return option->count() > 0; };
    if (given(sceneOption) && opt.scene.empty())
        return {std::nullopt, Refuse("--scene", "a scene name", opt.scene)};
    if (given(dataOption) && opt.dataDir.empty())
        return {std::nullopt, Refuse("--data-dir", "a folder", opt.dataDir)};
    if (given(screenshotOption) && opt.screenshot.empty())
        return {std::nullopt, Refuse("--screenshot", "a PNG file name", opt.screenshot)};
    if (given(seedOption)) {
        opt.seed = ParseSeed(seed);
        if (!opt.seed)
            return {std::nullopt, Refuse("--seed", "a whole number from 0 to 4294967295", seed)};
    }
    if (given(clockOption)) {
        opt.clock = ParseClock(clock);
        if (!opt.clock)
            return {std::nullopt,
                    Refuse("--clock", "a local time YYYY-MM-DDTHH:MM:SS from year 0001 on", clock)};
    }
    if (given(autoplayOption)) {
        auto n = ParseWhole(autoplay, 0, MAX_AUTOPLAY);
        if (!n)
            return {std::nullopt,
                    Refuse("--autoplay", "a whole number from 0 to 1000000", autoplay)};
        opt.autoplay = *n;
    }
    if (given(framesOption)) {
        // Zero is a valid count and differs from unset: --frames 0 sets the field to 0, while
        // leaving the option out keeps it empty.
        opt.frames = ParseWhole(frames, 0, MAX_FRAMES);
        if (!opt.frames)
            return {std::nullopt, Refuse("--frames", "a whole number from 0 to 100000000", frames)};
    }
    if (given(recordOption) && opt.record.empty())
        return {std::nullopt, Refuse("--record", "a file name", opt.record)};
    if (given(replayOption) && opt.replay.empty())
        return {std::nullopt, Refuse("--replay", "a file name", opt.replay)};
    if (given(untilOption)) {
        // The type is named because the field has 64 bits and the limits are ints; deduction would
        // settle on int.
        opt.until = ParseWhole<std::uint64_t>(until, 0, MAX_FRAMES);
        if (!opt.until)
            return {std::nullopt, Refuse("--until", "a whole number from 0 to 100000000", until)};
        if (!given(replayOption)) {
            std::cerr << "mergelane: --until needs --replay\n";
            return {std::nullopt, USAGE_ERROR};
        }
    }
    // Whatever is missing from this list may go with --replay: --until, --window, --screenshot and
    // --fps. A new option that changes how a game starts or plays belongs in the list. The flags
    // have no saved pointer and are looked up by name; CLI11 throws on an unknown name, so the
    // spelling must match the registration above.
    if (given(replayOption)) {
        // The recording says how its game started; an option that would change that is refused.
        for (const CLI::Option* o :
             {sceneOption, dataOption, seedOption, clockOption, autoplayOption, framesOption,
              recordOption, cli.get_option("--phone"), cli.get_option("--developer"),
              cli.get_option("--drive"), cli.get_option("--headless")}) {
            if (!given(o)) continue;
            std::cerr << "mergelane: --replay takes its game from the recording, not from "
                      << o->get_name() << "\n";
            return {std::nullopt, USAGE_ERROR};
        }
        // Headless unless a window is asked for.
        opt.headless = !given(windowOption);
    }
    // Without --window the parser is not called, and the default size in Options stands.
    if (given(windowOption) && !ParseWindowSize(window, opt.windowWidth, opt.windowHeight))
        return {std::nullopt,
                Refuse("--window", "WIDTHxHEIGHT, each a whole number from 64 to 8192", window)};
    return {std::move(opt), 0};
}

}  // namespace app
