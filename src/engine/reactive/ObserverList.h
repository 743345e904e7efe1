#pragma once
// The subscribers of one subject or reactive value, in subscription order
// (internal to Subject.h and ReactiveValue.h).
//
// Safe against changes from inside a delivery: a delivery reaches only the
// entries present when it began; an entry disposed on the way is skipped if
// not yet reached; an entry added on the way waits for the next delivery.
// Entries are only marked while a delivery runs and erased once none does, so
// the positions a running delivery walks never shift.

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "engine/reactive/Observer.h"
#include "engine/reactive/Subscription.h"

namespace engine::detail {

template <typename T>
class ObserverList {
public:
    /// Appends `observer`; disposing the result removes it. `self` must point
    /// at this list (usually an alias into the shared state that holds it).
    static Subscription Add(const std::shared_ptr<ObserverList>& self, Observer<T> observer) {
        auto entry = std::make_shared<Entry>(Entry{std::move(observer), true});
        self->_entries.push_back(entry);
        return Subscription(
            [list = std::weak_ptr<ObserverList>(self), weakEntry = std::weak_ptr<Entry>(entry)] {
                const std::shared_ptr<Entry> held = weakEntry.lock();
                if (!held) return;
                held->active = false;
                if (const std::shared_ptr<ObserverList> owner = list.lock()) owner->Remove(held);
            });
    }

    /// Calls `call(observer)` for every entry present now, in order, skipping
    /// removed ones, for as long as `keepGoing()` holds. The caller keeps the
    /// list alive for the call (a handler may destroy the list's owner).
    template <typename Call, typename KeepGoing>
    void ForEach(const Call& call, const KeepGoing& keepGoing) {
        const std::size_t count = _entries.size();
        DeliveryScope scope(*this);
        for (std::size_t i = 0; i < count && keepGoing(); ++i) {
            const std::shared_ptr<Entry> entry = _entries[i];
            if (entry->active) call(entry->observer);
        }
    }
    template <typename Call>
    void ForEach(const Call& call) {
        ForEach(call, [] { return true; });
    }

    /// Removes every entry; a delivery under way reaches none of them any more.
    void DeactivateAll() {
        for (const std::shared_ptr<Entry>& entry : _entries) entry->active = false;
        if (_depth == 0) {
            // Moved out first: destroying an observer may run arbitrary code.
            std::vector<std::shared_ptr<Entry>> dropped = std::move(_entries);
            _entries.clear();
        } else {
            _hasRemoved = true;
        }
    }

    /// Entries not removed.
    std::size_t Count() const {
        std::size_t count = 0;
        for (const std::shared_ptr<Entry>& entry : _entries) count += entry->active ? 1 : 0;
        return count;
    }

private:
    struct Entry {
        Observer<T> observer;
        bool active;
    };

    /// Counts nested deliveries; the outermost one erases removed entries at its end.
    class DeliveryScope {
    public:
        explicit DeliveryScope(ObserverList& list) : _list(list) { ++_list._depth; }
        DeliveryScope(const DeliveryScope&) = delete;
        DeliveryScope& operator=(const DeliveryScope&) = delete;
        ~DeliveryScope() {
            if (--_list._depth == 0 && _list._hasRemoved) _list.EraseRemoved();
        }

    private:
        ObserverList& _list;
    };

    void Remove(const std::shared_ptr<Entry>& entry) {
        if (_depth > 0) {
            _hasRemoved = true;
            return;
        }
        for (auto it = _entries.begin(); it != _entries.end(); ++it) {
            if (*it == entry) {
                _entries.erase(it);
                return;
            }
        }
    }

    void EraseRemoved() {
        _hasRemoved = false;
        std::vector<std::shared_ptr<Entry>> kept;
        kept.reserve(_entries.size());
        for (std::shared_ptr<Entry>& entry : _entries)
            if (entry->active) kept.push_back(std::move(entry));
        std::vector<std::shared_ptr<Entry>> dropped = std::exchange(_entries, std::move(kept));
    }

    std::vector<std::shared_ptr<Entry>> _entries;
    int _depth = 0;
    bool _hasRemoved = false;
};

}  // namespace engine::detail
