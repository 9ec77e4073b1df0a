// The game's sprites (icons, particles), painted in code from distance functions into one atlas.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/PngFile.h"

namespace platform {

/// A region of a texture in texture coordinates; v grows downwards, as the picture's rows.
struct UvRect {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

/// Every named sprite in one square picture of premultiplied RGBA cells. Icons meant to be
/// tinted ("home", "restart", ...) are white; the power-up and reward icons ("bomb", "heart",
/// "tornado", "coin", "star", ...) carry their own colours and are drawn with a white tint.
class SpriteAtlas {
public:
    /// Paints every sprite into cells of `cellSize` pixels.
    explicit SpriteAtlas(int cellSize = 128);

    const Pixmap& Pixels() const { return pixels_; }
    /// Where a sprite lies; empty for an unknown name.
    std::optional<UvRect> Find(const std::string& name) const;
    /// The names of every sprite, in atlas order.
    static const std::vector<std::string>& Names();

private:
    Pixmap pixels_;
    std::map<std::string, UvRect> cells_;
};

}  // namespace platform
