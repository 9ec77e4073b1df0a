// The balancing simulator: many headless bot games, one engine per thread, and a table of how
// they went.
#pragma once

#include "app/Subcommands.h"

namespace app {

/// `mergelane simulate --games N --throws M [--mode NORMAL|ARCADE] [--seed S] [--jobs J]
/// [--bot aim|random] [--set NAME=VALUE ...] [--csv FILE]`. Game i plays from seed S + i, so the
/// table is the same whatever J is. Prints the table on standard output and a progress line on
/// standard error; 2 for a usage error, 1 when the CSV file cannot be written.
int RunSimulate(const SubcommandCall& call);

}  // namespace app
