// Reading the services' identifiers.
#include "platform/services/ServiceConfig.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/storage/Files.h"

namespace platform {

namespace {

/// The text members of `section`; anything else is skipped with a line naming its key.
std::map<std::string, std::string> Texts(const nlohmann::json& root, const char* section,
                                         std::string_view source) {
    std::map<std::string, std::string> out;
    auto it = root.find(section);
    // A section that is absent or not an object gives an empty map without a log line.
    if (it == root.end() || !it->is_object()) return out;
    for (auto& [key, value] : it->items()) {
        if (value.is_string())
            out[key] = value.get<std::string>();
        else
            Log::Info(std::string(source) + ": " + section + "." + key + " is not a text, skipped");
    }
    return out;
}

// An entry with empty text counts as absent, so a key can stand in the file before its value is
// known.
std::optional<std::string> Find(const std::map<std::string, std::string>& m,
                                const std::string& name) {
    auto it = m.find(name);
    if (it == m.end() || it->second.empty()) return std::nullopt;
    return it->second;
}

}  // namespace

// An empty folder skips the read and ends in the same log line and empty configuration as a
// missing file.
ServiceConfig ServiceConfig::Load(const std::string& assetsDir) {
    std::optional<std::string> text;
    if (!assetsDir.empty()) text = Files::ReadText(assetsDir + "/" + RESOURCE + ".json");
    if (!text) {
        Log::Info(std::string("No service configuration at ") + RESOURCE +
                  ": advertisements, achievements and the store page stay unset");
        return {};
    }
    return Parse(*text, RESOURCE);
}

ServiceConfig ServiceConfig::Parse(std::string_view text, std::string_view source) {
    ServiceConfig c;
    // The `false` turns parse exceptions off; malformed text comes back as a discarded value,
    // which the next test catches together with arrays and plain values.
    nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Log::Info(std::string(source) + " is not a JSON object; the services stay unset");
        return c;
    }
    // Each section is read on its own, so a missing one leaves the others usable.
    c.adKeys_ = Texts(root, "ads", source);
    c.achievements_ = Texts(root, "achievements", source);
    c.leaderboards_ = Texts(root, "leaderboards", source);
    if (auto it = root.find("storePage"); it != root.end() && it->is_string())
        c.storePage_ = it->get<std::string>();
    return c;
}

// Absence is folded into an empty string here, while the achievement and leaderboard lookups
// return nullopt for it.
std::string ServiceConfig::AdKey(const std::string& name) const {
    return Find(adKeys_, name).value_or("");
}

std::optional<std::string> ServiceConfig::Achievement(const std::string& name) const {
    return Find(achievements_, name);
}

std::optional<std::string> ServiceConfig::Leaderboard(const std::string& name) const {
    return Find(leaderboards_, name);
}

}  // namespace platform
