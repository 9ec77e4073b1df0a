// Reading and writing RGBA pictures as PNG files (screenshots, and tests that look at them).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

/// An 8-bit RGBA picture, rows top to bottom.
struct Pixmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    Pixmap() = default;
    Pixmap(int w, int h) : width(w), height(h), rgba(std::size_t(w) * std::size_t(h) * 4, 0) {}

    std::uint8_t* At(int x, int y) { return &rgba[(std::size_t(y) * std::size_t(width) + x) * 4]; }
    const std::uint8_t* At(int x, int y) const {
        return &rgba[(std::size_t(y) * std::size_t(width) + x) * 4];
    }
    bool Empty() const { return width <= 0 || height <= 0; }
};

/// PNG files through libpng. Failures are logged with the file's name and returned.
class PngFile {
public:
    /// Writes the picture; false (and a log line) when the file cannot be written.
    [[nodiscard]] static bool Write(const std::string& path, const Pixmap& picture);
    /// Reads any PNG as 8-bit RGBA; empty (and a log line) when the file is missing or not a PNG.
    [[nodiscard]] static std::optional<Pixmap> Read(const std::string& path);
};

}  // namespace platform
