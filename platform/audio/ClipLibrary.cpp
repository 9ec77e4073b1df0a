// Synthesised clips (placeholder: silent).
#include "platform/audio/ClipLibrary.h"

namespace platform {

std::shared_ptr<const AudioClip> ClipLibrary::Get(std::string_view name) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::string(name);
    clip->samples.assign(441, 0);
    return clip;
}
const std::vector<std::string>& ClipLibrary::EffectNames() {
    static const std::vector<std::string> names;
    return names;
}
const std::vector<std::string>& ClipLibrary::ThemeNames() {
    static const std::vector<std::string> names{"theme_calm", "theme_dawn"};
    return names;
}

}  // namespace platform
