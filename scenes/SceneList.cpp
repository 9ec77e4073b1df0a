// The game's scene list.
#include "scenes/SceneList.h"

#include "game/rules/GameScenes.h"
#include "platform/engine/Engine.h"
#include "scenes/MainScene.h"

namespace scenes {

namespace {
SceneSettings g_settings;
}

void RegisterScenes(platform::Engine& engine, const SceneSettings& settings) {
    g_settings = settings;
    engine.RegisterScene(game::GameScenes::GAMEPLAY_SCENE_MAIN, &BuildMainScene);
}

std::string FirstScene(const platform::Engine& engine) {
    return engine.HasScene(game::GameScenes::SPLASH) ? game::GameScenes::SPLASH
                                                     : game::GameScenes::GAMEPLAY_SCENE_MAIN;
}

const SceneSettings& Settings() { return g_settings; }

}  // namespace scenes
