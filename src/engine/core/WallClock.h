#pragma once
// Wall-clock time for what outside services stamp (events, throttling),
// never for game logic, which runs on the engine's game time.
//
//   const engine::IWallClock& clock = engine::SystemWallClock::Instance();
//   std::string stamp = engine::FormatUtcIso8601(clock.NowUtc());   // "2026-12-24T10:06:47.125Z"
//   std::string shown = engine::FormatLocalDateTime(clock, clock.NowUtc());
//
// Tests hand in a clock of their own (tests/common/FakeWallClock.h).

#include <chrono>
#include <string>

namespace engine {

/// Source of UTC time and of the local time-zone offset.
class IWallClock {
public:
    virtual ~IWallClock() = default;
    /// The current time (UTC).
    virtual std::chrono::system_clock::time_point NowUtc() const = 0;
    /// Offset of local time from UTC at `when`, seconds (east positive).
    virtual long LocalOffsetSeconds(std::chrono::system_clock::time_point when) const = 0;
};

/// The machine's clock and time zone.
class SystemWallClock final : public IWallClock {
public:
    /// One shared instance (the class holds no state).
    static const SystemWallClock& Instance();
    std::chrono::system_clock::time_point NowUtc() const override;
    long LocalOffsetSeconds(std::chrono::system_clock::time_point when) const override;
};

/// "YYYY-MM-DDTHH:MM:SS.mmmZ" (UTC, milliseconds).
std::string FormatUtcIso8601(std::chrono::system_clock::time_point when);
/// "YYYY-MM-DD HH:MM:SS" in the clock's local time.
std::string FormatLocalDateTime(const IWallClock& clock, std::chrono::system_clock::time_point when);
/// Seconds since 1970-01-01 UTC.
double ToUnixSeconds(std::chrono::system_clock::time_point when);
std::chrono::system_clock::time_point FromUnixSeconds(double seconds);

}  // namespace engine
