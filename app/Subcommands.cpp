// The subcommand table. A tool is one line here plus its own file in app/ with its run function.
#include "app/Subcommands.h"

#include <cstring>
#include <iostream>

#include "app/BoardShow.h"
#include "app/CommandLine.h"
#include "app/ServicesShow.h"
#include "app/Simulate.h"
#include "app/SkinsCheck.h"

namespace app {

namespace {

const std::vector<Subcommand>& Table() {
    static const std::vector<Subcommand> table = {
        // One line per tool, its run function declared in the tool's own header in app/.
        {"board", "show", "FILE", &RunBoardShow},
        {"skins", "check", "FILE", &RunSkinsCheck},
        {"services", "show", "[--data-dir DIR]", &RunServicesShow},
        // No verb: the options follow the name.
        {"simulate", "",
         "--games N --throws M [--mode NORMAL|ARCADE] [--seed S] [--jobs J] "
         "[--bot aim|random] [--set NAME=VALUE ...] [--csv FILE]",
         &RunSimulate},
    };
    return table;
}

void PrintUsage(const char* name) {
    std::cerr << "mergelane: " << name << " takes";
    const char* sep = " ";
    for (const auto& s : Subcommands()) {
        if (std::strcmp(s.name, name) != 0) continue;
        std::cerr << sep << s.verb << (*s.verb && *s.takes ? " " : "") << s.takes;
        sep = " | ";
    }
    std::cerr << "\n";
}

}  // namespace

std::span<const Subcommand> Subcommands() {
    return Table();
}

bool RunSubcommand(int argc, const char* const* argv, int& exitCode) {
    if (argc < 2) return false;
    const char* name = argv[1];
    bool known = false;
    for (const auto& s : Subcommands()) {
        if (std::strcmp(s.name, name) != 0) continue;
        known = true;
        const bool verbless = *s.verb == '\0';
        if (!verbless && (argc < 3 || std::strcmp(s.verb, argv[2]) != 0)) continue;
        SubcommandCall call{argv[0], {argv + (verbless ? 2 : 3), argv + argc}};
        exitCode = s.run(call);
        return true;
    }
    if (!known) return false;
    PrintUsage(name);
    exitCode = CommandLine::USAGE_ERROR;
    return true;
}

}  // namespace app
