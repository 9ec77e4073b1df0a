// Cube colours by value and the background by time of day, on a camera in a headless scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/presentation/ColorFactory.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Camera.h"
#include "tests/support/TestWorld.h"

using game::ColorFactory;
using game::ColorVariation;
using platform::Color;
using ColorDay = ColorFactory::ColorDay;
using testing_support::TestWorld;

namespace {

// Fully zero, alpha included. It stands for a background that no period has painted, which differs
// from all four period colours, as those have alpha 1.
const Color ZERO{0, 0, 0, 0};

// Compares each channel by itself, alpha too, with a strict limit, so a difference of exactly eps
// fails.
bool Near(Color a, Color b, float eps = 1e-4f) {
    return std::abs(a.r - b.r) < eps && std::abs(a.g - b.g) < eps && std::abs(a.b - b.b) < eps &&
           std::abs(a.a - b.a) < eps;
}

/// A scene with a camera and a colour factory whose four period colours are easy to tell apart.
struct ColorScene {
    // The scene is loaded in the body because camera and factory are declared after world: their
    // nullptr defaults are applied once world is built and would wipe pointers set any earlier.
    explicit ColorScene(platform::LocalDateTime clock, bool cycle = false,
                        ColorDay initial = ColorDay::DAY)
        : world(Options(clock)) {
        world.Load("Colors", [&](platform::Scene& s) {
            platform::SceneObject& cam = s.CreateObject("Main Camera");
            cam.SetTag("MainCamera");
            camera = &cam.AddBehaviour<platform::Camera>();
            factory = &s.CreateObject("ColorFactory").AddBehaviour<ColorFactory>();
            factory->mainCamera = camera;
            factory->dayColor = {1, 0, 0, 1};
            factory->afternoonColor = {0, 1, 0, 1};
            factory->morningColor = {0, 0, 1, 1};
            factory->nightColor = {1, 1, 0, 1};
            // Set before the factory starts, so a test can tell a period chosen from the clock
            // from one that was left as it was.
            factory->colorDay = initial;
            factory->changeBackground = cycle;
            // Ten seconds of waiting and two of fading; the step lengths in the cycle test are
            // worked out from these two numbers.
            factory->timeToChangeBackground = 10;
            factory->timeToChangeColor = 2;
        });
    }
    // Static because it runs in the initialiser of world, before the other members exist.
    static TestWorld::Options Options(platform::LocalDateTime clock) {
        TestWorld::Options o;
        o.clock = clock;
        return o;
    }
    Color Background() const { return camera->backgroundColor; }

    TestWorld world;
    platform::Camera* camera = nullptr;
    ColorFactory* factory = nullptr;
};

// The day is fixed, so cases differ only in the time of day.
platform::LocalDateTime At(int hour, int minute, int second) {
    return {2027, 1, 6, hour, minute, second, 3};
}

/// Relative luminance of an sRGB colour.
float Luminance(Color c) {
    // Turns an sRGB channel into linear light, with a straight segment near black and a power
    // curve above it. A channel of 0.5 becomes about 0.21. The weights below are valid only for
    // linear values; alpha plays no part.
    auto lin = [](float v) {
        return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}

// Hue in degrees from 0 up to, but not including, 360. Greys have no hue and return 0, the same as
// pure red.
float Hue(Color c) {
    float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
    float d = mx - mn;
    if (d <= 0) return 0;
    float h = mx == c.r   ? std::fmod((c.g - c.b) / d, 6.0f)
              : mx == c.g ? (c.b - c.r) / d + 2
                          : (c.r - c.g) / d + 4;
    h *= 60;
    // When red is largest and blue exceeds green the angle is negative: {1, 0, 0.5} gives -0.5 *
    // 60 = -30, which becomes 330.
    return h < 0 ? h + 360 : h;
}

// Reads the palette from the source tree, not from a copy beside the test program. If the file
// cannot be opened the result is an empty string, and the row-count assertions in the callers then
// fail.
std::string PackagedPalette() {
    std::ifstream in(std::string(MERGELANE_SOURCE_DIR) + "/assets/Colors/Colors.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

// The periods are open intervals: MORNING from 6 to 12, DAY to 18, AFTERNOON to 20, NIGHT from 20
// to midnight and on to 6. The exact instants 0:00:00, 6, 12, 18 and 20 o'clock belong to none, so
// the period and the background both stay as they were.
TEST(ColorFactory, StartPaintsTheBackgroundOfThePeriodOfTheDay) {
    struct Case {
        platform::LocalDateTime clock;
        ColorDay day;
        Color background;
    };
    // These must match the colours given to the factory in ColorScene.
    const Color day{1, 0, 0, 1}, afternoon{0, 1, 0, 1}, morning{0, 0, 1, 1}, night{1, 1, 0, 1};
    // The scene starts in AFTERNOON here, so a boundary instant shows it is left alone.
    const Case cases[] = {
        {At(7, 30, 0), ColorDay::MORNING, morning},     {At(13, 0, 0), ColorDay::DAY, day},
        {At(19, 0, 0), ColorDay::AFTERNOON, afternoon}, {At(22, 0, 0), ColorDay::NIGHT, night},
        {At(3, 0, 0), ColorDay::NIGHT, night},          {At(6, 0, 1), ColorDay::MORNING, morning},
        {At(5, 59, 59), ColorDay::NIGHT, night},        {At(23, 59, 59), ColorDay::NIGHT, night},
        {At(0, 0, 1), ColorDay::NIGHT, night},          {At(0, 0, 0), ColorDay::AFTERNOON, ZERO},
        {At(6, 0, 0), ColorDay::AFTERNOON, ZERO},       {At(12, 0, 0), ColorDay::AFTERNOON, ZERO},
        {At(18, 0, 0), ColorDay::AFTERNOON, ZERO},      {At(20, 0, 0), ColorDay::AFTERNOON, ZERO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clock.ToIso());
        ColorScene scene(c.clock, false, ColorDay::AFTERNOON);
        scene.world.Frames(1);
        EXPECT_EQ(scene.factory->colorDay, c.day);
        EXPECT_TRUE(Near(scene.Background(), c.background));
        EXPECT_TRUE(Near(scene.factory->actualColorBackground, c.background));
    }
}

TEST(ColorFactory, CycleWaitsThenCrossFadesToTheNextPeriodInDeclarationOrder) {
    ColorScene scene(At(7, 30, 0), true);
    const Color morning{0, 0, 1, 1}, night{1, 1, 0, 1}, day{1, 0, 0, 1};
    scene.world.Seconds(9.9);
    EXPECT_EQ(scene.factory->colorDay, ColorDay::MORNING);
    EXPECT_TRUE(Near(scene.Background(), morning));
    // At 10.1 s the wait is over. The period changes when the fade begins, not when it ends, while
    // changeColor stays true for the length of the fade.
    scene.world.Seconds(0.2);
    // After MORNING comes NIGHT (the enumeration's order, not the clock's).
    EXPECT_EQ(scene.factory->colorDay, ColorDay::NIGHT);
    EXPECT_TRUE(scene.factory->changeColor);
    scene.world.Seconds(1);
    // About 1.1 s of the 2 s fade has passed, so the mix is near {0.55, 0.55, 0.45}. That is 0.05
    // from the even grey, hence the wide tolerance of 0.06.
    EXPECT_TRUE(Near(scene.Background(), {0.5f, 0.5f, 0.5f, 1}, 0.06f)) << "half way";
    scene.world.Seconds(1.1);
    EXPECT_FALSE(scene.factory->changeColor);
    EXPECT_TRUE(Near(scene.Background(), night));
    EXPECT_TRUE(Near(scene.factory->actualColorBackground, night));
    // The wait starts again once the fade has ended.
    scene.world.Seconds(9.5);
    EXPECT_EQ(scene.factory->colorDay, ColorDay::NIGHT);
    scene.world.Seconds(0.8);
    EXPECT_EQ(scene.factory->colorDay, ColorDay::DAY);
    scene.world.Seconds(2.2);
    EXPECT_TRUE(Near(scene.Background(), day));
}

TEST(ColorFactory, WithoutTheCycleTheBackgroundStays) {
    ColorScene scene(At(22, 0, 0), false);
    // Three times the ten-second wait, so a running cycle would have moved on from NIGHT.
    scene.world.Seconds(30);
    EXPECT_EQ(scene.factory->colorDay, ColorDay::NIGHT);
    EXPECT_TRUE(Near(scene.Background(), {1, 1, 0, 1}));
}

TEST(ColorFactory, ColourOfAValueIsTheFirstMatchingRowOrWhite) {
    ColorScene scene(At(13, 0, 0));
    ColorFactory& f = *scene.factory;
    f.colorVariations = {
        {{1, 0, 0, 1}, 2}, {{0, 1, 0, 1}, 4}, {{0, 0, 1, 1}, 2}, {{0, 0, 0, 1}, 8}};
    EXPECT_EQ(f.GetColorByValue(2), (Color{1, 0, 0, 1})) << "the first of two rows wins";
    EXPECT_EQ(f.GetColorByValue(8), (Color{0, 0, 0, 1}));
    // A power of two without a row, zero, a negative, a number that is no power of two and a very
    // large value take the same fallback.
    for (int missing : {4096, 0, -2, 3, 1073741824})
        EXPECT_EQ(f.GetColorByValue(missing), Color::White()) << missing;
    EXPECT_EQ(ColorFactory::instance.Get(), &f);
}

TEST(ColorFactory, ATableLeftEmptyByTheSceneComesFromThePackagedPalette) {
    ColorScene scene(At(13, 0, 0));
    ASSERT_EQ(scene.factory->colorVariations.size(), 30u);
    // Parsed outside a scene from the same file, which gives a table to compare with the one the
    // factory loaded for itself.
    ColorFactory reference;
    ASSERT_EQ(reference.ParsePalette(PackagedPalette(), "Colors"), 30);
    for (const ColorVariation& row : reference.colorVariations)
        EXPECT_EQ(scene.factory->GetColorByValue(row.cubeValue), row.color) << row.cubeValue;
}

TEST(ColorFactory, PalettesGiveEveryValueADistinctReadableColourUnlikeItsNeighbours) {
    ColorFactory packaged;
    ASSERT_GT(packaged.ParsePalette(PackagedPalette(), "Colors"), 0);
    const std::pair<const char*, std::vector<ColorVariation>> palettes[] = {
        {"built-in", ColorFactory::DefaultColorTable()}, {"packaged", packaged.colorVariations}};
    for (const auto& [name, rows] : palettes) {
        SCOPED_TRACE(name);
        ColorFactory f;
        f.colorVariations = rows;
        Color previous{};
        // Covers 2 up to 1073741824, the largest power of two that fits in an int.
        for (int exponent = 1; exponent <= 30; ++exponent) {
            const int value = 1 << exponent;
            SCOPED_TRACE(value);
            const Color c = f.GetColorByValue(value);
            // White is also what GetColorByValue returns for a missing row, so a palette cannot
            // use white as a cube colour and pass.
            ASSERT_NE(c, Color::White()) << "no row";
            EXPECT_FLOAT_EQ(c.a, 1);
            // Contrast of white text on the colour: white has luminance 1, hence 1.05 on top. A
            // ratio of 3 allows a luminance of 0.30 at most.
            EXPECT_GE(1.05f / (Luminance(c) + 0.05f), 3.0f) << "white label unreadable";
            if (exponent > 1) {
                float dh = std::abs(Hue(c) - Hue(previous));
                // Hue is a circle, so the shorter way round counts: 350 and 10 differ by 340 one
                // way but only 20 the other, which would fail.
                EXPECT_GE(std::min(dh, 360 - dh), 40.0f) << "same hue family as its neighbour";
            }
            previous = c;
        }
    }
}

TEST(ColorFactory, PaletteTextSkipsBadLinesAndKeepsTheRest) {
    ColorFactory f;
    // Emptied first, so the count of two lines below covers this parse alone.
    platform::Log::Clear();
    const int rows = f.ParsePalette(
        "# a comment\n"
        "\n"
        "2 #FF0000\n"
        "4 red\n"
        "eight #00FF00\n"
        "16 #0000FF80\r\n"
        "night #102030\n",
        "Colors/Test");
    // Only the rows for 2 and 16 count. The night line sets a period colour without adding a row,
    // the line ending in a carriage return is accepted, and "4 red" and "eight #00FF00" are the
    // two that get logged.
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(f.GetColorByValue(2), (Color{1, 0, 0, 1}));
    EXPECT_TRUE(Near(f.GetColorByValue(16), {0, 0, 1, 128 / 255.0f}));
    EXPECT_TRUE(Near(f.nightColor, {16 / 255.0f, 32 / 255.0f, 48 / 255.0f, 1}));
    EXPECT_EQ(platform::Log::Lines().size(), 2u);
    EXPECT_TRUE(platform::Log::Contains(
        "Colors/Test line 4 skipped: expected a name or value, then #RRGGBB or #RRGGBBAA"));

    f.colorVariations = {{{0, 0, 0, 1}, 2}};
    EXPECT_EQ(f.ParsePalette("# nothing here\n", "Colors/Empty"), 0);
    EXPECT_EQ(f.colorVariations.size(), 1u) << "an empty text keeps the table";
}
