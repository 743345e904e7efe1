#pragma once
// SkinKeyClaims: which live skin collection writes which store key, so that
// two collections (a SkinCollection and a SkinImageSetter, or two setters)
// authored with the same key never overwrite each other's save.
//
//   if (SkinKeyClaims::IsFree(key, this)) SkinKeyClaims::Claim(key, this);
//   SkinKeyClaims::Release(this);   // when the collection goes

#include <string>

namespace zorvell {

class SkinKeyClaims {
public:
    SkinKeyClaims() = delete;

    /// True when no other owner than `owner` holds `key`.
    static bool IsFree(const std::string& key, const void* owner);
    /// `owner` holds `key` from now on.
    static void Claim(const std::string& key, const void* owner);
    /// Every key `owner` holds is free again.
    static void Release(const void* owner);
};

}  // namespace zorvell
