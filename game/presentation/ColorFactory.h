// Colours of the cubes by value, and the camera background that follows the time of day.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Instance.h"
#include "platform/engine/Math.h"
#include "platform/engine/ObjectRef.h"

namespace platform {
class Camera;
}

namespace game {

/// One row of the colour table: cubes of `cubeValue` wear `color`.
struct ColorVariation {
    platform::Color color = platform::Color::White();
    std::int32_t cubeValue = 0;
};

/// Answers the colour of a cube value from `colorVariations`, paints `mainCamera`'s background
/// in the colour of the period of the day when the scene starts, and with `changeBackground`
/// keeps cycling the four background colours with a cross-fade. Registers `instance` at set-up.
/// Main thread only.
class ColorFactory : public platform::Behaviour {
public:
    enum class ColorDay : std::int32_t { DAY = 0, AFTERNOON = 1, MORNING = 2, NIGHT = 3 };

    static platform::Instance<ColorFactory> instance;

    /// Searched in order; the first row with the value wins.
    std::vector<ColorVariation> colorVariations;
    ColorDay colorDay = ColorDay::DAY;
    /// Seconds of one background cross-fade.
    float timeToChangeColor = 2.0f;
    float timingToChangeColor = 0;
    /// A cross-fade is running.
    bool changeColor = false;
    platform::Color dayColor{0.549f, 0.769f, 0.925f, 1};
    platform::Color afternoonColor{0.957f, 0.706f, 0.549f, 1};
    platform::Color morningColor{0.780f, 0.867f, 0.949f, 1};
    platform::Color nightColor{0.110f, 0.137f, 0.251f, 1};
    /// Starts of the periods and the end of the night, in seconds since midnight.
    const std::int64_t day = 12 * 3600;
    const std::int64_t afternoon = 18 * 3600;
    const std::int64_t morning = 6 * 3600;
    const std::int64_t night = 20 * 3600;
    const std::int64_t midnight = 24 * 3600;
    /// Target of the running cross-fade: the colour of the current period.
    platform::Color tempColorBackground;
    /// The settled background, start of the next cross-fade; all zero until a period is set.
    platform::Color actualColorBackground{0, 0, 0, 0};
    /// Seconds between two period changes of the cycle.
    float timeToChangeBackground = 30.0f;
    float timingToChangeBackground = 0;
    platform::ObjectRef<platform::Camera> mainCamera;
    /// Run the cycle every frame.
    bool changeBackground = false;

    /// The colour of cubes of `_value`; opaque white when the table has no row for it.
    platform::Color GetColorByValue(int _value) const;
    /// One step of the background cycle, by the frame's time.
    void ChangeBackgroundColor();

    /// Fills the colour table, and the background colours the asset names, from the packaged
    /// text asset "Colors/Colors" (its format is described in the file). A missing or empty
    /// asset leaves the built-in table, with a log line; a bad line is logged and skipped.
    /// Returns whether the asset gave the table.
    bool LoadPalette();
    /// Reads palette text into this factory; the table is replaced only when the text holds a
    /// row. `source` names the text in log lines. Returns the number of table rows read.
    int ParsePalette(std::string_view text, std::string_view source);
    /// The built-in palette: a row for every power of two from 2 to 1073741824.
    static std::vector<ColorVariation> DefaultColorTable();

    /// Registers `instance`; a factory whose table the scene left empty loads the palette.
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void SetDate();
    platform::Color PeriodColor(ColorDay period) const;
};

}  // namespace game
