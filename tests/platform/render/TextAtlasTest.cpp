// The text atlas packs pictures without overlap, refuses what does not fit, starts over, and
// tells a texture made without pixels which rows to take.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "platform/render/gl/TextAtlas.h"

namespace {

using platform::Pixmap;
using platform::TextAtlas;

// Inserts one-colour pictures into a small TextAtlas and checks where they land, which pixels are
// kept and what happens when space runs out. Each picture is filled with a single byte value, so
// one pixel read back tells which picture owns that spot. Entry pointers are held while more
// pictures go in, so the tests also need earlier entries to stay where they are.
Pixmap Solid(int w, int h, std::uint8_t value) {
    Pixmap p(w, h);
    std::fill(p.rgba.begin(), p.rgba.end(), value);
    return p;
}

TEST(TextAtlas, PacksWithoutOverlapAndKeepsPixels) {
    TextAtlas atlas(256);
    std::vector<const TextAtlas::Entry*> entries;
    const int sizes[][2] = {{100, 30}, {60, 30},  {80, 28}, {120, 60},
                            {40, 20},  {200, 30}, {30, 90}};
    for (int i = 0; i < 7; ++i) {
        auto* e = atlas.Insert("t" + std::to_string(i),
                               Solid(sizes[i][0], sizes[i][1], std::uint8_t(10 + i)));
        ASSERT_NE(e, nullptr) << i;
        entries.push_back(e);
    }
    for (std::size_t i = 0; i < entries.size(); ++i)
        for (std::size_t j = i + 1; j < entries.size(); ++j) {
            const auto *a = entries[i], *b = entries[j];
            // Boxes are apart when one ends at or before the other's start on either axis.
            // Touching edges pass, since x + w is the first column past the box.
            const bool apart = a->x + a->w <= b->x || b->x + b->w <= a->x || a->y + a->h <= b->y ||
                               b->y + b->h <= a->y;
            EXPECT_TRUE(apart) << i << " overlaps " << j;
        }
    for (std::size_t i = 0; i < entries.size(); ++i)
        EXPECT_EQ(atlas.Pixels().At(entries[i]->x + 1, entries[i]->y + 1)[0], 10 + i);
    EXPECT_EQ(atlas.Find("t3"), entries[3]);
    EXPECT_EQ(atlas.Insert("t3", Solid(5, 5, 1)), entries[3])
        << "a known key is not inserted twice";
}

TEST(TextAtlas, RefusesWhenFullAndClearStartsOver) {
    TextAtlas atlas(128);
    EXPECT_EQ(atlas.Insert("huge", Solid(200, 10, 1)), nullptr);
    // It also numbers the keys. A repeated key would return its old entry, and the loop would not
    // end.
    int inserted = 0;
    while (atlas.Insert("k" + std::to_string(inserted), Solid(60, 60, 1))) ++inserted;
    // Two 60-pixel squares take 120 of 128 pixels and a third would need 180, so each side holds
    // two.
    EXPECT_EQ(inserted, 4);
    EXPECT_EQ(atlas.Count(), 4u);
    int y0 = 0, y1 = 0;
    EXPECT_TRUE(atlas.TakeDirtyRows(y0, y1));
    EXPECT_FALSE(atlas.TakeDirtyRows(y0, y1)) << "dirty rows are handed out once";
    atlas.Clear();
    EXPECT_EQ(atlas.Count(), 0u);
    EXPECT_EQ(atlas.Find("k0"), nullptr);
    EXPECT_EQ(atlas.Pixels().At(1, 1)[0], 0);
    EXPECT_NE(atlas.Insert("again", Solid(60, 60, 1)), nullptr);
}

TEST(TextAtlas, AnEntryKnowsWhereItsPictureHasAnything) {
    struct Case {
        const char* what;
        std::vector<std::array<int, 3>> pixels;  // x, y, channel set non-zero
        int left, top, right, bottom;
    };
    const Case cases[] = {
        {"empty", {}, 0, 0, 0, 0},
        {"one corner", {{0, 0, 3}}, 0, 0, 1, 1},
        {"the other corner", {{19, 9, 3}}, 19, 9, 20, 10},
        {"colour without cover counts", {{5, 4, 0}}, 5, 4, 6, 5},
        {"a spread", {{3, 7, 3}, {12, 2, 1}, {8, 5, 2}}, 3, 2, 13, 8},
    };
    TextAtlas atlas(64);
    int n = 0;
    for (const Case& c : cases) {
        Pixmap p(20, 10);
        for (const auto& [x, y, channel] : c.pixels) p.At(x, y)[channel] = 40;
        const TextAtlas::Entry* e = atlas.Insert("p" + std::to_string(n++), p);
        ASSERT_NE(e, nullptr) << c.what;
        EXPECT_EQ(e->left, c.left) << c.what;
        EXPECT_EQ(e->top, c.top) << c.what;
        EXPECT_EQ(e->right, c.right) << c.what;
        EXPECT_EQ(e->bottom, c.bottom) << c.what;
    }
}

/// A texture made without pixels (its rows hold garbage until sent) that takes what
/// TakeRowsToSend hands out.
struct UnsentTexture {
    explicit UnsentTexture(int size) : pixels(size, size) {
        std::fill(pixels.rgba.begin(), pixels.rgba.end(), std::uint8_t{0xAB});
    }
    void Take(TextAtlas& atlas, int mipLevels) {
        int y0 = 0, y1 = 0;
        if (!atlas.TakeRowsToSend(mipLevels, y0, y1)) return;
        ASSERT_LE(0, y0);
        ASSERT_LE(y1, atlas.Size());
        for (int y = y0; y < y1; ++y)
            std::memcpy(pixels.At(0, y), atlas.Pixels().At(0, y), std::size_t(atlas.Size()) * 4);
    }
    Pixmap pixels;
};

TEST(TextAtlas, RowsSentCoverEveryRowFilteringReaches) {
    // Rounds of texts as frames bring them: a shelf, a text beside it in the same rows, shelves
    // further down, a taller text that opens its own shelf.
    const int rounds[][3][2] = {{{40, 30}, {20, 30}, {0, 0}},
                                {{30, 28}, {0, 0}, {0, 0}},
                                {{50, 13}, {50, 13}, {0, 0}},
                                {{60, 50}, {10, 9}, {0, 0}}};
    for (int mipLevels : {0, 2}) {
        SCOPED_TRACE("smaller levels: " + std::to_string(mipLevels));
        TextAtlas atlas(256);
        UnsentTexture texture(atlas.Size());
        int lowest = 0, n = 0;
        for (const auto& round : rounds) {
            for (const auto& size : round) {
                if (size[0] == 0) continue;
                const TextAtlas::Entry* e = atlas.Insert(
                    "t" + std::to_string(n), Solid(size[0], size[1], std::uint8_t(10 + n)));
                ASSERT_NE(e, nullptr);
                lowest = std::max(lowest, e->y + e->h);
                ++n;
            }
            texture.Take(atlas, mipLevels);
            // Filtering reaches the two pad rows under the lowest text, and at the smallest
            // level the texel after the one holding the last pad row: each of those rows must be
            // the atlas's.
            const int texel = 1 << mipLevels;
            const int reach = std::min(atlas.Size(), ((lowest + 1) / texel + 2) * texel);
            for (int y = 0; y < reach; ++y)
                ASSERT_EQ(0, std::memcmp(texture.pixels.At(0, y), atlas.Pixels().At(0, y),
                                         std::size_t(atlas.Size()) * 4))
                    << "row " << y << " after " << n << " texts";
        }
        int y0 = 0, y1 = 0;
        EXPECT_FALSE(atlas.TakeRowsToSend(mipLevels, y0, y1)) << "nothing new, nothing to send";

        atlas.Clear();
        ASSERT_TRUE(atlas.TakeRowsToSend(mipLevels, y0, y1));
        EXPECT_EQ(y0, 0);
        EXPECT_EQ(y1, atlas.Size()) << "a cleared atlas is sent whole";
    }
}

}  // namespace
