// Scene changes behind a fade (placeholder: loads at once).
#include "platform/render/Fade.h"

#include "platform/engine/Engine.h"

namespace platform {

bool Fade::LoadScene(const std::string& name, Color, float) {
    SceneManager::LoadScene(name);
    return true;
}
bool Fade::IsFading() { return false; }
void Fade::Start() {}
void Fade::Update() {}
void Fade::SetAlpha(float) {}
void Fade::FitScreen() {}

}  // namespace platform
