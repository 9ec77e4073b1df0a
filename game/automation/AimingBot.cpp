// Lanes along the field: a throw at x hits the first cube whose side overlaps x ahead of it.
#include "game/automation/AimingBot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "game/board/Cube.h"
#include "platform/storage/JsonValue.h"

namespace game {

namespace {

struct Seen {
    int value = 0;
    bool numbered = false;
    float x = 0, y = 0, z = 0;
};

std::optional<Seen> Read(const platform::JsonValue& cube) {
    const platform::JsonValue* position = cube.Find("position");
    if (!position || position->Items().size() != 3) return std::nullopt;
    Seen s;
    s.x = static_cast<float>(position->Items()[0].AsDouble().value_or(0));
    s.y = static_cast<float>(position->Items()[1].AsDouble().value_or(0));
    s.z = static_cast<float>(position->Items()[2].AsDouble().value_or(0));
    const platform::JsonValue* value = cube.Find("value");
    s.value = value ? value->AsInt32().value_or(0) : 0;
    const platform::JsonValue* type = cube.Find("type");
    const auto name = type ? type->AsString() : std::nullopt;
    s.numbered = name && (*name == "NORMAL" || *name == "PLAYER");
    return s;
}

/// Lanes tried when no equal cube can be reached, from the left limit to the right one.
constexpr int LANES = 33;

}  // namespace

std::optional<float> AimingBot::ChooseX(const platform::JsonValue& state) {
    const platform::JsonValue* launchJson = state.Find("launch");
    if (!launchJson || !launchJson->IsObject()) return std::nullopt;
    const std::optional<Seen> launch = Read(*launchJson);
    if (!launch) return std::nullopt;
    // A cube rests on the field on one face, so its height above the field is half its side.
    const float side = std::clamp(2 * launch->y, 0.5f, 4.0f);
    std::vector<Seen> ahead;
    if (const platform::JsonValue* cubes = state.Find("cubes")) {
        for (const platform::JsonValue& c : cubes->Items()) {
            auto seen = Read(c);
            if (seen && seen->z > launch->z + side / 2) ahead.push_back(*seen);
        }
    }
    std::sort(ahead.begin(), ahead.end(), [](const Seen& a, const Seen& b) { return a.z < b.z; });
    // The first cube a throw at x meets, or nullptr down an empty lane.
    auto firstHit = [&](float x) -> const Seen* {
        for (const Seen& c : ahead)
            if (std::fabs(c.x - x) < side) return &c;
        return nullptr;
    };
    const float limit = Cube::DRAG_LIMIT_X;
    if (launch->numbered) {
        for (const Seen& c : ahead) {
            if (!c.numbered || c.value != launch->value) continue;
            const float x = std::clamp(c.x, -limit, limit);
            if (firstHit(x) == &c) return x;
        }
    }
    float bestX = 0;
    float bestRoom = -1;
    for (int i = 0; i < LANES; ++i) {
        const float x = -limit + 2 * limit * static_cast<float>(i) / (LANES - 1);
        const Seen* hit = firstHit(x);
        const float room = hit ? hit->z - launch->z : std::numeric_limits<float>::max();
        // Among equally open lanes the one nearest the middle, where the field is widest.
        if (room > bestRoom || (room == bestRoom && std::fabs(x) < std::fabs(bestX))) {
            bestRoom = room;
            bestX = x;
        }
    }
    return bestX;
}

}  // namespace game
