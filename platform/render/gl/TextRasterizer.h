// Text to pictures with SDL2_ttf: the cubes' face labels and the UI's lines.
#pragma once

#include <memory>
#include <string>

#include "platform/render/PngFile.h"

namespace platform {

/// Renders UTF-8 text in DejaVu Sans (bold for labels) into premultiplied RGBA pictures whose
/// glyphs are white, so a tint colours them; outlines and shadows are dark and stay dark.
class TextRasterizer {
public:
    enum class Align { Left, Center, Right };

    /// Opens the fonts, looked up in the packaged assets' "fonts" folder and then in the system's
    /// font folders; nullptr and one error line naming the missing file when none is found.
    static std::unique_ptr<TextRasterizer> Create(const std::string& assetsDir);
    ~TextRasterizer();
    TextRasterizer(const TextRasterizer&) = delete;
    TextRasterizer& operator=(const TextRasterizer&) = delete;

    /// A face label: bold white with a thin dark outline and shadow, centred in a `cell` x `cell`
    /// square and shrunk until it fits the square's inner part, however long the number.
    Pixmap Label(const std::string& text, int cell);
    /// The pixel size Label uses for `text` in a square of `cell` pixels.
    int LabelFontSize(const std::string& text, int cell);
    /// A UI text at `pixelSize`, broken into lines to fit `maxWidth` and shrunk (down to 40 %) when
    /// the lines still do not fit `maxWidth` x `maxHeight`; 0 means no limit. Empty for empty text.
    Pixmap Line(const std::string& text, int pixelSize, bool bold, bool shadow, Align align,
                int maxWidth, int maxHeight);

    /// The full path of a font file, searched as Create does; empty when it is nowhere.
    static std::string FindFont(const std::string& fileName, const std::string& assetsDir);

private:
    TextRasterizer() = default;
    struct Fonts;
    std::unique_ptr<Fonts> fonts_;
};

}  // namespace platform
