#include "game/core/ClearedLevel.h"

#include "engine/store/Prefs.h"

namespace zorvell {

int ClearedLevel::Value() {
    return engine::Prefs::Current().GetInt(key, defaultValue);
}

void ClearedLevel::SetValue(int value) {
    engine::Prefs::Current().SetInt(key, value);
}

}  // namespace zorvell
