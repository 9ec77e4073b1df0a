// Rows of text pictures packed into one texture-sized picture, so every label and UI text of a
// frame draws from a single texture.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/PngFile.h"
#include "platform/render/gl/SpriteAtlas.h"

namespace platform {

/// A square picture of premultiplied RGBA text images packed in shelves, keyed by text (and
/// whatever else the caller puts into the key). It never evicts one entry alone: when a picture
/// does not fit, the caller clears the whole atlas and inserts what the frame needs again.
class TextAtlas {
public:
    struct Entry {
        int x = 0, y = 0, w = 0, h = 0;
        UvRect uv;
        /// Where its picture has any colour or cover, in its own pixels: columns [left, right),
        /// rows [top, bottom); all 0 when it is empty throughout.
        int left = 0, top = 0, right = 0, bottom = 0;
    };

    explicit TextAtlas(int size);

    const Entry* Find(const std::string& key) const;
    /// Copies `image` in; nullptr when there is no room left (the atlas is unchanged then).
    const Entry* Insert(const std::string& key, const Pixmap& image);
    void Clear();

    int Size() const { return pixels_.width; }
    std::size_t Count() const { return entries_.size(); }
    const Pixmap& Pixels() const { return pixels_; }
    /// The rows written since the last call, [y0, y1); false when nothing changed.
    bool TakeDirtyRows(int& y0, int& y1);
    /// For a texture made without pixels: the rows written since the last call, widened so that
    /// the rows sent from the first call on cover every row from the top to a little past the
    /// lowest entry, as far as filtering an entry's edge reaches at `mipLevels` smaller levels.
    /// False when nothing changed. The rows below were never sent, and nothing samples them.
    bool TakeRowsToSend(int mipLevels, int& y0, int& y1);

private:
    struct Shelf {
        int y, height, x;
    };
    static constexpr int PAD = 2;

    Pixmap pixels_;
    std::vector<Shelf> shelves_;
    int nextShelfY_ = 0;
    std::unordered_map<std::string, Entry> entries_;
    int dirtyY0_ = 0, dirtyY1_ = 0;
    int rowsSent_ = 0;
};

}  // namespace platform
