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
    // Earlier copies are never replaced: the first free "<key>.corrupt", "<key>.corrupt.2", ... takes
    // it, unless one of them holds this very text already (the entry stays unreadable until the
    // caller's first save, so every start reads it again).
    engine::Prefs& prefs = engine::Prefs::Current();
    const std::string base = std::string(key) + std::string(CORRUPT_SUFFIX);
    for (int copy = 1; copy <= MAX_CORRUPT_COPIES; ++copy) {
        const std::string aside = copy == 1 ? base : base + "." + std::to_string(copy);
        const bool taken = prefs.HasKey(aside);
        if (taken && prefs.GetString(aside) != text) continue;
        if (!taken) prefs.SetString(aside, text);
        engine::Log::Error(
            "PrefsUtility: the collection saved under '{}' cannot be read: {}; its text is kept under '{}'",
            key, reason, aside);
        return;
    }
    engine::Log::Error(
        "PrefsUtility: the collection saved under '{}' cannot be read: {}; {} earlier copies are kept "
        "already, "
        "this one is not",
        key, reason, MAX_CORRUPT_COPIES);
}

}  // namespace zorvell
