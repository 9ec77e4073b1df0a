// Civil-date arithmetic for the local clock (days from civil, as in Howard Hinnant's algorithms).
#include "platform/engine/Clock.h"
#include "platform/engine/EngineContext.h"
#include "platform/engine/Time.h"

#include <cstdio>
#include <ctime>

namespace platform {

namespace {
// Counts days from 1970-01-01 in years that begin in March, which puts the leap day last. For
// 2000-03-01 the era is 5 and the day within it 0, so the result is 5 * 146097 - 719468 = 11017.
std::int64_t DaysFromCivil(int y, int m, int d) {
    y -= m <= 2;
    // Integer division rounds toward zero, so negative years are shifted by 399 first. This keeps
    // yoe within 0 to 399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // The formula yields the days before each month counted from March: 0 for March, 31 for April,
    // 61 for May.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + static_cast<unsigned>(d) - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// The inverse of DaysFromCivil: it finds the 400-year era, then the year in it, then the day
// counted from 1 March.
void CivilFromDays(std::int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out before dividing by 365. On the last day of an era, 146096, this
    // gives (146096 - 100 + 4 - 1) / 365 = 399; without the last term it would reach 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February were counted with the year before, so they get their 1 back here.
    y = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2));
}

// Rounds down where `/` rounds toward zero. One second before 1970 is then day -1 with 86399
// seconds left, 23:59:59, and not day 0 with a negative time.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}
}  // namespace

// The fields are not checked, so excess carries over: hour 25 on 1 January comes back from
// FromSeconds as 01:00 on 2 January. weekday plays no part.
std::int64_t LocalDateTime::ToSeconds() const {
    return DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
}

LocalDateTime LocalDateTime::FromSeconds(std::int64_t s) {
    LocalDateTime t;
    std::int64_t days = FloorDiv(s, 86400);
    std::int64_t rest = s - days * 86400;
    CivilFromDays(days, t.year, t.month, t.day);
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest / 60 % 60);
    t.second = static_cast<int>(rest % 60);
    // 1970-01-01 was a Thursday (4).
    t.weekday = static_cast<int>(((days % 7) + 7 + 4) % 7);
    return t;
}

std::string LocalDateTime::ToIso() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour, minute,
                  second);
    return buf;
}

std::optional<LocalDateTime> LocalDateTime::ParseIso(std::string_view text) {
    int y, mo, d, h, mi, s;
    char sep;
    // sscanf needs a terminated string, which a string_view does not promise.
    std::string copy(text);
    if (std::sscanf(copy.c_str(), "%4d-%2d-%2d%c%2d:%2d:%2d", &y, &mo, &d, &sep, &h, &mi, &s) != 7)
        return std::nullopt;
    if ((sep != 'T' && sep != ' ') || mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 ||
        mi < 0 || mi > 59 || s < 0 || s > 59)
        return std::nullopt;
    // The trip through seconds fills in the weekday and exposes impossible dates: 31 February 2023
    // comes back as 3 March, whose day differs from the 31 that was read.
    LocalDateTime t = FromSeconds(LocalDateTime{y, mo, d, h, mi, s, 0}.ToSeconds());
    if (t.day != d) return std::nullopt;  // 31 February and the like
    return t;
}

void LocalClock::UseFixed(LocalDateTime start, double gameTimeNow) {
    fixedStart_ = start;
    instantStart_.reset();
    // The game time at this call is the zero point: a start set at game time 5 has moved on by 10
    // seconds at game time 15.
    fixedAtGameTime_ = gameTimeNow;
}

void LocalClock::UseInstant(std::int64_t utcSeconds, double gameTimeNow) {
    // Must be cleared, because Now looks at the fixed start first and would otherwise ignore the
    // instant.
    fixedStart_.reset();
    instantStart_ = utcSeconds;
    fixedAtGameTime_ = gameTimeNow;
}

// Game time is cut to whole seconds, so 1.9 seconds after the start the clock shows 1 second more.
LocalDateTime LocalClock::Now(double gameTimeNow) const {
    if (fixedStart_)
        return fixedStart_->AddSeconds(static_cast<std::int64_t>(gameTimeNow - fixedAtGameTime_));
    std::time_t now = std::time(nullptr);
    if (instantStart_)
        now = static_cast<std::time_t>(*instantStart_ +
                                       static_cast<std::int64_t>(gameTimeNow - fixedAtGameTime_));
    std::tm local{};
    localtime_r(&now, &local);
    // localtime_r's fields go through seconds and back so that FromSeconds works out the weekday,
    // which is passed as 0 here.
    return LocalDateTime::FromSeconds(LocalDateTime{local.tm_year + 1900, local.tm_mon + 1,
                                                    local.tm_mday, local.tm_hour, local.tm_min,
                                                    local.tm_sec, 0}
                                          .ToSeconds());
}

std::int64_t LocalClock::SecondsBetween(const LocalDateTime& from, const LocalDateTime& to) const {
    if (fixedStart_) return to.ToSeconds() - from.ToSeconds();
    // The zone decides whether each wall time is summer or winter time.
    auto instant = [](const LocalDateTime& t) {
        std::tm tm{};
        tm.tm_year = t.year - 1900;
        tm.tm_mon = t.month - 1;
        tm.tm_mday = t.day;
        tm.tm_hour = t.hour;
        tm.tm_min = t.minute;
        tm.tm_sec = t.second;
        // A negative value makes mktime itself decide whether summer time applies. Where clocks
        // jump from 02:00 to 03:00, 01:30 to 03:30 then counts as one hour and not two.
        tm.tm_isdst = -1;
        return static_cast<std::int64_t>(std::mktime(&tm));
    };
    return instant(to) - instant(from);
}

LocalDateTime Clock::Now() {
    EngineContext& e = EngineContext::Running();
    return e.GetClock().Now(e.GetTime().time);
}

std::int64_t Clock::SecondsBetween(const LocalDateTime& from, const LocalDateTime& to) {
    return EngineContext::Running().GetClock().SecondsBetween(from, to);
}

}  // namespace platform
