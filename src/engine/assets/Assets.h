#pragma once
// Assets: scenes, object templates and other JSON documents under the asset
// root (assets/ of the source tree; the app sets it, tests use ZORVELL_ASSETS).
//
//   Assets::SetRoot(dir);                                   // at start-up
//   Assets::RegisterAllScenes(engine);                      // scenes/*.json
//   engine.LoadSceneNow("GameScene");
//   const GameObject* stage = Assets::LoadTemplate("Stages/Stage_007");
//   if (stage) engine.Instantiate(*stage);                  // copies, remaps inner references
//   auto* s = Assets::LoadTemplateComponent<Stage>(path, Assets::IfMissing::Quiet);
//   auto clip = Assets::LoadJson("animations/Walk.json");   // other modules' documents
//
// Components are created by their registered type name, so register every
// module's components (Register<Module>Components(ComponentRegistry::Global()))
// before loading. Read on the main thread; each file is parsed once and cached
// until ClearCache (or SetRoot). A file with any error does not load at all:
// every error is logged and the caller gets null; nothing half-read ever
// reaches a live scene. Error lines name the file, the object path and the field:
//   templates/Stages/Stage_007.json: object 'Stage_007/Door': component 'Door':
//       field 'doorAxis': no object 'Stage_007/Door/Axis'
//
// ---------------------------------------------------------------------------
// File format
//
// A template, templates/<path>.json ("Stages/Stage_007"), is one object entry:
// the template's root. A scene, scenes/<Name>.json, is
//   { "settings": { ... }, "objects": [ <object entry>, ... ] }
// where "settings" is free-form JSON that modules read by key through
// scene.Extension<SceneSettings>() (SceneSettings.h).
//
// An object entry (every key optional):
//   {
//     "name": "Top",                default "GameObject"
//     "template": "Boards/Board",   this object is a copy of that template's root
//                                   (see "Objects made from templates" below)
//     "layer": 8,                   0-31, default 0
//     "tag": "Untagged",            default "Untagged"
//     "active": true,               the object's own flag, default true
//     "transform": {                local pose under the parent
//       "position": [0, 0, 0],      world units
//       "rotation": [0, 90, 0],     Euler degrees, applied z, then x, then y
//       "scale": [1, 1, 1]          or one number for all three axes
//     },
//     "components": [
//       { "type": "BoxCollider",    the registered type name (ComponentRegistry)
//         "enabled": true,          default true
//         "fields": { ... } }       by the names the component's VisitFields uses
//     ],
//     "children": [ <object entry>, ... ]
//   }
// Unknown keys anywhere are errors (they are usually typos). Names may not
// contain '/'. Limits: objects nest at most 64 levels under a root, JSON at
// most 200 levels, a file is at most 16 MiB.
//
// Field values (JsonValues.h): true/false; whole numbers for int and enums;
// numbers for float; strings; [x, y] and [x, y, z] for vec2/vec3; colours
// for vec4 as [r, g, b, a], [r, g, b] (alpha 1) or "#RRGGBB[AA]", components
// 0-1; quaternions as Euler degrees [x, y, z]; records as objects with their
// own fields; lists as arrays (a list in the file replaces the whole list).
// A field the file leaves out keeps its initialiser value. An asset handle
// (AssetRef<T>) is the asset's path as its module reads it, or null.
//
// References (Ref<T> fields), or null for none:
//   { "ref": "Stage_007/SawMiddleEnd" }
//       an object of this file, by path from the file's roots: the first name
//       is the template's root (or a top-level object of the scene), then one
//       child name per level ("Player/Model/Head"). Sibling names on the path
//       must be unique.
//   { "ref": "Board", "component": "HingeJoint", "index": 1 }
//       the component of that registered type on that object ("Transform"
//       names the transform); "index" picks among several, from 0 (default 0).
//   { "template": "Skins/Skin_01", "component": "Player" }
//       the root of another template (loaded, cached and shared, not copied);
//       with "component" a component on that root, with "ref" an object inside
//       it by path from its root ("Player/Model").
// Without "component" the target is the first thing that fits the field's
// type: the object itself, then its Transform, then its components in order
// (so a Ref<Board> to {"ref": "Door"} takes the first Board on "Door", and a
// Ref<Collider> the first component deriving from Collider). A reference that
// names nothing, or something of the wrong type, is an error.
// Lists of references are arrays of these.
//
// Objects made from templates: an entry with "template" starts as a copy of
// that template's root (its fields, children and inner references copied as
// Instantiate does). Its own keys then override: "name" (default: the
// template's root name), "layer", "tag", "active", each of "position",
// "rotation" and "scale"; each "components" entry of a type the copy already
// has sets fields of that component (the first one not yet set, fields left
// out keep the template's values), other entries add components; "children"
// are added after the template's children. Paths into the copy work like
// paths into any other object of the file.
//
// Child overrides: "overrides" (only on an entry with "template") changes
// objects inside the copy, each found by its path from the copy's root:
//   "overrides": [
//     { "path": "Model",                       a child of the copy, by names
//       "components": [ { "type": "MeshRenderer",
//                         "fields": { "materials": ["Skins/NinjaBody", ...] } } ] },
//     { "path": "Model", "children": [ { "name": "Look", ... } ] }
//   ]
// An override takes the keys of an object entry but "name" and "template"
// (renaming would break the paths of the copy), applied as on the copy's root:
// a component entry of a type the child has sets only the fields it names
// (records merge field by field, a list replaces the whole list), other
// entries add components, "children" are added after the child's own.
// Overrides apply in order, before the entry's own "children" are added; a
// path that names nothing, or two siblings of one name on the way, is an error.
// So a skin is the base player plus a look, and keeps its collider, mass and
// walker from the one template.
// Excerpt of templates/Skins/Skin_03.json:
//   { "name": "Player", "template": "Characters/Player",
//     "overrides": [
//       { "path": "Model",
//         "components": [ { "type": "MeshRenderer",
//                           "fields": { "materials": [ "Skins/NinjaBody", "Characters/PlayerSkin",
//                                                      "Characters/PlayerEye" ] } } ] },
//       { "path": "Model", "children": [ { "name": "Look" } ] } ] }
//
// Excerpt of templates/Stages/Stage_007.json (each "Excerpt of" in a header is
// checked against the shipped file by tests/engine/assets/HeaderExcerptsTest.cpp):
//   {
//     "name": "Stage_007",
//     "components": [
//       { "type": "Stage", "fields": {
//           "_player": { "ref": "Stage_007/Player", "component": "Player" },
//           "Goal": { "ref": "Stage_007/Door", "component": "Door" },
//           "Boards": [ { "ref": "Stage_007/Top", "component": "Board" },
//                       { "ref": "Stage_007/Gate", "component": "Board" } ] } }
//     ],
//     "children": [
//       { "name": "Top", "template": "Boards/BoardHingedBoth",
//         "transform": { "position": [-1.55, 5.9, 0], "scale": [2.7, 0.2, 0.4] },
//         "components": [ { "type": "BoxCollider", "fields": { "friction": 0.0 } } ] },
//       { "name": "SawMiddleEnd", "transform": { "position": [-1.3, 4.35, 0] } },
//       { "name": "SawMiddle", "template": "Gimmicks/Saw",
//         "components": [ { "type": "MovingSaw", "fields": {
//             "_endPoint": { "ref": "Stage_007/SawMiddleEnd" }, "_span": 1.4 } } ] },
//       { "name": "Player", "template": "Characters/Player",
//         "transform": { "position": [-2.3, 6.0, 0], "rotation": [0, 90, 0] } },
//       { "name": "Door", "template": "Door", "transform": { "position": [2.6, 0, 0.3] } }
//     ]
//   }
// ---------------------------------------------------------------------------

#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/FieldOverride.h"
#include "engine/assets/LoadErrors.h"
#include "engine/assets/SceneSettings.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"

namespace engine {

class Engine;
class Scene;

class Assets {
public:
    /// Largest asset file read, bytes.
    static constexpr std::uintmax_t MAX_FILE_BYTES = 16 * 1024 * 1024;
    /// Longest chain of templates that refer to or copy one another while loading.
    static constexpr std::size_t MAX_TEMPLATE_NESTING = 32;

    /// What LoadTemplate logs when the template's file does not exist.
    enum class IfMissing {
        Warn,   ///< a warning line (once per path)
        Quiet,  ///< nothing (for callers that try a sequence of paths)
    };

    // --- root ----------------------------------------------------------------
    /// Sets the asset root directory and clears every cache.
    static void SetRoot(std::filesystem::path root);
    /// The asset root: the one set, else DefaultRoot().
    static std::filesystem::path Root();
    /// $ZORVELL_ASSETS when set, else "assets" in the working directory.
    static std::filesystem::path DefaultRoot();

    // --- templates -----------------------------------------------------------
    /// The detached root of template `path` ("Stages/Stage_007" reads
    /// templates/Stages/Stage_007.json), parsed once and cached. Null when the
    /// file is missing (a warning, unless Quiet) or broken (its errors are
    /// logged once, when it is first read).
    static const GameObject* LoadTemplate(std::string_view path, IfMissing ifMissing = IfMissing::Warn);
    /// The T on the root of template `path` (a stage's `Stage`, a skin's
    /// player): null when the template is missing, broken, or lacks T on its
    /// root, which counts as a failed load (an error line).
    template <class T>
    static T* LoadTemplateComponent(std::string_view path, IfMissing ifMissing = IfMissing::Warn) {
        const GameObject* root = LoadTemplate(path, ifMissing);
        if (!root) return nullptr;
        T* found = root->GetComponent<T>();
        if (!found) {
            if constexpr (requires { T::TYPE_NAME; })
                ReportMissingRootComponent(path, T::TYPE_NAME);
            else
                ReportMissingRootComponent(path, "the required component");
        }
        return found;
    }
    /// The shared template asset, or null with `error` filled; logs only a broken file's errors.
    static std::shared_ptr<Template> TemplateAsset(std::string_view path, std::string& error);
    /// The error lines of template `path` when it failed to load (empty when it
    /// loaded, is missing or was not read yet).
    static std::vector<std::string> TemplateErrors(std::string_view path);
    /// Lays `overrides` over template `templatePath` ("Stages/Stage_053") from
    /// its next read on (FieldOverride.h); clears the cache. An empty list:
    /// none. Kept by SetRoot and ClearCache, replaced by the next call.
    static void SetFieldOverrides(std::string_view templatePath, std::vector<FieldOverride> overrides);
    /// The path of a cached template whose root is `root`, or "".
    static std::string TemplatePathOf(const GameObject& root);
    /// Builds a template tree from JSON text, uncached (tools, fuzzing). Null
    /// when `errors` got any line; nothing is logged.
    static std::unique_ptr<GameObject> ReadTemplateText(std::string_view text, LoadErrors& errors);

    // --- scenes --------------------------------------------------------------
    /// Registers scenes/<name>.json with engine.RegisterScene; false (and a
    /// warning) when the file does not exist. The file is read at each load.
    static bool RegisterSceneFile(Engine& engine, const std::string& name);
    /// Registers every scenes/*.json; returns how many.
    static int RegisterAllScenes(Engine& engine);
    /// Builds scene file `name` into `scene`: the whole tree detached first,
    /// settings set, then Engine::Adopt (creation calls only after everything
    /// is in place). False, with nothing adopted, when the file is broken.
    static bool BuildScene(Engine& engine, Scene& scene, const std::string& name);

    // --- other documents -----------------------------------------------------
    /// The parsed JSON file at `relativePath` under the root
    /// ("materials/Wood.json"), cached and shared; null with an error line
    /// naming the file when it is missing or malformed.
    static std::shared_ptr<const nlohmann::json> LoadJson(std::string_view relativePath);

    // --- dumps ---------------------------------------------------------------
    /// An object entry for `root` and its children (references as paths).
    static nlohmann::json ToJson(const GameObject& root);
    /// A scene file: its settings and objects.
    static nlohmann::json ToJson(Scene& scene);

    /// Forgets every cached template and document. References into the
    /// forgotten templates read as absent; AssetRef<Template> keeps its own.
    static void ClearCache();

private:
    static void ReportMissingRootComponent(std::string_view path, std::string_view component);
};

}  // namespace engine
