// The smaller pictures a texture is filtered from, made on the CPU. The software rasteriser
// takes tens of milliseconds to make them for a whole atlas, and an atlas that gained a few
// rows needs only those rows' share of each level made again.
#pragma once

#include <vector>

#include "platform/render/PngFile.h"

namespace platform {

class MipChain {
public:
    /// Levels 1 to `levels` of `base`, each half the one above (a 2x2 average), at least 1x1.
    MipChain(const Pixmap& base, int levels);

    /// Makes again what rows [y0, y1) of the base reach in every level.
    void Update(const Pixmap& base, int y0, int y1);

    int Levels() const { return static_cast<int>(levels_.size()); }
    /// Level 1 is half the base.
    const Pixmap& Level(int level) const { return levels_[static_cast<std::size_t>(level - 1)]; }
    /// The rows of `level` that rows [y0, y1) of the base reach, [ly0, ly1), within the level.
    void RowsAt(int level, int y0, int y1, int& ly0, int& ly1) const;

private:
    std::vector<Pixmap> levels_;
};

}  // namespace platform
