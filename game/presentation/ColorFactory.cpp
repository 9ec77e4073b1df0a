// Colours of the cubes by value, and the camera background that follows the time of day.
#include "game/presentation/ColorFactory.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "platform/engine/Clock.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"
#include "platform/storage/Resources.h"

namespace game {

using platform::Color;

// Turns cube values into colours and drives the camera background through four periods of the day.
// Awake fills an empty table from the built-in rows and then the palette text, which may also
// replace the four background colours. Start runs after it, so SetDate already picks from those
// colours when it maps the local time to a period and paints the camera. ChangeBackgroundColor
// then alternates between a hold and a cross-fade, sharing colorDay, the settled colour and two
// timers between frames.
platform::Instance<ColorFactory> ColorFactory::instance;

namespace {

constexpr const char* PALETTE = "Colors/Colors";

// Reads the bytes as red, green, blue from the high end, with alpha fixed at 1: 0xDD5652 gives
// 221/255, 86/255 and 82/255, about 0.87, 0.34 and 0.32.
Color FromHex(std::uint32_t rgb) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
            static_cast<float>((rgb >> 8) & 0xFF) / 255.0f, static_cast<float>(rgb & 0xFF) / 255.0f,
            1.0f};
}

// Accepts exactly '#' plus six or eight hex digits; other lengths give nullopt, so trailing words
// after a colour reject it too.
std::optional<Color> ParseHex(std::string_view text) {
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    if (text[0] != '#') return std::nullopt;
    std::uint32_t v = 0;
    auto [end, ec] = std::from_chars(text.data() + 1, text.data() + text.size(), v, 16);
    // from_chars stops quietly at the first character that is not a hex digit, so the end must be
    // checked as well as the error code.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (text.size() == 7) return FromHex(v);
    // With eight digits alpha is the lowest byte: "#DD565280" shifts down to 0xDD5652 for the
    // colour and leaves 0x80, 128/255 or about 0.5, as alpha.
    Color c = FromHex(v >> 8);
    c.a = static_cast<float>(v & 0xFF) / 255.0f;
    return c;
}

// Dropping '\r' lets text with Windows line ends parse. The result is a view into the caller's
// text and lives no longer than it.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

}  // namespace

std::vector<ColorVariation> ColorFactory::DefaultColorTable() {
    // Each step turns far round the hue wheel and the lightness alternates in threes, so two
    // neighbouring values never share a hue family; all keep a white label readable.
    static constexpr std::pair<std::int32_t, std::uint32_t> TABLE[] = {
        {2, 0xDD5652},         {4, 0x098A5F},          {8, 0xA679ED},         {16, 0xB47D07},
        {32, 0x138297},        {64, 0xE465A2},         {128, 0x679C10},       {256, 0x496BD7},
        {512, 0xE76C2B},       {1024, 0x109E8F},       {2048, 0x9F4CB1},      {4096, 0xA99206},
        {8192, 0x1394CC},      {16384, 0xC33D58},      {32768, 0x16A750},     {65536, 0x8674E9},
        {131072, 0xA56202},    {262144, 0x05A2AC},     {524288, 0xC959A9},    {1048576, 0x6F7E00},
        {2097152, 0x4393F4},   {4194304, 0xDC5940},    {8388608, 0x03896B},   {16777216, 0xB577E8},
        {33554432, 0xAB8211},  {67108864, 0x12819F},   {134217728, 0xE86494}, {268435456, 0x4FA02A},
        {536870912, 0x5B66D6}, {1073741824, 0xE37103},
    };
    std::vector<ColorVariation> rows;
    for (auto [value, rgb] : TABLE) rows.push_back({FromHex(rgb), value});
    return rows;
}

Color ColorFactory::GetColorByValue(int _value) const {
    for (const ColorVariation& v : colorVariations)
        if (v.cubeValue == _value) return v.color;
    return Color::White();
}

// Background colours are assigned as their lines are read, while cube rows are gathered aside and
// swapped in at the end. A text with no valid cube row can therefore still change the background
// colours.
int ColorFactory::ParsePalette(std::string_view text, std::string_view source) {
    std::vector<ColorVariation> rows;
    int lineNumber = 0;
    while (!text.empty()) {
        std::size_t eol = text.find('\n');
        std::string_view line = Trim(text.substr(0, eol));
        // A last line without a newline leaves an empty view, which ends the loop.
        text = eol == std::string_view::npos ? std::string_view{} : text.substr(eol + 1);
        // Blank and comment lines count too, so the logged number matches the line in the text.
        ++lineNumber;
        if (line.empty() || line.front() == '#') continue;
        std::size_t gap = line.find_first_of(" \t");
        std::string_view key = line.substr(0, gap);
        std::optional<Color> color =
            gap == std::string_view::npos ? std::nullopt : ParseHex(Trim(line.substr(gap)));
        auto skip = [&](const char* why) {
            platform::Log::Info(std::string(source) + " line " + std::to_string(lineNumber) +
                                " skipped: " + why);
        };
        if (!color) {
            skip("expected a name or value, then #RRGGBB or #RRGGBBAA");
            continue;
        }
        if (key == "day") {
            dayColor = *color;
        } else if (key == "afternoon") {
            afternoonColor = *color;
        } else if (key == "morning") {
            morningColor = *color;
        } else if (key == "night") {
            nightColor = *color;
        } else {
            std::int32_t value = 0;
            auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), value);
            // The whole key must be a number that fits 32 bits: "2x" fails the end check and
            // "2147483648" the range check.
            if (ec != std::errc() || end != key.data() + key.size()) {
                skip("not a cube value or a period of the day");
                continue;
            }
            // Duplicates are kept; the lookup then uses the earlier row.
            rows.push_back({*color, value});
        }
    }
    // Counted before the move, after which the size of rows can't be relied on.
    const int count = static_cast<int>(rows.size());
    if (count > 0) colorVariations = std::move(rows);
    return count;
}

bool ColorFactory::LoadPalette() {
    // Set first, because ParsePalette leaves the table alone when it finds no rows.
    colorVariations = DefaultColorTable();
    std::optional<std::string> text = platform::Resources::LoadText(PALETTE);
    if (!text) {
        platform::Log::Info(std::string("No colour table '") + PALETTE +
                            "'; cubes use the built-in colours");
        return false;
    }
    if (ParsePalette(*text, PALETTE) > 0) return true;
    platform::Log::Info(std::string("Colour table '") + PALETTE +
                        "' has no cube colours; cubes use the built-in colours");
    return false;
}

void ColorFactory::Awake() {
    instance = this;
    // A table supplied by the scene skips the palette altogether, so the scene's background
    // colours stay as well.
    if (colorVariations.empty()) LoadPalette();
}

void ColorFactory::Start() {
    SetDate();
    ChangeBackgroundColor();
}

void ColorFactory::Update() {
    if (changeBackground) ChangeBackgroundColor();
}

// Works in seconds since local midnight: 05:00 is 18000, below morning at 21600, so NIGHT; 13:00
// is 46800, between day and afternoon, so DAY.
void ColorFactory::SetDate() {
    const platform::LocalDateTime now = platform::Clock::Now();
    const std::int64_t t = std::int64_t{now.hour} * 3600 + now.minute * 60 + now.second;
    // Strict on both sides: an instant exactly on a boundary keeps the scene's period and the
    // all-zero colour.
    std::optional<ColorDay> period;
    if (morning < t && t < day)
        period = ColorDay::MORNING;
    else if (day < t && t < afternoon)
        period = ColorDay::DAY;
    else if (afternoon < t && t < night)
        period = ColorDay::AFTERNOON;
    else if ((night < t && t < midnight) || (0 < t && t < morning))
        period = ColorDay::NIGHT;
    if (period) {
        colorDay = *period;
        actualColorBackground = PeriodColor(*period);
    }
    if (platform::Camera* camera = mainCamera.Get())
        camera->backgroundColor = actualColorBackground;
}

Color ColorFactory::PeriodColor(ColorDay period) const {
    switch (period) {
        case ColorDay::DAY:
            return dayColor;
        case ColorDay::AFTERNOON:
            return afternoonColor;
        case ColorDay::MORNING:
            return morningColor;
        case ColorDay::NIGHT:
            return nightColor;
    }
    // Reached only by a value outside the four enumerators, which an enum of fixed underlying type
    // can hold.
    return dayColor;
}

void ColorFactory::ChangeBackgroundColor() {
    // Looked up again on each call, so a palette colour changed during a fade takes effect at
    // once.
    tempColorBackground = PeriodColor(colorDay);
    const float dt = platform::Time::DeltaTime();
    // Hold phase: the settled colour stays until the timer passes its limit. Only the period
    // advances here; the fade begins on the next call, once the target has been looked up again.
    // With the defaults a cycle step is about 30 s of hold and 2 s of fade.
    if (!changeColor) {
        timingToChangeBackground += dt;
        if (timingToChangeBackground > timeToChangeBackground) {
            timingToChangeBackground = 0;
            changeColor = true;
            // Declaration order, not the clock's: DAY, AFTERNOON, MORNING, NIGHT, DAY.
            colorDay = colorDay == ColorDay::NIGHT
                           ? ColorDay::DAY
                           : static_cast<ColorDay>(static_cast<std::int32_t>(colorDay) + 1);
        }
        return;
    }
    platform::Camera* camera = mainCamera.Get();
    timingToChangeColor += dt;
    // A zero or negative duration jumps straight to the target instead of dividing by it.
    const float fraction = timeToChangeColor > 0
                               ? std::clamp(timingToChangeColor / timeToChangeColor, 0.0f, 1.0f)
                               : 1.0f;
    if (camera)
        camera->backgroundColor =
            platform::Lerp(actualColorBackground, tempColorBackground, fraction);
    // The target becomes the start colour of the next fade. The state is settled even without a
    // camera, so the cycle keeps its pace.
    if (timingToChangeColor > timeToChangeColor) {
        if (camera) camera->backgroundColor = tempColorBackground;
        actualColorBackground = tempColorBackground;
        changeColor = false;
        timingToChangeColor = 0;
    }
}

}  // namespace game
