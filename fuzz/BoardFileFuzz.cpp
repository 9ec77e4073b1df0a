// The board file reader on any bytes: it answers a board or says why not, never more records than
// a board can hold, every record one a cube can be; and a board it reads is written and read
// back to the very same records.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/persistence/JsonHelper.h"

using game::CubeStorage;
using game::JsonHelper;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const JsonHelper::Read read = JsonHelper::FromJson(text);
    if (!read.ok) {
        if (read.error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    const auto& items = read.wrapper.Items;
    if (items.size() > JsonHelper::MAX_ITEMS) std::abort();
    for (const CubeStorage& r : items) {
        const float all[] = {r.position.x,   r.position.y,   r.position.z,  r.quaternion.x,
                             r.quaternion.y, r.quaternion.z, r.quaternion.w};
        for (float f : all)
            if (!std::isfinite(f)) std::abort();
    }
    const JsonHelper::Read again = JsonHelper::FromJson(JsonHelper::ToJson(items));
    if (!again.ok || !again.skipped.empty() || again.wrapper.Items != items) std::abort();
    return 0;
}
