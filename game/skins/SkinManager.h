// The skins screen: every catalogue skin as a row with a live preview, its price, and a buy
// button for the skins that coins can buy.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/presentation/CoinCountDown.h"
#include "game/skins/SkinCube.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/ObjectRef.h"

namespace platform {
class AudioClip;
class AudioSource;
class SceneObject;
class Text;
struct Template;
}  // namespace platform

namespace game {

class ColorFactory;
class ElementDataSkin;
class GenericButtonTween;
class SkinCamera;

/// Builds the list once at set-up; a purchase changes only its row. The preview textures live
/// until the scene is left.
class SkinManager : public platform::Behaviour {
public:
    /// Size of every preview texture.
    struct RenderTextureSettings {
        int width = 256;
        int height = 256;
    };

    std::vector<SkinCube> skinCubesData;
    RenderTextureSettings rt;
    /// The preview: a SkinCamera object with its camera, models and labels.
    std::shared_ptr<platform::Template> skinCamera;
    /// Where the first preview stands; the others stand 100 units apart along x.
    platform::Vec3 skinCameraPosition{1000, 0, 0};
    /// The list's content, parent of the rows.
    platform::ObjectRef<platform::SceneObject> contentScroll;
    /// The row: an object that carries an ElementDataSkin.
    std::shared_ptr<platform::Template> elementToScroll;
    /// The names of the preview textures, one per row.
    std::vector<std::string> renderTextures;
    platform::ObjectRef<platform::Text> coins;
    /// Counts `coins` down after a purchase.
    CoinCountDown countDown;
    /// The balance pops when a purchase spends coins.
    platform::ObjectRef<GenericButtonTween> coinPop;
    platform::ObjectRef<platform::AudioSource> audioSource;
    std::shared_ptr<const platform::AudioClip> purchase;
    /// Colours the preview models by their value, as the board does; plain white without it.
    platform::ObjectRef<ColorFactory> ColorFactoryRef;

    void Awake() override;
    void Update() override;
    /// Lets go of the preview textures: the cameras stop drawing into them and the renderer
    /// frees them.
    void OnDestroy() override;

    /// The back control: straight to the start scene, no fade.
    void LoadScene();
    /// The rows, in catalogue order.
    const std::vector<platform::ObjectRef<ElementDataSkin>>& Rows() const { return rows_; }
    /// The row's purchase: the skin, paid with coins. "You dont have coins" when short.
    void Buy(std::size_t row);
    /// Whether a row can be bought here: locked, and no description.
    bool IsBuyable(std::size_t row) const;

private:
    void LoadData();

    std::vector<platform::ObjectRef<ElementDataSkin>> rows_;
    std::vector<platform::ObjectRef<SkinCamera>> previews_;
};

}  // namespace game
