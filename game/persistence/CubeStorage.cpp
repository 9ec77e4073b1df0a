// Reading and writing one board record.
#include "game/persistence/CubeStorage.h"

#include <cmath>

#include "platform/storage/JsonValue.h"

namespace game {

namespace {

/// A member that is a number and fits a 32-bit float without becoming infinite.
std::optional<float> FloatMember(const platform::JsonValue& object, const char* key) {
    const platform::JsonValue* member = object.Find(key);
    if (!member) return std::nullopt;
    const std::optional<double> number = member->AsDouble();
    if (!number || !std::isfinite(*number)) return std::nullopt;
    // Halfway between the largest float and the next power of two: anything from there on would
    // round to infinity (and converting it would be undefined), anything below rounds to a float.
    constexpr double FLOAT_LIMIT = 0x1.ffffffp127;
    if (!(std::fabs(*number) < FLOAT_LIMIT)) return std::nullopt;
    return static_cast<float>(*number);
}

}  // namespace

void CubeStorage::AppendJson(std::string& out) const {
    using platform::JsonValue;
    out += R"({"position":{"x":)";
    JsonValue::AppendNumber(out, position.x);
    out += R"(,"y":)";
    JsonValue::AppendNumber(out, position.y);
    out += R"(,"z":)";
    JsonValue::AppendNumber(out, position.z);
    out += R"(},"quaternion":{"x":)";
    JsonValue::AppendNumber(out, quaternion.x);
    out += R"(,"y":)";
    JsonValue::AppendNumber(out, quaternion.y);
    out += R"(,"z":)";
    JsonValue::AppendNumber(out, quaternion.z);
    out += R"(,"w":)";
    JsonValue::AppendNumber(out, quaternion.w);
    out += R"(},"value":)";
    out += std::to_string(value);
    out += '}';
}

std::optional<CubeStorage> CubeStorage::FromJson(const platform::JsonValue& json,
                                                 std::string& why) {
    if (!json.IsObject()) {
        why = "not an object";
        return std::nullopt;
    }
    const platform::JsonValue* value = json.Find("value");
    const std::optional<std::int32_t> number = value ? value->AsInt32() : std::nullopt;
    if (!number) {
        why = "its value is not a 32-bit integer";
        return std::nullopt;
    }
    const platform::JsonValue* position = json.Find("position");
    const platform::JsonValue* rotation = json.Find("quaternion");
    if (!position || !rotation) {
        why = position ? "it has no quaternion" : "it has no position";
        return std::nullopt;
    }
    const auto px = FloatMember(*position, "x"), py = FloatMember(*position, "y"),
               pz = FloatMember(*position, "z");
    if (!px || !py || !pz) {
        why = "its position is not three finite 32-bit floats";
        return std::nullopt;
    }
    const auto qx = FloatMember(*rotation, "x"), qy = FloatMember(*rotation, "y"),
               qz = FloatMember(*rotation, "z"), qw = FloatMember(*rotation, "w");
    if (!qx || !qy || !qz || !qw) {
        why = "its quaternion is not four finite 32-bit floats";
        return std::nullopt;
    }
    // Kept exactly as stored (a restored cube lies as it was saved); only a rotation that
    // cannot be made a turn at all is refused, since it would poison the physics with NaN.
    const double length =
        std::sqrt(double(*qx) * *qx + double(*qy) * *qy + double(*qz) * *qz + double(*qw) * *qw);
    if (!(length > 1e-6) || !std::isfinite(length)) {
        why = "its quaternion has no length";
        return std::nullopt;
    }
    return CubeStorage({*px, *py, *pz}, platform::Quat{*qw, *qx, *qy, *qz}, *number);
}

}  // namespace game
