// Parses drive commands and carries them out on the engine.
#include "platform/headless/DriveProtocol.h"

#include <cmath>
#include <istream>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>

#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/headless/DriveObjectImpl.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/ui/Button.h"

namespace platform {

namespace {

using nlohmann::json;

/// Longest stretch one command may run, so a typo cannot hang a session for hours of game time.
constexpr double MAX_SECONDS = 3600;

// Building the reply through the JSON library escapes quotes in the message, such as those around
// an unknown op.
std::string Error(const std::string& message) {
    json out{{"ok", false}, {"error", message}};
    return out.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Sets "ok" last, so a field of that name in the extra data cannot change the verdict.
std::string Ok(json extra = json::object()) {
    extra["ok"] = true;
    return extra.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Fails on a field that is absent, not a number or not finite. The first two leave the output
// untouched, so a caller may use it only after success or give it a default first.
bool NumberField(const json& cmd, const char* key, double& out) {
    auto it = cmd.find(key);
    if (it == cmd.end() || !it->is_number()) return false;
    out = it->get<double>();
    return std::isfinite(out);
}

// Lookup is case-sensitive, and both spellings of the cancelled phase lead to the same value.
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

// The engine and input are held by reference and must outlive this object. The state filler may be
// empty.
DriveProtocol::DriveProtocol(Engine& engine, ScriptedInput& input, StateFiller state)
    : engine_(engine), input_(input), state_(std::move(state)) {}

bool DriveProtocol::Finished() const { return quit_ || engine_.QuitRequested(); }

// Turns one command line into one reply line. Each branch checks its fields before it queues input
// or runs frames, so a rejected command does not advance the game.
std::string DriveProtocol::Handle(std::string_view line) {
    // The last argument turns exceptions off; malformed text yields a discarded value, which the
    // next check turns into an error reply.
    json cmd = json::parse(line.begin(), line.end(), nullptr, false);
    if (cmd.is_discarded() || !cmd.is_object()) return Error("not a JSON object");
    auto opIt = cmd.find("op");
    if (opIt == cmd.end() || !opIt->is_string()) return Error("missing \"op\"");
    const std::string op = opIt->get<std::string>();

    if (op == "touch") {
        // The id is optional and stays 0 when left out; x and y have no default and are read only
        // after both checks pass.
        double id = 0, x, y;
        auto phaseIt = cmd.find("phase");
        if (!NumberField(cmd, "x", x) || !NumberField(cmd, "y", y))
            return Error("touch needs numeric \"x\" and \"y\"");
        if (cmd.contains("id") && !NumberField(cmd, "id", id)) return Error("bad \"id\"");
        if (phaseIt == cmd.end() || !phaseIt->is_string()) return Error("touch needs \"phase\"");
        auto phase = Phases().find(phaseIt->get<std::string>());
        if (phase == Phases().end()) return Error("unknown phase");
        // Queued before the frame runs, so the touch is waiting when that frame starts. A drag
        // sent as began, moved and ended therefore takes three commands and three frames.
        input_.Queue({static_cast<int>(id), phase->second,
                      {static_cast<float>(x), static_cast<float>(y)}});
        engine_.RunFrames(1);
        return Ok();
    }
    if (op == "key") {
        auto keyIt = cmd.find("key");
        if (keyIt == cmd.end() || !keyIt->is_string()) return Error("key needs \"key\"");
        auto key = Keys().find(keyIt->get<std::string>());
        if (key == Keys().end()) return Error("unknown key");
        input_.QueueKey(key->second);
        engine_.RunFrames(1);
        return Ok();
    }
    if (op == "frames") {
        double n;
        // The limit is 3600 * 60 = 216000 frames, the number quoted in the error text. A fraction
        // is cut off below, so 2.9 runs two frames.
        if (!NumberField(cmd, "n", n) || n < 0 || n > MAX_SECONDS * 60)
            return Error("frames needs \"n\" between 0 and 216000");
        engine_.RunFrames(static_cast<int>(n));
        return Ok({{"time", engine_.GetTime().time}});
    }
    if (op == "seconds") {
        double s;
        if (!NumberField(cmd, "s", s) || s < 0 || s > MAX_SECONDS)
            return Error("seconds needs \"s\" between 0 and 3600");
        engine_.RunSeconds(s);
        return Ok({{"time", engine_.GetTime().time}});
    }
    if (op == "screen") {
        double x, y, z;
        if (!NumberField(cmd, "x", x) || !NumberField(cmd, "y", y) || !NumberField(cmd, "z", z))
            return Error("screen needs numeric \"x\", \"y\" and \"z\"");
        // Answers from the current placement without running a frame.
        Camera* camera = Camera::Main();
        if (!camera) return Error("the scene has no main camera");
        Vec3 p = camera->WorldToScreenPoint(
            {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)});
        return Ok({{"x", p.x}, {"y", p.y}, {"depth", p.z}});
    }
    if (op == "click") {
        auto nameIt = cmd.find("name");
        if (nameIt == cmd.end() || !nameIt->is_string()) return Error("click needs \"name\"");
        // Unlike touch and key, a click calls the button directly and runs no frame. Effects that
        // wait for one need a frames or seconds command afterwards.
        SceneObject* target = engine_.GetScene().Find(nameIt->get<std::string>());
        if (!target) return Error("no active object named " + nameIt->get<std::string>());
        Button* button = target->GetBehaviour<Button>();
        if (!button) return Error(nameIt->get<std::string>() + " is not a button");
        if (!button->Click()) return Error(nameIt->get<std::string>() + " is not interactable");
        return Ok();
    }
    if (op == "state") {
        DriveObject state;
        // Scene and time go in before the filler is called, so a filler that sets the same keys
        // replaces them.
        state.Set("scene", engine_.GetScene().Name());
        state.Set("time", engine_.GetTime().time);
        if (state_) state_(state);
        json out = state.GetImpl().json;
        return Ok(std::move(out));
    }
    if (op == "quit") {
        // Only marks the end; Run still writes this reply before it checks the flag.
        quit_ = true;
        return Ok();
    }
    return Error("unknown op \"" + op + "\"");
}

// Tests for the end before reading, so it does not block on input once a quit is pending. It
// returns 0 even after failed commands, which show only in their replies.
int DriveProtocol::Run(std::istream& in, std::ostream& out) {
    std::string line;
    while (!Finished() && std::getline(in, line)) {
        // Blank lines get no reply; the carriage return is included for input with Windows line
        // ends.
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        // Flushed each time, because a driver may wait for the reply before it sends the next
        // command.
        out << Handle(line) << '\n' << std::flush;
    }
    return 0;
}

}  // namespace platform
