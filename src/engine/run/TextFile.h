#pragma once
// Reading a text file named from outside (an input script, a settings file)
// with a size cap, so that a huge file or a device such as /dev/zero is a
// clear error instead of an endless read.
//
//   std::string text;
//   switch (engine::ReadTextFile(path, engine::MAX_INPUT_FILE_BYTES, text)) { ... }

#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

/// Largest input script or settings file the game reads, bytes (1 MiB).
constexpr std::size_t MAX_INPUT_FILE_BYTES = 1024 * 1024;

/// What reading a capped text file found.
enum class TextFileStatus {
    Ok,
    /// Missing, a directory, or unreadable.
    Unreadable,
    /// Longer than the cap; nothing past the cap was read.
    TooLarge,
};

/// Reads at most `maxBytes` bytes of `file` into `text` (left empty unless Ok).
TextFileStatus ReadTextFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& text);

/// "1 MiB", "512 KiB" or "100 bytes": a size limit for messages.
std::string DescribeBytes(std::size_t bytes);

}  // namespace engine
