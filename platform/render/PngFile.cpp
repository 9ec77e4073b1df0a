// PNG encoding and decoding with libpng's simplified API, which reports errors as return values.
#include "platform/render/PngFile.h"

#include <png.h>

#include <cstring>

#include "platform/engine/Log.h"

namespace platform {

bool PngFile::Write(const std::string& path, const Pixmap& picture) {
    // The size_t cast makes the product run in size_t rather than int. The buffer must match
    // exactly (2 x 2 needs 16 bytes), as libpng reads as many bytes as width and height imply.
    if (picture.Empty() || picture.rgba.size() != std::size_t(picture.width) * picture.height * 4) {
        Log::Error("Screenshot not written, the picture is empty: " + path);
        return false;
    }
    png_image image;
    // libpng expects the structure zeroed, with its version set, before the first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    image.format = PNG_FORMAT_RGBA;
    // The zero row stride means rows packed without gaps, as Pixmap stores them.
    if (!png_image_write_to_file(&image, path.c_str(), 0, picture.rgba.data(), 0, nullptr)) {
        Log::Error("Could not write " + path + ": " + image.message);
        png_image_free(&image);
        return false;
    }
    return true;
}

std::optional<Pixmap> PngFile::Read(const std::string& path) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        Log::Error("Could not read " + path + ": " + image.message);
        png_image_free(&image);
        return std::nullopt;
    }
    // Must come between the two read calls: the first fills in the size and the file's own format,
    // and this asks the second to convert to the four bytes per pixel that Pixmap allocates.
    image.format = PNG_FORMAT_RGBA;
    Pixmap out(static_cast<int>(image.width), static_cast<int>(image.height));
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
        Log::Error("Could not read " + path + ": " + image.message);
        png_image_free(&image);
        // The partly filled picture is dropped, so callers get a whole one or none.
        return std::nullopt;
    }
    return out;
}

}  // namespace platform
