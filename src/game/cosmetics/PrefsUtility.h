#pragma once
// PrefsUtility: a whole list or dictionary stored as one Base64 text entry of
// the persistent store (engine::Prefs::Current()). Stateless; all static.
//
//   PrefsUtility::SaveDict("SkinUnlockStates", states);              // std::map<int, bool>
//   auto defaults = std::make_shared<const std::map<int, bool>>(...);
//   Result<std::shared_ptr<const std::map<int, bool>>> loaded =
//       PrefsUtility::LoadDict("SkinUnlockStates", defaults);
//   auto states = loaded.ValueOr(defaults);
//
// Stored form: Base64 (RFC 4648, "=" padding, no line breaks) of a
// ByteBuffer's whole capacity holding the CollectionSerializer form of the
// collection, so the decoded bytes end in the zero bytes of the spare
// capacity; loading reads the one value at the front and ignores the rest.
//
// Loading:
// - no entry under the key: the caller's default, the very same object;
// - an entry (an empty text counts): a new collection read from it;
// - an entry that cannot be read (not Base64, not a saved collection, another
//   kind or element type): a failed Result naming the reason. Nothing is
//   thrown. The unreadable text is copied aside before the caller's next save
//   can replace it, to "<key>.corrupt" or, when that holds an earlier copy of
//   another text, the next free "<key>.corrupt.N" (earlier copies are never
//   replaced; a text already kept is not copied twice), and an error line
//   names the key and the copy. The entry itself is left as it was.
// Saving replaces the entry; SaveDict also writes the information line
// "SaveDict: [<keys>]", SaveList writes none.
// Element types: bool, int, std::int64_t, float, double, std::string.

#include <fmt/format.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/core/Result.h"
#include "game/cosmetics/Base64.h"
#include "game/cosmetics/CollectionSerializer.h"

namespace zorvell {

class PrefsUtility {
public:
    PrefsUtility() = delete;

    /// Suffix of the key an unreadable entry's text is copied to.
    static constexpr std::string_view CORRUPT_SUFFIX = ".corrupt";
    /// Most unreadable texts kept aside per key ("<key>.corrupt", "<key>.corrupt.2", ...).
    static constexpr int MAX_CORRUPT_COPIES = 16;

    /// A dictionary as loaded, or as given for the default; never changed in place.
    template <class Key, class Value>
    using DictPtr = std::shared_ptr<const std::map<Key, Value>>;
    /// A list as loaded, or as given for the default; never changed in place.
    template <class T>
    using ListPtr = std::shared_ptr<const std::vector<T>>;

    /// Stores `value` under `key` (after one log line naming its keys).
    template <CollectionElementType Key, CollectionElementType Value>
    static void SaveDict(std::string_view key, const std::map<Key, Value>& value) {
        LogSaveDict(value);
        StoreText(key, Serialize(value));
    }

    /// Stores `value` under `key`; no log line.
    template <CollectionElementType T>
    static void SaveList(std::string_view key, const std::vector<T>& value) {
        StoreText(key, Serialize(value));
    }

    /// The dictionary stored under `key`, `defaultValue` itself when there is
    /// none, or why the stored one cannot be read.
    template <CollectionElementType Key, CollectionElementType Value>
    static Result<DictPtr<Key, Value>> LoadDict(std::string_view key, DictPtr<Key, Value> defaultValue) {
        return Load(key, std::move(defaultValue));
    }
    template <CollectionElementType Key, CollectionElementType Value>
    static Result<DictPtr<Key, Value>> LoadDict(std::string_view key,
                                                std::shared_ptr<std::map<Key, Value>> defaultValue) {
        return Load(key, DictPtr<Key, Value>(std::move(defaultValue)));
    }

    /// The list stored under `key`, `defaultValue` itself when there is none,
    /// or why the stored one cannot be read.
    template <CollectionElementType T>
    static Result<ListPtr<T>> LoadList(std::string_view key, ListPtr<T> defaultValue) {
        return Load(key, std::move(defaultValue));
    }
    template <CollectionElementType T>
    static Result<ListPtr<T>> LoadList(std::string_view key, std::shared_ptr<std::vector<T>> defaultValue) {
        return Load(key, ListPtr<T>(std::move(defaultValue)));
    }

private:
    /// Base64 text of the whole capacity of the buffer the collection was written into.
    template <class C>
    static std::string Serialize(const C& obj) {
        ByteBuffer buffer;
        CollectionSerializer::Write(buffer, obj);
        return Base64::Encode(buffer.Capacity());
    }

    /// The collection at the front of the bytes that `str` encodes.
    template <class C>
    static Result<C> Deserialize(std::string_view str) {
        Result<std::vector<std::uint8_t>> bytes = Base64::Decode(str);
        if (!bytes) return Result<C>::Fail(bytes.Error());
        return CollectionSerializer::Read<C>(bytes.Value());
    }

    template <class C>
    static Result<std::shared_ptr<const C>> Load(std::string_view key,
                                                 std::shared_ptr<const C> defaultValue) {
        using Loaded = Result<std::shared_ptr<const C>>;
        std::optional<std::string> text = StoredText(key);
        if (!text) return Loaded::Ok(std::move(defaultValue));
        Result<C> collection = Deserialize<C>(*text);
        if (!collection) {
            KeepUnreadable(key, *text, collection.Error());
            return Loaded::Fail(collection.Error());
        }
        return Loaded::Ok(std::make_shared<const C>(std::move(collection).Value()));
    }

    template <class Key, class Value>
    static void LogSaveDict(const std::map<Key, Value>& dict) {
        std::vector<std::string> keys;
        keys.reserve(dict.size());
        for (const auto& entry : dict) keys.push_back(fmt::format("{}", entry.first));
        LogSaveDictKeys(keys);
    }

    static void LogSaveDictKeys(const std::vector<std::string>& keys);
    /// The text under `key`, or none when the store has no entry there.
    static std::optional<std::string> StoredText(std::string_view key);
    static void StoreText(std::string_view key, const std::string& text);
    /// Copies an unreadable entry's text aside and logs an error naming `key`.
    static void KeepUnreadable(std::string_view key, const std::string& text, const std::string& reason);
};

}  // namespace zorvell
