#pragma once
// RemoteConfigDataSet<T>: one tuning value, the key the remote-configuration
// service holds it under and the value in force.
//
//   RemoteConfigIntList order = store.StageIdList.Value();   // keeps this list
//   int first = store.InterstitialFirstShow.Value();
//
// The value is replaced as a whole, never edited: a list is a
// `std::shared_ptr<const std::vector<int>>`, and applying new values stores
// a new list, so a reader holding the old pointer keeps seeing the old list.
// Reads and the replacement are guarded by a lock, because values may be
// applied from the fetch's worker thread while the frame loop reads them.

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace zorvell {

class RemoteConfigDataStore;

/// A list tuning value; never null, never changed in place.
using RemoteConfigIntList = std::shared_ptr<const std::vector<int>>;

template <class T>
class RemoteConfigDataSet {
public:
    RemoteConfigDataSet(std::string propertyName, T value)
        : PropertyName(std::move(propertyName)), _value(std::move(value)) {}
    RemoteConfigDataSet(const RemoteConfigDataSet&) = delete;
    RemoteConfigDataSet& operator=(const RemoteConfigDataSet&) = delete;

    /// Key of the value in the remote-configuration service; fixed at construction.
    const std::string PropertyName;

    /// The value in force (safe from any thread).
    T Value() const {
        std::lock_guard lock(_mutex);
        return _value;
    }

private:
    friend class RemoteConfigDataStore;
    /// Replaces the value in one store; only the tuning-value store writes.
    void SetValue(T value) {
        std::lock_guard lock(_mutex);
        _value = std::move(value);
    }

    mutable std::mutex _mutex;
    T _value;
};

}  // namespace zorvell
