// `mergelane services show`: what the services were told, from the records in the data folder.
#pragma once

#include "app/Subcommands.h"

namespace app {

/// Prints each record (achievements, scores, channels, notifications, reports) as one JSON
/// object a line. Takes `--data-dir DIR`, as the game does; exit 1 when there are no records.
int RunServicesShow(const SubcommandCall& call);

}  // namespace app
