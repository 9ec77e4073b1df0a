// The power-up store panel, for the start screen and the gameplay scene.
#pragma once

#include "platform/engine/ObjectRef.h"

namespace platform {
class Scene;
class SceneObject;
}  // namespace platform

namespace scenes {

/// Object names of the store's controls, for whoever clicks them by name.
namespace store {
inline constexpr const char* PANEL = "StorePanel";
inline constexpr const char* CLOSE_BUTTON = "StoreCloseButton";
inline constexpr const char* OFFER_BOMB = "OfferBomb";
inline constexpr const char* OFFER_HEART = "OfferHeart";
inline constexpr const char* OFFER_TORNADO = "OfferTornado";
inline constexpr const char* OFFER_ALL = "OfferAll";
inline constexpr const char* COIN_TEXT = "StoreCoinText";
inline constexpr const char* BOMB_TEXT = "StoreBombText";
inline constexpr const char* HEART_TEXT = "StoreHeartText";
inline constexpr const char* TORNADO_TEXT = "StoreTornadoText";
inline constexpr const char* DIALOGUE = "StoreDialogue";
inline constexpr const char* DIALOGUE_CLOSE = "StoreDialogueClose";
}  // namespace store

/// Creates the store behaviour and its hidden panel: the coin balance, one offer per power-up
/// and one of all three, each offer a button that buys it, and the too-few-coins message.
/// Returns the panel.
platform::ObjectRef<platform::SceneObject> BuildStore(platform::Scene& scene);
/// Shows the panel with fresh counts and balance.
void OpenStore(const platform::ObjectRef<platform::SceneObject>& panel);

}  // namespace scenes
