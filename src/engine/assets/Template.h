#pragma once
// A loaded template asset: a detached object tree (never in a scene, never
// called) that Engine::Instantiate copies. Loaded once per path and shared;
// see Assets.h for the file format.
//
// A component field can hold a whole template by path, read from its path
// as text ("Stages/Stage_007"):
//   AssetRef<Template> stage;
//   engine.Instantiate(stage->Root(), parent);
// or, more often, a typed reference to a component on a template's root, as
// each skin of the skin list holds its player (`Ref<Player> Skin`).
// Excerpt of scenes/GameScene.json:
//   { "Id": 1, "Skin": { "template": "Skins/Skin_01", "component": "Player" } }

#include <memory>
#include <string>

#include "engine/core/AssetRef.h"
#include "engine/core/GameObject.h"

namespace engine {

class Template {
public:
    Template(std::string path, std::unique_ptr<GameObject> root)
        : _path(std::move(path)), _root(std::move(root)) {}

    /// The template's path under templates/, without ".json" ("Stages/Stage_007").
    const std::string& Path() const { return _path; }
    /// The template's root object.
    const GameObject& Root() const { return *_root; }
    GameObject& Root() { return *_root; }

private:
    std::string _path;
    std::unique_ptr<GameObject> _root;
};

/// Makes `AssetRef<Template>` fields loadable from a template path.
template <>
struct AssetLoader<Template> {
    /// The cached template at `path`, or null with `error` filled.
    static std::shared_ptr<Template> Load(const std::string& path, std::string& error);
};

}  // namespace engine
