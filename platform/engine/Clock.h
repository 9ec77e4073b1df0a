// The local clock: wall time of the player's device, replaceable for tests and --clock.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// A local date and time. `weekday` counts from Sunday = 0.
struct LocalDateTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    int weekday = 4;

    /// Seconds since 1970-01-01T00:00:00 of the same local calendar (no zone arithmetic).
    std::int64_t ToSeconds() const;
    static LocalDateTime FromSeconds(std::int64_t seconds);
    LocalDateTime AddSeconds(std::int64_t s) const { return FromSeconds(ToSeconds() + s); }
    LocalDateTime AddDays(int days) const { return AddSeconds(std::int64_t{days} * 86400); }
    /// "YYYY-MM-DDTHH:MM:SS".
    std::string ToIso() const;
    /// Parses "YYYY-MM-DDTHH:MM:SS" (or with a blank for the T); nullopt when malformed.
    static std::optional<LocalDateTime> ParseIso(std::string_view text);
    bool operator==(const LocalDateTime& o) const { return ToSeconds() == o.ToSeconds(); }
};

/// Where the local time comes from. The system clock by default; a fixed start that advances
/// with game time for tests, headless runs and --clock.
class LocalClock {
public:
    /// Uses the device's clock.
    void UseSystem() { fixedStart_.reset(); }
    /// From now on, the local time is `start` plus the game time elapsed since this call.
    void UseFixed(LocalDateTime start, double gameTimeNow);
    /// From now on, the local time is what the device's time zone (TZ) shows at the instant
    /// `utcSeconds` plus the game time elapsed since this call: a zone's clock changes happen
    /// as on a real device, at a chosen moment.
    void UseInstant(std::int64_t utcSeconds, double gameTimeNow);
    LocalDateTime Now(double gameTimeNow) const;
    bool IsFixed() const { return fixedStart_.has_value(); }
    /// Seconds that really pass from local time `from` to local time `to`. Across a clock change
    /// of the device's zone this differs from the two times' wall-clock difference; a fixed
    /// clock has no zone and takes the plain difference.
    std::int64_t SecondsBetween(const LocalDateTime& from, const LocalDateTime& to) const;

private:
    std::optional<LocalDateTime> fixedStart_;
    std::optional<std::int64_t> instantStart_;
    double fixedAtGameTime_ = 0;
};

/// The engine's local clock, as the game's code reads it.
class Clock {
public:
    static LocalDateTime Now();
    /// LocalClock::SecondsBetween of the engine's clock.
    static std::int64_t SecondsBetween(const LocalDateTime& from, const LocalDateTime& to);
};

}  // namespace platform
