#pragma once
// Writes what a stream delivers into one log, so tests can compare order.

#include <string>
#include <vector>

#include "engine/reactive/Observer.h"

namespace engine::test {

struct Recorder {
    std::vector<std::string> log;

    /// An observer that logs "<name>:<value>" and "<name>:done".
    template <typename T>
    Observer<T> As(std::string name) {
        return Observer<T>([this, name](const T& value) { log.push_back(name + ":" + ToText(value)); },
                           [this, name] { log.push_back(name + ":done"); });
    }

    template <typename T>
    static std::string ToText(const T& value) {
        if constexpr (std::is_same_v<T, bool>) {
            return value ? "true" : "false";
        } else if constexpr (std::is_arithmetic_v<T>) {
            return std::to_string(value);
        } else {
            return "unit";
        }
    }
};

}  // namespace engine::test
