// The game's scene list.
#include "scenes/SceneList.h"

#include "game/rules/GameScenes.h"
#include "platform/runtime/Engine.h"
#include "scenes/HomeScene.h"
#include "scenes/MainScene.h"
#include "scenes/SkinsScene.h"
#include "scenes/SplashScene.h"
#include "scenes/StartScene.h"

namespace scenes {

void RegisterScenes(platform::Engine& engine, const SceneSettings& settings) {
    // Kept by the engine: two games in one process may run with different settings.
    engine.Store().Get<SceneSettings>() = settings;
    engine.RegisterScene(game::GameScenes::SPLASH, &BuildSplashScene);
    engine.RegisterScene(game::GameScenes::GAMEPLAY_SCENE_MAIN, &BuildMainScene);
    engine.RegisterScene(game::GameScenes::MAIN_SCENE_START, &BuildStartScene);
    engine.RegisterScene(game::GameScenes::SKINS, &BuildSkinsScene);
    engine.RegisterScene(game::GameScenes::MAIN_SCENE_NAME, &BuildHomeScene);
    // The legacy gameplay scene plays the same game.
    engine.RegisterScene(game::GameScenes::GAMEPLAY_SCENE_NAME, &BuildMainScene);
}

std::string FirstScene(const platform::Engine& engine) {
    return engine.HasScene(game::GameScenes::SPLASH) ? game::GameScenes::SPLASH
                                                     : game::GameScenes::GAMEPLAY_SCENE_MAIN;
}

const SceneSettings& Settings() {
    static const SceneSettings none;
    platform::EngineContext* context = platform::EngineContext::Current();
    const SceneSettings* given = context ? context->Store().Find<SceneSettings>() : nullptr;
    return given ? *given : none;
}

}  // namespace scenes
