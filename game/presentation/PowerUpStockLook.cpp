// An empty power-up button: faded icon, grey badge.
#include "game/presentation/PowerUpStockLook.h"

#include "platform/engine/EngineContext.h"
#include "platform/render/ui/Image.h"
#include "platform/storage/PreferenceStore.h"

namespace game {

namespace {
constexpr platform::Color BADGE_FULL{0.93f, 0.27f, 0.30f, 1};
constexpr platform::Color BADGE_EMPTY{0.62f, 0.64f, 0.68f, 1};
constexpr float ICON_EMPTY_ALPHA = 0.35f;
}  // namespace

void PowerUpStockLook::Update() {
    // Nothing else paints these two images, so they keep the look until the count may have
    // changed or the look is wired to other images.
    const std::uint64_t revision = GetEngine().Service<platform::PreferenceStore>().Revision();
    if (revision == shownRevision_ && item == shownItem_ && icon == shownIcon_ &&
        badge == shownBadge_)
        return;
    const bool empty = IsEmpty();
    if (platform::Image* i = icon.Get()) i->color.a = empty ? ICON_EMPTY_ALPHA : 1;
    if (platform::Image* b = badge.Get()) b->color = empty ? BADGE_EMPTY : BADGE_FULL;
    shownRevision_ = revision;
    shownItem_ = item;
    shownIcon_ = icon;
    shownBadge_ = badge;
}

}  // namespace game
