#pragma once
// The live, enabled instances of one render component type, in the order they
// were enabled. Components add themselves in OnEnable and leave in OnDisable
// (which the engine also calls before destruction), so the render pass never
// walks the scene tree and never sees a destroyed component.

#include <algorithm>
#include <vector>

namespace engine {

template <class T>
class EnabledSet {
public:
    static const std::vector<T*>& Items() { return Storage(); }
    static void Add(T* item) {
        auto& items = Storage();
        if (std::find(items.begin(), items.end(), item) == items.end()) items.push_back(item);
    }
    static void Remove(T* item) {
        auto& items = Storage();
        items.erase(std::remove(items.begin(), items.end(), item), items.end());
    }

private:
    static std::vector<T*>& Storage() {
        static std::vector<T*> items;
        return items;
    }
};

}  // namespace engine
