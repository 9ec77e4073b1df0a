// The material text format, read from the packaged resources.
#include "platform/render/MaterialFile.h"

#include <charconv>
#include <cmath>

#include "platform/engine/FloatText.h"
#include "platform/engine/Log.h"
#include "platform/storage/Files.h"
#include "platform/storage/Resources.h"

namespace platform {

namespace {

// Returns a view into the caller's text, not a copy. '\r' counts as blank because Parse splits at
// '\n' only, so files with CRLF line ends read the same.
std::string_view Trim(std::string_view s) {
    const char* blanks = " \t\r";
    auto first = s.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    auto last = s.find_last_not_of(blanks);
    return s.substr(first, last - first + 1);
}

std::optional<unsigned> HexByte(std::string_view two) {
    // Unsigned, so "-1" is not a byte.
    unsigned value = 0;
    auto [end, ec] = std::from_chars(two.data(), two.data() + two.size(), value, 16);
    // from_chars stops quietly at the first character that is not a hex digit, so "1g" would pass
    // as 1 without the check that both characters were used.
    if (ec != std::errc() || end != two.data() + two.size()) return std::nullopt;
    return value;
}

std::optional<Color> ParseColor(std::string_view text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
    float channels[4] = {1, 1, 1, 1};
    // Seven characters give three passes and leave alpha at its preset 1; nine give a fourth pass
    // that sets it. "#FF8000" becomes 1, 128 / 255 (about 0.502), 0 and alpha 1.
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        auto byte = HexByte(text.substr(1 + i * 2, 2));
        if (!byte) return std::nullopt;
        channels[i] = static_cast<float>(*byte) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

// The match is exact and case-sensitive: "Wood" is refused.
std::optional<Material::Surface> ParseSurface(std::string_view text) {
    if (text == "plain") return Material::Surface::Plain;
    if (text == "wood") return Material::Surface::Wood;
    if (text == "iron") return Material::Surface::Iron;
    if (text == "rock") return Material::Surface::Rock;
    if (text == "textured") return Material::Surface::Textured;
    return std::nullopt;
}

std::optional<float> ParseUnit(std::string_view text) {
    std::optional<float> value = FloatText::ParseFloat(text);
    // Written as a negated range test so that NaN, which fails every comparison, is refused too.
    if (!value || !(*value >= 0.0f && *value <= 1.0f)) return std::nullopt;
    return value;
}

}  // namespace

std::optional<Material> MaterialFile::Load(std::string_view path) {
    if (!Resources::CheckPath(path)) return std::nullopt;
    std::string assets = Files::AssetsFolder();
    if (assets.empty()) return std::nullopt;
    return Load(assets, path);
}

std::optional<Material> MaterialFile::Load(const std::string& assetsDir, std::string_view path) {
    if (!Resources::CheckPath(path)) return std::nullopt;
    auto slash = path.find('/');
    // Cuts at the first slash, not the last, so that deeper paths show up: "Skins/Lava" gives
    // "Lava", while "Skins/a/b" gives "a/b" and is refused below. A path without a slash is the
    // name itself.
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (name.find('/') != std::string_view::npos) {
        Resources::Refused(path, "a material name may not hold a path separator");
        return std::nullopt;
    }
    std::string file = assetsDir + "/" + std::string(path) + EXTENSION;
    if (!Files::Exists(file)) return std::nullopt;
    auto text = Files::ReadText(file);
    if (!text) return std::nullopt;
    return Parse(*text, name, std::string(path) + EXTENSION);
}

// Always returns a material: a bad line costs only its own setting, and empty text gives the
// defaults under the given name.
Material MaterialFile::Parse(std::string_view text, std::string_view name,
                             std::string_view source) {
    Material material;
    material.name = std::string(name);
    int lineNumber = 0;
    while (!text.empty()) {
        auto end = text.find('\n');
        std::string_view line = Trim(text.substr(0, end));
        // The last line may lack a '\n'. Then end is npos, and npos + 1 would wrap to 0 and hand
        // back the same text forever, so the text is emptied instead to end the loop.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++lineNumber;
        // Tested after the count goes up, so logged line numbers match the file. Only a leading
        // '#' marks a comment, which leaves colour values intact.
        if (line.empty() || line.front() == '#') continue;

        auto skip = [&](std::string_view why) {
            Log::Info(std::string(source) + " line " + std::to_string(lineNumber) + ": " +
                      std::string(why) + ", skipped");
        };
        // The first '=' splits the line and later ones stay in the value: "pattern=a=b" sets the
        // pattern "a=b".
        auto eq = line.find('=');
        if (eq == std::string_view::npos) {
            skip("not a key=value line");
            continue;
        }
        std::string_view key = Trim(line.substr(0, eq));
        std::string_view value = Trim(line.substr(eq + 1));
        // When a key is repeated, the last valid value wins; a bad one leaves the earlier value in
        // place.
        if (key == "color" || key == "accent") {
            auto color = ParseColor(value);
            if (!color)
                skip("a colour is #RRGGBB or #RRGGBBAA");
            else
                (key == "color" ? material.color : material.accent) = *color;
        } else if (key == "surface") {
            auto surface = ParseSurface(value);
            if (!surface)
                skip("a surface is plain, wood, iron, rock or textured");
            else
                material.surface = *surface;
        } else if (key == "pattern") {
            // Any text is accepted here without a log line, even an empty value.
            material.pattern = std::string(value);
        } else if (key == "glossiness") {
            auto gloss = ParseUnit(value);
            if (!gloss)
                skip("glossiness is a number from 0 to 1");
            else
                material.glossiness = *gloss;
        } else {
            skip("unknown key \"" + std::string(key) + "\"");
        }
    }
    return material;
}

}  // namespace platform
