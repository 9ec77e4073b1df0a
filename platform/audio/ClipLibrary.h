// Every sound of the game, synthesised in code on first use and kept for the process.
#pragma once

#include <cstddef>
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
/// its samples are drawn when they are first needed, which a silent audio system never does. A
/// music loop is drawn in steps of at most MAX_STEP samples, so it can also be drawn a few steps
/// a frame (AudioClip::DrawSome).
class ClipLibrary {
public:
    /// The clip of that name, or nullptr (and a log line) for an unknown name.
    static std::shared_ptr<const AudioClip> Get(std::string_view name);
    /// A clip of that name made anew, which nothing has drawn yet (Get's is drawn once for the
    /// process), to measure or check a drawing; nullptr for an unknown name.
    static std::shared_ptr<const AudioClip> MakeNew(std::string_view name);
    /// Names of the effect clips.
    static const std::vector<std::string>& EffectNames();
    /// Names of the music loops; each loops seamlessly end to start.
    static const std::vector<std::string>& ThemeNames();
    /// Output rate of every clip, in samples per second.
    static constexpr int SAMPLE_RATE = 44100;
    /// The costliest step of a music loop's drawing, in samples touched.
    static constexpr std::size_t MAX_STEP = std::size_t{1} << 17;
};

}  // namespace platform
