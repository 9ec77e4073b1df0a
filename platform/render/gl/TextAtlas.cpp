// Shelf packing: text images of one line share a height, so rows of similar heights fill well.
#include "platform/render/gl/TextAtlas.h"

#include <algorithm>
#include <cstring>

namespace platform {

// Packs text pictures into horizontal shelves of one square picture: Insert copies an image into
// the first shelf that suits it or opens a new one below the last, and Find answers later requests
// by key. Writes widen a single range of changed rows, which TakeDirtyRows hands out and resets.
// Entry pointers stay valid across inserts, but Clear destroys them.
TextAtlas::TextAtlas(int size) : pixels_(size, size) {}

const TextAtlas::Entry* TextAtlas::Find(const std::string& key) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
}

const TextAtlas::Entry* TextAtlas::Insert(const std::string& key, const Pixmap& image) {
    if (const Entry* e = Find(key)) return e;
    const int w = image.width + PAD, h = image.height + PAD;
    const int size = pixels_.width;
    if (image.Empty() || w > size || h > size) return nullptr;
    Shelf* shelf = nullptr;
    for (Shelf& s : shelves_) {
        // A shelf much taller than the image would waste most of its height on it.
        if (s.height >= h && h * 10 >= s.height * 6 && s.x + w <= size) {
            shelf = &s;
            break;
        }
    }
    if (!shelf) {
        if (nextShelfY_ + h > size) return nullptr;
        shelves_.push_back({nextShelfY_, h, 0});
        nextShelfY_ += h;
        shelf = &shelves_.back();
    }
    Entry e;
    e.x = shelf->x;
    e.y = shelf->y;
    e.w = image.width;
    e.h = image.height;
    const float fs = float(size);
    e.uv = {float(e.x) / fs, float(e.y) / fs, float(e.x + e.w) / fs, float(e.y + e.h) / fs};
    shelf->x += w;
    for (int row = 0; row < image.height; ++row)
        std::memcpy(pixels_.At(e.x, e.y + row), image.At(0, row), std::size_t(image.width) * 4);
    e.left = image.width;
    e.top = image.height;
    for (int row = 0; row < image.height; ++row)
        for (int col = 0; col < image.width; ++col)
            if (const std::uint8_t* px = image.At(col, row); px[0] | px[1] | px[2] | px[3]) {
                e.left = std::min(e.left, col);
                e.right = std::max(e.right, col + 1);
                e.top = std::min(e.top, row);
                e.bottom = std::max(e.bottom, row + 1);
            }
    if (e.right == 0) e.left = e.top = 0;
    if (dirtyY1_ <= dirtyY0_) {
        dirtyY0_ = e.y;
        dirtyY1_ = e.y + e.h;
    } else {
        dirtyY0_ = std::min(dirtyY0_, e.y);
        dirtyY1_ = std::max(dirtyY1_, e.y + e.h);
    }
    return &entries_.emplace(key, e).first->second;
}

void TextAtlas::Clear() {
    entries_.clear();
    shelves_.clear();
    nextShelfY_ = 0;
    std::fill(pixels_.rgba.begin(), pixels_.rgba.end(), std::uint8_t{0});
    // The zeroed pixels count as a change too.
    dirtyY0_ = 0;
    dirtyY1_ = pixels_.height;
}

bool TextAtlas::TakeDirtyRows(int& y0, int& y1) {
    if (dirtyY1_ <= dirtyY0_) return false;
    y0 = dirtyY0_;
    y1 = dirtyY1_;
    dirtyY0_ = dirtyY1_ = 0;
    return true;
}

bool TextAtlas::TakeRowsToSend(int mipLevels, int& y0, int& y1) {
    if (!TakeDirtyRows(y0, y1)) return false;
    // From the first row not yet sent; and past the lowest entry by the pad, rounded to a texel
    // of the smallest level, and one such texel more, which its filtering blends in.
    const int texel = 1 << std::max(0, mipLevels);
    y0 = std::min(y0, rowsSent_);
    y1 = std::min(pixels_.height, (y1 + PAD + texel - 1) / texel * texel + texel);
    rowsSent_ = std::max(rowsSent_, y1);
    return true;
}

}  // namespace platform
