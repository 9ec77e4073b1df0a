// UI look: dimmed screens and carded panels, shapes with crisp distance-field edges, sprites,
// texts, render textures, the scale each element is drawn at, and switches.
#include "platform/render/gl/UiPainter.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/engine/EngineContext.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/ui/Image.h"
#include "platform/render/ui/Panel.h"
#include "platform/render/ui/Text.h"
#include "platform/render/ui/Toggle.h"

namespace platform {

namespace {

// Turns laid-out UI elements into textured or plain quads, stored as vertices and grouped into
// batches by texture. Paint walks the elements in list order, and PaintElement emits an element's
// panel, image, switch and text from back to front. Each of them ends in Push, which drops
// invisible quads, picks the batch and appends four vertices, so the order of the Push calls is
// the stacking order. PaintText and PaintFps first ask the text callback for an atlas entry and
// then push a quad that samples it.
TextRasterizer::Align ToAlign(Text::Align a) {
    switch (a) {
        case Text::Align::Left:
            return TextRasterizer::Align::Left;
        case Text::Align::Right:
            return TextRasterizer::Align::Right;
        case Text::Align::Center:
            break;
    }
    return TextRasterizer::Align::Center;
}

// The largest square centred in `r`: a 200 x 80 rectangle at x = 10 gives a side of 80 at x = 70.
UiRect::Rect SquareIn(UiRect::Rect r) {
    float side = std::min(r.w, r.h);
    return {r.x + (r.w - side) / 2, r.y + (r.h - side) / 2, side, side};
}

// Names already logged as unknown sprites, once per game: each engine keeps its own list.
struct ReportedSprites {
    std::set<std::string> names;
};

// True the first time a name is seen, so an image painted again and again logs its unknown sprite
// once. Without a current engine the names are kept per thread.
bool FirstReportOf(const std::string& sprite) {
    EngineContext* context = EngineContext::Current();
    if (!context) {
        thread_local ReportedSprites withoutEngine;
        return withoutEngine.names.insert(sprite).second;
    }
    return context->Store().Get<ReportedSprites>().names.insert(sprite).second;
}
}  // namespace

// Holds each setting that changes the picture, so two texts share an entry only when they look the
// same. Bold, shadowed, centred "Play" at 30 pixels in 200 x 50 gives "ui|30bs1|200x50|Play". The
// text comes last, so a "|" inside it cannot be mistaken for a separator.
std::string UiTextKey::Key() const {
    return "ui|" + std::to_string(pixelSize) + (bold ? "b" : "r") + (shadow ? "s" : "n") +
           std::to_string(int(align)) + "|" + std::to_string(maxWidth) + "x" +
           std::to_string(maxHeight) + "|" + text;
}

// Either callback may be empty: without `text` no texts are painted, and without `renderTexture`
// images that name a render texture are left out. s_ turns the layout's lengths, such as font
// sizes and corner radii, into pixels of this screen.
UiPainter::UiPainter(const SpriteAtlas& sprites, unsigned spriteTexture, TextSource text,
                     unsigned textTexture, TextureSource renderTexture, int screenW, int screenH)
    : sprites_(sprites),
      spriteTexture_(spriteTexture),
      text_(std::move(text)),
      textTexture_(textTexture),
      renderTexture_(std::move(renderTexture)),
      w_(screenW),
      h_(screenH),
      s_(UiRect::ReferenceScale(screenW, screenH)) {}

void UiPainter::Push(const Quad& q) {
    // Tested before a batch is touched, so an invisible quad cannot split one.
    if (q.rect.w <= 0 || q.rect.h <= 0 || q.color.a <= 0) return;
    const unsigned needs = q.mode == 0   ? 0u
                           : q.mode == 1 ? spriteTexture_
                           : q.mode == 2 ? textTexture_
                                         : q.texture;
    // A batch has at most one texture. Plain shapes need none and join any batch, and a batch of
    // shapes alone takes on the first texture that comes. Shape, sprite, shape, text therefore
    // makes two batches: the first three quads, then the text.
    if (batches_.empty() ||
        (needs != 0 && batches_.back().texture != 0 && batches_.back().texture != needs))
        batches_.push_back({needs, QuadCount(), 0});
    else if (batches_.back().texture == 0)
        batches_.back().texture = needs;
    batches_.back().quadCount++;
    const float hw = q.rect.w / 2, hh = q.rect.h / 2;
    const float cx0 = q.clip.x, cy0 = q.clip.y, cx1 = q.clip.x + q.clip.w,
                cy1 = q.clip.y + q.clip.h;
    // Top left, top right, bottom right, bottom left, with y growing downwards. The same factors
    // place the position, the texture coordinates and the offset from the centre.
    const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const auto& c : corners) {
        UiVertex v{};
        v.x = q.rect.x + c[0] * q.rect.w;
        v.y = q.rect.y + c[1] * q.rect.h;
        v.u = q.uv.u0 + (q.uv.u1 - q.uv.u0) * c[0];
        // Works with v0 above v1 too, which is how render textures are turned upright.
        v.v = q.uv.v0 + (q.uv.v1 - q.uv.v0) * c[1];
        v.r = q.color.r, v.g = q.color.g, v.b = q.color.b, v.a = q.color.a;
        // Offsets from the quad's centre, from minus half to plus half the size; with hw, hh and
        // the radius they describe the rounded shape's edge.
        v.lx = (c[0] - 0.5f) * q.rect.w;
        v.ly = (c[1] - 0.5f) * q.rect.h;
        v.hw = hw, v.hh = hh;
        // A radius beyond half the shorter side has no meaning: 30 on a 100 x 40 quad becomes 20,
        // which rounds the short ends fully.
        v.radius = std::clamp(q.radius, 0.0f, std::min(hw, hh));
        v.soft = q.soft;
        v.mode = float(q.mode);
        v.fill = q.fill;
        v.radial = q.radial ? 1.0f : 0.0f;
        // The clip travels in the vertices, so elements with different clips can share a batch.
        v.cx0 = cx0, v.cy0 = cy0, v.cx1 = cx1, v.cy1 = cy1;
        vertices_.push_back(v);
    }
}

void UiPainter::Paint(const std::vector<UiElement>& elements) {
    for (const UiElement& e : elements) PaintElement(e);
}

void UiPainter::PaintElement(const UiElement& e) {
    const SceneObject& o = e.rect->Object();
    const UiRect::Rect drawn = e.Drawn();
    // The drawn rectangle already includes this scale; lengths worked out here, such as radii and
    // shadow spread, have to be multiplied by it.
    const float scale = e.DrawnScale();
    const UiRect::Rect screen{0, 0, float(w_), float(h_)};

    if (const Panel* p = o.GetBehaviour<Panel>(); p && p->Enabled()) {
        if (p->dimBackground) {
            // Pushed before the card, so it darkens what was painted earlier and not the panel
            // itself.
            Quad dim;
            dim.rect = screen;
            dim.color = {0.02f, 0.03f, 0.08f, std::clamp(p->dimAmount, 0.0f, 1.0f)};
            dim.clip = e.clip;
            Push(dim);
        }
        const float radius = p->cornerRadius * s_ * scale;
        // The card's shadow falls a little below it, as if lit from above.
        Quad shadow;
        // With a spread of 14 the shadow reaches 14 pixels past each side, 5.6 above and 22.4
        // below the card.
        const float spread = 14 * s_ * scale;
        shadow.rect = {drawn.x - spread, drawn.y - spread * 0.4f, drawn.w + 2 * spread,
                       drawn.h + 2 * spread};
        shadow.radius = radius + spread;
        shadow.soft = spread * 2.2f;
        // Fades with the card; at a card alpha of 0 Push drops both.
        shadow.color = {0, 0, 0, 0.3f * p->color.a};
        shadow.clip = e.clip;
        Push(shadow);
        Quad card;
        card.rect = drawn;
        card.radius = radius;
        card.color = p->color;
        card.clip = e.clip;
        Push(card);
    }

    if (const Image* img = o.GetBehaviour<Image>(); img && img->Enabled()) {
        Quad q;
        q.rect = drawn;
        q.color = img->color;
        q.clip = e.clip;
        q.radial = img->radialFill;
        q.fill = img->radialFill ? std::clamp(img->fillAmount, 0.0f, 1.0f) : 1.0f;
        // A 200 pixel bar at 0.25 becomes 50 wide, and at 0 Push drops it.
        if (!img->radialFill && img->fillAmount < 1.0f) {
            // A plain fill shows the left part, like a progress bar.
            q.rect.w *= std::clamp(img->fillAmount, 0.0f, 1.0f);
        }
        const std::string& sp = img->sprite;
        // A named render texture comes before the sprite name. When it resolves to 0 nothing is
        // drawn, and the sprite is not used in its place.
        if (!img->texture.empty()) {
            q.texture = renderTexture_ ? renderTexture_(img->texture) : 0;
            if (q.texture != 0) {
                q.mode = 3;
                // Render textures are stored bottom row first.
                q.uv = {0, 1, 1, 0};
                if (img->preserveAspect) q.rect = SquareIn(q.rect);
                Push(q);
            }
        } else if (sp == "rounded" || sp.empty()) {
            q.radius = img->cornerRadius * s_ * scale;
            Push(q);
        } else if (sp == "circle") {
            // Half the shorter side gives a true circle only in a square; without preserveAspect a
            // wide rectangle becomes a capsule.
            if (img->preserveAspect) q.rect = SquareIn(q.rect);
            q.radius = std::min(q.rect.w, q.rect.h) / 2;
            Push(q);
        } else if (sp == "square" || sp == "rect") {
            Push(q);
        } else if (auto uv = sprites_.Find(sp)) {
            q.mode = 1;
            q.uv = *uv;
            if (img->preserveAspect) q.rect = SquareIn(q.rect);
            Push(q);
        } else {
            if (FirstReportOf(sp))
                Log::Info("Unknown sprite '" + sp + "'; drawn as a rounded card");
            q.radius = img->cornerRadius * s_ * scale;
            Push(q);
        }
    }

    if (const Toggle* t = o.GetBehaviour<Toggle>(); t && t->Enabled() && t->showSwitch) {
        // The track keeps its shape in any box: 100 x 40 gives a track of 72 x 40, and 50 x 40 is
        // limited by its width to 50 x 28.
        const float th = std::min(drawn.h, drawn.w * 0.56f);
        const float tw = std::min(drawn.w, th * 1.8f);
        const UiRect::Rect track{drawn.x + (drawn.w - tw) / 2, drawn.y + (drawn.h - th) / 2, tw,
                                 th};
        // One value drives both the colour and the knob, so they move together.
        const float k = t->KnobPosition();
        Quad bg;
        bg.rect = track;
        bg.radius = th / 2;
        bg.color = Lerp(t->offColor, t->onColor, k);
        bg.clip = e.clip;
        Push(bg);
        const float pad = th * 0.1f, d = th - 2 * pad;
        // On a 72 x 40 track the pad is 4 and the knob 32 wide, so it travels 32: from 4 to 36
        // past the track's left edge, leaving 4 free at either end.
        const float kx = track.x + pad + (tw - 2 * pad - d) * k;
        Quad shade;
        // Half a pad wider than the knob on each side and one pad lower at the bottom, so the soft
        // edge shows below it.
        shade.rect = {kx - pad * 0.5f, track.y + pad + pad * 0.6f, d + pad, d + pad * 0.4f};
        shade.radius = d / 2;
        shade.soft = pad * 2;
        shade.color = {0, 0, 0, 0.18f};
        shade.clip = e.clip;
        Push(shade);
        Quad knob;
        knob.rect = {kx, track.y + pad, d, d};
        knob.radius = d / 2;
        knob.color = Color::White();
        knob.clip = e.clip;
        Push(knob);
    }

    if (const Text* t = o.GetBehaviour<Text>(); t && t->Enabled()) PaintText(*t, e, drawn, scale);
}

void UiPainter::PaintText(const Text& t, const UiElement& e, UiRect::Rect drawn, float scale) {
    if (t.text.empty() || t.color.a <= 0 || !text_ || scale <= 0.01f) return;
    UiTextKey key;
    key.text = t.text;
    // Leaves out the element's scale, so a tween stretches one cached picture instead of asking
    // for a new one at each step.
    key.pixelSize = std::max(6, int(std::lround(t.fontSize * s_)));
    key.bold = t.bold;
    key.shadow = t.shadow;
    key.align = ToAlign(t.align);
    // Lines break and shrink against the element's size at rest, before any tween scales it.
    key.maxWidth = std::max(1, int(e.place.rect.w));
    // At least 1, because TextRasterizer::Line takes 0 as no limit.
    key.maxHeight = std::max(1, int(e.place.rect.h));
    const TextAtlas::Entry* entry = text_(key);
    // No picture could be supplied, so the text is left out this time.
    if (!entry) return;
    const float w = float(entry->w) * scale, h = float(entry->h) * scale;
    // A picture 80 wide at scale 1.5 covers 120 of a 200 wide element, so it starts at 0, 40 or 80
    // for left, centre or right. Vertically it is centred in each case.
    float x = drawn.x + (drawn.w - w) / 2;
    if (t.align == Text::Align::Left) x = drawn.x;
    if (t.align == Text::Align::Right) x = drawn.x + drawn.w - w;
    Quad q;
    q.rect = {x, drawn.y + (drawn.h - h) / 2, w, h};
    q.uv = entry->uv;
    q.mode = 2;
    q.color = t.color;
    q.clip = e.clip;
    Push(q);
}

// Lies over the UI when called after Paint, as its quads are appended last.
void UiPainter::PaintFps(float fps) {
    if (!text_) return;
    UiTextKey key;
    const int shown = std::clamp(int(std::lround(fps)), 0, 999);
    // Two digits cover every normal rate, so the pictures "00".."99" are made once and reused.
    key.text = (shown < 10 ? "0" : "") + std::to_string(shown) + " fps";
    key.pixelSize = std::max(8, int(std::lround(30 * s_)));
    key.shadow = false;
    key.align = TextRasterizer::Align::Left;
    const TextAtlas::Entry* entry = text_(key);
    if (!entry) return;
    const UiRect::Rect screen{0, 0, float(w_), float(h_)};
    const float pad = 8 * s_;
    Quad bg;
    // The text begins one pad in from the box's left edge and half a pad below its top, and the
    // box's extra size leaves the same margins on the right and at the bottom.
    bg.rect = {pad, pad, float(entry->w) + 2 * pad, float(entry->h) + pad};
    bg.radius = pad;
    bg.color = {0, 0, 0, 0.45f};
    bg.clip = screen;
    Push(bg);
    Quad q;
    q.rect = {2 * pad, pad * 1.5f, float(entry->w), float(entry->h)};
    q.uv = entry->uv;
    q.mode = 2;
    q.color = {0.75f, 1, 0.75f, 1};
    q.clip = screen;
    Push(q);
}

}  // namespace platform
