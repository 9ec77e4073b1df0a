// `mergelane skins check FILE`: what the game would read from a skin catalogue.
#pragma once

#include "app/Subcommands.h"

namespace app {

/// Prints one JSON line per data line of the catalogue FILE: its record, or why it is skipped.
/// Exit 0; 1 when the file cannot be read; 2 for a usage error.
int RunSkinsCheck(const SubcommandCall& call);

}  // namespace app
