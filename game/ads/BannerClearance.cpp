// Bottom-edge controls lifted over the banner.
#include "game/ads/BannerClearance.h"

#include "platform/engine/EngineContext.h"
#include "platform/render/ui/UiRect.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/AdOverlay.h"
#include "platform/services/Services.h"

namespace game {

void BannerClearance::Keep(platform::UiRect& item) {
    items_.push_back({platform::ObjectRef<platform::UiRect>(item), item.position});
    lifted_.reset();
}

void BannerClearance::Update() {
    const bool banner = GetEngine().Service<platform::Services>().Ads().Screen().banner;
    if (lifted_ == banner) return;
    lifted_ = banner;
    // Screen y grows downwards, so lifting is a smaller y.
    const float lift = banner ? platform::AdOverlay::BANNER_HEIGHT : 0;
    for (const Item& item : items_)
        if (platform::UiRect* r = item.rect.Get()) r->position = {item.home.x, item.home.y - lift};
}

}  // namespace game
