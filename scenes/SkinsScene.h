// The skins scene "Skins": the catalogue as a scrolling list with live previews.
#pragma once

namespace platform {
class Scene;
}

namespace scenes {

/// Object names of the skins screen, for whoever clicks them by name. Rows are "SkinRow_k",
/// their buy buttons "SkinBuy_k" and previews "SkinPreview_k", k from 0 in catalogue order.
namespace skins {
inline constexpr const char* BACK_BUTTON = "SkinsBackButton";
inline constexpr const char* COIN_TEXT = "SkinsCoinText";
inline constexpr const char* LIST = "SkinsList";
inline constexpr const char* POPUP = "SkinsPopUp";
inline constexpr const char* POPUP_TEXT = "SkinsPopUpText";
inline constexpr const char* POPUP_CLOSE = "SkinsPopUpClose";
}  // namespace skins

void BuildSkinsScene(platform::Scene& scene);

}  // namespace scenes
