// Face labels must fit a cube face however long the number; UI lines must fit their box.
#include <gtest/gtest.h>

#include "platform/render/gl/TextRasterizer.h"

namespace {

using platform::Pixmap;
using platform::TextRasterizer;

// Draws real text with TextRasterizer and measures the result instead of comparing it with stored
// images. InkOf reduces a picture to the box around its non-transparent pixels, and the tests hold
// that box, the picture size and the chosen font size against the space given. The fixture makes a
// new rasterizer for each test.
struct Ink {
    int x0, y0, x1, y1;
};

Ink InkOf(const Pixmap& p) {
    // Starts inside out, so the first inked pixel sets all four edges. A blank picture keeps x1 at
    // -1, which is how a caller tells it apart. Both ends are inclusive.
    Ink ink{p.width, p.height, -1, -1};
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (p.At(x, y)[3] > 0) {
                ink.x0 = std::min(ink.x0, x), ink.x1 = std::max(ink.x1, x);
                ink.y0 = std::min(ink.y0, y), ink.y1 = std::max(ink.y1, y);
            }
    return ink;
}

class TextPictures : public ::testing::Test {
protected:
    void SetUp() override {
        raster_ = TextRasterizer::Create(std::string(MERGELANE_SOURCE_DIR) + "/assets");
        // A skip in SetUp keeps the test body from running, so the bodies can use raster_ without
        // a null check.
        if (!raster_) GTEST_SKIP() << "no DejaVu font here (fonts-dejavu-core)";
    }
    std::unique_ptr<TextRasterizer> raster_;
};

TEST_F(TextPictures, LabelsShrinkToFitTheFaceAndStayCentred) {
    const int cell = 128;
    int previous = 1000;
    for (const char* text : {"2", "2048", "131072", "1073741824"}) {
        const Pixmap label = raster_->Label(text, cell);
        ASSERT_EQ(label.width, cell);
        const Ink ink = InkOf(label);
        ASSERT_GE(ink.x1, 0) << text << " left the face blank";
        // Clear of the face's rounded border, and about centred.
        EXPECT_GE(ink.x0, 2) << text;
        // x1 is the last inked column. With a cell of 128 the limit is 125, which leaves columns
        // 126 and 127 empty, just as columns 0 and 1 are on the left.
        EXPECT_LE(ink.x1, cell - 3) << text;
        EXPECT_NEAR((ink.x0 + ink.x1) / 2.0, cell / 2.0, 4) << text;
        EXPECT_NEAR((ink.y0 + ink.y1) / 2.0, cell / 2.0, 6) << text;
        const int size = raster_->LabelFontSize(text, cell);
        EXPECT_LE(size, previous) << "a longer number never gets a larger size";
        previous = size;
    }
    EXPECT_GE(raster_->LabelFontSize("2", cell), 80)
        << "short numbers are large enough to read at a glance";
    // Glyphs are white and their outline is dark, so a tint colours the one and not the other.
    const Pixmap two = raster_->Label("2", cell);
    bool white = false, dark = false;
    for (std::size_t i = 0; i < two.rgba.size(); i += 4) {
        // Only fully opaque pixels count, so soft edges cannot pass for either colour.
        if (two.rgba[i + 3] == 255 && two.rgba[i] > 240) white = true;
        if (two.rgba[i + 3] == 255 && two.rgba[i] < 40) dark = true;
    }
    EXPECT_TRUE(white);
    EXPECT_TRUE(dark);
}

TEST_F(TextPictures, LinesBreakAndShrinkToTheirBox) {
    const std::string text = "You dont have coins to buy this skin yet";
    // A box of 0 by 0 sets no limit, so the text stays on one line and runs past 300 pixels.
    const Pixmap oneLine =
        raster_->Line(text, 40, true, false, TextRasterizer::Align::Center, 0, 0);
    const Pixmap boxed =
        raster_->Line(text, 40, true, false, TextRasterizer::Align::Center, 300, 120);
    EXPECT_GT(oneLine.width, 300);
    EXPECT_LE(boxed.width, 300);
    EXPECT_LE(boxed.height, 120);
    EXPECT_GT(boxed.height, oneLine.height) << "it broke into lines";
    EXPECT_TRUE(raster_->Line("", 40, true, true, TextRasterizer::Align::Left, 0, 0).Empty());
}

}  // namespace
