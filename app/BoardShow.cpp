// Printing a board file's records.
#include "app/BoardShow.h"

#include <iostream>
#include <ostream>

#include "app/CommandLine.h"
#include "app/Subcommands.h"
#include "game/persistence/JsonHelper.h"
#include "game/persistence/StorageManager.h"
#include "platform/engine/Log.h"
#include "platform/storage/Files.h"
#include "platform/storage/JsonValue.h"

namespace app {

// Reads one board file, parses it and prints its records as JSON lines. The subcommand's entry
// checks the argument count and silences the log, then hands the path and the standard streams to
// BoardShow. There each way of failing becomes a line on the error stream, while the output stream
// gets records alone, so a script can pipe them.
int RunBoardShow(const SubcommandCall& call) {
    if (call.args.size() != 1) {
        std::cerr << "mergelane: board show takes one FILE\n";
        return CommandLine::USAGE_ERROR;
    }
    // A file that cannot be read is said in this command's own line, not twice.
    platform::Log::SetQuiet(true);
    return BoardShow(call.args[0], std::cout, std::cerr);
}

int BoardShow(const std::string& path, std::ostream& out, std::ostream& err) {
    const platform::Files::ReadResult file =
        platform::Files::Read(path, game::StorageManager::MAX_FILE_BYTES);
    if (file.failure == platform::Files::ReadFailure::Missing) {
        err << path << ": no such file\n";
        return 1;
    }
    if (!file.text) {
        err << path << ": cannot be read: " << file.why << "\n";
        return 1;
    }
    const std::optional<std::string>& text = file.text;
    // Settled before parsing: an empty text is no JSON, yet it counts as an empty board and ends
    // with 0.
    if (text->empty()) {
        err << path << ": empty, no board saved\n";
        return 0;
    }
    const game::JsonHelper::Read read = game::JsonHelper::FromJson(*text);
    if (!read.ok) {
        err << path << ": not a board: " << read.error << "\n";
        return 1;
    }
    if (read.byteOrderMark) err << path << ": begins with a byte-order mark\n";
    for (const game::CubeStorage& record : read.wrapper.Items) {
        std::string line;
        record.AppendJson(line);
        out << line << '\n';
    }
    // Records left out do not change the exit code: two good records and one skipped print two
    // lines and still return 0.
    for (const std::string& why : read.skipped) err << path << ": " << why << ", left out\n";
    if (read.dropped > 0)
        err << path << ": " << read.dropped << " more records past the first "
            << game::JsonHelper::MAX_ITEMS << " left out\n";
    return 0;
}

}  // namespace app
