// Scene requests go to the running engine, which loads them at the end of the frame.
#include "platform/engine/SceneManager.h"

#include "platform/engine/EngineContext.h"
#include "platform/engine/Scene.h"

namespace platform {

void SceneManager::LoadScene(const std::string& name) {
    EngineContext::Running().RequestLoadScene(name);
}

const std::string& SceneManager::ActiveSceneName() {
    return EngineContext::Running().GetScene().Name();
}

}  // namespace platform
