// Resource lookup under the assets folder.
#include "platform/storage/Resources.h"

#include "platform/engine/Log.h"
#include "platform/storage/Files.h"

namespace platform {

namespace {

// Resource paths come from data files (a skin's catalogue text names its material), so they are
// checked before they touch the file system.
bool IsSafePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.back() == '/') return false;
    if (path.find("..") != std::string_view::npos) return false;
    if (path.find('\\') != std::string_view::npos) return false;
    if (path.find('\0') != std::string_view::npos) return false;
    if (path.find("//") != std::string_view::npos) return false;
    return true;
}

}  // namespace

bool Resources::Refused(std::string_view path, std::string_view why) {
    Log::Info("Refused to load the resource \"" + std::string(path) + "\": " + std::string(why));
    return false;
}

bool Resources::CheckPath(std::string_view path) {
    return IsSafePath(path) || Refused(path, "it may not leave the assets folder");
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    if (!CheckPath(path)) return std::nullopt;
    std::string assets = Files::AssetsFolder();
    if (assets.empty()) return std::nullopt;
    return LoadText(assets, path);
}

std::optional<std::string> Resources::LoadText(const std::string& assetsDir,
                                               std::string_view path) {
    if (!CheckPath(path)) return std::nullopt;
    for (const char* extension : TEXT_EXTENSIONS) {
        std::string file = assetsDir + "/" + std::string(path) + extension;
        if (Files::Exists(file)) return Files::ReadText(file);
    }
    return std::nullopt;
}

}  // namespace platform
