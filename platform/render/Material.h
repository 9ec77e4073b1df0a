// What a surface looks like: a colour and a kind of surface.
#pragma once

#include <string>

#include "platform/engine/Math.h"

namespace platform {

/// A material. Renderers copy it; changing a renderer's material changes only that renderer.
/// Wood, Iron and Rock are drawn procedurally over `color` (grain, brushed streaks, mottled
/// stone). Textured draws `pattern` in `accent` over `color`: "stripes", "dots", "checker",
/// "waves", "grid", or "lanes:N" (N lines along the object's z, for the field's floor); any
/// other name picks one of these by its spelling, so a named skin always looks the same.
struct Material {
    enum class Surface { Plain, Wood, Iron, Rock, Textured };

    std::string name;
    Color color = Color::White();
    Surface surface = Surface::Plain;
    /// Pattern of a Textured surface, by name (the skin materials' patterns).
    std::string pattern;
    /// Second colour of a pattern; its alpha is how strongly the pattern shows.
    Color accent = Color::White();
    /// 0: matte, 1: shiny.
    float glossiness = 0.5f;

    bool operator==(const Material&) const = default;
};

}  // namespace platform
