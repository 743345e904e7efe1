#pragma once
// CollectionSerializer: the byte form of a saved list or dictionary.
//
//   ByteBuffer buffer;
//   CollectionSerializer::Write(buffer, std::map<int, bool>{{1, true}});
//   Result<std::map<int, bool>> back = CollectionSerializer::Read<std::map<int, bool>>(bytes);
//
// Layout (integers little-endian):
//   "ZC"  format version (1)  kind ('L' list, 'D' dictionary)
//   element tag (list) or key tag and value tag (dictionary)
//   count (u32)  then the elements, or key and value of each entry
// Tags and element forms: 'b' bool (one byte, 0 or 1), 'i' int (4 bytes),
// 'l' std::int64_t (8), 'f' float (4, IEEE bits), 'd' double (8),
// 's' std::string (u32 length, then the bytes).
// The form is self-delimiting: Read takes one value from the front of the
// bytes and ignores whatever follows it (the zero bytes of a buffer's spare
// capacity, for instance). Read rejects another kind or other element types
// than the ones asked for, truncation, a bool byte other than 0 or 1 and a
// repeated dictionary key.

#include <cassert>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <map>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/StdCompat.h"
#include "game/core/Result.h"
#include "game/cosmetics/ByteBuffer.h"

namespace zorvell {

/// Element types a saved collection can hold; each has a one-byte tag.
template <class T>
struct CollectionElement;

template <>
struct CollectionElement<bool> {
    static constexpr std::uint8_t TAG = 'b';
    static void Write(ByteBuffer& out, bool value) { out.WriteByte(value ? 1 : 0); }
    static bool Read(ByteReader& in, bool& value, std::string& error) {
        std::uint8_t byte = 0;
        const std::size_t at = in.Position();
        if (!in.ReadByte(byte)) return false;
        if (byte > 1) {
            error = "bool byte " + std::to_string(at) + " is " + std::to_string(byte) + ", neither 0 nor 1";
            return false;
        }
        value = byte == 1;
        return true;
    }
};

template <>
struct CollectionElement<int> {
    static constexpr std::uint8_t TAG = 'i';
    static void Write(ByteBuffer& out, int value) { out.WriteU32(static_cast<std::uint32_t>(value)); }
    static bool Read(ByteReader& in, int& value, std::string&) {
        std::uint32_t raw = 0;
        if (!in.ReadU32(raw)) return false;
        value = static_cast<int>(raw);
        return true;
    }
};

template <>
struct CollectionElement<std::int64_t> {
    static constexpr std::uint8_t TAG = 'l';
    static void Write(ByteBuffer& out, std::int64_t value) {
        out.WriteU64(static_cast<std::uint64_t>(value));
    }
    static bool Read(ByteReader& in, std::int64_t& value, std::string&) {
        std::uint64_t raw = 0;
        if (!in.ReadU64(raw)) return false;
        value = static_cast<std::int64_t>(raw);
        return true;
    }
};

template <>
struct CollectionElement<float> {
    static constexpr std::uint8_t TAG = 'f';
    static void Write(ByteBuffer& out, float value) { out.WriteU32(engine::BitCast<std::uint32_t>(value)); }
    static bool Read(ByteReader& in, float& value, std::string&) {
        std::uint32_t raw = 0;
        if (!in.ReadU32(raw)) return false;
        value = engine::BitCast<float>(raw);
        return true;
    }
};

template <>
struct CollectionElement<double> {
    static constexpr std::uint8_t TAG = 'd';
    static void Write(ByteBuffer& out, double value) { out.WriteU64(engine::BitCast<std::uint64_t>(value)); }
    static bool Read(ByteReader& in, double& value, std::string&) {
        std::uint64_t raw = 0;
        if (!in.ReadU64(raw)) return false;
        value = engine::BitCast<double>(raw);
        return true;
    }
};

template <>
struct CollectionElement<std::string> {
    static constexpr std::uint8_t TAG = 's';
    static void Write(ByteBuffer& out, const std::string& value) {
        assert(value.size() <= std::numeric_limits<std::uint32_t>::max());
        out.WriteU32(static_cast<std::uint32_t>(value.size()));
        out.Write(std::span(reinterpret_cast<const std::uint8_t*>(value.data()), value.size()));
    }
    static bool Read(ByteReader& in, std::string& value, std::string&) {
        std::uint32_t length = 0;
        if (!in.ReadU32(length) || length > in.Remaining()) return false;
        value.resize(length);
        return in.Read(std::span(reinterpret_cast<std::uint8_t*>(value.data()), value.size()));
    }
};

template <class T>
concept CollectionElementType = requires {
    CollectionElement<T>::TAG;
};

struct CollectionSerializer {
    static constexpr std::uint8_t MAGIC[2] = {'Z', 'C'};
    static constexpr std::uint8_t VERSION = 1;
    static constexpr std::uint8_t KIND_LIST = 'L';
    static constexpr std::uint8_t KIND_DICT = 'D';

    /// Appends the byte form of `list` to `out`.
    template <CollectionElementType T>
    static void Write(ByteBuffer& out, const std::vector<T>& list) {
        WriteHeader(out, KIND_LIST, {CollectionElement<T>::TAG}, list.size());
        for (const T& element : list) CollectionElement<T>::Write(out, element);
    }

    /// Appends the byte form of `dict` to `out`.
    template <CollectionElementType Key, CollectionElementType Value>
    static void Write(ByteBuffer& out, const std::map<Key, Value>& dict) {
        WriteHeader(out, KIND_DICT, {CollectionElement<Key>::TAG, CollectionElement<Value>::TAG},
                    dict.size());
        for (const auto& [key, value] : dict) {
            CollectionElement<Key>::Write(out, key);
            CollectionElement<Value>::Write(out, value);
        }
    }

    /// Reads one collection of type C (std::vector or std::map of element
    /// types) from the front of `bytes`, or says why it cannot.
    template <class C>
    static Result<C> Read(std::span<const std::uint8_t> bytes) {
        ByteReader in(bytes);
        C collection;
        std::string error;
        if (!ReadInto(in, collection, error)) {
            if (error.empty()) error = "the bytes end early, at byte " + std::to_string(in.Position());
            return Result<C>::Fail(std::move(error));
        }
        return Result<C>::Ok(std::move(collection));
    }

private:
    static void WriteHeader(ByteBuffer& out, std::uint8_t kind, std::initializer_list<std::uint8_t> tags,
                            std::size_t count) {
        assert(count <= std::numeric_limits<std::uint32_t>::max());
        out.Write(MAGIC);
        out.WriteByte(VERSION);
        out.WriteByte(kind);
        for (std::uint8_t tag : tags) out.WriteByte(tag);
        out.WriteU32(static_cast<std::uint32_t>(count));
    }

    /// Reads and checks the header; the element count goes to `count`.
    static bool ReadHeader(ByteReader& in, std::uint8_t kind, std::initializer_list<std::uint8_t> tags,
                           std::uint32_t& count, std::string& error) {
        std::uint8_t magic[2] = {};
        if (!in.Read(magic)) return false;
        if (magic[0] != MAGIC[0] || magic[1] != MAGIC[1]) {
            error = "the bytes are not a saved collection";
            return false;
        }
        std::uint8_t version = 0, storedKind = 0;
        if (!in.ReadByte(version)) return false;
        if (version != VERSION) {
            error = "unknown collection format version " + std::to_string(version);
            return false;
        }
        if (!in.ReadByte(storedKind)) return false;
        if (storedKind != kind) {
            error = std::string("a ") + KindName(storedKind) + " is stored where a " + KindName(kind) +
                    " is asked for";
            return false;
        }
        for (std::uint8_t tag : tags) {
            std::uint8_t stored = 0;
            if (!in.ReadByte(stored)) return false;
            if (stored != tag) {
                error = "elements of type '" + std::string(1, static_cast<char>(stored)) +
                        "' are stored where type '" + std::string(1, static_cast<char>(tag)) +
                        "' is asked for";
                return false;
            }
        }
        return in.ReadU32(count);
    }

    static const char* KindName(std::uint8_t kind) {
        return kind == KIND_LIST ? "list" : kind == KIND_DICT ? "dictionary" : "collection of unknown kind";
    }

    template <class T>
    static bool ReadInto(ByteReader& in, std::vector<T>& list, std::string& error) {
        std::uint32_t count = 0;
        if (!ReadHeader(in, KIND_LIST, {CollectionElement<T>::TAG}, count, error)) return false;
        for (std::uint32_t i = 0; i < count; ++i) {  // no reserve: a corrupt count must not allocate
            T element{};
            if (!CollectionElement<T>::Read(in, element, error)) return false;
            list.push_back(std::move(element));
        }
        return true;
    }

    template <class Key, class Value>
    static bool ReadInto(ByteReader& in, std::map<Key, Value>& dict, std::string& error) {
        std::uint32_t count = 0;
        if (!ReadHeader(in, KIND_DICT, {CollectionElement<Key>::TAG, CollectionElement<Value>::TAG}, count,
                        error))
            return false;
        for (std::uint32_t i = 0; i < count; ++i) {
            Key key{};
            Value value{};
            const std::size_t at = in.Position();
            if (!CollectionElement<Key>::Read(in, key, error)) return false;
            if (!CollectionElement<Value>::Read(in, value, error)) return false;
            if (!dict.emplace(std::move(key), std::move(value)).second) {
                error = "a dictionary key is repeated at byte " + std::to_string(at);
                return false;
            }
        }
        return true;
    }
};

}  // namespace zorvell
