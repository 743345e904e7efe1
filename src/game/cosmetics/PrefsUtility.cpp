#include "game/cosmetics/PrefsUtility.h"

#include "engine/log/Log.h"
#include "engine/store/Prefs.h"

namespace zorvell {

void PrefsUtility::LogSaveDictKeys(const std::vector<std::string>& keys) {
    std::string text = "SaveDict: [";
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (i > 0) text += ", ";
        text += keys[i];
    }
    text += ']';
    engine::Log::Info(text);
}

std::optional<std::string> PrefsUtility::StoredText(std::string_view key) {
    engine::Prefs& prefs = engine::Prefs::Current();
    if (!prefs.HasKey(key)) return std::nullopt;
    return prefs.GetString(key);
}

void PrefsUtility::StoreText(std::string_view key, const std::string& text) {
    engine::Prefs::Current().SetString(key, text);
}

void PrefsUtility::KeepUnreadable(std::string_view key, const std::string& text, const std::string& reason) {
    if (text.empty()) {
        engine::Log::Error("PrefsUtility: the collection saved under '{}' cannot be read: {}", key, reason);
        return;
    }
    const std::string aside = std::string(key) + std::string(CORRUPT_SUFFIX);
    // The first unreadable text is the one worth keeping: a later one never replaces it.
    if (engine::Prefs::Current().CopyAsideIfAbsent(key, aside))
        engine::Log::Error(
            "PrefsUtility: the collection saved under '{}' cannot be read: {}; its text is kept under '{}'",
            key, reason, aside);
    else
        engine::Log::Error(
            "PrefsUtility: the collection saved under '{}' cannot be read: {}; an earlier copy under '{}' is "
            "kept",
            key, reason, aside);
}

}  // namespace zorvell
