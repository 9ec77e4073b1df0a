// A plain JSON value tree, so callers read and write JSON without the JSON library's headers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

/// One JSON value: null, bool, integer, number, string, array or object. Objects keep their
/// members in insertion order (files written member by member read back the same way).
/// Accessors of the wrong kind answer empty, never throw.
class JsonValue {
public:
    enum class Kind { Null, Bool, Integer, Number, String, Array, Object };
    using Members = std::vector<std::pair<std::string, JsonValue>>;
    /// Nesting deeper than this is refused by Parse (the tree is walked recursively).
    static constexpr int MAX_DEPTH = 200;

    JsonValue() = default;
    JsonValue(std::nullptr_t) {}
    JsonValue(bool value) : data_(value) {}
    JsonValue(int value) : data_(std::int64_t{value}) {}
    JsonValue(std::int64_t value) : data_(value) {}
    JsonValue(double value) : data_(value) {}
    /// Written with the fewest digits that read back as the same 32-bit float, so 0.1f is
    /// "0.1" and not "0.10000000149011612".
    JsonValue(float value) : data_(static_cast<double>(value)), singlePrecision_(true) {}
    JsonValue(std::string_view value) : data_(std::string(value)) {}
    JsonValue(const char* value) : data_(std::string(value)) {}
    JsonValue(std::string value) : data_(std::move(value)) {}

    static JsonValue MakeArray() { return JsonValue(std::vector<JsonValue>{}); }
    static JsonValue MakeObject() { return JsonValue(Members{}); }

    /// Parses one JSON text (surrounding blanks allowed). Empty on malformed text, with a short
    /// reason in `error` when given.
    static std::optional<JsonValue> Parse(std::string_view text, std::string* error = nullptr);
    /// As Parse, but keeps at most `maxArrayItems` elements of any array: the elements past
    /// them are still checked as JSON, then left out and counted in `dropped`, so a file of a
    /// million records costs the memory of the first few.
    static std::optional<JsonValue> ParseCapped(std::string_view text, std::size_t maxArrayItems,
                                                std::size_t& dropped, std::string* error = nullptr);
    /// Compact text: no blanks or line breaks. Numbers that are not finite are written as null,
    /// since JSON has no spelling for them.
    std::string Dump() const;
    /// A float as Dump writes one, appended to `out`: for a writer that lays out a document of
    /// its own without building the tree first.
    static void AppendNumber(std::string& out, float value);

    Kind GetKind() const { return static_cast<Kind>(data_.index()); }
    bool IsNull() const { return GetKind() == Kind::Null; }
    /// Integer or Number.
    bool IsNumber() const { return GetKind() == Kind::Integer || GetKind() == Kind::Number; }
    bool IsString() const { return GetKind() == Kind::String; }
    bool IsArray() const { return GetKind() == Kind::Array; }
    bool IsObject() const { return GetKind() == Kind::Object; }

    std::optional<bool> AsBool() const;
    /// Any number, as double.
    std::optional<double> AsDouble() const;
    /// An integer, or a number with no fraction that fits in 64 bits.
    std::optional<std::int64_t> AsInt64() const;
    /// AsInt64 when the value fits in 32 bits.
    std::optional<std::int32_t> AsInt32() const;
    std::optional<std::string_view> AsString() const;

    /// Elements of an array; empty for any other kind.
    const std::vector<JsonValue>& Items() const;
    /// Appends to an array (a null value becomes an empty array first).
    JsonValue& Push(JsonValue value) &;
    /// The same on a temporary, which is moved on, not copied, into what it is passed to.
    JsonValue&& Push(JsonValue value) && { return std::move(Push(std::move(value))); }

    /// Members of an object in order; empty for any other kind.
    const Members& GetMembers() const;
    /// The member `key` of an object, or nullptr.
    const JsonValue* Find(std::string_view key) const;
    /// Sets the member `key`, keeping its place when it exists, else appending it (a null value
    /// becomes an empty object first). Returns *this, for chaining.
    JsonValue& Set(std::string_view key, JsonValue value) &;
    /// The same on a temporary, so a chain such as MakeObject().Set(...).Set(...) passed on as a
    /// member is moved into it, not copied with all it holds.
    JsonValue&& Set(std::string_view key, JsonValue value) && {
        return std::move(Set(key, std::move(value)));
    }

    /// Same kind and content (1 and 1.0 are different kinds).
    bool operator==(const JsonValue& other) const { return data_ == other.data_; }

private:
    friend class JsonTreeBuilder;
    /// Dump's text, appended to `out`.
    void DumpTo(std::string& out) const;

    explicit JsonValue(std::vector<JsonValue> items) : data_(std::move(items)) {}
    explicit JsonValue(Members members) : data_(std::move(members)) {}

    std::variant<std::monostate, bool, std::int64_t, double, std::string, std::vector<JsonValue>,
                 Members>
        data_;
    bool singlePrecision_ = false;
};

}  // namespace platform
