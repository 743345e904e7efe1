#pragma once
// Result<T>: a value, or the text of why there is none. Used where data from
// outside (saves, servers) may be unreadable and the caller must decide what
// to do instead of an exception reaching the frame loop.
//
//   Result<int> parsed = Parse(text);
//   if (!parsed) Log::Error("bad value: {}", parsed.Error());
//   int value = parsed.ValueOr(0);

#include <cassert>
#include <string>
#include <utility>
#include <variant>

namespace zorvell {

template <class T>
class Result {
public:
    /// A result holding `value`.
    static Result Ok(T value) { return Result(std::in_place_index<0>, std::move(value)); }
    /// A result holding no value, only the reason `error`.
    static Result Fail(std::string error) {
        return Result(std::in_place_index<1>, ErrorText{std::move(error)});
    }

    /// True when a value is held.
    bool HasValue() const { return _content.index() == 0; }
    explicit operator bool() const { return HasValue(); }

    /// The value; only when `HasValue()`.
    const T& Value() const& {
        assert(HasValue());
        return std::get<0>(_content);
    }
    T& Value() & {
        assert(HasValue());
        return std::get<0>(_content);
    }
    T&& Value() && {
        assert(HasValue());
        return std::get<0>(std::move(_content));
    }
    /// The value, or `fallback` when there is none.
    T ValueOr(T fallback) const& { return HasValue() ? std::get<0>(_content) : std::move(fallback); }

    /// Why there is no value; only when `!HasValue()`.
    const std::string& Error() const {
        assert(!HasValue());
        return std::get<1>(_content).text;
    }

private:
    struct ErrorText {
        std::string text;
    };
    template <std::size_t I, class V>
    Result(std::in_place_index_t<I> index, V&& content) : _content(index, std::forward<V>(content)) {}

    std::variant<T, ErrorText> _content;
};

}  // namespace zorvell
