// Turns the placed UI elements into textured, distance-field quads for one draw batch.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/render/gl/SpriteAtlas.h"
#include "platform/render/gl/TextAtlas.h"
#include "platform/render/gl/TextRasterizer.h"
#include "platform/render/ui/UiLayout.h"

namespace platform {

class Text;

/// One UI vertex: screen position, texture coordinate, straight-alpha colour, position relative
/// to the shape's centre, shape (half width, half height, corner radius, edge softness), mode
/// (0 shape, 1 sprite, 2 text, 3 render texture; fill amount; radial flag) and clip rectangle.
struct UiVertex {
    float x, y, u, v;
    float r, g, b, a;
    float lx, ly;
    float hw, hh, radius, soft;
    float mode, fill, radial, unused;
    float cx0, cy0, cx1, cy1;
};

/// A run of quads drawn with one texture bound (0: the run has only shapes, any will do).
struct UiBatch {
    unsigned texture = 0;
    int firstQuad = 0;
    int quadCount = 0;
};

/// What a UI text picture is made from; two texts with the same key share one picture.
struct UiTextKey {
    std::string text;
    int pixelSize = 0;
    bool bold = true;
    bool shadow = true;
    TextRasterizer::Align align = TextRasterizer::Align::Center;
    int maxWidth = 0;
    int maxHeight = 0;

    std::string Key() const;
};

/// Builds the quads of the UI, back to front. Texts come from `text`, which answers nullptr
/// when a picture is not available (no font, or no room this frame); render textures by name
/// from `renderTexture` (0: not drawn).
class UiPainter {
public:
    using TextSource = std::function<const TextAtlas::Entry*(const UiTextKey&)>;
    using TextureSource = std::function<unsigned(const std::string&)>;

    /// `spriteTexture` and `textTexture` name the textures holding the sprite atlas and the text
    /// atlas; quads that sample different textures go into different batches.
    UiPainter(const SpriteAtlas& sprites, unsigned spriteTexture, TextSource text,
              unsigned textTexture, TextureSource renderTexture, int screenW, int screenH);

    void Paint(const std::vector<UiElement>& elements);
    /// A small frame-rate label in the top left corner.
    void PaintFps(float fps);

    const std::vector<UiVertex>& Vertices() const { return vertices_; }
    const std::vector<UiBatch>& Batches() const { return batches_; }
    int QuadCount() const { return int(vertices_.size() / 4); }

private:
    struct Quad {
        UiRect::Rect rect;
        UvRect uv;
        Color color;
        int mode = 0;
        float radius = 0, soft = 0;
        float fill = 1;
        bool radial = false;
        UiRect::Rect clip;
        unsigned texture = 0;
    };
    void Push(const Quad& q);
    void PaintElement(const UiElement& e);
    void PaintText(const Text& t, const UiElement& e, UiRect::Rect drawn, float scale);

    const SpriteAtlas& sprites_;
    unsigned spriteTexture_;
    TextSource text_;
    unsigned textTexture_;
    TextureSource renderTexture_;
    int w_, h_;
    float s_;
    std::vector<UiVertex> vertices_;
    std::vector<UiBatch> batches_;
};

}  // namespace platform
