// The overall output volume, as the game's code reads it.
#pragma once

namespace platform {

/// The listener of the running engine: one volume over every source, in [0, 1].
class AudioListener {
public:
    static float Volume();
    static void SetVolume(float volume);
};

}  // namespace platform
