// The placeholder advertisement and banner.
#include "platform/services/AdOverlay.h"

#include "platform/engine/EngineContext.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/ui/Button.h"
#include "platform/render/ui/Image.h"
#include "platform/render/ui/Text.h"
#include "platform/render/ui/UiRect.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/Services.h"

namespace platform {

namespace {

/// Above every panel of the game, below the scene fade.
constexpr int AD_LAYER = 5000;
constexpr Color AD_BACKDROP{0.09f, 0.10f, 0.14f, 1};
constexpr Color AD_CARD{0.98f, 0.76f, 0.20f, 1};
constexpr Color AD_INK{0.10f, 0.11f, 0.16f, 1};

// The anchor doubles as the pivot, so `position` is the offset between the same point on the
// parent and on the element. With anchor {1, 0} and position {-40, 80}, the close button's
// top-right corner sits 40 left of and 80 below the parent's, as y grows downwards.
SceneObject& Element(Scene& scene, const std::string& name, SceneObject* parent, Vec2 anchor,
                     Vec2 position, Vec2 size) {
    SceneObject& o = scene.CreateObject(name, parent);
    auto& rect = o.AddBehaviour<UiRect>();
    rect.anchor = anchor;
    rect.pivot = anchor;
    rect.position = position;
    rect.size = size;
    return o;
}

Text& Label(SceneObject& o, const std::string& text, float size, Color color) {
    auto& t = o.AddBehaviour<Text>();
    t.text = text;
    t.fontSize = size;
    t.color = color;
    t.shadow = false;
    return t;
}

}  // namespace

// Builds two hidden branches under one root, the full-screen panel and the banner strip, and
// leaves references to both in the overlay for Update to switch.
AdOverlay& AdOverlay::Build(Scene& scene) {
    SceneObject& root = scene.CreateObject("AdOverlay");
    root.SetSurvivesSceneChange(true);
    auto& overlay = root.AddBehaviour<AdOverlay>();

    SceneObject& full = Element(scene, "AdFullScreen", &root, {0, 0}, {}, {1080, 1920});
    full.GetBehaviour<UiRect>()->layer = AD_LAYER;
    auto& back = full.AddBehaviour<Image>();
    back.sprite = "square";
    back.color = AD_BACKDROP;
    back.preserveAspect = false;
    // Takes the touches over the whole panel, so they don't reach the game's controls behind it.
    back.raycastTarget = true;
    SceneObject& card = Element(scene, "AdCard", &full, {0.5f, 0.5f}, {}, {860, 860});
    auto& cardImage = card.AddBehaviour<Image>();
    cardImage.sprite = "rounded";
    cardImage.cornerRadius = 60;
    cardImage.color = AD_CARD;
    SceneObject& heading = Element(scene, "AdTitle", &card, {0.5f, 0.5f}, {0, -90}, {800, 120});
    // The one label kept in a field, because Update rewrites it by format; the other texts stay as
    // built.
    overlay.title = Label(heading, "Advertisement", 84, AD_INK);
    SceneObject& line = Element(scene, "AdLine", &card, {0.5f, 0.5f}, {0, 60}, {800, 80});
    Label(line, "A stand-in for the network's advertisement", 40, AD_INK);
    SceneObject& close = Element(scene, CLOSE_BUTTON, &full, {1, 0}, {-40, 80}, {140, 140});
    auto& closeImage = close.AddBehaviour<Image>();
    closeImage.sprite = "circle";
    closeImage.color = Color::White();
    SceneObject& cross = Element(scene, "AdCloseLabel", &close, {0.5f, 0.5f}, {}, {140, 140});
    Label(cross, "X", 72, AD_INK);
    // The listener keeps a reference it can test, not a raw pointer, and does nothing once the
    // overlay is gone. It only tells the network to close; the panel hides when a later Update
    // sees no full-screen advertisement.
    const ObjectRef<AdOverlay> self(overlay);
    close.AddBehaviour<Button>().AddListener([self] {
        if (AdOverlay* o = self.Get()) o->GetEngine().Service<Services>().Ads().CloseAd();
    });
    // Only the branch is hidden, never the root: the engine updates active objects only, so an
    // inactive root would never run the Update that shows the branches again.
    full.SetActive(false);
    overlay.fullScreen = full;

    // Anchored and pivoted at the bottom centre, the strip fills the lowest BANNER_HEIGHT pixels
    // of its parent.
    SceneObject& strip = Element(scene, "AdBanner", &root, {0.5f, 1}, {}, {1080, BANNER_HEIGHT});
    strip.GetBehaviour<UiRect>()->layer = AD_LAYER;
    auto& stripImage = strip.AddBehaviour<Image>();
    stripImage.sprite = "square";
    stripImage.color = AD_CARD;
    stripImage.preserveAspect = false;
    stripImage.raycastTarget = true;
    SceneObject& stripText = Element(scene, "AdBannerText", &strip, {0.5f, 0.5f}, {}, {1000, 90});
    Label(stripText, "Advertisement banner", 40, AD_INK);
    strip.SetActive(false);
    overlay.banner = strip;
    return overlay;
}

// Copies the network's state every frame and keeps none of its own. The engine pumps the services
// after the updates, so what a pump changes appears on the next frame.
void AdOverlay::Update() {
    const AdScreen screen = GetEngine().Service<Services>().Ads().Screen();
    if (SceneObject* o = fullScreen.Get()) o->SetActive(screen.fullScreen.has_value());
    if (SceneObject* o = banner.Get()) o->SetActive(screen.banner);
    // An empty optional equals no format, so the title falls back to the plain wording when
    // nothing is shown, as it does for an interstitial.
    if (Text* t = title.Get())
        t->text =
            screen.fullScreen == AdFormat::Rewarded ? "Rewarded advertisement" : "Advertisement";
}

}  // namespace platform
