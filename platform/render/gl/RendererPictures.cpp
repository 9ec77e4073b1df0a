// The renderer's starting pictures, made in one go away from the GL context.
#include "platform/render/gl/RendererPictures.h"

namespace platform {

RendererPictures::RendererPictures()
    : spriteMips(sprites.Pixels(), ATLAS_MIP_LEVELS),
      labels(LABEL_ATLAS),
      labelMips(labels.Pixels(), ATLAS_MIP_LEVELS),
      ui(UI_ATLAS) {}

}  // namespace platform
