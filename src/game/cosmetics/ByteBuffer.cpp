/*
 * Appends bytes and integers to growing storage and reads them back in the same order. The integer
 * methods only convert to or from a small byte array; Write and Read do the bounds work and move
 * the position.
 */
#include "game/cosmetics/ByteBuffer.h"

#include <algorithm>
#include <cstring>

namespace zorvell {

void ByteBuffer::Reserve(std::size_t needed) {
    if (needed <= _storage.size()) return;
    // The new bytes are zeroed, which keeps the unwritten part of Capacity() zero. With 250 of 256
    // bytes used, writing 10 needs 260 and grows the storage to 512.
    _storage.resize(std::max({needed, MIN_CAPACITY, 2 * _storage.size()}), 0);
}

void ByteBuffer::Write(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return;
    Reserve(_length + bytes.size());
    std::memcpy(_storage.data() + _length, bytes.data(), bytes.size());
    _length += bytes.size();
}

void ByteBuffer::WriteByte(std::uint8_t value) {
    Write(std::span<const std::uint8_t>(&value, 1));
}

void ByteBuffer::WriteU32(std::uint32_t value) {
    std::uint8_t bytes[4];
    // Lowest byte first on any host: 0x01020304 is stored as 04 03 02 01.
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
    Write(bytes);
}

void ByteBuffer::WriteU64(std::uint64_t value) {
    std::uint8_t bytes[8];
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
    Write(bytes);
}

bool ByteReader::Read(std::span<std::uint8_t> out) {
    // Comparing with Remaining() avoids a sum of position and size that could overflow.
    if (out.size() > Remaining()) return false;
    if (!out.empty()) std::memcpy(out.data(), _bytes.data() + _position, out.size());
    _position += out.size();
    return true;
}

bool ByteReader::ReadByte(std::uint8_t& value) {
    return Read(std::span<std::uint8_t>(&value, 1));
}

bool ByteReader::ReadU32(std::uint32_t& value) {
    std::uint8_t bytes[4];
    if (!Read(bytes)) return false;
    value = 0;
    for (int i = 0; i < 4; ++i) value |= std::uint32_t{bytes[i]} << (8 * i);
    return true;
}

bool ByteReader::ReadU64(std::uint64_t& value) {
    std::uint8_t bytes[8];
    if (!Read(bytes)) return false;
    value = 0;
    // Widened before the shift, since a promoted byte is an int, too narrow for shifts up to 56.
    for (int i = 0; i < 8; ++i) value |= std::uint64_t{bytes[i]} << (8 * i);
    return true;
}

}  // namespace zorvell
