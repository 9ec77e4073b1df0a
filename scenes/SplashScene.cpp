// The splash scene: the game's name on the sky of the time of day, then a white fade to the game.
#include "scenes/SplashScene.h"

#include <string>

#include "game/frontend/SplashManager.h"
#include "game/presentation/ColorFactory.h"
#include "game/presentation/SoundButton.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/ui/Image.h"
#include "platform/render/ui/Text.h"
#include "scenes/FrontUi.h"
#include "scenes/ServicePanels.h"

namespace scenes {

using platform::Color;
using platform::SceneObject;
using namespace scenes::ui;

void BuildSurvivingObjects(platform::Scene& scene) {
    // The advertising adapter and the sign-in live for the whole run from the first scene on.
    BuildSurvivingServices(scene);
}

void BuildSplashScene(platform::Scene& scene) {
    BuildSurvivingObjects(scene);
    // The stored master sound switch holds from the first frame, whatever scene follows.
    scene.CreateObject("SoundButton").AddBehaviour<game::SoundButton>();
    platform::Camera& camera = FrontCamera(scene, {0, 0, -10}, {0.62f, 0.80f, 0.93f, 1});
    // The colour factory paints the sky of the hour, so the picture matches the game it opens.
    SceneObject& colorObject = scene.CreateObject("ColorFactory");
    auto& colors = colorObject.AddBehaviour<game::ColorFactory>();
    colors.mainCamera = camera;
    (void)colors.LoadPalette();

    // A row of value tiles, the game's name and its promise.
    const int values[] = {2, 4, 8, 16, 32};
    for (int i = 0; i < 5; ++i) {
        const float x = (static_cast<float>(i) - 2) * 180;
        SceneObject& tile = Element(scene, "SplashTile" + std::to_string(i), nullptr, {0.5f, 0.5f},
                                    {0.5f, 0.5f}, {x, -300}, {150, 150});
        AddImage(tile, "rounded", colors.GetColorByValue(values[i])).cornerRadius = 30;
        SceneObject& label = Element(scene, "SplashTileText" + std::to_string(i), &tile,
                                     {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {150, 150});
        AddText(label, std::to_string(values[i]), 70, Color::White(), platform::Text::Align::Center,
                true);
    }
    SceneObject& title =
        Element(scene, splash::TITLE, nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -40}, {1000, 200});
    AddText(title, "MERGELANE", 160, Color::White(), platform::Text::Align::Center, true);
    SceneObject& line =
        Element(scene, "SplashLine", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 110}, {1000, 80});
    AddText(line, "throw, merge, double", 56, Color{1, 1, 1, 0.9f}, platform::Text::Align::Center,
            true);

    scene.CreateObject(splash::MANAGER).AddBehaviour<game::SplashManager>();
}

}  // namespace scenes
