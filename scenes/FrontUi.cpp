// The front screens' UI building blocks.
#include "scenes/FrontUi.h"

#include "game/presentation/GenericButtonTween.h"
#include "game/presentation/PanelSlideSound.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/ui/Button.h"
#include "platform/render/ui/Image.h"
#include "platform/render/ui/Panel.h"
#include "platform/render/ui/UiRect.h"

namespace scenes::ui {

using platform::Color;
using platform::SceneObject;
using platform::Vec2;

namespace {

/// A scale tween from `from` to full size that starts over each time it plays.
game::GenericButtonTween& Pop(SceneObject& o, float from, float seconds) {
    auto& tween = o.AddBehaviour<game::GenericButtonTween>();
    tween.tweenType = game::TweenType::Scale;
    // This ease runs a little past `to` before it settles, so the object is briefly larger than
    // full size.
    tween.easeType = platform::Ease::OutBack;
    tween.from = from;
    tween.to = 1;
    tween.duration = seconds;
    tween.loopCount = 1;
    // Matters when a play is cut short: the next one begins at `from` again, not at the scale
    // reached so far.
    tween.restart = true;
    return tween;
}

}  // namespace

SceneObject& Element(platform::Scene& scene, const std::string& name, SceneObject* parent,
                     Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size) {
    // The layer keeps its default here; `Card` raises it afterwards through the UiRect added
    // below.
    SceneObject& o = scene.CreateObject(name, parent);
    auto& rect = o.AddBehaviour<platform::UiRect>();
    rect.anchor = anchor;
    rect.pivot = pivot;
    rect.position = position;
    rect.size = size;
    return o;
}

platform::Text& AddText(SceneObject& o, std::string text, float fontSize, Color color,
                        platform::Text::Align align, bool shadow) {
    auto& t = o.AddBehaviour<platform::Text>();
    t.text = std::move(text);
    t.fontSize = fontSize;
    t.color = color;
    t.align = align;
    t.shadow = shadow;
    return t;
}

platform::Image& AddImage(SceneObject& o, std::string sprite, Color color) {
    auto& i = o.AddBehaviour<platform::Image>();
    i.sprite = std::move(sprite);
    i.color = color;
    return i;
}

platform::Button& TextButton(platform::Scene& scene, const std::string& name, SceneObject* parent,
                             Vec2 anchor, Vec2 position, Vec2 size, const std::string& caption,
                             Color fill, Color ink, float fontSize) {
    SceneObject& o = Element(scene, name, parent, anchor, {0.5f, 0.5f}, position, size);
    // Half the height turns both ends into half circles: a button 120 high gets a radius of 60.
    AddImage(o, "rounded", fill).cornerRadius = size.y / 2;
    auto& button = o.AddBehaviour<platform::Button>();
    PressSpring(button);
    // The label covers the whole button, centred on it, and as a child it scales along with the
    // press spring.
    SceneObject& label = Element(scene, name + "Label", &o, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, size);
    AddText(label, caption, fontSize, ink);
    return button;
}

platform::Button& IconButton(platform::Scene& scene, const std::string& name, SceneObject* parent,
                             Vec2 anchor, Vec2 pivot, Vec2 position, float size,
                             const std::string& sprite, Color fill, Color ink) {
    // The caller picks the pivot, unlike in `TextButton`, so a round button can hang from a corner
    // by its own corner.
    SceneObject& o = Element(scene, name, parent, anchor, pivot, position, {size, size});
    AddImage(o, "circle", fill);
    auto& button = o.AddBehaviour<platform::Button>();
    PressSpring(button);
    // The icon takes 60% of the disc: at size 100 it is 60 wide, leaving 20 on each side.
    SceneObject& icon = Element(scene, name + "Icon", &o, {0.5f, 0.5f}, {0.5f, 0.5f}, {},
                                {size * 0.6f, size * 0.6f});
    AddImage(icon, sprite, ink);
    return button;
}

platform::Camera& FrontCamera(platform::Scene& scene, platform::Vec3 position, Color background) {
    SceneObject& o = scene.CreateObject("Main Camera");
    o.SetTag("MainCamera");
    // Only the position is set; the view along +z comes from leaving the rotation alone.
    o.GetTransform().SetPosition(position);
    auto& camera = o.AddBehaviour<platform::Camera>();
    camera.fieldOfView = 50;
    camera.nearClip = 0.3f;
    camera.farClip = 200.0f;
    camera.backgroundColor = background;
    return camera;
}

SceneObject& Card(platform::Scene& scene, const std::string& name, Vec2 size) {
    SceneObject& card = Element(scene, name, nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, size);
    // The result is used without a null check because `Element` has just added the UiRect.
    card.GetBehaviour<platform::UiRect>()->layer = PANEL_LAYER;
    card.AddBehaviour<platform::Panel>();
    card.AddBehaviour<game::PanelSlideSound>();
    PanelPop(card);
    // Hidden once its own behaviours are in place; callers fill the returned card while it is
    // inactive and activate it to show it.
    card.SetActive(false);
    return card;
}

game::GenericButtonTween& PanelPop(SceneObject& panel) {
    // A card 1000 wide starts at 600 and reaches full size after 0.25 seconds.
    return Pop(panel, 0.6f, 0.25f);
}

game::GenericButtonTween& PressSpring(platform::Button& button) {
    game::GenericButtonTween& spring = Pop(button.Object(), 0.9f, 0.3f);
    // The listener holds a handle, not the C++ reference, so a press after the tween is gone does
    // nothing instead of touching a dead object.
    button.AddPressListener([s = platform::ObjectRef<game::GenericButtonTween>(spring)] {
        if (game::GenericButtonTween* t = s.Get()) t->Play();
    });
    return spring;
}

game::GenericButtonTween& CoinPop(SceneObject& counter) {
    // Nothing here triggers the pop on a coin change, so a caller that drops the returned tween
    // loses that effect.
    return Pop(counter, 0.75f, 0.35f);
}

}  // namespace scenes::ui
