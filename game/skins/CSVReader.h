// The skin catalogue reader: the catalogue text split into lines once, rows into records on
// every read.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/skins/SkinCube.h"
#include "platform/render/Material.h"

namespace game {

/// Reads the comma-separated skin catalogue. Line 1 is the header, whose cell count limits the
/// columns read; a file whose first line is not that header (or its first few cells) is not a
/// catalogue and gives no skins. Every later line whose first cell is not empty is one
/// `SkinCube`. A row whose name holds a control character, or whose number cell is not a plain
/// decimal 32-bit integer, is skipped with its line number and the reason, and the other rows
/// still load.
class CSVReader {
public:
    /// Resource path of the game's catalogue.
    static constexpr const char* RESOURCE = "Skins/Skins";
    /// The catalogue's header. Its cells are matched without regard to case, quotes or the
    /// white space around them, and a leading byte-order mark is passed over.
    static constexpr const char* HEADER = "nameCube,description,price,cube,valueCube,type";

    /// One data line of the file as the reader saw it: a record, or why the line was skipped.
    struct Entry {
        /// 1-based line number in the file (the header is line 1).
        int line = 0;
        std::optional<SkinCube> record;
        std::string skipped;
    };
    /// The reason of a line with nothing in its first cell (blank lines too): skipped quietly,
    /// as such lines are how the catalogue leaves gaps.
    static constexpr const char* EMPTY_FIRST_CELL = "the first cell is empty";

    /// The catalogue of the running game, loaded on first use and kept for the rest of the run.
    /// The reader never changes after it is made, so games on several threads may share it.
    static const CSVReader& Instance();

    /// Loads the text resource `resourceName`; a missing resource is an empty catalogue with a
    /// log line.
    explicit CSVReader(std::string_view resourceName);
    /// A catalogue from text already read; `source` names it in log lines.
    static CSVReader FromText(std::string text, std::string source);

    /// The records in file order, parsed afresh. Skipped rows are logged, then one summary line
    /// (see Summary); a text that is not a catalogue logs one line saying why and gives none.
    std::vector<SkinCube> Read() const;
    /// Every line after the header, parsed afresh, except the empty one after a final line
    /// break; none when the text is not a catalogue. Nothing is logged.
    std::vector<Entry> ReadEntries() const;
    /// "<source>: R rows read, S skins, K skipped" for the entries of ReadEntries(). Lines with an
    /// empty first cell are the catalogue's gaps, not rows, and are not counted.
    std::string Summary(const std::vector<Entry>& entries) const;

    /// Whether the text was there to read.
    bool Loaded() const { return loaded_; }
    /// Whether the text was read and its first line is the catalogue's header.
    bool IsCatalogue() const { return loaded_ && refusal_.empty(); }
    /// Why a text that was read is not a catalogue; empty when it is one.
    const std::string& Refusal() const { return refusal_; }
    const std::vector<std::string>& Lines() const { return lines; }

    /// Splits at CR LF, LF CR, LF or CR, tried in that order at each break.
    static std::vector<std::string> SplitLines(std::string_view text);
    /// Splits at every comma that lies outside double quotes (an even number of quotes follows
    /// it to the line's end).
    static std::vector<std::string_view> SplitCells(std::string_view line);
    /// Drops every leading and trailing double quote and every backslash.
    static std::string CleanCell(std::string_view cell);
    /// Optional white space, an optional sign, decimal digits, optional white space, within the
    /// 32-bit range. Otherwise nullopt, with `why` saying what is wrong.
    static std::optional<std::int32_t> ParseNumber(std::string_view cell, std::string& why);

    /// Empty when `line` is the catalogue's header or its first few cells, else what is wrong.
    static std::string HeaderProblem(std::string_view line);

    /// Whether a catalogue `cube` text may name a resource: no path separator, no "..", not
    /// empty.
    static bool IsSafeResourceName(std::string_view name);
    /// The material a skin of type 0 wears, from "Skins/" + its `cube` text; none (with a log
    /// line) when the name is refused or the resource is missing.
    static std::optional<platform::Material> LoadMaterial(const SkinCube& skin);

private:
    CSVReader() = default;
    /// Takes the text read from `source_`: splits its lines and checks its header.
    void Take(std::string text);
    Entry ParseRow(int lineNumber, std::string_view line, std::size_t columns) const;

    std::string source_;
    std::string data;
    std::vector<std::string> lines;
    bool loaded_ = false;
    std::string refusal_;
};

}  // namespace game
