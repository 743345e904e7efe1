/*
 * Formats each problem into one line that starts with the file name and stores it in _lines;
 * LogAll later writes those lines out without clearing them.
 */
#include "engine/assets/LoadErrors.h"

#include "engine/log/Log.h"

namespace engine {

void LoadErrors::AtFile(const std::string& message) {
    _lines.push_back(_file + ": " + message);
}

void LoadErrors::AtObject(const std::string& objectPath, const std::string& message) {
    _lines.push_back(_file + ": object '" + objectPath + "': " + message);
}

void LoadErrors::AtField(const std::string& objectPath, const std::string& component,
                         const std::string& field, const std::string& message) {
    _lines.push_back(_file + ": object '" + objectPath + "': component '" + component + "': field '" + field +
                     "': " + message);
}

void LoadErrors::LogAll() const {
    // With 53 lines, 50 are logged and the closing line reports 3 more; with exactly 50 there is
    // no closing line.
    for (std::size_t i = 0; i < _lines.size() && i < MAX_LOGGED; ++i) Log::Error(_lines[i]);
    if (_lines.size() > MAX_LOGGED)
        Log::Error(_file + ": " + std::to_string(_lines.size() - MAX_LOGGED) + " more errors not shown");
}

}  // namespace engine
