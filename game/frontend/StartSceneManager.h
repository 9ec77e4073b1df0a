// The start screen: best score, music and sound switches, the mode choice, the way to the skins
// and to an outside page, and a rain of numbered cubes behind the menu.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/ObjectRef.h"

namespace platform {
class SceneObject;
class Text;
class Toggle;
struct Template;
}  // namespace platform

namespace game {

class ColorFactory;

/// The start scene's behaviour. The mode buttons call OnNormal or OnArcade and then ChangeScene.
class StartSceneManager : public platform::Behaviour {
public:
    platform::ObjectRef<platform::Text> score;
    platform::ObjectRef<platform::Toggle> musicToogle;
    platform::ObjectRef<platform::Toggle> soundToogle;
    /// Its children are the drop points of the cube rain.
    platform::ObjectRef<platform::SceneObject> spawnPoints;
    /// The rain cube: a mesh on its root and face labels below it.
    std::shared_ptr<platform::Template> patternPrefab;
    /// Held for the scene; nothing reads it.
    std::vector<std::int32_t> playfieldValues;
    /// Shown only on the phone.
    platform::ObjectRef<platform::SceneObject> blurPanel;
    /// The colour table the rain cubes take their colour and number from.
    platform::ObjectRef<ColorFactory> ColorFactoryRef;
    /// A rain cube whose height falls below this is out of sight and leaves the scene, so a long
    /// stay, and every extra rain, keep the scene's size bounded.
    float outOfSightY = -14.0f;

    /// The music flag ("audio_music", default on).
    static bool MusicToogle();
    static void MusicToogle(bool on);
    /// The sound-effects flag ("audio_sound", default on).
    static bool SoundToogle();
    static void SoundToogle(bool on);

    /// Shows the switches and the best score, starts the rain, shows the blur on the phone.
    void Start() override;
    /// Space starts one more rain; rain cubes out of sight leave.
    void Update() override;

    /// NORMAL, or TOURNAMENT while one runs; empties the board file.
    void OnNormal();
    /// ARCADE; empties the board file.
    void OnArcade();
    /// To the gameplay scene behind a cyan fade.
    void ChangeScene();
    /// To the skins scene behind a cyan fade.
    void LoadSkins();
    /// Opens a web address with the system (only http and https addresses are opened).
    void OpenURL(const std::string& url);
    /// One more endless rain beside the others.
    void SpawnCubeArcade();

    /// Rain cubes in the scene now.
    std::size_t RainCubeCount() const;

private:
    platform::Routine ArcadeCubeSpawn();
    void DropRainCube();

    std::vector<platform::ObjectRef<platform::SceneObject>> rain_;
};

}  // namespace game
