// The pictures the renderer starts from, made on the CPU before it has a GL context.
#pragma once

#include "platform/render/gl/MipChain.h"
#include "platform/render/gl/SpriteAtlas.h"
#include "platform/render/gl/TextAtlas.h"

namespace platform {

/// The painted sprites and the empty text atlases with their smaller levels. Making them is tens
/// of milliseconds of painting and of touching fresh memory, none of which needs the GL context:
/// the window makes them on another thread while SDL opens the window and loads the driver.
struct RendererPictures {
    /// Pixels of a face label's square picture: sharp on the launch cube at phone resolutions.
    static constexpr int LABEL_CELL = 128;
    static constexpr int LABEL_ATLAS = 1024;
    static constexpr int UI_ATLAS = 2048;
    /// Mipmapped atlases stop at the second level: deeper ones would blend neighbouring cells
    /// into each other.
    static constexpr int ATLAS_MIP_LEVELS = 2;

    RendererPictures();

    SpriteAtlas sprites;
    MipChain spriteMips;
    TextAtlas labels;
    MipChain labelMips;
    TextAtlas ui;
};

}  // namespace platform
