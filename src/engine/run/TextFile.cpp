#include "engine/run/TextFile.h"

#include <fstream>
#include <system_error>

namespace engine {

TextFileStatus ReadTextFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& text) {
    text.clear();
    std::error_code ec;
    std::ifstream in(file, std::ios::binary);
    if (!in || std::filesystem::is_directory(file, ec)) return TextFileStatus::Unreadable;
    // One byte more than allowed tells a file at the cap from a longer one,
    // without reading the rest of a huge file or an endless device.
    text.assign(maxBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    const std::streamsize got = in.gcount();
    if (in.bad()) {
        text.clear();
        return TextFileStatus::Unreadable;
    }
    text.resize(static_cast<std::size_t>(got));
    if (text.size() > maxBytes) {
        text.clear();
        return TextFileStatus::TooLarge;
    }
    return TextFileStatus::Ok;
}

std::string DescribeBytes(std::size_t bytes) {
    if (bytes >= 1024 * 1024 && bytes % (1024 * 1024) == 0)
        return std::to_string(bytes / (1024 * 1024)) + " MiB";
    if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes / 1024) + " KiB";
    return std::to_string(bytes) + " bytes";
}

}  // namespace engine
