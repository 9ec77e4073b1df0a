// The legacy home screen.
#include "scenes/HomeScene.h"

#include "game/frontend/BackKeyManager.h"
#include "game/frontend/HomeScreenManager.h"
#include "game/presentation/SoundManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/render/Camera.h"
#include "platform/render/ui/Button.h"
#include "platform/render/ui/Image.h"
#include "platform/render/ui/Text.h"
#include "scenes/FrontUi.h"
#include "scenes/ServicePanels.h"

namespace scenes {

using platform::Color;
using platform::SceneObject;
using namespace scenes::ui;

// Builds the home screen in one pass: camera and sound first, then the title and best-score texts,
// and last the manager that is handed references to them. Nothing is returned, so the scene's
// objects and the references stored in the manager are all that outlasts the call.
void BuildHomeScene(platform::Scene& scene) {
    FrontCamera(scene, {0, 0, -10}, {0.36f, 0.55f, 0.85f, 1});
    SceneObject& soundObject = scene.CreateObject("SoundManager");
    auto& sound = soundObject.AddBehaviour<game::SoundManager>();
    sound.uiAudioSource = soundObject.AddBehaviour<platform::AudioSource>();
    sound.UseLibraryClips();

    // Anchor and pivot are both top centre and y grows downwards, so the title spans 380 to 570
    // reference units below the top edge.
    SceneObject& title =
        Element(scene, "HomeTitle", nullptr, {0.5f, 0}, {0.5f, 0}, {0, 380}, {1000, 190});
    AddText(title, "MERGELANE", 150, Color::White(), platform::Text::Align::Center, true);
    SceneObject& caption = Element(scene, "HomeBestCaption", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f},
                                   {0, -260}, {600, 80});
    AddText(caption, "BEST", 60, Color{1, 1, 1, 0.85f}, platform::Text::Align::Center, true);
    // Centred 150 above the middle and 170 high, it spans -235 to -65, clear of the start button,
    // whose top edge is at 200 - 90 = 110.
    SceneObject& best = Element(scene, home::HIGHSCORE_TEXT, nullptr, {0.5f, 0.5f}, {0.5f, 0.5f},
                                {0, -150}, {800, 170});

    SceneObject& managerObject = scene.CreateObject("HomeScreenManager");
    auto& manager = managerObject.AddBehaviour<game::HomeScreenManager>();
    // The text goes onto the element made above, and its reference is kept so the manager can
    // reach it.
    manager.highscore =
        AddText(best, "0", 150, Color::White(), platform::Text::Align::Center, true);
    manager.startButton = TextButton(scene, home::START_BUTTON, nullptr, {0.5f, 0.5f}, {0, 200},
                                     {660, 180}, "START", PRIMARY, Color::White(), 72);
    manager.SoundManagerRef = sound;
    manager.admobPrefab = AdvertisingObjectTemplate();
    // Keeps its default action and gets no panels, unlike the one in the gameplay scene.
    scene.CreateObject("BackKeyManager").AddBehaviour<game::BackKeyManager>();
}

}  // namespace scenes
