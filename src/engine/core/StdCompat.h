#pragma once
// The few standard-library pieces the web build's older libc++ (13, with
// emscripten) lacks, in the one form the code uses everywhere. On a library
// that has them these are the standard ones; elsewhere:
//   - coroutines: <experimental/coroutine>'s types, named as in <coroutine>;
//   - std::stop_token, std::stop_source, std::stop_callback: a single-threaded
//     version (that build runs no threads);
//   - ShortestDouble / ParseDouble: float-to-text and text-to-double without
//     the floating-point std::to_chars / std::from_chars.

#include <charconv>
#include <cstring>
#include <string>
#include <system_error>
#include <type_traits>

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif

#if __has_include(<stop_token>)
#include <stop_token>
#else
#include <functional>
#include <memory>
#include <vector>
namespace std {
namespace stop_detail {
struct State {
    bool Requested = false;
    std::vector<std::pair<int, std::function<void()> > > Callbacks;
    int NextId = 0;
};
}  // namespace stop_detail

class stop_token {
public:
    stop_token() = default;
    bool stop_requested() const noexcept { return _state && _state->Requested; }
    bool stop_possible() const noexcept { return _state != nullptr; }

private:
    friend class stop_source;
    template <class>
    friend class stop_callback;
    explicit stop_token(std::shared_ptr<stop_detail::State> state) : _state(std::move(state)) {}
    std::shared_ptr<stop_detail::State> _state;
};

class stop_source {
public:
    stop_source() : _state(std::make_shared<stop_detail::State>()) {}
    stop_token get_token() const noexcept { return stop_token(_state); }
    bool stop_requested() const noexcept { return _state->Requested; }
    bool request_stop() {
        if (_state->Requested) return false;
        _state->Requested = true;
        auto callbacks = std::move(_state->Callbacks);
        for (auto& callback : callbacks) callback.second();
        return true;
    }

private:
    std::shared_ptr<stop_detail::State> _state;
};

template <class Callback>
class stop_callback {
public:
    template <class C>
    stop_callback(const stop_token& token, C&& callback) : _state(token._state) {
        if (!_state) return;
        if (_state->Requested) {
            callback();
            _state.reset();
            return;
        }
        _id = _state->NextId++;
        _state->Callbacks.emplace_back(_id, std::function<void()>(std::forward<C>(callback)));
    }
    ~stop_callback() {
        if (!_state) return;
        std::erase_if(_state->Callbacks, [this](const auto& entry) { return entry.first == _id; });
    }
    stop_callback(const stop_callback&) = delete;
    stop_callback& operator=(const stop_callback&) = delete;

private:
    std::shared_ptr<stop_detail::State> _state;
    int _id = 0;
};
template <class C>
stop_callback(stop_token, C) -> stop_callback<C>;
}  // namespace std
#endif

namespace engine {

/// std::bit_cast for trivially copyable types of one size.
template <class To, class From>
To BitCast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<From> &&
                  std::is_trivially_copyable_v<To>);
    To to;
    std::memcpy(&to, &from, sizeof(To));
    return to;
}

/// The shortest decimal that reads back as `value` (0.016666668, not
/// 0.01666666753590107), as a double.
double ShortestDouble(float value);

/// Reads a decimal number from [first, last) as std::from_chars does for a
/// double (no leading spaces or '+'); `ptr` is where reading stopped.
std::from_chars_result ParseDouble(const char* first, const char* last, double& value);

}  // namespace engine
