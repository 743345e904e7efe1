#pragma once
// Action: a callback without arguments that several handlers can be appended
// to, called in the order they were appended (a multicast delegate).
//
//   view.OnClickNextBtn += [this] { ShowInterstitialIfNeed(); };
//   if (!OnClickNextBtn.IsEmpty()) OnClickNextBtn();
//
// Calling an empty Action does nothing. A handler appended while the action
// runs is called from the next call on.

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace zorvell {

class Action {
public:
    Action() = default;

    /// Appends `handler`; an empty std::function is ignored.
    Action& operator+=(std::function<void()> handler) {
        if (handler) _handlers.push_back(std::move(handler));
        return *this;
    }
    /// Calls every handler in the order appended.
    void operator()() const {
        const std::vector<std::function<void()>> handlers = _handlers;  // a handler may append
        for (const auto& handler : handlers) handler();
    }
    /// True when no handler has been appended.
    bool IsEmpty() const { return _handlers.empty(); }
    std::size_t Count() const { return _handlers.size(); }
    void Clear() { _handlers.clear(); }

private:
    std::vector<std::function<void()>> _handlers;
};

}  // namespace zorvell
