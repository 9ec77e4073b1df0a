// Keeps what sits on the bottom edge clear of the advertising banner.
#pragma once

#include <optional>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/ObjectRef.h"

namespace platform {
class UiRect;
}  // namespace platform

namespace game {

/// While the advertising network shows its banner along the bottom edge, lifts each of `items`
/// (UI rectangles laid out from the bottom) by the banner's height, and puts them back when the
/// banner goes: nothing the player presses lies under it.
class BannerClearance : public platform::Behaviour {
public:
    void Keep(platform::UiRect& item);
    void Update() override;

private:
    struct Item {
        platform::ObjectRef<platform::UiRect> rect;
        platform::Vec2 home;
    };
    std::vector<Item> items_;
    /// Whether the items stand lifted, once placed; nothing else moves them, so they are
    /// placed again only when the banner comes or goes, or an item joins.
    std::optional<bool> lifted_;
};

}  // namespace game
