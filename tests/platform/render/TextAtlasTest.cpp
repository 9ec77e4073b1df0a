// The text atlas packs pictures without overlap, refuses what does not fit, and starts over.
#include <gtest/gtest.h>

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

}  // namespace
