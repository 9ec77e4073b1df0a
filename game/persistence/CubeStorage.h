// One record of the board file: where a cube lies, how it is turned, what number it carries.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/engine/Math.h"

namespace platform {
class JsonValue;
}

namespace game {

/// A board cube as the board file holds it. `value` 0 marks a heavy cube.
class CubeStorage {
public:
    platform::Vec3 position{};
    platform::Quat quaternion{};
    std::int32_t value = 0;

    CubeStorage() = default;
    CubeStorage(platform::Vec3 position_, platform::Quat quaternion_, std::int32_t value_)
        : position(position_), quaternion(quaternion_), value(value_) {}

    /// Appends `{"position":{"x","y","z"},"quaternion":{"x","y","z","w"},"value"}`, compact,
    /// members in that order, every float written so that it reads back as the same 32-bit
    /// float. Written straight into the text: a save after every throw builds no tree.
    void AppendJson(std::string& out) const;
    /// The record in `json`, or empty with the reason in `why`: a value that is not a 32-bit
    /// integer, a coordinate that is missing or not a finite 32-bit float, or a rotation of no
    /// length (it cannot turn anything). Any other value is taken as it stands.
    static std::optional<CubeStorage> FromJson(const platform::JsonValue& json, std::string& why);

    bool operator==(const CubeStorage& o) const {
        return position.x == o.position.x && position.y == o.position.y &&
               position.z == o.position.z && quaternion.x == o.quaternion.x &&
               quaternion.y == o.quaternion.y && quaternion.z == o.quaternion.z &&
               quaternion.w == o.quaternion.w && value == o.value;
    }
};

}  // namespace game
