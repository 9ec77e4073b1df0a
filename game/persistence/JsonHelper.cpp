// Board file text: the wrapper object, its compact and indented forms, and a forgiving read.
#include "game/persistence/JsonHelper.h"

#include "platform/storage/JsonValue.h"

namespace game {

namespace {

// Board records become text by each record appending itself inside a fixed wrapper, and the
// indented form is made from that finished compact text, so both forms carry the same values.
// Reading goes the other way in stages: a leading byte-order mark is cut off, the text is parsed
// and the wrapper checked, then each record is converted by itself. A fault in the wrapper ends
// the read with an error, while a bad record only costs that record.
constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

/// The compact text with a line break and indent after each opening bracket and comma outside
/// strings; the values stay exactly as written compactly.
std::string Indent(const std::string& compact) {
    std::string out;
    int depth = 0;
    bool inString = false, escaped = false;
    // The indent follows the depth at the moment of the call: at depth 2 it adds a line break and
    // four blanks.
    auto newline = [&] { out += '\n' + std::string(static_cast<std::size_t>(depth) * 2, ' '); };
    for (char c : compact) {
        if (inString) {
            out += c;
            // A character after a backslash is taken as it is, so the inner quote of "a\"b" does
            // not end the string, and a comma or bracket inside a string never breaks a line.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                out += c;
                break;
            case '{':
            case '[':
                out += c;
                ++depth;
                newline();
                break;
            case '}':
            case ']':
                // The depth drops before the line break, so a closing bracket stands at the indent
                // of the line that opened it.
                --depth;
                newline();
                out += c;
                break;
            case ',':
                out += c;
                newline();
                break;
            case ':':
                out += ": ";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace

std::string JsonHelper::ToJson(const std::vector<CubeStorage>& array) {
    constexpr std::size_t RECORD_BYTES = 160;
    std::string out;
    // The reserve only saves regrowth and sets no limit: three records ask for 16 + 3 * 160 = 496
    // bytes.
    out.reserve(16 + array.size() * RECORD_BYTES);
    out += R"({"Items":[)";
    for (std::size_t i = 0; i < array.size(); ++i) {
        // The comma goes before every record but the first, so an empty board gives {"Items":[]}
        // with no stray comma.
        if (i > 0) out += ',';
        array[i].AppendJson(out);
    }
    out += "]}";
    return out;
}

std::string JsonHelper::ToJson(const std::vector<CubeStorage>& array, bool prettyPrint) {
    std::string compact = ToJson(array);
    return prettyPrint ? Indent(compact) : compact;
}

JsonHelper::Read JsonHelper::FromJson(std::string_view json) {
    Read read;
    // substr stops at the end of the text, so input shorter than the mark, even empty, compares
    // unequal and goes on to the parser.
    if (json.substr(0, BYTE_ORDER_MARK.size()) == BYTE_ORDER_MARK) {
        read.byteOrderMark = true;
        json.remove_prefix(BYTE_ORDER_MARK.size());
    }
    std::string error;
    std::size_t dropped = 0;
    const std::optional<platform::JsonValue> root =
        platform::JsonValue::ParseCapped(json, MAX_ITEMS, dropped, &error);
    if (!root) {
        read.error = "not JSON (" + error + ")";
        return read;
    }
    if (!root->IsObject()) {
        read.error = "not a JSON object";
        return read;
    }
    const platform::JsonValue* items = root->Find("Items");
    if (!items) {
        read.error = "no \"Items\" member";
        return read;
    }
    if (!items->IsArray()) {
        read.error = "\"Items\" is not an array";
        return read;
    }
    // From here the read counts as ok even if every record turns out unusable; callers learn of
    // those from the skipped list.
    read.ok = true;
    // The cap also applies to arrays elsewhere in the text; only those of Items are records.
    read.dropped = items->Items().size() >= MAX_ITEMS ? dropped : 0;
    std::size_t index = 0;
    for (const platform::JsonValue& item : items->Items()) {
        std::string why;
        if (std::optional<CubeStorage> record = CubeStorage::FromJson(item, why))
            read.wrapper.Items.push_back(*record);
        else
            read.skipped.push_back("record " + std::to_string(index) + ": " + why);
        // The index moves on for skipped records too, so it names the place in the file: if the
        // second of three fails, it is reported as "record 1" and two records are kept.
        ++index;
    }
    return read;
}

}  // namespace game
