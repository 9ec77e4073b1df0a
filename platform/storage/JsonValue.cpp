// JsonValue: parsing through nlohmann's event interface, and a compact writer.
#include "platform/storage/JsonValue.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "platform/engine/FloatText.h"

namespace platform {

// GCC 12 at -O1 with sanitizers warns that moved-from variant temporaries "may be used
// uninitialized" (a known false positive); every JsonValue here is fully constructed.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

// Builds the tree straight from parse events, so no second tree is made and too deep a
// nesting stops the parse before it is built.
class JsonTreeBuilder : public nlohmann::json_sax<nlohmann::json> {
public:
    std::optional<JsonValue> root;
    std::string error;
    /// Elements past this many in one array are checked but not kept.
    std::size_t maxArrayItems = std::numeric_limits<std::size_t>::max();
    /// Elements left out by maxArrayItems (a left-out container counts once).
    std::size_t dropped = 0;

    bool null() override { return Add(JsonValue()); }
    bool boolean(bool value) override { return Add(JsonValue(value)); }
    bool number_integer(number_integer_t value) override {
        return Add(JsonValue(static_cast<std::int64_t>(value)));
    }
    bool number_unsigned(number_unsigned_t value) override {
        if (value <= static_cast<number_unsigned_t>(std::numeric_limits<std::int64_t>::max()))
            return Add(JsonValue(static_cast<std::int64_t>(value)));
        return Add(JsonValue(static_cast<double>(value)));
    }
    bool number_float(number_float_t value, const string_t&) override {
        return Add(JsonValue(static_cast<double>(value)));
    }
    bool string(string_t& value) override { return Add(JsonValue(std::move(value))); }
    bool binary(binary_t&) override {
        error = "binary values are not JSON text";
        return false;
    }
    bool start_object(std::size_t) override {
        if (skipDepth_ > 0) return Skip();
        return Open(JsonValue::MakeObject());
    }
    bool key(string_t& value) override {
        key_ = std::move(value);
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override {
        if (skipDepth_ > 0) return Skip();
        return Open(JsonValue::MakeArray());
    }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t, const std::string&,
                     const nlohmann::detail::exception& ex) override {
        error = ex.what();
        return false;
    }

private:
    struct OpenContainer {
        JsonValue* value;
        // Member positions by name: a repeated name replaces the earlier value, as Set does,
        // without a scan per member.
        std::unordered_map<std::string, std::size_t> members;
    };

    // Returns where the value was put, so containers can be filled in place.
    JsonValue* Place(JsonValue value) {
        if (open_.empty()) {
            root = std::move(value);
            return &*root;
        }
        OpenContainer& parent = open_.back();
        if (auto* items = std::get_if<std::vector<JsonValue>>(&parent.value->data_)) {
            items->push_back(std::move(value));
            return &items->back();
        }
        auto& members = std::get<JsonValue::Members>(parent.value->data_);
        auto [it, added] = parent.members.try_emplace(key_, members.size());
        if (added)
            members.emplace_back(key_, std::move(value));
        else
            members[it->second].second = std::move(value);
        return &members[it->second].second;
    }
    /// True when the next element of the innermost array is past the cap.
    bool ArrayFull() {
        if (open_.empty()) return false;
        auto* items = std::get_if<std::vector<JsonValue>>(&open_.back().value->data_);
        return items && items->size() >= maxArrayItems;
    }
    bool Add(JsonValue value) {
        if (skipDepth_ > 0) return true;
        if (ArrayFull()) {
            ++dropped;
            return true;
        }
        Place(std::move(value));
        return true;
    }
    bool TooDeep() {
        if (static_cast<int>(open_.size()) + skipDepth_ < JsonValue::MAX_DEPTH) return false;
        error = "nested deeper than " + std::to_string(JsonValue::MAX_DEPTH) + " levels";
        return true;
    }
    bool Skip() {
        if (TooDeep()) return false;
        ++skipDepth_;
        return true;
    }
    bool Open(JsonValue container) {
        if (TooDeep()) return false;
        if (ArrayFull()) {
            ++dropped;
            ++skipDepth_;
            return true;
        }
        // Only the innermost open container grows, so pointers to the outer ones stay valid.
        JsonValue* placed = Place(std::move(container));
        open_.push_back({placed, {}});
        return true;
    }
    bool Close() {
        if (skipDepth_ > 0)
            --skipDepth_;
        else
            open_.pop_back();
        return true;
    }

    std::vector<OpenContainer> open_;
    std::string key_;
    /// Open containers inside a left-out element.
    int skipDepth_ = 0;
};

namespace {

void WriteString(std::string& out, std::string_view text) {
    // Printable ASCII with no quote or backslash is written as it is, as the library would write
    // it: the keys and most strings, at no cost of the library's own value.
    const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
        return c >= 0x20 && c < 0x7f && c != '"' && c != '\\';
    });
    if (plain) {
        out += '"';
        out += text;
        out += '"';
        return;
    }
    // The library's writer escapes as JSON requires and replaces bytes that are not UTF-8,
    // which would otherwise make the whole text unreadable.
    out += nlohmann::json(std::string(text))
               .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

template <typename Float>
void WriteNumber(std::string& out, Float value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    const std::string text = FloatText::Write(value);
    out += text;
    // Keeps a whole number a number when read back, not an integer.
    if (text.find_first_of(".e") == std::string::npos) out += ".0";
}

}  // namespace

std::optional<JsonValue> JsonValue::Parse(std::string_view text, std::string* error) {
    std::size_t dropped = 0;
    return ParseCapped(text, std::numeric_limits<std::size_t>::max(), dropped, error);
}

std::optional<JsonValue> JsonValue::ParseCapped(std::string_view text, std::size_t maxArrayItems,
                                                std::size_t& dropped, std::string* error) {
    // The JSON library takes a NUL byte for the end of the text and would accept whatever
    // follows it; JSON has no raw NUL anywhere (inside a string it is written \u0000).
    if (text.find('\0') != std::string_view::npos) {
        if (error) *error = "a NUL byte in the text";
        return std::nullopt;
    }
    JsonTreeBuilder builder;
    builder.maxArrayItems = maxArrayItems;
    bool ok = false;
    try {
        ok = nlohmann::json::sax_parse(text, &builder);
    } catch (const std::exception& ex) {
        builder.error = ex.what();
    }
    if (!ok || !builder.root) {
        if (error) *error = builder.error.empty() ? "not JSON" : builder.error;
        return std::nullopt;
    }
    dropped = builder.dropped;
    return std::move(builder.root);
}

void JsonValue::AppendNumber(std::string& out, float value) {
    WriteNumber(out, value);
}

std::string JsonValue::Dump() const {
    std::string out;
    DumpTo(out);
    return out;
}

void JsonValue::DumpTo(std::string& out) const {
    switch (GetKind()) {
        case Kind::Null:
            out += "null";
            break;
        case Kind::Bool:
            out += std::get<bool>(data_) ? "true" : "false";
            break;
        case Kind::Integer:
            out += std::to_string(std::get<std::int64_t>(data_));
            break;
        case Kind::Number:
            if (singlePrecision_)
                WriteNumber(out, static_cast<float>(std::get<double>(data_)));
            else
                WriteNumber(out, std::get<double>(data_));
            break;
        case Kind::String:
            WriteString(out, std::get<std::string>(data_));
            break;
        case Kind::Array: {
            out += '[';
            bool first = true;
            for (const JsonValue& item : std::get<std::vector<JsonValue>>(data_)) {
                if (!first) out += ',';
                first = false;
                item.DumpTo(out);
            }
            out += ']';
            break;
        }
        case Kind::Object: {
            out += '{';
            bool first = true;
            for (const auto& [key, value] : std::get<Members>(data_)) {
                if (!first) out += ',';
                first = false;
                WriteString(out, key);
                out += ':';
                value.DumpTo(out);
            }
            out += '}';
            break;
        }
    }
}

std::optional<bool> JsonValue::AsBool() const {
    if (auto* b = std::get_if<bool>(&data_)) return *b;
    return std::nullopt;
}

std::optional<double> JsonValue::AsDouble() const {
    if (auto* i = std::get_if<std::int64_t>(&data_)) return static_cast<double>(*i);
    if (auto* d = std::get_if<double>(&data_)) return *d;
    return std::nullopt;
}

std::optional<std::int64_t> JsonValue::AsInt64() const {
    if (auto* i = std::get_if<std::int64_t>(&data_)) return *i;
    if (auto* d = std::get_if<double>(&data_)) {
        // 2^63 itself does not fit; the bounds are exact doubles, so the cast below is defined.
        if (std::isfinite(*d) && std::trunc(*d) == *d && *d >= -9223372036854775808.0 &&
            *d < 9223372036854775808.0)
            return static_cast<std::int64_t>(*d);
    }
    return std::nullopt;
}

std::optional<std::int32_t> JsonValue::AsInt32() const {
    auto value = AsInt64();
    if (!value || *value < std::numeric_limits<std::int32_t>::min() ||
        *value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(*value);
}

std::optional<std::string_view> JsonValue::AsString() const {
    if (auto* s = std::get_if<std::string>(&data_)) return std::string_view(*s);
    return std::nullopt;
}

const std::vector<JsonValue>& JsonValue::Items() const {
    static const std::vector<JsonValue> none;
    if (auto* items = std::get_if<std::vector<JsonValue>>(&data_)) return *items;
    return none;
}

JsonValue& JsonValue::Push(JsonValue value) & {
    if (IsNull()) data_ = std::vector<JsonValue>{};
    if (auto* items = std::get_if<std::vector<JsonValue>>(&data_))
        items->push_back(std::move(value));
    return *this;
}

const JsonValue::Members& JsonValue::GetMembers() const {
    static const Members none;
    if (auto* members = std::get_if<Members>(&data_)) return *members;
    return none;
}

const JsonValue* JsonValue::Find(std::string_view key) const {
    for (const auto& [name, value] : GetMembers())
        if (name == key) return &value;
    return nullptr;
}

JsonValue& JsonValue::Set(std::string_view key, JsonValue value) & {
    if (IsNull()) data_ = Members{};
    auto* members = std::get_if<Members>(&data_);
    if (!members) return *this;
    for (auto& [name, existing] : *members) {
        if (name == key) {
            existing = std::move(value);
            return *this;
        }
    }
    members->emplace_back(std::string(key), std::move(value));
    return *this;
}

}  // namespace platform
