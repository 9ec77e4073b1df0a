// SDL2_ttf glyph rendering, composed into premultiplied pictures with outlines and shadows.
#include "platform/render/gl/TextRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "platform/engine/Log.h"

namespace platform {

namespace {

// Turns a UTF-8 string into a premultiplied RGBA picture by layering SDL_ttf surfaces with Over,
// dark rim first and white fill last. Create finds the font files, starts SDL_ttf and opens the
// fonts; after that Label draws a text centred in a square and Line draws wrapped text. Both start
// from a wanted size and shrink it in a few passes until the text fits. The font objects are
// shared and keep their size, outline and wrap alignment between calls, so a method sets the size
// it needs, and one that sets an outline puts it back to 0.
constexpr const char* BOLD_FILE = "DejaVuSans-Bold.ttf";
constexpr const char* REGULAR_FILE = "DejaVuSans.ttf";
constexpr int OPEN_SIZE = 64;

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

/// The surface as 8-bit RGBA in byte order, whatever SDL_ttf produced.
Surface AsRgba(SDL_Surface* s) {
    if (!s) return nullptr;
    // Takes ownership of `s`: it is freed on return whether or not the conversion works, so
    // callers pass the SDL_ttf result straight in and check only the returned pointer.
    Surface owned(s);
    return Surface(SDL_ConvertSurfaceFormat(owned.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

/// Draws `src` (straight alpha) over `dst` (premultiplied) at (dx, dy), its alpha scaled.
void Over(Pixmap& dst, const SDL_Surface* src, int dx, int dy, float alpha) {
    // A surface that failed to render is skipped, so a missing shadow does not stop the text.
    if (!src) return;
    for (int y = 0; y < src->h; ++y) {
        int ty = dy + y;
        if (ty < 0 || ty >= dst.height) continue;
        // Rows are `pitch` bytes apart, which may be more than width * 4.
        const auto* row = static_cast<const std::uint8_t*>(src->pixels) + y * src->pitch;
        for (int x = 0; x < src->w; ++x) {
            int tx = dx + x;
            if (tx < 0 || tx >= dst.width) continue;
            const std::uint8_t* s = row + x * 4;
            // The source colour is multiplied by its alpha during the blend, since it is straight
            // while `dst` is premultiplied. Colour 22 at full cover and alpha 0.4 over an empty
            // pixel gives 22 * 0.4 = 8 (cut from 8.8) and an alpha of 102.
            float a = float(s[3]) / 255.0f * alpha;
            if (a <= 0) continue;
            std::uint8_t* d = dst.At(tx, ty);
            for (int k = 0; k < 3; ++k)
                d[k] = static_cast<std::uint8_t>(
                    std::clamp(float(s[k]) * a + float(d[k]) * (1 - a), 0.0f, 255.0f));
            d[3] = static_cast<std::uint8_t>(
                std::clamp(a * 255.0f + float(d[3]) * (1 - a), 0.0f, 255.0f));
        }
    }
}

/// Rows and columns of `s` that hold ink.
bool InkBounds(const SDL_Surface* s, int& x0, int& y0, int& x1, int& y1) {
    // The bounds start inside out, so the first ink pixel sets all four; without ink they stay so
    // and the result is false. They are inclusive, so the width is x1 - x0 + 1. Alpha 24 or less
    // does not count as ink, which keeps faint edge pixels from shifting the centring.
    x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x)
            if (row[x * 4 + 3] > 24) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    }
    return x1 >= x0;
}

// Listed in the order FindFont searches them: packaged fonts win over the user's, and those over
// the system's. A folder listed here need not exist.
std::vector<std::string> FontFolders(const std::string& assetsDir) {
    std::vector<std::string> dirs;
    if (!assetsDir.empty()) dirs.push_back(assetsDir + "/fonts");
    // HOME counts only when XDG_DATA_HOME is unset or empty.
    if (const char* home = std::getenv("XDG_DATA_HOME"); home && *home)
        dirs.push_back(std::string(home) + "/fonts");
    else if (const char* h = std::getenv("HOME"); h && *h)
        dirs.push_back(std::string(h) + "/.local/share/fonts");
    const char* env = std::getenv("XDG_DATA_DIRS");
    std::stringstream list(env && *env ? env : "/usr/local/share:/usr/share");
    for (std::string d; std::getline(list, d, ':');)
        if (!d.empty()) dirs.push_back(d + "/fonts");
    return dirs;
}

}  // namespace

// Created only after TTF_Init has succeeded, because its destructor calls TTF_Quit; the fonts have
// to be closed before that.
struct TextRasterizer::Fonts {
    TTF_Font* bold = nullptr;
    TTF_Font* regular = nullptr;
    ~Fonts() {
        if (bold) TTF_CloseFont(bold);
        if (regular) TTF_CloseFont(regular);
        TTF_Quit();
    }
};

std::string TextRasterizer::FindFont(const std::string& fileName, const std::string& assetsDir) {
    namespace fs = std::filesystem;
    for (const std::string& dir : FontFolders(assetsDir)) {
        // With `ec` a missing or unreadable folder is passed over instead of throwing.
        std::error_code ec;
        if (!fs::is_directory(dir, ec)) continue;
        fs::path direct = fs::path(dir) / fileName;
        if (fs::is_regular_file(direct, ec)) return direct.string();
        // Distributions file fonts one or two folders down (truetype/dejavu, TTF, dejavu).
        fs::recursive_directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec),
            end;
        for (; !ec && it != end; it.increment(ec)) {
            // Depth 0 lies directly in `dir`, so a file is found at most three folders down.
            if (it.depth() > 3) {
                it.disable_recursion_pending();
                continue;
            }
            if (it->path().filename() == fileName && it->is_regular_file(ec))
                return it->path().string();
        }
    }
    return {};
}

std::unique_ptr<TextRasterizer> TextRasterizer::Create(const std::string& assetsDir) {
    std::string boldPath = FindFont(BOLD_FILE, assetsDir);
    if (boldPath.empty()) {
        Log::Error(std::string("No font found: ") + BOLD_FILE +
                   " is in no font folder (install the fonts-dejavu-core package); texts and face "
                   "labels are not drawn");
        return nullptr;
    }
    std::string regularPath = FindFont(REGULAR_FILE, assetsDir);
    if (TTF_Init() != 0) {
        Log::Error(std::string("Could not start SDL_ttf: ") + TTF_GetError());
        return nullptr;
    }
    std::unique_ptr<TextRasterizer> r(new TextRasterizer());
    // From here on an early return destroys `r`, and Fonts then closes what was opened and shuts
    // SDL_ttf down.
    r->fonts_ = std::make_unique<Fonts>();
    r->fonts_->bold = TTF_OpenFont(boldPath.c_str(), OPEN_SIZE);
    if (!r->fonts_->bold) {
        Log::Error("Could not open the font " + boldPath + ": " + TTF_GetError());
        return nullptr;
    }
    if (!regularPath.empty()) r->fonts_->regular = TTF_OpenFont(regularPath.c_str(), OPEN_SIZE);
    // Without a usable regular file the bold one is opened a second time, as a separate object
    // that Fonts can close on its own.
    if (!r->fonts_->regular) r->fonts_->regular = TTF_OpenFont(boldPath.c_str(), OPEN_SIZE);
    TTF_SetFontHinting(r->fonts_->bold, TTF_HINTING_LIGHT);
    if (r->fonts_->regular) TTF_SetFontHinting(r->fonts_->regular, TTF_HINTING_LIGHT);
    return r;
}

// Defined here because the unique_ptr can only delete Fonts where that type is complete.
TextRasterizer::~TextRasterizer() = default;

int TextRasterizer::LabelFontSize(const std::string& text, int cell) {
    TTF_Font* font = fonts_->bold;
    const float maxW = float(cell) * 0.9f, maxH = float(cell) * 0.6f;
    // Digits stand about three quarters of the pixel size tall in DejaVu Sans Bold.
    int size = std::max(6, int(maxH / 0.75f));
    // Width does not scale exactly with size, so the fit is measured again after each step. For a
    // cell of 100 the size starts at 80; a text 190 wide with outlines of 5.6 gives 90 / 201.2 =
    // 0.447 and so size 35. The next pass keeps 35 if it fits, and a later pass never enlarges it.
    for (int pass = 0; pass < 3; ++pass) {
        int w = 0, h = 0;
        TTF_SetFontSize(font, size);
        if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0 || w <= 0) break;
        float outline = std::max(1.0f, float(size) * 0.07f);
        float fit = std::min(maxW / (float(w) + 2 * outline), maxH / (float(size) * 0.75f));
        int next = std::max(6, int(std::floor(float(size) * fit)));
        if (next >= size && pass > 0) break;
        size = next;
    }
    return size;
}

Pixmap TextRasterizer::Label(const std::string& text, int cell) {
    Pixmap out(cell, cell);
    if (text.empty()) return out;
    TTF_Font* font = fonts_->bold;
    const int size = LabelFontSize(text, cell);
    const int outline = std::max(1, int(std::lround(float(size) * 0.07f)));
    // Set again because LabelFontSize leaves the font at the last size it measured, which may
    // differ from the one it returned.
    TTF_SetFontSize(font, size);
    TTF_SetFontOutline(font, outline);
    Surface edge = AsRgba(TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{22, 26, 40, 255}));
    // The fill needs plain glyphs, and later calls on this shared font expect no outline.
    TTF_SetFontOutline(font, 0);
    Surface fill =
        AsRgba(TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255}));
    if (!edge || !fill) return out;
    int x0, y0, x1, y1;
    if (!InkBounds(fill.get(), x0, y0, x1, y1)) return out;
    // Centre the ink, not the line box, so digits sit in the middle of the face.
    const int fx = (cell - (x1 - x0 + 1)) / 2 - x0;
    // Ink rows 5 to 44 in a cell of 100 are 40 tall, so fy = 30 - 5 = 25 and the ink lands on rows
    // 30 to 69.
    const int fy = (cell - (y1 - y0 + 1)) / 2 - y0;
    // A soft shadow one outline width lower, then the outline, then the white fill.
    Over(out, edge.get(), fx - outline, fy, 0.4f);
    // An outlined surface is larger by `outline` on each side, so it starts that much further left
    // and up to line up with the fill.
    Over(out, edge.get(), fx - outline, fy - outline, 1.0f);
    Over(out, fill.get(), fx, fy, 1.0f);
    return out;
}

Pixmap TextRasterizer::Line(const std::string& text, int pixelSize, bool bold, bool shadow,
                            Align align, int maxWidth, int maxHeight) {
    if (text.empty()) return {};
    TTF_Font* font = bold ? fonts_->bold : fonts_->regular;
    const int minSize = std::max(6, pixelSize * 2 / 5);
    int size = std::clamp(pixelSize, 6, 400);
    // Aligns the lines of a wrapped text with one another inside the picture. The font remembers
    // it, so it is set on each call.
    TTF_SetFontWrappedAlign(font, align == Align::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                  : align == Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                          : TTF_WRAPPED_ALIGN_CENTER);
    Surface glyphs;
    // Each pass renders the text, since only the wrapped result shows how many lines it takes. At
    // size 40 a picture 130 high under a limit of 100 gives 100 / 130 = 0.769 and so size 30, and
    // the smaller glyphs may then wrap differently.
    for (int pass = 0; pass < 5; ++pass) {
        TTF_SetFontSize(font, size);
        glyphs = AsRgba(TTF_RenderUTF8_Blended_Wrapped(
            font, text.c_str(), SDL_Color{255, 255, 255, 255}, std::max(0, maxWidth)));
        if (!glyphs) return {};
        float fit = 1;
        if (maxWidth > 0 && glyphs->w > maxWidth)
            fit = std::min(fit, float(maxWidth) / float(glyphs->w));
        if (maxHeight > 0 && glyphs->h > maxHeight)
            fit = std::min(fit, float(maxHeight) / float(glyphs->h));
        if (fit >= 1 || size <= minSize) break;
        size = std::max(minSize, int(std::floor(float(size) * fit)));
    }
    // The shadow is the glyphs thickened by an outline and dropped a little: a soft dark rim that
    // keeps white text readable over a light sky as well as a dark one.
    const int halo = shadow ? std::max(1, size / 20) : 0;
    const int drop = shadow ? std::max(1, size / 16) : 0;
    // Room for the rim on all sides and for the drop below: size 40 gives halo 2 and drop 2, so
    // the picture grows by 4 across and 6 down.
    Pixmap out(glyphs->w + 2 * halo, glyphs->h + 2 * halo + drop);
    if (shadow) {
        TTF_SetFontOutline(font, halo);
        Surface dark = AsRgba(TTF_RenderUTF8_Blended_Wrapped(
            font, text.c_str(), SDL_Color{10, 15, 30, 255}, std::max(0, maxWidth + 2 * halo)));
        TTF_SetFontOutline(font, 0);
        // Strong enough that white keeps a clear edge on the pale day and evening skies.
        Over(out, dark.get(), 0, drop, 0.5f);
        Over(out, dark.get(), 0, 0, 0.45f);
    }
    Over(out, glyphs.get(), halo, halo, 1.0f);
    return out;
}

}  // namespace platform
