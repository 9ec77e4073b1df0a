// The front screens' UI building blocks.
#include "scenes/FrontUi.h"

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

SceneObject& Element(platform::Scene& scene, const std::string& name, SceneObject* parent,
                     Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size) {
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
    AddImage(o, "rounded", fill).cornerRadius = size.y / 2;
    auto& button = o.AddBehaviour<platform::Button>();
    SceneObject& label = Element(scene, name + "Label", &o, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, size);
    AddText(label, caption, fontSize, ink);
    return button;
}

platform::Button& IconButton(platform::Scene& scene, const std::string& name, SceneObject* parent,
                             Vec2 anchor, Vec2 pivot, Vec2 position, float size,
                             const std::string& sprite, Color fill, Color ink) {
    SceneObject& o = Element(scene, name, parent, anchor, pivot, position, {size, size});
    AddImage(o, "circle", fill);
    auto& button = o.AddBehaviour<platform::Button>();
    SceneObject& icon = Element(scene, name + "Icon", &o, {0.5f, 0.5f}, {0.5f, 0.5f}, {},
                                {size * 0.6f, size * 0.6f});
    AddImage(icon, sprite, ink);
    return button;
}

platform::Camera& FrontCamera(platform::Scene& scene, platform::Vec3 position, Color background) {
    SceneObject& o = scene.CreateObject("Main Camera");
    o.SetTag("MainCamera");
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
    card.GetBehaviour<platform::UiRect>()->layer = PANEL_LAYER;
    card.AddBehaviour<platform::Panel>();
    card.AddBehaviour<game::PanelSlideSound>();
    card.SetActive(false);
    return card;
}

}  // namespace scenes::ui
