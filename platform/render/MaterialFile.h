// Materials from the packaged resources.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/render/Material.h"

namespace platform {

/// A material is a small text file, `<path>.material` under the assets folder (a resource path
/// as Resources reads them, with its checks), of key=value lines; blank lines and lines starting
/// with '#' are skipped:
///
///     color=#RRGGBB          (or #RRGGBBAA)
///     surface=plain          (plain, wood, iron, rock or textured)
///     pattern=stripes        (the pattern of a textured surface)
///     accent=#RRGGBB         (the pattern's second colour)
///     glossiness=0.5         (0 to 1)
///
/// Keys left out keep Material's defaults; an unknown key or a bad value is logged with its line
/// number and skipped, and the rest of the file still counts.
class MaterialFile {
public:
    static constexpr const char* EXTENSION = ".material";

    /// A material by path; its name is the last part of the path. Materials sit one folder
    /// deep, so a name holding another '/' is refused ("Skins/" + a catalogue text). Empty when
    /// missing or refused.
    static std::optional<Material> Load(std::string_view path);
    /// The same under an explicit assets folder (tools and tests).
    static std::optional<Material> Load(const std::string& assetsDir, std::string_view path);

    /// Reads material text; `source` names it in log lines.
    static Material Parse(std::string_view text, std::string_view name, std::string_view source);
};

}  // namespace platform
