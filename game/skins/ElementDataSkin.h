// One row of the skins screen.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/ObjectRef.h"

namespace platform {
class Button;
class Image;
class Text;
}  // namespace platform

namespace game {

/// The row's labels, its preview picture and its buy button; the skins screen fills them.
class ElementDataSkin : public platform::Behaviour {
public:
    platform::ObjectRef<platform::Text> nameCube;
    platform::ObjectRef<platform::Text> description;
    /// The price.
    platform::ObjectRef<platform::Text> coins;
    /// Shows the row's preview texture.
    platform::ObjectRef<platform::Image> image;
    platform::ObjectRef<platform::Button> buyButton;
};

}  // namespace game
