// The legacy home screen "home": the normal-mode best and a start button to "zentrik".
#pragma once

#include <memory>

namespace platform {
class Scene;
struct Template;
}  // namespace platform

namespace scenes {

namespace home {
inline constexpr const char* START_BUTTON = "HomeStartButton";
inline constexpr const char* HIGHSCORE_TEXT = "HomeHighscoreText";
}  // namespace home

void BuildHomeScene(platform::Scene& scene);

}  // namespace scenes
