#include "engine/core/StdCompat.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstdlib>

namespace engine {

double ShortestDouble(float value) {
    // fmt's "{}" is the shortest text that reads back to the same float.
    char text[32];
    const auto end = fmt::format_to_n(text, sizeof(text) - 1, "{}", value);
    *end.out = '\0';
    return std::strtod(text, nullptr);
}

std::from_chars_result ParseDouble(const char* first, const char* last, double& value) {
#if defined(__cpp_lib_to_chars) || !defined(_LIBCPP_VERSION)
    return std::from_chars(first, last, value);
#else
    // strtod reads more forms than from_chars (spaces, '+', hex): refuse those first.
    if (first == last || *first == ' ' || *first == '\t' || *first == '+' || *first == '\n')
        return {first, std::errc::invalid_argument};
    const std::string text(first, last);
    // Hex floats are not decimal: read only up to the x, as from_chars would.
    if (const std::size_t cut = text.find_first_of("xX"); cut != std::string::npos)
        return ParseDouble(first, first + cut, value);
    errno = 0;
    char* stop = nullptr;
    const double parsed = std::strtod(text.c_str(), &stop);
    if (stop == text.c_str()) return {first, std::errc::invalid_argument};
    const char* ptr = first + (stop - text.c_str());
    if (errno == ERANGE) return {ptr, std::errc::result_out_of_range};
    value = parsed;
    return {ptr, std::errc()};
#endif
}

}  // namespace engine
