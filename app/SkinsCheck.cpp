// The catalogue check: the game's own reader over a file, so a catalogue is checked by the
// rules it will be played with.
#include "app/SkinsCheck.h"

#include <iostream>
#include <vector>

#include "app/CommandLine.h"
#include "game/skins/CSVReader.h"
#include "platform/engine/Log.h"
#include "platform/storage/Files.h"
#include "platform/storage/JsonValue.h"

namespace app {

int RunSkinsCheck(const SubcommandCall& call) {
    if (call.args.size() != 1) {
        std::cerr << "mergelane: skins check takes FILE\n";
        return CommandLine::USAGE_ERROR;
    }
    const std::string& path = call.args[0];
    platform::Log::SetQuiet(true);
    // The game reads its catalogue through the same guard, with the same cap.
    platform::Files::ReadResult file = platform::Files::Read(path);
    if (!file.text) {
        std::cerr << "mergelane: cannot read " << path << ": " << file.why << "\n";
        return 1;
    }
    const game::CSVReader reader = game::CSVReader::FromText(std::move(*file.text), path);
    if (!reader.IsCatalogue()) {
        std::cerr << "mergelane: " << path << " is not a skin catalogue: " << reader.Refusal()
                  << "\n";
        return 1;
    }
    const std::vector<game::CSVReader::Entry> entries = reader.ReadEntries();
    for (const game::CSVReader::Entry& e : entries) {
        platform::JsonValue line = platform::JsonValue::MakeObject().Set("line", e.line);
        if (e.record) {
            const game::SkinCube& s = *e.record;
            line.Set("record", platform::JsonValue::MakeObject()
                                   .Set("nameCube", s.nameCube)
                                   .Set("description", s.description)
                                   .Set("price", s.price)
                                   .Set("cube", s.cube)
                                   .Set("valueCube", s.valueCube)
                                   .Set("type", s.type));
        } else {
            line.Set("skipped", e.skipped);
        }
        std::cout << line.Dump() << '\n';
    }
    std::cerr << reader.Summary(entries) << "\n";
    return 0;
}

}  // namespace app
