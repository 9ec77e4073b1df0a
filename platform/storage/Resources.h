// Packaged resources under assets/, found by resource path.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// Text resources by path: '/'-separated under the assets folder, without the file extension
/// ("Skins/Skins" is assets/Skins/Skins.csv). A path that could leave the assets folder ("..", a
/// backslash, a leading '/', an empty part) is refused with a log line. Other kinds of resource
/// (materials) are read by the part that uses them, through the same path check.
class Resources {
public:
    /// Text extensions tried in this order.
    static constexpr const char* TEXT_EXTENSIONS[] = {".csv", ".txt", ".json"};

    /// The text of the first of `path`.csv, .txt, .json that exists; empty when none does or
    /// the path is refused.
    static std::optional<std::string> LoadText(std::string_view path);
    /// The same under an explicit assets folder (tools and tests).
    static std::optional<std::string> LoadText(const std::string& assetsDir, std::string_view path);

    /// True when `path` may be looked up; else logs the refusal and returns false.
    static bool CheckPath(std::string_view path);
    /// Logs that `path` was refused for `why`; returns false.
    static bool Refused(std::string_view path, std::string_view why);
};

}  // namespace platform
