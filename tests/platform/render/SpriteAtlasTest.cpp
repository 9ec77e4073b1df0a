// The painted sprites: each name has a picture of its own in its own cell, white where the UI
// tints it, in colour where it is drawn as it is.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/render/gl/SpriteAtlas.h"

namespace {

using platform::Pixmap;
using platform::SpriteAtlas;
using platform::UvRect;

/// The pixels of one sprite's cell, row by row.
std::vector<std::uint8_t> Cell(const SpriteAtlas& atlas, const UvRect& uv) {
    const Pixmap& px = atlas.Pixels();
    std::vector<std::uint8_t> out;
    auto pixel = [](float at, int size) { return int(std::lround(at * float(size))); };
    const int x0 = pixel(uv.u0, px.width), x1 = pixel(uv.u1, px.width);
    const int y0 = pixel(uv.v0, px.height), y1 = pixel(uv.v1, px.height);
    for (int y = y0; y < y1; ++y) out.insert(out.end(), px.At(x0, y), px.At(x1, y));
    return out;
}

/// A fingerprint of a picture: two sprites that share it paint the same pixels.
std::uint64_t Fingerprint(const std::vector<std::uint8_t>& cell) {
    std::uint64_t h = 1469598103934665603ull;
    for (std::uint8_t b : cell) h = (h ^ b) * 1099511628211ull;
    return h;
}

struct SpriteCells : ::testing::Test {
    static const SpriteAtlas& Atlas() {
        static const SpriteAtlas atlas(64);
        return atlas;
    }
};

TEST_F(SpriteCells, EveryNameHasAPictureOfItsOwn) {
    std::set<std::uint64_t> pictures;
    std::set<std::string> names;
    for (const std::string& name : SpriteAtlas::Names()) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(names.insert(name).second) << "listed twice";
        const auto uv = Atlas().Find(name);
        ASSERT_TRUE(uv);
        const std::vector<std::uint8_t> cell = Cell(Atlas(), *uv);
        long coverage = 0;
        for (std::size_t i = 3; i < cell.size(); i += 4) coverage += cell[i];
        // Even the smallest ("dot") covers a sixteenth of its cell.
        EXPECT_GT(coverage, long(cell.size() / 4) * 255 / 20) << "paints next to nothing";
        EXPECT_TRUE(pictures.insert(Fingerprint(cell)).second)
            << "the same picture as another sprite";
    }
    EXPECT_FALSE(Atlas().Find("no such sprite"));
}

TEST_F(SpriteCells, TintedIconsAreGreyColouredOnesCarryTheirColours) {
    auto coloured = [](const std::vector<std::uint8_t>& cell) {
        for (std::size_t i = 0; i < cell.size(); i += 4)
            if (cell[i] != cell[i + 1] || cell[i] != cell[i + 2]) return true;
        return false;
    };
    for (const char* name :
         {"home",     "restart",   "play",  "pause",     "close", "back", "plus", "check",
          "sound_on", "sound_off", "music", "music_off", "gear",  "cart", "lock", "leaderboard",
          "medal",    "clock",     "cube",  "disc",      "soft",  "spark"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(coloured(Cell(Atlas(), *Atlas().Find(name)))) << "a tint would not colour it";
    }
    for (const char* name : {"bomb", "heart", "tornado", "coin", "star", "trophy"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(coloured(Cell(Atlas(), *Atlas().Find(name))));
    }
}

}  // namespace
