// Reading the starting patterns and laying out their resting places.
#include "scenes/StartingPatterns.h"

#include <cmath>
#include <string>

#include "game/spawn/PatternManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/storage/JsonValue.h"
#include "platform/storage/Resources.h"
#include "scenes/FieldLayout.h"

namespace scenes {

namespace {

using platform::JsonValue;

/// Where a pattern cube may rest: inside the walls, ahead of the game-over line with room for a
/// throw, short of the far wall.
constexpr float MAX_X = field::WALL_INNER_X - field::CUBE_SIZE / 2;
// Being measured from the line, this bound moves with it when the field layout changes.
constexpr float MIN_Z = field::LINE_Z + 4.0f;
constexpr float MAX_Z = field::FLOOR_FAR_Z - field::CUBE_SIZE / 2;

// A missing key, a value that is not a number and an infinite or NaN number all come back as
// nullopt. The finite test matters to the range checks below: NaN compares false with everything
// and would slip through tests such as `*z > MAX_Z`.
std::optional<float> Number(const JsonValue& o, const char* key) {
    const JsonValue* v = o.Find(key);
    std::optional<double> d = v ? v->AsDouble() : std::nullopt;
    if (!d || !std::isfinite(*d)) return std::nullopt;
    return static_cast<float>(*d);
}

// `what` has to read well before "; left out", as in "Patterns/Patterns: pattern 2 needs ...; left
// out".
void Warn(std::string_view source, const std::string& what) {
    platform::Log::Info(std::string(source) + ": " + what + "; left out");
}

}  // namespace

void BuildStartingPatterns(platform::Scene& scene, game::PatternManager& manager) {
    const std::optional<std::string> text = platform::Resources::LoadText(PATTERNS_RESOURCE);
    if (!text) {
        platform::Log::Info("No starting patterns at " + std::string(PATTERNS_RESOURCE));
        return;
    }
    BuildStartingPatterns(scene, manager, *text, PATTERNS_RESOURCE);
}

void BuildStartingPatterns(platform::Scene& scene, game::PatternManager& manager,
                           std::string_view text, std::string_view source) {
    std::string error;
    const std::optional<JsonValue> root = JsonValue::Parse(text, &error);
    // `list` stays null both for text that does not parse and for a root without the key; the
    // warning then looks at `root` to tell which it was.
    const JsonValue* list = root ? root->Find("patterns") : nullptr;
    if (!list || !list->IsArray()) {
        Warn(source, root ? "no \"patterns\" array" : "not JSON (" + error + ")");
        return;
    }
    int index = 0;
    for (const JsonValue& p : list->Items()) {
        // Counted before any check, so a label gives the pattern's place in the description even
        // after earlier ones were skipped. From here on this pattern's own number is index - 1.
        const std::string label = "pattern " + std::to_string(index++);
        const std::optional<float> time = Number(p, "time");
        const JsonValue* points = p.Find("points");
        // The order of the tests guards the dereferences: `time` and `points` are each checked
        // before they are read. Both 0 and 5 are accepted.
        if (!time || *time < 0 || *time > 5 || !points || !points->IsArray() ||
            points->Items().empty()) {
            Warn(source, label + " needs a \"time\" from 0 to 5 s and some \"points\"");
            continue;
        }
        const JsonValue* nameValue = p.Find("name");
        // A pattern without a name takes its number, so the second one becomes "Pattern_1".
        const std::string name = nameValue && nameValue->AsString()
                                     ? std::string(*nameValue->AsString())
                                     : std::to_string(index - 1);
        platform::SceneObject& object = scene.CreateObject("Pattern_" + name);
        auto& pattern = object.AddBehaviour<game::Patterns>();
        pattern.time = *time;
        // An unknown ease costs the pattern nothing but its ease: easeType keeps its default and
        // the points are still read.
        if (const JsonValue* ease = p.Find("ease"); ease && ease->AsString()) {
            if (auto curve = platform::ParseEase(*ease->AsString()))
                pattern.easeType = *curve;
            else
                Warn(source, label + ": unknown ease \"" + std::string(*ease->AsString()) + "\"");
        }
        int k = 0;
        for (const JsonValue& point : points->Items()) {
            const std::string where = label + " point " + std::to_string(k++);
            const JsonValue* v = point.Find("value");
            // A missing or non-integer value becomes 0, which the test for values below 2 then
            // rejects, so it needs no branch of its own.
            const std::int32_t value = v ? v->AsInt32().value_or(0) : 0;
            const std::optional<float> x = Number(point, "x"), z = Number(point, "z");
            if (value < 2 || !x || !z || std::fabs(*x) > MAX_X || *z < MIN_Z || *z > MAX_Z) {
                Warn(source, where + " needs a value of 2 or more and a place on the field");
                continue;
            }
            // Named by place in the description, so a skipped point leaves a gap in the numbers.
            platform::SceneObject& node =
                scene.CreateObject("PatternPoint_" + std::to_string(k - 1), &object);
            // Half a cube above the floor, plus 0.01 so that the cube does not start out touching
            // it.
            node.GetTransform().SetPosition({*x, field::CUBE_SIZE / 2 + 0.01f, *z});
            pattern.points.push_back({value, platform::ObjectRef<platform::SceneObject>(node)});
        }
        object.SetActive(false);
        // Skipped patterns take no slot, so positions in this list can run behind the numbers in
        // the log.
        manager.patterns.emplace_back(pattern);
    }
}

}  // namespace scenes
