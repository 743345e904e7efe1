/*
 * Reads and writes the cleared-level count in the preferences store and derives the level to play
 * from it. A read returns at once for a row typed as an int, stored as an integer and in range.
 * Any other row goes through Recover, is copied aside, and is logged through FirstReport. Reading
 * leaves the damaged row in place, so the slow path runs again on later reads until SetValue
 * stores a new count.
 */
#include "game/core/ClearedLevel.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <mutex>
#include <optional>
#include <string>

#include "engine/core/StdCompat.h"
#include "engine/log/Log.h"
#include "engine/store/Prefs.h"

namespace zorvell {

namespace {

// Passing this test is what makes the later casts to int well defined and exact: 12.0 passes,
// while 12.5, -1.0, NaN and anything above INT_MAX fail.
bool InCount(double number) {
    return std::isfinite(number) && number == std::floor(number) && number >= 0.0 && number <= INT_MAX;
}

// The count a damaged row still says plainly: an integral number in range,
// stored as an integer, a real or a text ("12", " 12", "12.0").
std::optional<int> Recover(const engine::StoredValue& stored) {
    using Storage = engine::StoredValue::Storage;
    switch (stored.Kind) {
        case Storage::Integer:
            if (stored.Integer >= 0 && stored.Integer <= INT_MAX) return static_cast<int>(stored.Integer);
            return std::nullopt;
        case Storage::Real:
            if (InCount(stored.Real)) return static_cast<int>(stored.Real);
            return std::nullopt;
        case Storage::Text: {
            const std::string& text = stored.Bytes;
            // Blanks are trimmed by index: for " 12" first is 1 and last is 2, so the parsed range
            // is exactly "12". An all-blank text has no first index and is given up before the
            // range is formed.
            const std::size_t first = text.find_first_not_of(" \t");
            const std::size_t last = text.find_last_not_of(" \t");
            if (first == std::string::npos) return std::nullopt;
            double number = 0.0;
            const char* begin = text.data() + first;
            const char* end = text.data() + last + 1;
            auto [stop, ec] = engine::ParseDouble(begin, end, number);
            // Parsing must consume the whole range, so "12abc" is refused instead of being read as
            // 12.
            if (ec != std::errc() || stop != end || !InCount(number)) return std::nullopt;
            return static_cast<int>(number);
        }
        case Storage::Null:
        case Storage::Blob:
            break;
    }
    return std::nullopt;
}

// Reads often ask for the same damaged row: say so once per distinct value.
bool FirstReport(const std::string& description) {
    static std::mutex mutex;
    static std::string reported;
    std::lock_guard lock(mutex);
    // Only the latest description is remembered, so a row is reported again once a different one
    // has been logged in between.
    if (reported == description) return false;
    reported = description;
    return true;
}

}  // namespace

int ClearedLevel::Value() {
    engine::Prefs& prefs = engine::Prefs::Current();
    const std::optional<engine::StoredValue> stored = prefs.GetStored(key);
    if (!stored) return defaultValue;
    // Both the declared type and the storage must match. An in-range integer under another type
    // name still yields its number through Recover, but is also copied and logged.
    if (stored->Type == "int" && stored->Kind == engine::StoredValue::Storage::Integer &&
        stored->Integer >= 0 && stored->Integer <= INT_MAX)
        return static_cast<int>(stored->Integer);

    const std::optional<int> recovered = Recover(*stored);
    const std::string description = stored->Describe();
    // The copy is attempted on each slow read, before the log filter, so it does not depend on
    // whether the message was already written.
    const bool copied = prefs.CopyAsideIfAbsent(key, corruptKey);
    if (FirstReport(description)) {
        const std::string aside =
            copied ? fmt::format("kept a copy under '{}'", corruptKey)
                   : fmt::format("an earlier copy under '{}' is kept as it is", corruptKey);
        if (recovered)
            engine::Log::Error("ClearedLevel: the stored count ({}) is not a plain int; read it as {}; {}",
                               description, *recovered, aside);
        else
            engine::Log::Error("ClearedLevel: the stored count ({}) cannot be used; playing from level 1; {}",
                               description, aside);
    }
    return recovered.value_or(defaultValue);
}

void ClearedLevel::SetValue(int value) {
    engine::Prefs::Current().SetInt(key, value);
}

int ClearedLevel::LevelInPlay() {
    return LevelAfter(Value());
}

int ClearedLevel::LevelAfter(int cleared) {
    // Value() never returns a negative count, so this serves callers passing their own number: -3
    // gives 1, not -2.
    if (cleared < 0) return 1;
    return cleared < INT_MAX ? cleared + 1 : cleared;
}

}  // namespace zorvell
