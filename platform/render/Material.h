// What a surface looks like: a colour and a kind of surface.
#pragma once

#include <string>

#include "platform/engine/Math.h"

namespace platform {

/// A material. Renderers copy it; changing a renderer's material changes only that renderer.
struct Material {
    enum class Surface { Plain, Wood, Iron, Rock, Textured };

    std::string name;
    Color color = Color::White();
    Surface surface = Surface::Plain;
    /// Pattern of a Textured surface, by name (the skin materials' patterns).
    std::string pattern;
    /// Second colour of a pattern.
    Color accent = Color::White();
    float glossiness = 0.5f;

    bool operator==(const Material&) const = default;
};

}  // namespace platform
