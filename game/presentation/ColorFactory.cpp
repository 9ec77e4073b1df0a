// Colour table and background (placeholder).
#include "game/presentation/ColorFactory.h"

#include "platform/render/Camera.h"

namespace game {

platform::ObjectRef<ColorFactory> ColorFactory::instance;

platform::Color ColorFactory::GetColorByValue(int _value) const {
    for (const ColorVariation& v : colorVariations)
        if (v.cubeValue == _value) return v.color;
    return platform::Color::White();
}
void ColorFactory::ChangeBackgroundColor() {}
bool ColorFactory::LoadPalette() { return false; }
std::vector<ColorVariation> ColorFactory::DefaultColorTable() { return {}; }
void ColorFactory::Awake() { instance = this; }
void ColorFactory::Start() {}
void ColorFactory::Update() {}
void ColorFactory::SetDate() {}

}  // namespace game
