// The skin catalogue reader on any bytes: every line after the header is a record or a reason,
// in order; a line's cells joined by commas give the line back; a cleaned cell keeps no
// backslash (its outer quotes go before the backslashes, so `a""\` keeps its two quotes).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/skins/CSVReader.h"

using game::CSVReader;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    const CSVReader reader = CSVReader::FromText(text, "fuzz");
    int last = 1;
    for (const CSVReader::Entry& e : reader.ReadEntries()) {
        if (e.line <= last) std::abort();
        last = e.line;
        if (e.record.has_value() == !e.skipped.empty()) std::abort();
    }
    for (const std::string& line : reader.Lines()) {
        if (line.find_first_of("\r\n") != std::string::npos) std::abort();
        std::string joined;
        for (std::string_view cell : CSVReader::SplitCells(line)) {
            joined += cell;
            joined += ',';
            const std::string clean = CSVReader::CleanCell(cell);
            if (clean.find('\\') != std::string::npos) std::abort();
        }
        joined.pop_back();
        if (joined != line) std::abort();
    }
    return 0;
}
