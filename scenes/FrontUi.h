// Building blocks of the front screens' UI (start, skins, store, tournament, home), laid out on
// the 1080x1920 reference screen.
#pragma once

#include <string>

#include "platform/engine/Math.h"
#include "platform/render/ui/Text.h"

namespace game {
class GenericButtonTween;
}  // namespace game

namespace platform {
class Button;
class Camera;
class Image;
class Scene;
class SceneObject;
}  // namespace platform

namespace scenes::ui {

/// Safe margin from the screen edges, reference pixels.
inline constexpr float MARGIN = 40;
/// Panels draw above the screen's own controls.
inline constexpr int PANEL_LAYER = 100;

inline constexpr platform::Color INK{0.16f, 0.18f, 0.24f, 1};
inline constexpr platform::Color MUTED{0.42f, 0.45f, 0.52f, 1};
inline constexpr platform::Color PRIMARY{0.20f, 0.62f, 0.98f, 1};
inline constexpr platform::Color ACCENT{1.0f, 0.45f, 0.35f, 1};
inline constexpr platform::Color SECONDARY{0.93f, 0.94f, 0.97f, 1};
inline constexpr platform::Color GOLD{1.0f, 0.80f, 0.22f, 1};
inline constexpr platform::Color GREEN{0.22f, 0.72f, 0.42f, 1};
/// Behind texts over the 3D scene, so white reads on a pale sky and on a dark one.
inline constexpr platform::Color BACKDROP{0.05f, 0.08f, 0.16f, 0.45f};

/// A UI element: `anchor` on the parent (or the screen), `pivot` of the element, `position`
/// from the anchor, `size`, all in reference pixels.
platform::SceneObject& Element(platform::Scene& scene, const std::string& name,
                               platform::SceneObject* parent, platform::Vec2 anchor,
                               platform::Vec2 pivot, platform::Vec2 position, platform::Vec2 size);
platform::Text& AddText(platform::SceneObject& o, std::string text, float fontSize,
                        platform::Color color,
                        platform::Text::Align align = platform::Text::Align::Center,
                        bool shadow = false);
platform::Image& AddImage(platform::SceneObject& o, std::string sprite, platform::Color color);
/// A pill button with a caption; its label object is `name` + "Label".
platform::Button& TextButton(platform::Scene& scene, const std::string& name,
                             platform::SceneObject* parent, platform::Vec2 anchor,
                             platform::Vec2 position, platform::Vec2 size,
                             const std::string& caption, platform::Color fill, platform::Color ink,
                             float fontSize = 52);
/// A round button with a painted icon; the icon object is `name` + "Icon".
platform::Button& IconButton(platform::Scene& scene, const std::string& name,
                             platform::SceneObject* parent, platform::Vec2 anchor,
                             platform::Vec2 pivot, platform::Vec2 position, float size,
                             const std::string& sprite, platform::Color fill, platform::Color ink);
/// The main camera of a front screen, looking along +z from `position`, with `background`.
platform::Camera& FrontCamera(platform::Scene& scene, platform::Vec3 position,
                              platform::Color background);
/// A centred card over a dimmed screen, hidden until shown; it pops in each time it shows.
platform::SceneObject& Card(platform::Scene& scene, const std::string& name, platform::Vec2 size);

/// A panel (card, window) scales in from a little over half its size with a slight overshoot,
/// about a quarter of a second, each time it is shown; one closed mid-way opens small again.
game::GenericButtonTween& PanelPop(platform::SceneObject& panel);
/// The button springs from slightly smaller back to its size each time a finger comes down on
/// it, and the same way when it appears. Its taps keep to its size at rest.
game::GenericButtonTween& PressSpring(platform::Button& button);
/// A coin counter (icon and number) that pops when coins are gained or spent: whoever changes
/// the coins plays the returned tween.
game::GenericButtonTween& CoinPop(platform::SceneObject& counter);

}  // namespace scenes::ui
