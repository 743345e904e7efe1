#pragma once
// ByteBuffer: a growable in-memory byte buffer whose whole capacity is
// visible (the bytes past the written length are zero). When a write does not
// fit, the capacity becomes the largest of the size needed, 256 bytes and
// twice the old capacity. ByteReader reads the same bytes back in order.
// Multi-byte integers are little-endian.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zorvell {

class ByteBuffer {
public:
    /// Smallest capacity once anything has been written, bytes.
    static constexpr std::size_t MIN_CAPACITY = 256;

    void Write(std::span<const std::uint8_t> bytes);
    void WriteByte(std::uint8_t value);
    void WriteU32(std::uint32_t value);
    void WriteU64(std::uint64_t value);

    /// Bytes written so far.
    std::size_t Length() const { return _length; }
    /// The whole capacity: the written bytes followed by zero bytes.
    std::span<const std::uint8_t> Capacity() const { return _storage; }

private:
    void Reserve(std::size_t needed);

    std::vector<std::uint8_t> _storage;  // size() is the capacity
    std::size_t _length = 0;
};

class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : _bytes(bytes) {}

    /// Each read returns false, consuming nothing, when too few bytes remain.
    bool Read(std::span<std::uint8_t> out);
    bool ReadByte(std::uint8_t& value);
    bool ReadU32(std::uint32_t& value);
    bool ReadU64(std::uint64_t& value);

    /// Offset of the next byte to read.
    std::size_t Position() const { return _position; }
    std::size_t Remaining() const { return _bytes.size() - _position; }

private:
    std::span<const std::uint8_t> _bytes;
    std::size_t _position = 0;
};

}  // namespace zorvell
