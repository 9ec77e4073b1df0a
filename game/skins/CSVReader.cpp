// The catalogue's line and cell rules, written as scanners: a pattern matcher that recurses per
// character would overflow the stack on one long line.
#include "game/skins/CSVReader.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <map>
#include <mutex>

#include "platform/engine/EngineContext.h"
#include "platform/engine/Log.h"
#include "platform/render/MaterialFile.h"
#include "platform/storage/Files.h"
#include "platform/storage/Resources.h"

namespace game {

namespace {

// Turns catalogue text into skin records in two stages. Loading, through Instance, the resource
// constructor or FromText, keeps the text, its lines and, when the first line is not the header, a
// refusal reason. Read and ReadEntries then parse the kept lines afresh on each call and leave the
// reader unchanged. Within a row the order is SplitCells, CleanCell, then ParseNumber for the
// number columns, so the quotes still guard commas while the line is split. A bad row costs only
// itself, while a refused header costs the whole file.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

/// The cell as it stands in the file, shortened for a log line.
std::string Quoted(std::string_view cell) {
    constexpr std::size_t MAX = 40;
    std::string out = "\"";
    out += cell.substr(0, MAX);
    if (cell.size() > MAX) out += "...";
    out += "\"";
    return out;
}

// The order is the column order: HeaderProblem compares cell k with entry k and ParseRow switches
// on the same k, so a reordering must reach both of them and HEADER.
const char* const COLUMN_NAMES[] = {"nameCube", "description", "price",
                                    "cube",     "valueCube",   "type"};

// The UTF-8 mark. Left in place it would count as part of the first cell, and "nameCube" would not
// match.
constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

bool IsControl(char c) {
    // Plain char may be signed, and then bytes from 0x80 up would be negative and pass the `<
    // 0x20` test; the cast keeps UTF-8 letters from being taken for control characters.
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7F;
}

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

// The sizes are compared first because std::equal reads as many characters of `b` as `a` has. Only
// A to Z are folded, so the result does not depend on the locale.
bool SameName(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

/// A line of any bytes as a log line may show it: shortened, with every byte that is not
/// printable ASCII written as \xHH.
std::string Shown(std::string_view line) {
    constexpr std::size_t MAX = 40;
    static constexpr char HEX[] = "0123456789abcdef";
    std::string out = "\"";
    for (std::size_t i = 0; i < line.size() && i < MAX; ++i) {
        const auto u = static_cast<unsigned char>(line[i]);
        if (u >= 0x20 && u < 0x7F) {
            out += line[i];
        } else {
            out += "\\x";
            // High half of the byte first, then the low half: 0xEF comes out as \xef.
            out += HEX[u >> 4];
            out += HEX[u & 15];
        }
    }
    if (line.size() > MAX) out += "...";
    out += "\"";
    return out;
}

// The current engine's own folder wins; the general one serves when no engine is current or its
// folder is not set.
std::string AssetsFolderOfThisGame() {
    const platform::EngineContext* engine = platform::EngineContext::Current();
    if (engine && !engine->AssetsDir().empty()) return engine->AssetsDir();
    return platform::Files::AssetsFolder();
}

}  // namespace

const CSVReader& CSVReader::Instance() {
    // One reader per assets folder, made once; two games of one process may ask together.
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<const CSVReader>> readers;
    const std::string folder = AssetsFolderOfThisGame();
    // Held through the load as well, so a second caller waits for the finished reader instead of
    // loading the file again.
    std::lock_guard lock(mutex);
    // Creates an empty slot for a new folder. Map nodes do not move, so a reader handed out
    // earlier stays valid when other folders are added.
    auto& slot = readers[folder];
    if (!slot) {
        // The default constructor is private, which std::make_unique could not call.
        auto reader = std::unique_ptr<CSVReader>(new CSVReader());
        reader->source_ = std::string(RESOURCE);
        if (auto text = platform::Resources::LoadText(folder, RESOURCE)) {
            reader->Take(std::move(*text));
        } else {
            platform::Log::Info(std::string("No skin catalogue at ") + RESOURCE +
                                ": no skins this run");
            // Splitting the empty text gives one empty line, so `lines` is never without an
            // element. `loaded_` stays false and `refusal_` empty, which makes Read return nothing
            // without logging again.
            reader->lines = SplitLines(reader->data);
        }
        // Filled last: if the load throws, the slot stays empty and the next call tries again.
        slot = std::move(reader);
    }
    return *slot;
}

CSVReader::CSVReader(std::string_view resourceName) : source_(resourceName) {
    if (auto text = platform::Resources::LoadText(resourceName)) {
        Take(std::move(*text));
    } else {
        platform::Log::Info("No skin catalogue at " + source_ + ": no skins this run");
        lines = SplitLines(data);
    }
}

CSVReader CSVReader::FromText(std::string text, std::string source) {
    CSVReader reader;
    reader.source_ = std::move(source);
    reader.Take(std::move(text));
    return reader;
}

void CSVReader::Take(std::string text) {
    data = std::move(text);
    loaded_ = true;
    lines = SplitLines(data);
    // `lines[0]` exists even for an empty text, as SplitLines returns at least one piece.
    refusal_ = HeaderProblem(lines[0]);
}

std::string CSVReader::HeaderProblem(std::string_view line) {
    if (line.empty()) return "its first line is empty";
    std::string_view first = line;
    if (first.starts_with(BYTE_ORDER_MARK)) first.remove_prefix(BYTE_ORDER_MARK.size());
    const std::vector<std::string_view> cells = SplitCells(first);
    // The shorter of the two decides, so a header of three matching cells passes, and cells after
    // the sixth are not compared.
    const std::size_t n = std::min(cells.size(), std::size(COLUMN_NAMES));
    for (std::size_t k = 0; k < n; ++k) {
        // Quotes go first and white space second, so a cell written as `" Price "` still matches
        // "price".
        if (!SameName(Trimmed(CleanCell(cells[k])), COLUMN_NAMES[k]))
            return "its first line is " + Shown(line) + ", not the header " + HEADER;
    }
    return {};
}

std::vector<std::string> CSVReader::SplitLines(std::string_view text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c != '\r' && c != '\n') {
            ++i;
            continue;
        }
        // The text before the break, without the break itself; two breaks in a row give an empty
        // line, which keeps the line numbers true.
        out.emplace_back(text.substr(start, i - start));
        // A CR LF or an LF CR is one break; a lone CR or LF is one too.
        const bool pair =
            i + 1 < text.size() && (text[i + 1] == '\r' || text[i + 1] == '\n') && text[i + 1] != c;
        // Only two different break characters make a pair. In "a\r\nb" one break is passed, while
        // "a\n\nb" has two and an empty line between them.
        i += pair ? 2 : 1;
        start = i;
    }
    // The rest is added even when empty: "a\n" gives "a" and "", and ReadEntries drops that last
    // piece.
    out.emplace_back(text.substr(start));
    return out;
}

// The cells are views into `line`, so its storage must outlive them.
std::vector<std::string_view> CSVReader::SplitCells(std::string_view line) {
    // A comma splits when the rest of the line holds an even number of quotes: walk from the
    // end, keeping the parity of the quotes seen so far.
    std::vector<std::size_t> splits;
    // Nothing follows the last character, and zero quotes is an even number. In `a,"b,c",d` the
    // comma between b and c has one quote after it and stays; the outer two have none and two, and
    // split.
    bool evenAfter = true;
    for (std::size_t i = line.size(); i-- > 0;) {
        if (line[i] == '"')
            evenAfter = !evenAfter;
        else if (line[i] == ',' && evenAfter)
            splits.push_back(i);
    }
    std::vector<std::string_view> cells;
    cells.reserve(splits.size() + 1);
    std::size_t start = 0;
    // The positions were gathered from the end, so they are walked backwards to give the cells in
    // line order.
    for (auto it = splits.rbegin(); it != splits.rend(); ++it) {
        cells.push_back(line.substr(start, *it - start));
        start = *it + 1;
    }
    // The piece after the last comma; a line without a splitting comma becomes one cell, and so
    // does an empty line.
    cells.push_back(line.substr(start));
    return cells;
}

std::string CSVReader::CleanCell(std::string_view cell) {
    // Only the runs of quotes at the two ends are cut; quotes further in stay, while backslashes
    // are dropped wherever they stand.
    std::size_t b = 0, e = cell.size();
    while (b < e && cell[b] == '"') ++b;
    while (e > b && cell[e - 1] == '"') --e;
    std::string out;
    out.reserve(e - b);
    for (std::size_t i = b; i < e; ++i)
        if (cell[i] != '\\') out.push_back(cell[i]);
    return out;
}

std::optional<std::int32_t> CSVReader::ParseNumber(std::string_view cell, std::string& why) {
    std::size_t b = 0, e = cell.size();
    while (b < e && IsSpace(cell[b])) ++b;
    while (e > b && IsSpace(cell[e - 1])) --e;
    const std::string_view body = cell.substr(b, e - b);
    if (body.empty()) {
        why = "is empty";
        return std::nullopt;
    }
    // Index of the first digit, 1 when a sign is present.
    std::size_t digits = 0;
    bool negative = false;
    if (body[0] == '+' || body[0] == '-') {
        negative = body[0] == '-';
        digits = 1;
    }
    // A sign alone has no digits, and without this test it would be read as 0.
    if (digits == body.size()) {
        why = Quoted(cell) + " is not a decimal whole number";
        return std::nullopt;
    }
    for (std::size_t i = digits; i < body.size(); ++i)
        if (body[i] < '0' || body[i] > '9') {
            why = Quoted(cell) + " is not a decimal whole number";
            return std::nullopt;
        }
    // Accumulate as a wider number with an early stop, so any number of digits is safe.
    std::int64_t value = 0;
    // One above the largest int32, 2147483648, because that is the magnitude of the smallest one:
    // "-2147483648" must pass here and fit after the negation.
    constexpr std::int64_t LIMIT = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    for (std::size_t i = digits; i < body.size(); ++i) {
        value = value * 10 + (body[i] - '0');
        // Stopping just past the limit keeps `value` far from the 64-bit range however long the
        // cell is, and it is still large enough for the range check below to refuse it.
        if (value > LIMIT) break;
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<std::int32_t>::max() ||
        value < std::numeric_limits<std::int32_t>::min()) {
        why = Quoted(cell) + " is out of the 32-bit range";
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

CSVReader::Entry CSVReader::ParseRow(int lineNumber, std::string_view line,
                                     std::size_t columns) const {
    Entry entry;
    entry.line = lineNumber;
    const std::vector<std::string_view> cells = SplitCells(line);
    // This tests the raw cell, so a first cell of two quotes is not empty and the row goes on with
    // an empty name.
    if (cells.empty() || cells[0].empty()) {
        entry.skipped = EMPTY_FIRST_CELL;
        return entry;
    }
    SkinCube skin;
    // Cells beyond the header's count or the six known columns are ignored. Columns that a short
    // row lacks keep the defaults of SkinCube, so a row with no price cell costs 0.
    const std::size_t n = std::min({columns, cells.size(), std::size(COLUMN_NAMES)});
    for (std::size_t k = 0; k < n; ++k) {
        std::string cell = CleanCell(cells[k]);
        switch (k) {
            case 0: {
                const auto control = std::find_if(cell.begin(), cell.end(), IsControl);
                if (control != cell.end()) {
                    static constexpr char HEX[] = "0123456789abcdef";
                    const auto u = static_cast<unsigned char>(*control);
                    entry.skipped = std::string("nameCube holds the control character 0x") +
                                    HEX[u >> 4] + HEX[u & 15];
                    return entry;
                }
                skin.nameCube = std::move(cell);
                break;
            }
            case 1:
                skin.description = std::move(cell);
                break;
            case 3:
                skin.cube = std::move(cell);
                break;
            // Columns 2, 4 and 5, the numbers. An empty cell that is present is an error here,
            // unlike one that is absent, and the reason begins with the column's name.
            default: {
                std::string why;
                const std::optional<std::int32_t> number = ParseNumber(cell, why);
                if (!number) {
                    entry.skipped = std::string(COLUMN_NAMES[k]) + " " + why;
                    return entry;
                }
                (k == 2 ? skin.price : k == 4 ? skin.valueCube : skin.type) = *number;
            }
        }
    }
    // Set only after every column has passed, so an entry holds either a record or a reason.
    entry.record = std::move(skin);
    return entry;
}

std::vector<CSVReader::Entry> CSVReader::ReadEntries() const {
    std::vector<Entry> out;
    if (!refusal_.empty() || lines.size() <= 1) return out;
    // The header sets the width for all rows: with "nameCube,description,price" the later columns
    // are not read even where a row has them.
    const std::size_t columns = SplitCells(lines[0]).size();
    std::size_t last = lines.size();
    // The empty piece after a final line break is the end of the file, not a line of it.
    if (lines.back().empty()) --last;
    for (std::size_t i = 1; i < last; ++i)
        out.push_back(ParseRow(static_cast<int>(i + 1), lines[i], columns));
    return out;
}

std::string CSVReader::Summary(const std::vector<Entry>& entries) const {
    // Three skins, one bad row and two gaps give 4 rows read, 3 skins, 1 skipped.
    std::size_t rows = 0, skins = 0;
    for (const Entry& e : entries) {
        if (e.record)
            ++skins;
        else if (e.skipped == EMPTY_FIRST_CELL)
            continue;
        ++rows;
    }
    return source_ + ": " + std::to_string(rows) + " rows read, " + std::to_string(skins) +
           " skins, " + std::to_string(rows - skins) + " skipped";
}

std::vector<SkinCube> CSVReader::Read() const {
    std::vector<SkinCube> out;
    if (!refusal_.empty()) {
        platform::Log::Info(source_ + " is not a skin catalogue: " + refusal_ +
                            "; no skins this run");
        return out;
    }
    std::vector<Entry> entries = ReadEntries();
    for (Entry& e : entries) {
        if (e.record) {
            out.push_back(*e.record);
        } else if (e.skipped != EMPTY_FIRST_CELL) {
            platform::Log::Info(source_ + " line " + std::to_string(e.line) +
                                " skipped: " + e.skipped);
        }
    }
    // A missing resource was already logged when the reader was made, so it gets no summary.
    if (loaded_) platform::Log::Info(Summary(entries));
    return out;
}

bool CSVReader::IsSafeResourceName(std::string_view name) {
    // Two dots are refused anywhere in the name, so "a..b" fails as well.
    return !name.empty() && name.find('/') == std::string_view::npos &&
           name.find('\\') == std::string_view::npos && name.find("..") == std::string_view::npos;
}

std::optional<platform::Material> CSVReader::LoadMaterial(const SkinCube& skin) {
    // Checked before the text is joined to "Skins/", so that a catalogue cell cannot lead out of
    // that folder.
    if (!IsSafeResourceName(skin.cube)) {
        platform::Log::Info("Skin \"" + skin.nameCube + "\" names no usable material: \"" +
                            skin.cube.substr(0, 60) + "\"");
        return std::nullopt;
    }
    std::optional<platform::Material> material = platform::MaterialFile::Load("Skins/" + skin.cube);
    if (!material)
        platform::Log::Info("Skin \"" + skin.nameCube + "\" has no material Skins/" + skin.cube);
    return material;
}

}  // namespace game
