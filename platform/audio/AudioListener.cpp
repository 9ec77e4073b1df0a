// The overall output volume of the running engine.
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"

namespace platform {

float AudioListener::Volume() {
    return Engine::Current().GetAudio().MasterVolume();
}
void AudioListener::SetVolume(float volume) {
    Engine::Current().GetAudio().SetMasterVolume(volume);
}

}  // namespace platform
