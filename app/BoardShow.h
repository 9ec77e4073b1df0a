// `mergelane board show FILE`: the records of a board file, for a bug report or a test set-up.
#pragma once

#include <iosfwd>
#include <string>

namespace app {

struct SubcommandCall;

/// `board show FILE`; a usage error (2) without exactly one FILE.
int RunBoardShow(const SubcommandCall& call);

/// Prints each record of the board file at `path` as one JSON line on `out`; what was left out,
/// and why a file is not a board or cannot be read (not a regular file, larger than
/// StorageManager::MAX_FILE_BYTES), in one line on `err`. 0 when the file is a board (an empty file
/// is an empty board), 1 when it cannot be read or is not one.
int BoardShow(const std::string& path, std::ostream& out, std::ostream& err);

}  // namespace app
