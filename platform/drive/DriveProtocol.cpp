// Parses drive commands and carries them out on the engine.
#include "platform/drive/DriveProtocol.h"

#include <cmath>
#include <cstdint>
#include <istream>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <set>
#include <vector>

#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/input/InputRecording.h"
#include "platform/render/Camera.h"
#include "platform/render/ui/Button.h"
#include "platform/render/ui/Toggle.h"
#include "platform/runtime/Engine.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/Services.h"
#include "platform/storage/PreferenceStore.h"

namespace platform {

namespace {

/// Longest stretch one command may run, so a typo cannot hang a session for hours of game time.
constexpr double MAX_SECONDS = 3600;
// The one-hour limit counted in frames: 3600 seconds at the 60 frames per second that
// Engine::RunFrames steps make 216000. The error text of "frames" spells that number out, so the
// two must change together.
constexpr std::int64_t MAX_FRAMES = 3600 * 60;

// Messages can carry text from the command, such as an unknown name, so the answer is built as a
// JsonValue and Dump does the writing instead of joined strings.
std::string Error(const std::string& message) {
    return JsonValue::MakeObject().Set("ok", false).Set("error", message).Dump();
}

// Copies the members of `extra` to the top level, beside "ok", so the answer to "frames" carries
// "time" directly and not inside a nested object. Without an argument the answer is the flag
// alone.
std::string Ok(const JsonValue& extra = JsonValue::MakeObject()) {
    JsonValue out = JsonValue::MakeObject().Set("ok", true);
    for (const auto& [key, value] : extra.GetMembers()) out.Set(key, value);
    return out.Dump();
}

// Returns false for a missing member, for one that is not a number and for one that is not finite.
// In the last case `out` has already been written, so a caller may use it only after a true
// result.
bool NumberField(const JsonValue& cmd, const char* key, double& out) {
    const JsonValue* v = cmd.Find(key);
    if (!v || !v->AsDouble()) return false;
    out = *v->AsDouble();
    return std::isfinite(out);
}

/// A number that a float holds: finite, and no larger in size than the largest float, so the
/// conversion is defined and the game never sees an infinity made from a finite request.
bool FloatField(const JsonValue& cmd, const char* key, float& out) {
    double d;
    // The comparison runs in double, which holds the largest float exactly: 3e38 passes and 1e39
    // is refused before the cast.
    if (!NumberField(cmd, key, d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(d);
    return true;
}

/// A whole number within [low, high]; 2.0 counts, 2.5 and 1e10 for an int do not.
bool WholeField(const JsonValue& cmd, const char* key, std::int64_t low, std::int64_t high,
                std::int64_t& out) {
    const JsonValue* v = cmd.Find(key);
    // A missing member and a value that is no whole number both end up as nullopt, so one test
    // refuses both. `out` is written after the range check and keeps its old value on a refusal.
    std::optional<std::int64_t> n = v ? v->AsInt64() : std::nullopt;
    if (!n || *n < low || *n > high) return false;
    out = *n;
    return true;
}

/// A text member, or nullopt.
std::optional<std::string> TextField(const JsonValue& cmd, const char* key) {
    const JsonValue* v = cmd.Find(key);
    if (!v || !v->AsString()) return std::nullopt;
    return std::string(*v->AsString());
}

/// Finds the first key given twice in one object, at any depth: the JSON reader keeps the last
/// of them, so `{"op":"state","op":"quit"}` would quit. Reads the parse events only, keeping the
/// keys of each object still open.
class DuplicateKeyFinder : public nlohmann::json_sax<nlohmann::json> {
public:
    std::optional<std::string> duplicate;

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override {
        open_.emplace_back();
        return true;
    }
    bool key(string_t& name) override {
        if (open_.back().insert(name).second) return true;
        duplicate = name;
        return false;
    }
    bool end_object() override {
        open_.pop_back();
        return true;
    }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    // A malformed line is JsonValue::Parse's to answer.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

private:
    std::vector<std::set<std::string>> open_;
};

std::optional<std::string> DuplicateKey(std::string_view line) {
    DuplicateKeyFinder finder;
    try {
        nlohmann::json::sax_parse(line, &finder);
    } catch (const std::exception&) {
        // The line parsed once already, so only running out of memory lands here.
    }
    return finder.duplicate;
}

}  // namespace

// The engine and the input are held by reference, so both must outlive this object. The filler may
// be empty; "state" tests it before calling.
DriveProtocol::DriveProtocol(Engine& engine, ScriptedInput& input, StateFiller state)
    : engine_(engine), input_(input), state_(std::move(state)) {}

// Run asks this before it reads each line, so a game that requests to quit during a command still
// gets that command answered, and no further line is read.
bool DriveProtocol::Finished() const {
    return quit_ || engine_.QuitRequested();
}

std::string DriveProtocol::Handle(std::string_view line) {
    std::optional<JsonValue> parsed = JsonValue::Parse(line);
    if (!parsed || !parsed->IsObject()) return Error("not a JSON object");
    if (std::optional<std::string> key = DuplicateKey(line))
        return Error("duplicate key \"" + *key + "\"");
    const JsonValue& cmd = *parsed;
    std::optional<std::string> op = TextField(cmd, "op");
    if (!op) return Error("missing \"op\"");

    if (*op == "touch") {
        std::int64_t id = 0;
        float x, y;
        if (!FloatField(cmd, "x", x) || !FloatField(cmd, "y", y))
            return Error("touch needs numeric \"x\" and \"y\" within the range of a float");
        if (cmd.Find("id") && !WholeField(cmd, "id", std::numeric_limits<int>::min(),
                                          std::numeric_limits<int>::max(), id))
            return Error("touch \"id\" must be a whole number within the range of an int");
        std::optional<std::string> phaseName = TextField(cmd, "phase");
        if (!phaseName) return Error("touch needs \"phase\"");
        std::optional<TouchPhase> phase = PhaseNamed(*phaseName);
        if (!phase) return Error("unknown phase \"" + *phaseName + "\"");
        input_.Queue({static_cast<int>(id), *phase, {x, y}});
        engine_.RunFrames(1);
        return Ok();
    }
    if (*op == "wheel") {
        float x, y, notches;
        if (!FloatField(cmd, "x", x) || !FloatField(cmd, "y", y) ||
            !FloatField(cmd, "notches", notches))
            return Error(
                "wheel needs numeric \"x\", \"y\" and \"notches\" within the range of a float");
        input_.QueueWheel(notches, {x, y});
        engine_.RunFrames(1);
        return Ok();
    }
    if (*op == "key") {
        std::optional<std::string> keyName = TextField(cmd, "key");
        if (!keyName) return Error("key needs \"key\"");
        std::optional<Key> key = KeyNamed(*keyName);
        if (!key) return Error("unknown key \"" + *keyName + "\"");
        input_.QueueKey(*key);
        engine_.RunFrames(1);
        return Ok();
    }
    if (*op == "frames") {
        std::int64_t n;
        if (!WholeField(cmd, "n", 0, MAX_FRAMES, n))
            return Error("frames needs a whole \"n\" between 0 and 216000");
        engine_.RunFrames(static_cast<int>(n));
        return Ok(JsonValue::MakeObject().Set("time", engine_.GetTime().time));
    }
    if (*op == "seconds") {
        double s;
        if (!NumberField(cmd, "s", s) || s < 0 || s > MAX_SECONDS)
            return Error("seconds needs \"s\" between 0 and 3600");
        engine_.RunSeconds(s);
        return Ok(JsonValue::MakeObject().Set("time", engine_.GetTime().time));
    }
    if (*op == "screen") {
        float x, y, z;
        if (!FloatField(cmd, "x", x) || !FloatField(cmd, "y", y) || !FloatField(cmd, "z", z))
            return Error("screen needs numeric \"x\", \"y\" and \"z\" within the range of a float");
        Camera* camera = Camera::Main();
        if (!camera) return Error("the scene has no main camera");
        Vec3 p = camera->WorldToScreenPoint({x, y, z});
        return Ok(JsonValue::MakeObject().Set("x", p.x).Set("y", p.y).Set("depth", p.z));
    }
    if (*op == "click") {
        std::optional<std::string> name = TextField(cmd, "name");
        if (!name) return Error("click needs \"name\"");
        SceneObject* target = engine_.GetScene().Find(*name);
        if (!target) return Error("no active object named " + *name);
        // A switch is clicked as a finger would: it flips and tells its listeners.
        if (Toggle* toggle = target->GetBehaviour<Toggle>()) {
            if (!toggle->Click()) return Error(*name + " is not interactable");
            RecordAction(cmd.Dump());
            return Ok(JsonValue::MakeObject().Set("on", toggle->IsOn()));
        }
        Button* button = target->GetBehaviour<Button>();
        if (!button) return Error(*name + " is not a button");
        // The finger comes down on it first: what shows a press (its spring) runs too.
        button->Press();
        if (!button->Click()) return Error(*name + " is not interactable");
        RecordAction(cmd.Dump());
        return Ok();
    }
    if (*op == "state") {
        JsonValue state = JsonValue::MakeObject();
        state.Set("scene", engine_.GetScene().Name());
        state.Set("time", engine_.GetTime().time);
        if (state_) state_(state);
        return Ok(state);
    }
    if (*op == "prefs") {
        JsonValue prefs = JsonValue::MakeObject();
        for (const auto& [key, value] : engine_.GetPrefs().Entries()) prefs.Set(key, value);
        return Ok(JsonValue::MakeObject().Set("prefs", std::move(prefs)));
    }
    if (*op == "setpref") {
        std::optional<std::string> key = TextField(cmd, "key");
        if (!key) return Error("setpref needs a text \"key\"");
        std::int64_t value;
        if (!WholeField(cmd, "value", std::numeric_limits<std::int32_t>::min(),
                        std::numeric_limits<std::int32_t>::max(), value))
            return Error("setpref needs a whole \"value\" that fits 32 bits");
        // Written through as the game writes it; a manager that read the key at its start
        // keeps its copy, so a script sets keys before the scene they matter for starts.
        engine_.GetPrefs().Set(*key, static_cast<std::int32_t>(value));
        RecordAction(cmd.Dump());
        return Ok();
    }
    if (*op == "closeAd") {
        AdNetwork& ads = engine_.GetServices().Ads();
        if (!ads.Screen().fullScreen) return Error("no advertisement is shown");
        ads.CloseAd();
        RecordAction(cmd.Dump());
        return Ok();
    }
    if (*op == "quit") {
        quit_ = true;
        return Ok();
    }
    return Error("unknown op \"" + *op + "\"");
}

// Each answer is flushed at once, because a program driving this through a pipe waits for it
// before sending its next command. The result is 0 even when commands were answered with errors;
// those show in the answers alone.
int DriveProtocol::Run(std::istream& in, std::ostream& out) {
    std::string line;
    while (!Finished() && std::getline(in, line)) {
        // Blank lines get no answer, so a script that pairs answers with commands must not count
        // them. A lone "\r", left by Windows line ends, is blank too.
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        out << Handle(line) << '\n' << std::flush;
    }
    return 0;
}

}  // namespace platform
