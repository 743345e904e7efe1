/*
 * Keeps one process-wide map from store key to owner address, which is compared but never
 * dereferenced.
 */
#include "game/cosmetics/SkinKeyClaims.h"

#include <map>

namespace zorvell {

namespace {

// Main thread only, like the collections.
std::map<std::string, const void*>& Claims() {
    static std::map<std::string, const void*> claims;
    return claims;
}

}  // namespace

bool SkinKeyClaims::IsFree(const std::string& key, const void* owner) {
    auto it = Claims().find(key);
    return it == Claims().end() || it->second == owner;
}

void SkinKeyClaims::Claim(const std::string& key, const void* owner) {
    // Replaces any existing holder, so callers ask IsFree first.
    Claims()[key] = owner;
}

void SkinKeyClaims::Release(const void* owner) {
    // An owner without keys removes nothing, so releasing twice does no harm.
    std::erase_if(Claims(), [owner](const auto& entry) { return entry.second == owner; });
}

}  // namespace zorvell
