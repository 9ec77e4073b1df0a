// The JSON reader on any bytes: it answers a value or an error, and a value it reads comes back
// the same after a write and a second read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/storage/JsonValue.h"

using platform::JsonValue;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto value = JsonValue::Parse(text, &error);
    if (!value) {
        if (error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    std::string written = value->Dump();
    auto again = JsonValue::Parse(written);
    if (!again || again->Dump() != written) std::abort();
    std::size_t dropped = 0;
    auto capped = JsonValue::ParseCapped(text, 3, dropped);
    if (!capped) std::abort();  // the same text, fewer items
    return 0;
}
