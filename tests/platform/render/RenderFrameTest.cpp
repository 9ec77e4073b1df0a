// Real frames through the OpenGL renderer in an offscreen window (Mesa's software renderer in
// CI): what the scene holds must show up at the pixels where the camera puts it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/audio/AudioSystem.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/DashedLineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextLabel.h"
#include "platform/render/Window.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/ui/Image.h"
#include "platform/render/ui/Panel.h"
#include "platform/render/ui/Text.h"
#include "platform/render/ui/UiRect.h"
#include "platform/runtime/Engine.h"
#include "platform/storage/PreferenceStore.h"
#include "tests/support/SharedWindow.h"
#include "tests/support/TestWorld.h"

namespace {

using namespace platform;

// Renders small scenes and checks the pixels that come back. The fixture borrows a shared window,
// gives its renderer to a new engine for each test, and Show loads a scene, runs frames and reads
// the picture. Tests keep pointers to objects made in the builder, project world points through
// the camera to find the pixel to look at, and compare colours with wide bounds. The last test
// stands outside the fixture because it needs the window with no renderer.
struct Rgb {
    int r, g, b;
};

// Fractions of a pixel are cut off, and depth and alpha are ignored. The point must lie inside the
// picture.
Rgb At(const Pixmap& p, Vec3 screen) {
    const std::uint8_t* px = p.At(int(screen.x), int(screen.y));
    return {px[0], px[1], px[2]};
}

/// A window, its renderer and an engine drawing into it; skipped where no OpenGL exists.
class RenderFrame : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        window_ = testing_support::SharedWindow(error);
        if (!window_)
            GTEST_SKIP() << "no OpenGL here (" << error
                         << "); install Mesa (libgl1-mesa-dri, libegl1)";
        NewEngine();
    }
    void TearDown() override { engine_.reset(); }

    /// An engine with a renderer of its own, in place of the one before (the window has one
    /// renderer at a time).
    void NewEngine() {
        engine_.reset();
        EngineConfig config;
        config.render = window_->CreateRenderer();
        config.assetsDir = std::string(MERGELANE_SOURCE_DIR) + "/assets";
        engine_ = std::make_unique<Engine>(std::move(config));
    }

    /// Builds the scene, renders a few frames and returns the last one.
    Pixmap Show(std::function<void(Scene&)> build) {
        // A test may call Show twice: the name is registered again with the new builder and the
        // old scene is replaced, so pointers into the earlier scene must not be used afterwards.
        // The returned picture is a copy and stays valid.
        engine_->RegisterScene("test", std::move(build));
        engine_->LoadSceneNow("test");
        engine_->RunFrames(3);
        auto frame = window_->ReadPixels();
        // An ASSERT can't be used in a function that returns a value, so a failed read gives an
        // empty picture and the test carries on.
        EXPECT_TRUE(frame);
        return frame ? *frame : Pixmap();
    }

    // Pitched 30 degrees down from height 6, the view's axis passes z 0 at about 6 - 8 * tan 30 =
    // 1.4, so cubes resting on the ground there are near the middle of the picture.
    static Camera& MainCamera(Scene& s) {
        SceneObject& o = s.CreateObject("Main Camera");
        o.SetTag("MainCamera");
        o.GetTransform().SetPosition({0, 6, -8});
        o.GetTransform().SetRotation(Quat::Euler(30, 0, 0));
        Camera& c = o.AddBehaviour<Camera>();
        c.backgroundColor = {0.6f, 0.75f, 0.9f, 1};
        return c;
    }

    static SceneObject& Cube(Scene& s, Vec3 at, Color color, const std::string& label) {
        SceneObject& o = s.CreateObject("cube");
        o.GetTransform().SetPosition(at);
        o.AddBehaviour<MeshRenderer>().material.color = color;
        if (!label.empty()) {
            SceneObject& face = s.CreateObject("front label", &o);
            // The front face lies at -0.5; the extra 0.001 keeps the label from sharing its depth,
            // where the two would fight for the same pixels.
            face.GetTransform().SetLocalPosition({0, 0, -0.501f});
            auto& l = face.AddBehaviour<TextLabel>();
            l.text = label;
            l.size = 0.9f;
        }
        return o;
    }

    Window* window_ = nullptr;
    std::unique_ptr<Engine> engine_;
};

TEST_F(RenderFrame, ACubeShowsItsColourAndItsLabelWhereTheCameraSeesIt) {
    Camera* cam = nullptr;
    SceneObject* labelled = nullptr;
    const Pixmap frame = Show([&](Scene& s) {
        cam = &MainCamera(s);
        labelled = &Cube(s, {-1.2f, 0.5f, 0}, {0.9f, 0.1f, 0.1f, 1}, "2048");
        Cube(s, {1.2f, 0.5f, 0}, {0.1f, 0.2f, 0.9f, 1}, "");
    });
    ASSERT_FALSE(frame.Empty());
    EXPECT_EQ(engine_->ScreenWidth(), window_->DrawableWidth());
    EXPECT_EQ(frame.width, window_->DrawableWidth());

    // Near a corner of the front face, clear of the label: the cube's red.
    const Rgb red = At(frame, cam->WorldToScreenPoint({-1.2f - 0.36f, 0.5f - 0.36f, -0.5f}));
    // Wide bounds leave room for shading: a red of 0.9 is about 230 at full strength, and anything
    // above 120 passes.
    EXPECT_GT(red.r, 120);
    EXPECT_LT(red.g, 60);
    EXPECT_LT(red.b, 60);
    const Rgb blue = At(frame, cam->WorldToScreenPoint({1.2f, 0.5f, -0.5f}));
    EXPECT_GT(blue.b, 120);
    EXPECT_LT(blue.r, 60);

    // The label's middle: white glyphs and their dark outline among the red.
    auto countAround = [&](Vec3 centre, auto test) {
        // Counts over 41 by 17 pixels, 697 in all, so the test needs some glyph and outline pixels
        // without depending on the exact shapes.
        const Vec3 c = cam->WorldToScreenPoint(centre);
        int n = 0;
        for (int y = int(c.y) - 8; y <= int(c.y) + 8; ++y)
            for (int x = int(c.x) - 20; x <= int(c.x) + 20; ++x) {
                const std::uint8_t* p = frame.At(x, y);
                n += test(p[0], p[1], p[2]) ? 1 : 0;
            }
        return n;
    };
    auto white = [](int r, int g, int b) { return r > 200 && g > 200 && b > 200; };
    auto dark = [](int r, int g, int b) { return r < 70 && g < 70 && b < 70; };
    EXPECT_GT(countAround({-1.2f, 0.5f, -0.5f}, white), 30);
    EXPECT_GT(countAround({-1.2f, 0.5f, -0.5f}, dark), 10);
    EXPECT_EQ(countAround({1.2f, 0.5f, -0.5f}, white), 0)
        << "the unlabelled cube has no white on its face";

    // Above the cubes: the background, never black.
    const Rgb sky = At(frame, {10, 10, 0});
    // The background colour adds up to about 574, black to 0.
    EXPECT_GT(sky.r + sky.g + sky.b, 300);
}

TEST_F(RenderFrame, AnOpenPanelDimsTheScreenBehindItsCard) {
    const Pixmap without = Show([&](Scene& s) { MainCamera(s); });
    const Pixmap with = Show([&](Scene& s) {
        MainCamera(s);
        SceneObject& p = s.CreateObject("Game Over");
        p.AddBehaviour<UiRect>().size = {800, 900};
        p.AddBehaviour<Panel>().color = {0.2f, 0.8f, 0.3f, 1};
    });
    const Rgb card = At(with, {270, 480, 0});
    // The card's colour reaches the screen unshaded: 0.2, 0.8 and 0.3 of 255 are 51, 204 and 77.
    EXPECT_NEAR(card.r, 51, 6);
    EXPECT_NEAR(card.g, 204, 6);
    EXPECT_NEAR(card.b, 77, 6);
    const Rgb dimmed = At(with, {20, 900, 0}), bright = At(without, {20, 900, 0});
    EXPECT_LT(dimmed.r + dimmed.g + dimmed.b, (bright.r + bright.g + bright.b) / 2);
}

TEST_F(RenderFrame, ARenderTextureCameraFeedsAnImage) {
    const Pixmap frame = Show([&](Scene& s) {
        MainCamera(s);
        SceneObject& previewCam = s.CreateObject("Skin Camera");
        // 100 units to the side, so that neither camera sees the other's part of the scene. The
        // texture name is the only link between this camera and the image.
        previewCam.GetTransform().SetPosition({100, 0.5f, -3});
        Camera& c = previewCam.AddBehaviour<Camera>();
        c.targetTexture = "preview-0";
        c.backgroundColor = {1, 1, 1, 1};
        Cube(s, {100, 0.5f, 0}, {0.1f, 0.8f, 0.2f, 1}, "");
        SceneObject& img = s.CreateObject("Preview");
        auto& r = img.AddBehaviour<UiRect>();
        r.anchor = {0, 0};
        r.pivot = {0, 0};
        r.size = {400, 400};
        img.AddBehaviour<Image>().texture = "preview-0";
    });
    const Rgb middle = At(frame, {100, 100, 0});
    // Green alone would not prove the cube is there, since the preview's white background has it
    // too; the low red rules that out.
    EXPECT_GT(middle.g, 120);
    EXPECT_LT(middle.r, 80);
}

TEST_F(RenderFrame, OnlyEnabledMeshesAndLabelsOfActiveObjectsAreDrawn) {
    Camera* cam = nullptr;
    SceneObject *disabled = nullptr, *hidden = nullptr, *destroyed = nullptr;
    const Pixmap before = Show([&](Scene& s) {
        cam = &MainCamera(s);
        Cube(s, {-2.4f, 0.5f, 0}, {0.9f, 0.1f, 0.1f, 1}, "2");
        disabled = &Cube(s, {-0.8f, 0.5f, 0}, {0.1f, 0.8f, 0.2f, 1}, "4");
        hidden = &Cube(s, {0.8f, 0.5f, 0}, {0.1f, 0.8f, 0.2f, 1}, "8");
        destroyed = &Cube(s, {2.4f, 0.5f, 0}, {0.1f, 0.8f, 0.2f, 1}, "16");
    });
    // A reference, not a copy: the later checks read the counts of newer frames through it.
    const RenderStats& stats = window_->Renderer()->Stats();
    EXPECT_EQ(stats.meshInstances, 4);
    EXPECT_EQ(stats.labels, 4);
    // Lower corners of the green cubes' front faces, clear of their labels.
    const Vec3 corners[] = {
        {-0.8f - 0.36f, 0.14f, -0.5f}, {0.8f + 0.36f, 0.14f, -0.5f}, {2.4f + 0.36f, 0.14f, -0.5f}};
    auto green = [&](const Pixmap& frame, Vec3 at) {
        const Rgb px = At(frame, cam->WorldToScreenPoint(at));
        // Compares channels with each other, so shading matters less. The background, about 153,
        // 191, 230, fails: 191 is not above 153 + 60.
        return px.g > px.r + 60 && px.g > px.b + 40;
    };
    for (Vec3 c : corners) EXPECT_TRUE(green(before, c)) << "a green cube at x " << c.x;

    Scene& scene = engine_->GetScene();
    disabled->GetBehaviour<MeshRenderer>()->SetEnabled(false);
    hidden->SetActive(false);
    // Destruction waits for the end of a frame, so two frames are run before counting. The pointer
    // must not be used after them.
    scene.Destroy(*destroyed);
    engine_->RunFrames(2);
    EXPECT_EQ(stats.meshInstances, 1);
    // The disabled mesh's label sits on an object of its own and still shows; the hidden cube's
    // goes with it.
    EXPECT_EQ(stats.labels, 2);
    auto after = window_->ReadPixels();
    ASSERT_TRUE(after);
    for (Vec3 c : corners) EXPECT_FALSE(green(*after, c)) << "no green cube left at x " << c.x;

    // Shown again, they draw again; the destroyed one is gone for good.
    disabled->GetBehaviour<MeshRenderer>()->SetEnabled(true);
    hidden->SetActive(true);
    engine_->RunFrames(1);
    EXPECT_EQ(stats.meshInstances, 3);
    EXPECT_EQ(stats.labels, 3);
}

TEST_F(RenderFrame, EveryPassDrawsTheSameWhenItsProgramIsFirstNeededLate) {
    // Each pass's program is built, and the sprites' pixels sent, when a frame first draws with
    // them: a renderer whose first frames showed an empty scene must draw a full one exactly as
    // a renderer that showed it from its first frame. Still things only (no particles or trails,
    // whose pictures move with the engine's time).
    Camera* cam = nullptr;
    bool withGlass = true;
    auto full = [&](Scene& s) {
        cam = &MainCamera(s);
        SceneObject& floor = s.CreateObject("floor");
        floor.GetTransform().SetLocalScale({8, 1, 12});
        auto& floorMesh = floor.AddBehaviour<MeshRenderer>();
        floorMesh.mesh = MeshKind::Plane;
        floorMesh.material.surface = Material::Surface::Textured;
        floorMesh.material.pattern = "lanes:4";
        floorMesh.material.accent = {0.3f, 0.3f, 0.3f, 0.6f};
        Cube(s, {-1.6f, 0.5f, 0}, {0.9f, 0.1f, 0.1f, 1}, "2");
        SceneObject& wood = Cube(s, {0, 0.5f, 1}, {0.7f, 0.5f, 0.3f, 1}, "1024");
        wood.GetBehaviour<MeshRenderer>()->material.surface = Material::Surface::Wood;
        // Iron drawn only by the see-through pass: it sets its own program's world uniforms.
        if (withGlass) {
            SceneObject& glass = Cube(s, {1.6f, 0.5f, 0}, {0.1f, 0.1f, 0.2f, 0.5f}, "8");
            glass.GetBehaviour<MeshRenderer>()->material.surface = Material::Surface::Iron;
            // No shadow of it on the floor, which would darken the floor behind it too.
            glass.GetBehaviour<MeshRenderer>()->castShadows = false;
        }
        SceneObject& aim = s.CreateObject("aim");
        aim.GetTransform().SetPosition({0, 0.01f, -3});
        aim.AddBehaviour<DashedLineRenderer>().scrollSpeed = 0;
        SceneObject& badge = s.CreateObject("badge");
        auto& rect = badge.AddBehaviour<UiRect>();
        rect.anchor = {0, 0};
        rect.pivot = {0, 0};
        rect.size = {120, 60};
        badge.AddBehaviour<Image>().color = {0.2f, 0.6f, 0.9f, 1};
        // A painted sprite: its texture gets its pixels with the first frame that shows one.
        SceneObject& coin = s.CreateObject("coin");
        auto& coinRect = coin.AddBehaviour<UiRect>();
        coinRect.anchor = {1, 0};
        coinRect.pivot = {1, 0};
        coinRect.size = {100, 100};
        coin.AddBehaviour<Image>().sprite = "coin";
    };
    Show([&](Scene& s) { MainCamera(s); });
    const Pixmap late = Show(full);
    const RenderStats lateStats = window_->Renderer()->Stats();
    NewEngine();
    const Pixmap first = Show(full);
    ASSERT_FALSE(first.Empty());
    ASSERT_EQ(late.width, first.width);
    EXPECT_GT(lateStats.shadows, 0);
    EXPECT_EQ(lateStats.labels, 3);
    EXPECT_GT(lateStats.uiQuads, 0);
    EXPECT_TRUE(window_->Renderer()->Ready());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < first.rgba.size(); i += 4)
        differing += std::memcmp(&first.rgba[i], &late.rgba[i], 3) != 0 ? 1 : 0;
    EXPECT_EQ(differing, 0u) << "pixels that differ between the two renderers";

    // And the one drawn see-through only is there: its face, clear of its label, darkens what
    // lies behind it.
    withGlass = false;
    const Pixmap without = Show(full);
    const Vec3 corner = cam->WorldToScreenPoint({1.6f - 0.36f, 0.14f, -0.5f});
    const Rgb behind = At(without, corner), through = At(first, corner);
    // The coin's gold, over a light blue sky.
    const float reference = float(late.width) / 1080;
    const Rgb coin = At(late, {float(late.width) - 50 * reference, 50 * reference, 0});
    EXPECT_GT(coin.r, coin.b + 60) << coin.r << "," << coin.g << "," << coin.b;
    EXPECT_LT(through.r + through.g + through.b, behind.r + behind.g + behind.b - 100)
        << through.r << "," << through.g << "," << through.b << " over " << behind.r << ","
        << behind.g << "," << behind.b;
}

TEST_F(RenderFrame, LabelsOfEveryValueDrawAsTheirWholeSquaresWouldFromNearAndFar) {
    // A face label's quad covers only the part of its square that can colour a pixel; drawn
    // whole, every value must give the same picture: from the launch cube's distance to the far
    // end of the board, on faces turned to the camera and on tops seen at a slant, where the
    // smaller levels of the atlas are sampled.
    Show([&](Scene& s) {
        MainCamera(s);
        for (int k = 1; k <= 20; ++k) {
            const float x = float((k - 1) % 5) * 1.3f - 2.6f, z = float((k - 1) / 5) * 6.0f;
            SceneObject& cube = Cube(s, {x, 0.5f, z}, {0.2f, 0.3f + 0.03f * float(k), 0.5f, 1},
                                     std::to_string(1 << k));
            SceneObject& top = s.CreateObject("top label", &cube);
            top.GetTransform().SetLocalPosition({0, 0.501f, 0});
            top.GetTransform().SetLocalRotation(Quat::Euler(90, 0, 0));
            auto& l = top.AddBehaviour<TextLabel>();
            l.text = std::to_string(1 << k);
            l.size = 0.9f;
        }
    });
    auto* renderer = window_->Renderer();
    EXPECT_EQ(renderer->Stats().labels, 40);
    renderer->SetWholeLabelQuads(true);
    engine_->RunFrames(1);
    const auto whole = window_->ReadPixels();
    renderer->SetWholeLabelQuads(false);
    engine_->RunFrames(1);
    const auto cut = window_->ReadPixels();
    ASSERT_TRUE(whole && cut);
    int differing = 0, largest = 0;
    for (std::size_t i = 0; i < cut->rgba.size(); i += 4) {
        int d = 0;
        for (std::size_t c = 0; c < 3; ++c)
            d = std::max(d, std::abs(int(cut->rgba[i + c]) - int(whole->rgba[i + c])));
        differing += d > 0 ? 1 : 0;
        largest = std::max(largest, d);
    }
    // Where the cut quad's edges and the whole one's interpolate texture coordinates a rounding
    // apart.
    EXPECT_LE(largest, 2) << differing << " pixels differ";
    EXPECT_LT(differing, cut->width * cut->height / 500);
}

TEST_F(RenderFrame, TextsThatFillTheAtlasesFrameByFrameDrawAsWhenShownAtOnce) {
    // The atlases' textures start short and are made taller as texts fill them, sending again
    // what they held: texts and labels that arrive a few a frame must end in the same picture
    // as all of them on the first frame.
    std::vector<SceneObject*> shown;
    bool hidden = true;
    auto build = [&](Scene& s) {
        shown.clear();
        MainCamera(s);
        for (int k = 1; k <= 20; ++k) {
            const float x = float((k - 1) % 5) * 1.3f - 2.6f, z = float((k - 1) / 5) * 2.0f;
            shown.push_back(&Cube(s, {x, 0.5f, z}, {0.3f, 0.4f, 0.6f, 1}, std::to_string(3 << k)));
        }
        for (int i = 0; i < 24; ++i) {
            SceneObject& line = s.CreateObject("line " + std::to_string(i));
            auto& rect = line.AddBehaviour<UiRect>();
            rect.anchor = {0.5f, 0};
            rect.pivot = {0.5f, 0};
            rect.position = {0, 20 + 75.0f * float(i)};
            rect.size = {1040, 75};
            auto& text = line.AddBehaviour<Text>();
            text.text = "Line " + std::to_string(i) + " of the texts that fill the atlas";
            text.fontSize = 30 + 6 * float(i % 6);
            shown.push_back(&line);
        }
        for (SceneObject* o : shown) o->SetActive(!hidden);
    };
    Show(build);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        shown[i]->SetActive(true);
        if (i % 4 == 3) engine_->RunFrames(1);
    }
    engine_->RunFrames(1);
    const auto gradual = window_->ReadPixels();
    NewEngine();
    hidden = false;
    const Pixmap atOnce = Show(build);
    ASSERT_TRUE(gradual);
    ASSERT_EQ(gradual->width, atOnce.width);
    EXPECT_EQ(window_->Renderer()->Stats().labels, 20);
    std::size_t differing = 0;
    for (std::size_t i = 0; i < atOnce.rgba.size(); i += 4)
        differing += std::memcmp(&atOnce.rgba[i], &gradual->rgba[i], 3) != 0 ? 1 : 0;
    EXPECT_EQ(differing, 0u) << "pixels that differ";

    // And the texts are there: white glyphs in the first line's band, over the light blue sky.
    const int top = int(20 * float(atOnce.width) / 1080),
              bottom = int(95 * float(atOnce.width) / 1080);
    int white = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < atOnce.width; ++x) {
            const std::uint8_t* p = atOnce.At(x, y);
            white += p[0] > 235 && p[1] > 235 && p[2] > 235 ? 1 : 0;
        }
    EXPECT_GT(white, 100);
}

TEST_F(RenderFrame, AScreenshotIsThePngOfTheLastFrame) {
    Show([&](Scene& s) {
        MainCamera(s);
        Cube(s, {0, 0.5f, 0}, {0.9f, 0.6f, 0.1f, 1}, "8");
    });
    testing_support::TempDir dir;
    ASSERT_TRUE(window_->SaveScreenshot(dir.File("shot.png")));
    auto png = PngFile::Read(dir.File("shot.png"));
    ASSERT_TRUE(png);
    auto frame = window_->ReadPixels();
    ASSERT_TRUE(frame);
    EXPECT_EQ(png->width, frame->width);
    EXPECT_EQ(png->height, frame->height);
    // PNG loses nothing and no frame runs between saving and reading, so the bytes must be equal.
    EXPECT_EQ(png->rgba, frame->rgba);
}

TEST(RenderWindow, AScreenshotBeforeAnyFrameIsRefused) {
    std::string error;
    Window* window = testing_support::SharedWindow(error);
    if (!window) GTEST_SKIP() << error;
    ASSERT_EQ(window->Renderer(), nullptr);
    testing_support::TempDir dir;
    EXPECT_FALSE(window->SaveScreenshot(dir.File("none.png")));
}

}  // namespace
