// Packaged resources under assets/, found by resource path.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/render/Material.h"

namespace platform {

/// Text and material resources by path: '/'-separated under the assets folder, without the
/// file extension ("Skins/Skins" is assets/Skins/Skins.csv). A path that could leave the assets
/// folder ("..", a backslash, a leading '/', an empty part) is refused with a log line.
///
/// A material is a small text file, `<path>.material`, of key=value lines; blank lines and
/// lines starting with '#' are skipped:
///
///     color=#RRGGBB          (or #RRGGBBAA)
///     surface=plain          (plain, wood, iron, rock or textured)
///     pattern=stripes        (the pattern of a textured surface)
///     accent=#RRGGBB         (the pattern's second colour)
///     glossiness=0.5         (0 to 1)
///
/// Keys left out keep Material's defaults; an unknown key or a bad value is logged with its line
/// number and skipped, and the rest of the file still counts.
class Resources {
public:
    /// Text extensions tried in this order.
    static constexpr const char* TEXT_EXTENSIONS[] = {".csv", ".txt", ".json"};
    static constexpr const char* MATERIAL_EXTENSION = ".material";

    /// The text of the first of `path`.csv, .txt, .json that exists; empty when none does or
    /// the path is refused.
    static std::optional<std::string> LoadText(std::string_view path);
    /// A material by path; its name is the last part of the path. Materials sit one folder
    /// deep, so a name holding another '/' is refused ("Skins/" + a catalogue text). Empty when
    /// missing or refused.
    static std::optional<Material> LoadMaterial(std::string_view path);

    /// The same under an explicit assets folder (tools and tests).
    static std::optional<std::string> LoadText(const std::string& assetsDir, std::string_view path);
    static std::optional<Material> LoadMaterial(const std::string& assetsDir,
                                                std::string_view path);

    /// Reads material text; `source` names it in log lines.
    static Material ParseMaterial(std::string_view text, std::string_view name,
                                  std::string_view source);
};

}  // namespace platform
