// `mergelane skins check FILE`: what the game would read from a skin catalogue.
#pragma once

#include "app/Subcommands.h"

namespace app {

/// Prints one JSON line per data line of the catalogue FILE: its record, or why it is skipped;
/// then the reader's summary line on the error stream. Exit 0; 1 when the file cannot be read or
/// is not a catalogue (its first line is not the header), saying why; 2 for a usage error.
int RunSkinsCheck(const SubcommandCall& call);

}  // namespace app
