#pragma once
// A wall clock that stands still until a test moves it, in a time zone of
// the test's choosing.
//
//   engine::test::FakeWallClock clock(engine::FromUnixSeconds(1798107879.0), 3600);
//   clock.Advance(90.0);

#include <chrono>

#include "engine/core/WallClock.h"

namespace engine::test {

class FakeWallClock final : public IWallClock {
public:
    explicit FakeWallClock(std::chrono::system_clock::time_point now = FromUnixSeconds(1798108800.0),
                           long offsetSeconds = 0)
        : _now(now), _offset(offsetSeconds) {}
    std::chrono::system_clock::time_point NowUtc() const override { return _now; }
    long LocalOffsetSeconds(std::chrono::system_clock::time_point) const override { return _offset; }
    /// Moves the clock on by `seconds`.
    void Advance(double seconds) {
        _now += std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::duration<double>(seconds));
    }

private:
    std::chrono::system_clock::time_point _now;
    long _offset;
};

}  // namespace engine::test
