// Parses drive commands and carries them out on the engine.
#include "platform/drive/DriveProtocol.h"

#include <cmath>
#include <istream>
#include <map>
#include <optional>
#include <ostream>

#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/ui/Button.h"

namespace platform {

namespace {

/// Longest stretch one command may run, so a typo cannot hang a session for hours of game time.
constexpr double MAX_SECONDS = 3600;

std::string Error(const std::string& message) {
    return JsonValue::MakeObject().Set("ok", false).Set("error", message).Dump();
}

std::string Ok(JsonValue extra = JsonValue::MakeObject()) {
    JsonValue out = JsonValue::MakeObject().Set("ok", true);
    for (const auto& [key, value] : extra.GetMembers()) out.Set(key, value);
    return out.Dump();
}

bool NumberField(const JsonValue& cmd, const char* key, double& out) {
    const JsonValue* v = cmd.Find(key);
    if (!v || !v->AsDouble()) return false;
    out = *v->AsDouble();
    return std::isfinite(out);
}

/// A text member, or nullopt.
std::optional<std::string> TextField(const JsonValue& cmd, const char* key) {
    const JsonValue* v = cmd.Find(key);
    if (!v || !v->AsString()) return std::nullopt;
    return std::string(*v->AsString());
}

const std::map<std::string, TouchPhase, std::less<>>& Phases() {
    static const std::map<std::string, TouchPhase, std::less<>> phases{
        {"began", TouchPhase::Began},       {"moved", TouchPhase::Moved},
        {"stationary", TouchPhase::Stationary}, {"ended", TouchPhase::Ended},
        {"cancelled", TouchPhase::Canceled}, {"canceled", TouchPhase::Canceled}};
    return phases;
}

const std::map<std::string, Key, std::less<>>& Keys() {
    static const std::map<std::string, Key, std::less<>> keys{
        {"A", Key::A}, {"S", Key::S}, {"D", Key::D}, {"P", Key::P},
        {"Space", Key::Space}, {"Escape", Key::Escape}};
    return keys;
}

}  // namespace

DriveProtocol::DriveProtocol(Engine& engine, ScriptedInput& input, StateFiller state)
    : engine_(engine), input_(input), state_(std::move(state)) {}

bool DriveProtocol::Finished() const { return quit_ || engine_.QuitRequested(); }

std::string DriveProtocol::Handle(std::string_view line) {
    std::optional<JsonValue> parsed = JsonValue::Parse(line);
    if (!parsed || !parsed->IsObject()) return Error("not a JSON object");
    const JsonValue& cmd = *parsed;
    std::optional<std::string> op = TextField(cmd, "op");
    if (!op) return Error("missing \"op\"");

    if (*op == "touch") {
        double id = 0, x, y;
        if (!NumberField(cmd, "x", x) || !NumberField(cmd, "y", y))
            return Error("touch needs numeric \"x\" and \"y\"");
        if (cmd.Find("id") && !NumberField(cmd, "id", id)) return Error("bad \"id\"");
        std::optional<std::string> phaseName = TextField(cmd, "phase");
        if (!phaseName) return Error("touch needs \"phase\"");
        auto phase = Phases().find(*phaseName);
        if (phase == Phases().end()) return Error("unknown phase \"" + *phaseName + "\"");
        input_.Queue({static_cast<int>(id), phase->second,
                      {static_cast<float>(x), static_cast<float>(y)}});
        engine_.RunFrames(1);
        return Ok();
    }
    if (*op == "key") {
        std::optional<std::string> keyName = TextField(cmd, "key");
        if (!keyName) return Error("key needs \"key\"");
        auto key = Keys().find(*keyName);
        if (key == Keys().end()) return Error("unknown key \"" + *keyName + "\"");
        input_.QueueKey(key->second);
        engine_.RunFrames(1);
        return Ok();
    }
    if (*op == "frames") {
        double n;
        if (!NumberField(cmd, "n", n) || n < 0 || n > MAX_SECONDS * 60)
            return Error("frames needs \"n\" between 0 and 216000");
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
        double x, y, z;
        if (!NumberField(cmd, "x", x) || !NumberField(cmd, "y", y) || !NumberField(cmd, "z", z))
            return Error("screen needs numeric \"x\", \"y\" and \"z\"");
        Camera* camera = Camera::Main();
        if (!camera) return Error("the scene has no main camera");
        Vec3 p = camera->WorldToScreenPoint(
            {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)});
        return Ok(JsonValue::MakeObject().Set("x", p.x).Set("y", p.y).Set("depth", p.z));
    }
    if (*op == "click") {
        std::optional<std::string> name = TextField(cmd, "name");
        if (!name) return Error("click needs \"name\"");
        SceneObject* target = engine_.GetScene().Find(*name);
        if (!target) return Error("no active object named " + *name);
        Button* button = target->GetBehaviour<Button>();
        if (!button) return Error(*name + " is not a button");
        if (!button->Click()) return Error(*name + " is not interactable");
        return Ok();
    }
    if (*op == "state") {
        JsonValue state = JsonValue::MakeObject();
        state.Set("scene", engine_.GetScene().Name());
        state.Set("time", engine_.GetTime().time);
        if (state_) state_(state);
        return Ok(std::move(state));
    }
    if (*op == "quit") {
        quit_ = true;
        return Ok();
    }
    return Error("unknown op \"" + *op + "\"");
}

int DriveProtocol::Run(std::istream& in, std::ostream& out) {
    std::string line;
    while (!Finished() && std::getline(in, line)) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        out << Handle(line) << '\n' << std::flush;
    }
    return 0;
}

}  // namespace platform
