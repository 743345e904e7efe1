/*
 * Turns JSON files under one asset root into templates, scenes and plain documents, and keeps
 * templates and documents in a process-wide cache behind one lock. Templates can refer to other
 * templates: the tree reader asks CachedTemplates, which calls AcquireTemplate again, so loading
 * recurses with the lock held and a stack of names catches loops. Scenes take their JSON from the
 * document cache, read their objects with the same template source and hand the roots to the
 * engine. Changing the root or the field overrides clears the cache first, since both alter what a
 * path yields.
 */
#include "engine/assets/Assets.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <unordered_map>

#include "engine/assets/JsonValues.h"
#include "engine/assets/ObjectTreeReader.h"
#include "engine/assets/ObjectTreeWriter.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"

namespace engine {

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

struct TemplateEntry {
    std::shared_ptr<Template> asset;  // null: missing or broken
    std::string error;                // why it is null
    bool missing = false;
    bool warned = false;
    std::vector<std::string> lines;  // the errors of a broken file
};

struct AssetsState {
    // Recursive because locked methods call each other on the same thread: SetRoot calls
    // ClearCache, and a template load calls Root.
    std::recursive_mutex mutex;
    bool rootSet = false;
    fs::path root;
    std::unordered_map<std::string, TemplateEntry> templates;
    std::unordered_map<std::string, std::shared_ptr<const json>> documents;
    std::vector<std::string> loading;  // templates being built, outermost first
    std::string overridden;            // the template `overrides` are laid over
    std::vector<FieldOverride> overrides;
};

AssetsState& State() {
    static AssetsState state;
    return state;
}

// Paths come from asset files: they must stay inside the asset root.
bool CheckRelativePath(std::string_view path, std::string& error) {
    const std::string quoted = "'" + std::string(path) + "'";
    if (path.empty())
        error = "an asset path is empty";
    else if (path.size() > 512)
        error = "asset path " + quoted + " is too long";
    else if (path.front() == '/')
        error = "asset path " + quoted + " must be relative to the asset root";
    else if (path.find('\\') != path.npos || path.find('\0') != path.npos)
        error = "asset path " + quoted + " contains a backslash or a NUL";
    else {
        std::size_t start = 0;
        // The `<=` lets a trailing slash be seen: for "a/" start becomes 2, the size, and the
        // empty part is refused. In "Stages/Stage_007" the parts end at 6 and 16, then start is 17
        // and the loop ends.
        while (start <= path.size()) {
            const std::size_t slash = std::min(path.find('/', start), path.size());
            const std::string_view part = path.substr(start, slash - start);
            if (part.empty() || part == "." || part == "..") {
                error = "asset path " + quoted + " has an empty, '.' or '..' part";
                return false;
            }
            start = slash + 1;
        }
        return true;
    }
    return false;
}

// "Stages/Stage_007" (a trailing ".json" is accepted and dropped).
bool TemplateKey(std::string_view path, std::string& key, std::string& error) {
    // One suffix at most is dropped, and a bare ".json" is kept as a name. "Stages/Stage_007" and
    // "Stages/Stage_007.json" thus share one cache entry.
    if (path.size() > 5 && path.substr(path.size() - 5) == ".json") path.remove_suffix(5);
    if (!CheckRelativePath(path, error)) return false;
    key = std::string(path);
    return true;
}

bool ReadFile(const fs::path& file, std::string& text, std::string& error) {
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    if (ec) {
        error = "cannot read the file";
        return false;
    }
    if (size > Assets::MAX_FILE_BYTES) {
        error = "file larger than " + std::to_string(Assets::MAX_FILE_BYTES) + " bytes";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read the file";
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

bool IsFile(const fs::path& file) {
    std::error_code ec;
    return fs::is_regular_file(file, ec);
}

// Why AcquireTemplate gave no template.
enum class Refusal { None, Missing, Broken, Cycle };

// Declared ahead because CachedTemplates and AcquireTemplate reach each other through
// BuildTemplate. The caller must hold the state's mutex.
std::shared_ptr<Template> AcquireTemplate(const std::string& key, std::string& error, bool warnIfMissing,
                                          Refusal* refusal = nullptr);

// Templates for the reader: cached, built on demand, errors returned not logged.
class CachedTemplates final : public TemplateSource {
public:
    const GameObject* FindTemplate(const std::string& path, std::string& error) override {
        std::string key;
        if (!TemplateKey(path, key, error)) return nullptr;
        auto asset = AcquireTemplate(key, error, false);
        return asset ? &asset->Root() : nullptr;
    }
};

// Parses the text and reads one object tree, putting failures in `errors`. A non-null result does
// not prove success, so callers check `errors` as well.
std::unique_ptr<GameObject> BuildTemplate(std::string_view text, LoadErrors& errors,
                                          const std::vector<FieldOverride>* overrides = nullptr) {
    json document;
    std::string error;
    if (!ParseJsonText(text, document, error)) {
        errors.AtFile(error);
        return nullptr;
    }
    if (!document.is_object()) {
        errors.AtFile("expected one object entry (the template's root), got " + DescribeJson(document));
        return nullptr;
    }
    CachedTemplates templates;
    try {
        ObjectTreeReader reader(errors, &templates);
        reader.SetFieldOverrides(overrides);
        return reader.ReadTree(document);
    } catch (const std::exception& e) {
        // Caught here so that AcquireTemplate still pops its name from `loading` when the reader
        // throws.
        errors.AtFile(std::string("unexpected failure while reading: ") + e.what());
        return nullptr;
    }
}

// Looks in the cache, then refuses loops and too deep nesting, and only then reads the file.
// Missing and broken templates are cached with their error and not read again until the cache is
// cleared. Cycle refusals are not cached, because they depend on which templates are being loaded
// at that moment. `why` is set before any return, so a caller may pass an uninitialised `refusal`.
std::shared_ptr<Template> AcquireTemplate(const std::string& key, std::string& error, bool warnIfMissing,
                                          Refusal* refusal) {
    Refusal ignored;
    Refusal& why = refusal ? *refusal : ignored;
    why = Refusal::None;
    AssetsState& state = State();
    const std::string file = "templates/" + key + ".json";
    if (auto it = state.templates.find(key); it != state.templates.end()) {
        TemplateEntry& entry = it->second;
        if (entry.asset) return entry.asset;
        error = entry.error;
        why = entry.missing ? Refusal::Missing : Refusal::Broken;
        // A quiet lookup leaves `warned` false, so a later one that asks for warnings still logs
        // once; further lookups stay silent.
        if (entry.missing && warnIfMissing && !entry.warned) {
            entry.warned = true;
            Log::Warning("no template '" + key + "' (" + file + ")");
        }
        return nullptr;
    }
    // When A loads B and B asks for A, `loading` holds A and B, and the chain reads "A -> B -> A".
    if (std::find(state.loading.begin(), state.loading.end(), key) != state.loading.end()) {
        std::string chain;
        for (const std::string& loading : state.loading) chain += loading + " -> ";
        error = "refers back to a template that is being loaded (" + chain + key + ")";
        why = Refusal::Cycle;
        return nullptr;
    }
    // Bounds the recursion for long chains without a loop. It is reported as a Cycle, so
    // LoadTemplate logs it.
    if (state.loading.size() >= Assets::MAX_TEMPLATE_NESTING) {
        error = "templates nested deeper than " + std::to_string(Assets::MAX_TEMPLATE_NESTING);
        why = Refusal::Cycle;
        return nullptr;
    }

    // Kept out of the map until the load is over, so a template that refers back to itself misses
    // the cache and meets the `loading` check instead of a half-filled entry.
    TemplateEntry entry;
    const fs::path path = Assets::Root() / "templates" / (key + ".json");
    if (!IsFile(path)) {
        entry.missing = true;
        entry.error = "no file '" + file + "'";
        entry.warned = warnIfMissing;
        if (warnIfMissing) Log::Warning("no template '" + key + "' (" + file + ")");
        error = entry.error;
        why = Refusal::Missing;
        state.templates.emplace(key, std::move(entry));
        return nullptr;
    }

    LoadErrors errors(file);
    std::unique_ptr<GameObject> root;
    std::string text;
    std::string reason;
    state.loading.push_back(key);
    if (!ReadFile(path, text, reason))
        errors.AtFile(reason);
    else {
        // The overrides apply to their one template, also when it is loaded through a reference
        // from another.
        root = BuildTemplate(text, errors, key == state.overridden ? &state.overrides : nullptr);
    }
    state.loading.pop_back();

    if (!root || !errors.Empty()) {
        errors.LogAll();
        const std::size_t count = errors.Count();
        Log::Error("template '" + key + "' failed to load (" + std::to_string(count) +
                   (count == 1 ? " error)" : " errors)"));
        entry.error = "failed to load (see the errors of " + file + ")";
        entry.lines = errors.Lines();
        error = entry.error;
        why = Refusal::Broken;
        state.templates.emplace(key, std::move(entry));
        return nullptr;
    }
    entry.asset = std::make_shared<Template>(key, std::move(root));
    auto asset = entry.asset;
    state.templates.emplace(key, std::move(entry));
    return asset;
}

// Unlike a template, a document that fails is not remembered, so the next call tries the file
// again.
std::shared_ptr<const json> LoadDocument(const std::string& relativePath, std::string& error) {
    AssetsState& state = State();
    if (!CheckRelativePath(relativePath, error)) return nullptr;
    if (auto it = state.documents.find(relativePath); it != state.documents.end()) return it->second;
    const fs::path path = Assets::Root() / relativePath;
    if (!IsFile(path)) {
        error = relativePath + ": no such file";
        return nullptr;
    }
    std::string text;
    std::string reason;
    auto document = std::make_shared<json>();
    if (!ReadFile(path, text, reason) || !ParseJsonText(text, *document, reason)) {
        error = relativePath + ": " + reason;
        return nullptr;
    }
    state.documents.emplace(relativePath, document);
    return document;
}

}  // namespace

std::shared_ptr<Template> AssetLoader<Template>::Load(const std::string& path, std::string& error) {
    return Assets::TemplateAsset(path, error);
}

// --- root ---------------------------------------------------------------------

void Assets::SetRoot(fs::path root) {
    std::lock_guard lock(State().mutex);
    // The cache is keyed by relative path, so entries from the old root would otherwise answer for
    // the new one.
    ClearCache();
    State().root = std::move(root);
    State().rootSet = true;
}

fs::path Assets::Root() {
    std::lock_guard lock(State().mutex);
    // Until SetRoot is called the default is worked out on each call, so it follows the
    // environment variable for files not yet cached.
    return State().rootSet ? State().root : DefaultRoot();
}

fs::path Assets::DefaultRoot() {
    if (const char* env = std::getenv("ZORVELL_ASSETS"); env && *env) return env;
    return "assets";
}

// --- templates ----------------------------------------------------------------

const GameObject* Assets::LoadTemplate(std::string_view path, IfMissing ifMissing) {
    // The returned pointer borrows from the cached asset: clearing the cache ends its life unless
    // someone shares ownership through TemplateAsset.
    std::lock_guard lock(State().mutex);
    std::string key;
    std::string error;
    if (!TemplateKey(path, key, error)) {
        Log::Error("template: " + error);
        return nullptr;
    }
    Refusal refusal;
    auto asset = AcquireTemplate(key, error, ifMissing == IfMissing::Warn, &refusal);
    // AcquireTemplate logs broken files itself and missing ones on request, but leaves cycles to
    // its caller.
    if (refusal == Refusal::Cycle) Log::Error("template '" + key + "': " + error);
    return asset ? &asset->Root() : nullptr;
}

void Assets::ReportMissingRootComponent(std::string_view path, std::string_view component) {
    Log::Error("template '" + std::string(path) + "' has no " + std::string(component) + " on its root");
}

// Shares ownership, so the template outlives a cleared cache. A missing file is not logged; its
// message goes back in `error`.
std::shared_ptr<Template> Assets::TemplateAsset(std::string_view path, std::string& error) {
    std::lock_guard lock(State().mutex);
    std::string key;
    if (!TemplateKey(path, key, error)) return nullptr;
    return AcquireTemplate(key, error, false);
}

// Looks only in the cache and loads nothing. The list is empty for a template that is good,
// missing or not yet tried, and holds the path's own error when the path is malformed.
std::vector<std::string> Assets::TemplateErrors(std::string_view path) {
    std::lock_guard lock(State().mutex);
    std::string key;
    std::string error;
    if (!TemplateKey(path, key, error)) return {error};
    auto it = State().templates.find(key);
    return it == State().templates.end() ? std::vector<std::string>{} : it->second.lines;
}

void Assets::SetFieldOverrides(std::string_view templatePath, std::vector<FieldOverride> overrides) {
    std::lock_guard lock(State().mutex);
    // Templates built so far carry the old values, so they have to be loaded anew.
    ClearCache();
    std::string key;
    std::string error;
    // TemplateKey fills `key` before the branch reads it. A bad path or an empty list gives "",
    // which matches no template, since keys are not empty.
    State().overridden = !overrides.empty() && TemplateKey(templatePath, key, error) ? key : "";
    State().overrides = std::move(overrides);
}

std::string Assets::TemplatePathOf(const GameObject& root) {
    // Matches by address, so only the cached root itself has a path; a copy of it gives "".
    std::lock_guard lock(State().mutex);
    for (const auto& [key, entry] : State().templates)
        if (entry.asset && &entry.asset->Root() == &root) return key;
    return "";
}

std::unique_ptr<GameObject> Assets::ReadTemplateText(std::string_view text, LoadErrors& errors) {
    // The text's own tree is not cached and gets no field overrides, but templates it refers to go
    // through the cache as usual.
    std::lock_guard lock(State().mutex);
    auto root = BuildTemplate(text, errors);
    if (!errors.Empty()) return nullptr;
    return root;
}

// --- scenes -------------------------------------------------------------------

bool Assets::RegisterSceneFile(Engine& engine, const std::string& name) {
    std::string error;
    if (!CheckRelativePath(name, error)) {
        Log::Error("scene: " + error);
        return false;
    }
    const std::string file = "scenes/" + name + ".json";
    if (!IsFile(Root() / file)) {
        Log::Warning("no scene file '" + file + "'");
        return false;
    }
    // The name is captured by value because the builder runs later. The file is read only then, so
    // errors in its content show up when the scene is built, not here.
    engine.RegisterScene(name,
                         [name](Engine& e, Scene& scene) { return Assets::BuildScene(e, scene, name); });
    return true;
}

int Assets::RegisterAllScenes(Engine& engine) {
    const fs::path folder = Root() / "scenes";
    std::error_code ec;
    std::vector<std::string> names;
    // Looks in this one folder, not below it. With the error code a missing folder ends the loop
    // instead of throwing.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".json" && IsFile(it->path()))
            names.push_back(it->path().stem().string());
    if (ec) Log::Warning("no scene folder '" + folder.string() + "'");
    // Directory order is unspecified; sorting makes the registration order repeatable.
    std::sort(names.begin(), names.end());
    int count = 0;
    for (const std::string& name : names) count += RegisterSceneFile(engine, name) ? 1 : 0;
    return count;
}

bool Assets::BuildScene(Engine& engine, Scene& scene, const std::string& name) {
    // Everything is read and checked before `scene` is touched, so a failed build returns false
    // and leaves the scene as it was. A scene without "objects" is valid and gets no roots.
    std::unique_lock lock(State().mutex);
    const std::string file = "scenes/" + name + ".json";
    std::string error;
    auto document = CheckRelativePath(name, error) ? LoadDocument(file, error) : nullptr;
    if (!document) {
        Log::Error("scene '" + name + "': " + error);
        return false;
    }
    LoadErrors errors(file);
    std::vector<std::unique_ptr<GameObject>> roots;
    json settings = json::object();
    if (!document->is_object()) {
        errors.AtFile("expected {\"settings\": {...}, \"objects\": [...]}, got " + DescribeJson(*document));
    } else {
        for (const auto& [key, value] : document->items())
            if (key != "objects" && key != "settings")
                errors.AtFile("unknown key '" + key + "' (a scene has \"settings\" and \"objects\")");
        if (auto it = document->find("settings"); it != document->end()) {
            if (it->is_object())
                settings = *it;
            else
                errors.AtFile("settings: expected an object, got " + DescribeJson(*it));
        }
        CachedTemplates templates;
        try {
            auto objects = document->find("objects");
            roots = ObjectTreeReader(errors, &templates)
                        .ReadTrees(objects != document->end() ? *objects : json::array());
        } catch (const std::exception& e) {
            errors.AtFile(std::string("unexpected failure while reading: ") + e.what());
        }
    }
    if (!errors.Empty()) {
        errors.LogAll();
        return false;
    }
    // Set before Adopt, so that creation calls can already read the settings.
    scene.Extension<SceneSettings>().Set(std::move(settings));
    lock.unlock();  // creation calls may load assets themselves
    engine.Adopt(std::move(roots), &scene);
    return true;
}

// --- other documents ----------------------------------------------------------

std::shared_ptr<const json> Assets::LoadJson(std::string_view relativePath) {
    std::lock_guard lock(State().mutex);
    std::string error;
    auto document = LoadDocument(std::string(relativePath), error);
    if (!document) Log::Error(error);
    return document;
}

// --- dumps --------------------------------------------------------------------

json Assets::ToJson(const GameObject& root) {
    return ObjectTreeWriter(TemplatePathOf).Write(root);
}

json Assets::ToJson(Scene& scene) {
    std::vector<const GameObject*> roots;
    for (GameObject* root : scene.Roots()) roots.push_back(root);
    json settings = json::object();
    // A scene without settings writes an empty object. The two keys below are the ones BuildScene
    // reads back.
    if (const auto* existing = scene.FindExtension<SceneSettings>()) settings = existing->All();
    return {{"settings", settings}, {"objects", ObjectTreeWriter(TemplatePathOf).WriteAll(roots)}};
}

void Assets::ClearCache() {
    std::lock_guard lock(State().mutex);
    // The mutex keeps other threads out, so a non-empty `loading` means this call came from inside
    // a load on the same thread.
    if (!State().loading.empty()) {
        assert(!"ClearCache while a template is loading");
        Log::Error("assets: cache not cleared while a template is loading");
        return;
    }
    State().templates.clear();
    State().documents.clear();
}

}  // namespace engine
