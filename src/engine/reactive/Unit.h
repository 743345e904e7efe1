#pragma once
// The value of a stream whose events carry no data ("the player died").

namespace engine {

/// The one value of an event without data; all units are equal.
struct Unit {
    friend constexpr bool operator==(Unit, Unit) { return true; }
};

}  // namespace engine
