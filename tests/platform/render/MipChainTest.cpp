// The smaller levels of an atlas, made on the CPU: each pixel the rounded average of the four
// above it, and a band of changed rows made again exactly as the whole picture would be.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/render/gl/MipChain.h"

namespace {

using platform::MipChain;
using platform::Pixmap;

/// A picture whose every byte differs from its neighbours, so a wrong block shows.
Pixmap Pattern(int w, int h, int seed) {
    Pixmap p(w, h);
    for (std::size_t i = 0; i < p.rgba.size(); ++i)
        p.rgba[i] = static_cast<std::uint8_t>((i * 37 + static_cast<std::size_t>(seed) * 11) % 251);
    return p;
}

bool SamePixels(const Pixmap& a, const Pixmap& b) {
    return a.width == b.width && a.height == b.height && a.rgba == b.rgba;
}

TEST(MipChain, EachLevelAveragesTheFourPixelsAboveIt) {
    const Pixmap base = Pattern(8, 4, 1);
    const MipChain mips(base, 2);
    ASSERT_EQ(mips.Levels(), 2);
    EXPECT_EQ(mips.Level(1).width, 4);
    EXPECT_EQ(mips.Level(1).height, 2);
    EXPECT_EQ(mips.Level(2).width, 2);
    EXPECT_EQ(mips.Level(2).height, 1);
    for (int c = 0; c < 4; ++c) {
        const int sum = base.At(2, 2)[c] + base.At(3, 2)[c] + base.At(2, 3)[c] + base.At(3, 3)[c];
        EXPECT_EQ(mips.Level(1).At(1, 1)[c], (sum + 2) / 4) << "channel " << c;
    }

    const MipChain thin(Pattern(5, 1, 2), 3);
    EXPECT_EQ(thin.Level(3).width, 1) << "a level is never smaller than one pixel";
    EXPECT_EQ(thin.Level(3).height, 1);
}

TEST(MipChain, ABandOfChangedRowsGivesTheLevelsOfTheWholeChangedPicture) {
    // Bands that start and end on odd rows reach into blocks they share with unchanged rows.
    const int bands[][2] = {{0, 64}, {0, 1}, {5, 6}, {7, 21}, {30, 33}, {63, 64}};
    for (const auto& band : bands) {
        Pixmap base = Pattern(64, 64, 3);
        MipChain mips(base, 2);
        const Pixmap changed = Pattern(64, 64, 4);
        for (int y = band[0]; y < band[1]; ++y)
            std::copy(changed.At(0, y), changed.At(0, y) + 64 * 4, base.At(0, y));
        mips.Update(base, band[0], band[1]);

        const MipChain fresh(base, 2);
        for (int l = 1; l <= 2; ++l)
            EXPECT_TRUE(SamePixels(mips.Level(l), fresh.Level(l)))
                << "rows " << band[0] << "-" << band[1] << ", level " << l;
        int ly0 = 0, ly1 = 0;
        mips.RowsAt(2, band[0], band[1], ly0, ly1);
        EXPECT_LE(ly0 * 4, band[0]);
        EXPECT_GE(ly1 * 4, band[1]) << "the rows to send cover the whole band";
    }
}

}  // namespace
