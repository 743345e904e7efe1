#pragma once
// The remote-configuration service's active values as the tuning-value store
// reads them (see RemoteConfigDataStore::ApplyValues). The service binding
// implements it; tests hand in their own values.

#include <string>
#include <string_view>

#include "game/core/Result.h"

namespace zorvell {

/// Read access to the values the remote-configuration service holds active.
class RemoteConfigValues {
public:
    virtual ~RemoteConfigValues() = default;
    /// The value under `key` read as a number, or why it cannot be.
    virtual Result<double> GetDouble(std::string_view key) const = 0;
    /// The value under `key` read as text, or why it cannot be.
    virtual Result<std::string> GetString(std::string_view key) const = 0;
};

}  // namespace zorvell
