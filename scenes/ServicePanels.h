// The advertising, rate and tuning panels of the gameplay scene, and the objects that keep the
// outside services for the whole run.
#pragma once

#include <memory>

namespace platform {
class Scene;
struct Template;
}  // namespace platform

namespace game {
class GameplayManager;
class CubeSpawnController;
}  // namespace game

namespace scenes {

struct FieldParts;

/// Object names of the panels' controls, for whoever clicks them by name.
namespace panels {
inline constexpr const char* REWARD_WINDOW = "RewardUI";
inline constexpr const char* REWARD_WINDOW_CHEESE = "RewardUICheese";
inline constexpr const char* REWARD_ACCEPT = "RewardAcceptButton";
inline constexpr const char* REWARD_DECLINE = "RewardDeclineButton";
inline constexpr const char* CHEESE_ACCEPT = "RewardCheeseButton";
inline constexpr const char* CHEESE_DECLINE = "RewardCheeseCloseButton";
inline constexpr const char* LOAD_WINDOW = "LoadWindow";
inline constexpr const char* RATE_PANEL = "RatePanel";
/// The stars are "RateStar1" to "RateStar5".
inline constexpr const char* RATE_STAR = "RateStar";
inline constexpr const char* RATE_BUTTON = "RateButton";
inline constexpr const char* NOT_RATE_BUTTON = "NotRateButton";
inline constexpr const char* RATE_THANKS = "RateThanks";
inline constexpr const char* DEVELOP_BUTTON = "DevelopButton";
inline constexpr const char* SETTING_PANEL = "SettingPanel";
inline constexpr const char* SETTING_CLOSE = "SettingCloseButton";
/// Each row "<Row>" has the buttons "<Row>Left" and "<Row>Right" and the label "<Row>Value":
/// CameraY, CameraZ, CameraRot, CubeForce, CubeGravity, CubeUpForce, CubePush, CubeTimePush.
}  // namespace panels

/// The advertising object, made by whichever scene finds none: the adapter, tagged "admob", and
/// the advertisement's overlay with its close control, both surviving scene changes.
std::shared_ptr<platform::Template> AdvertisingObjectTemplate();

/// The advertising adapter (tag "admob") with the advertisement's overlay, and the sign-in
/// manager: made only when the run has none yet, since they survive scene changes.
void BuildSurvivingServices(platform::Scene& scene);

/// The reward windows, the loading overlay, the rate panel, the achievements and notification
/// managers, and the tuning panel (its opening button shown with --developer).
void BuildServicePanels(platform::Scene& scene, const FieldParts& parts,
                        game::GameplayManager& gameplay, game::CubeSpawnController& spawn);

}  // namespace scenes
