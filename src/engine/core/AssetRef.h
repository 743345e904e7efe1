#pragma once
// Handle to a shared, immutable-by-default asset (material, clip, template,
// sprite) named by its path under assets/.
//
// A module makes its asset type loadable by specialising `AssetLoader<T>`:
//   template <> struct AssetLoader<Material> {
//       static std::shared_ptr<Material> Load(const std::string& path, std::string& error);
//   };

#include <memory>
#include <string>

#include "engine/core/FieldVisitor.h"

namespace engine {

template <class T>
struct AssetLoader;

template <class T>
class AssetRef final : public AssetSlot {
public:
    AssetRef() = default;
    explicit AssetRef(std::shared_ptr<T> asset, std::string path = "")
        : _path(std::move(path)), _asset(std::move(asset)) {}

    T* Get() const { return _asset.get(); }
    T* operator->() const { return _asset.get(); }
    explicit operator bool() const { return _asset != nullptr; }
    const std::shared_ptr<T>& Shared() const { return _asset; }
    void Set(std::shared_ptr<T> asset, std::string path = "") {
        _asset = std::move(asset);
        _path = std::move(path);
    }

    const std::string& Path() const override { return _path; }
    bool Load(const std::string& path, std::string& error) override {
        auto loaded = AssetLoader<T>::Load(path, error);
        if (!loaded) return false;
        _asset = std::move(loaded);
        _path = path;
        return true;
    }
    void CopyFrom(const AssetSlot& other) override {
        const auto& typed = static_cast<const AssetRef<T>&>(other);
        _asset = typed._asset;
        _path = typed._path;
    }

private:
    std::string _path;
    std::shared_ptr<T> _asset;
};

}  // namespace engine
