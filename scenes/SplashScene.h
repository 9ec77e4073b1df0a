// The splash scene "Splash", the first scene a launch opens.
#pragma once

namespace platform {
class Scene;
}

namespace scenes {

/// Object names of the splash picture, for whoever reads the screen.
namespace splash {
inline constexpr const char* TITLE = "SplashTitle";
inline constexpr const char* MANAGER = "SplashManager";
}  // namespace splash

/// The objects that outlive the splash for the rest of the run: the advertising adapter, which
/// carries the tag "admob", and the sign-in manager. Made first, so they exist before any other
/// scene asks for them.
void BuildSurvivingObjects(platform::Scene& scene);

/// The splash picture (the game's name over cubes in the colours of the time of day) and the
/// behaviour that changes to the gameplay scene after `time`.
void BuildSplashScene(platform::Scene& scene);

}  // namespace scenes
