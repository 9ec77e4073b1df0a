// The identifiers the outside services issued to this game, read from the packaged resources.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// "Services/Services.json": the advertising keys, one identifier per achievement and
/// leaderboard (by the game's own name for it), and the store-page address. These are the
/// services' values, not the game's, so they live in a file; none is ever written to the log.
/// A missing or unreadable file leaves everything empty, with one line that names the file.
class ServiceConfig {
public:
    /// Under the assets folder, with ".json" after it.
    static constexpr const char* RESOURCE = "Services/Services";

    static ServiceConfig Load(const std::string& assetsDir);
    static ServiceConfig Parse(std::string_view text, std::string_view source);

    /// The advertising key under `name` ("appKey", "bannerUnit", ...); empty when absent.
    std::string AdKey(const std::string& name) const;
    std::optional<std::string> Achievement(const std::string& name) const;
    std::optional<std::string> Leaderboard(const std::string& name) const;
    const std::string& StorePage() const { return storePage_; }

private:
    std::map<std::string, std::string> adKeys_;
    std::map<std::string, std::string> achievements_;
    std::map<std::string, std::string> leaderboards_;
    std::string storePage_;
};

}  // namespace platform
