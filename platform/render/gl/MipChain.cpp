/*
 * Builds a texture's smaller levels and refreshes parts of them. The constructor sizes the levels
 * and then runs Update over the whole base, so first fill and later refresh share one path. Update
 * asks RowsAt which rows a change touches and has Halve remake them.
 */
#include "platform/render/gl/MipChain.h"

#include <algorithm>
#include <cstdint>

namespace platform {

namespace {

/// Rows [y0, y1) of `dst` as the rounded average of the 2x2 blocks of `src` under them; a block
/// that runs past an odd edge repeats the edge.
void Halve(const Pixmap& src, Pixmap& dst, int y0, int y1) {
    for (int y = y0; y < y1; ++y) {
        const int sy0 = std::min(2 * y, src.height - 1), sy1 = std::min(2 * y + 1, src.height - 1);
        const std::uint8_t* top = src.At(0, sy0);
        const std::uint8_t* bottom = src.At(0, sy1);
        std::uint8_t* out = dst.At(0, y);
        for (int x = 0; x < dst.width; ++x) {
            // Sizes halve rounding down, so the clamps act once a side is one pixel long.
            const int sx0 = std::min(2 * x, src.width - 1) * 4;
            const int sx1 = std::min(2 * x + 1, src.width - 1) * 4;
            for (int c = 0; c < 4; ++c)
                out[x * 4 + c] = static_cast<std::uint8_t>(
                    (top[sx0 + c] + top[sx1 + c] + bottom[sx0 + c] + bottom[sx1 + c] + 2) / 4);
        }
    }
}

}  // namespace

MipChain::MipChain(const Pixmap& base, int levels) {
    int w = base.width, h = base.height;
    for (int l = 0; l < levels; ++l) {
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
        levels_.emplace_back(w, h);
    }
    Update(base, 0, base.height);
}

void MipChain::Update(const Pixmap& base, int y0, int y1) {
    // Levels must go in ascending order: each averages the one above, whose rows must already be
    // new.
    const Pixmap* above = &base;
    for (int l = 1; l <= Levels(); ++l) {
        Pixmap& level = levels_[static_cast<std::size_t>(l - 1)];
        int ly0 = 0, ly1 = 0;
        RowsAt(l, y0, y1, ly0, ly1);
        Halve(*above, level, ly0, ly1);
        above = &level;
    }
}

void MipChain::RowsAt(int level, int y0, int y1, int& ly0, int& ly1) const {
    // The start rounds down and the end up, so partly covered blocks count: at level 2, rows [5,
    // 9) give [1, 3).
    const int block = 1 << level;
    const int height = Level(level).height;
    ly0 = std::min(y0 / block, height);
    ly1 = std::min((y1 + block - 1) / block, height);
}

}  // namespace platform
