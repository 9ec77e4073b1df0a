// The drive protocol on any bytes, one command per line: every line gets one answer, and every
// answer is a JSON object that says whether it went well. The scene is small (a camera, a button
// and a falling body) so that the longest runs a command may ask for stay quick.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "game/automation/GameProbe.h"
#include "platform/audio/AudioSystem.h"
#include "platform/drive/DriveProtocol.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/ui/Button.h"
#include "platform/runtime/Engine.h"
#include "platform/storage/JsonValue.h"
#include "platform/storage/PreferenceStore.h"

namespace {

struct Session {
    platform::ScriptedInput* input = nullptr;
    std::unique_ptr<platform::Engine> engine;

    Session() {
        platform::Log::SetQuiet(true);
        platform::EngineConfig config;
        config.prefs = std::make_unique<platform::MemoryPreferenceStore>();
        auto scripted = std::make_unique<platform::ScriptedInput>();
        input = scripted.get();
        config.input = std::move(scripted);
        engine = std::make_unique<platform::Engine>(std::move(config));
        engine->RegisterScene("Fuzz", [](platform::Scene& s) {
            platform::SceneObject& camera = s.CreateObject("camera");
            camera.SetTag("MainCamera");
            camera.GetTransform().SetPosition({0, 5, -10});
            camera.AddBehaviour<platform::Camera>();
            s.CreateObject("Button").AddBehaviour<platform::Button>();
            platform::SceneObject& body = s.CreateObject("body");
            body.AddBehaviour<platform::BoxCollider>();
            body.AddBehaviour<platform::RigidBody>();
        });
        engine->LoadSceneNow("Fuzz");
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Session session;
    platform::DriveProtocol drive(*session.engine, *session.input, &game::GameProbe::Fill);
    std::string_view text(reinterpret_cast<const char*>(data), size);
    while (!text.empty() && !drive.Finished()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        auto answer = platform::JsonValue::Parse(drive.Handle(line));
        if (!answer || !answer->IsObject() || !answer->Find("ok")) std::abort();
    }
    // Each input starts from the same scene, so a crash found is a crash replayed.
    session.engine->LoadSceneNow("Fuzz");
    return 0;
}
