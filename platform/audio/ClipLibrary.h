// Every sound of the game, synthesised in code on first use and kept for the process.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace platform {

/// Clips by name: effects ("spawn", "tap", "throw", "collide", "merge", "button", "panel",
/// "explosion", "explosion_wood", "explosion_metal", "bomb_falling", "crash_wood", "crash_metal",
/// "achievement", "wind", "whoosh", "lose_tournament", "win_tournament", "coins") and music
/// ("theme_calm", "theme_dawn", "theme_drift"). Each is made once, on its first Get, and shared;
/// its samples are drawn when they are first needed, which a silent audio system never does.
class ClipLibrary {
public:
    /// The clip of that name, or nullptr (and a log line) for an unknown name.
    static std::shared_ptr<const AudioClip> Get(std::string_view name);
    /// Names of the effect clips.
    static const std::vector<std::string>& EffectNames();
    /// Names of the music loops; each loops seamlessly end to start.
    static const std::vector<std::string>& ThemeNames();
    /// Output rate of every clip, in samples per second.
    static constexpr int SAMPLE_RATE = 44100;
};

}  // namespace platform
