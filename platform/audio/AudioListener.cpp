// The overall output volume of the running engine.
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioSystem.h"
#include "platform/engine/EngineContext.h"

namespace platform {

float AudioListener::Volume() {
    return EngineContext::Running().Service<AudioSystem>().MasterVolume();
}
void AudioListener::SetVolume(float volume) {
    EngineContext::Running().Service<AudioSystem>().SetMasterVolume(volume);
}

}  // namespace platform
