/*
 * Supplies components whose field lists exercise the asset loader, and a fixture that gives each
 * test its own asset root. The fixture's constructor registers the components and points Assets at
 * a temporary directory; a test then writes files, loads them through Assets and checks the
 * results and the captured log. Types must be registered before a file that names them is loaded.
 * The asset cache outlives a single test, so the fixture empties it on the way out.
 */
#pragma once
// Test components of the asset tests and a fixture that writes asset files
// into a temporary asset root.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/TempDir.h"
#include "engine/assets/Assets.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/log/LogCapture.h"

namespace engine::test {

enum class BoardKind { Plain, Metal, Glass };

// A plain record rather than a component. Its own VisitFields lets TestBoard hold it singly and in
// a list, and errors then carry the nested place, such as 'springs[1].count'.
struct Spring {
    float power = 1.0f;
    int count = 0;
    Ref<GameObject> target;
    void VisitFields(FieldVisitor& v) {
        v.Field("power", power);
        v.Field("count", count);
        v.Field("target", target);
    }
};

class TestHinge : public Component {
    ENGINE_COMPONENT(TestHinge)
public:
    float anchor = 0.5f;
    void VisitFields(FieldVisitor& v) override { v.Field("anchor", anchor); }
};

/// A base class that fields may ask for; only derived types are registered.
class TestShape : public Component {
public:
    float size = 1.0f;
    void VisitFields(FieldVisitor& v) override { v.Field("size", size); }
};

// Inherits VisitFields, so its only authored field is the size of TestShape. It is the registered
// type that can fill a Ref<TestShape>.
class TestBox : public TestShape {
    ENGINE_COMPONENT(TestBox)
};

// Gathers the kinds of field a file can set: numbers, text, vectors, an enum, lists, records,
// references and an asset path. Defaults such as 3 cuts or ids {7} are not zero or empty, so a
// field left alone can be told from one that was reset.
class TestBoard : public Component {
    ENGINE_COMPONENT(TestBoard)
public:
    bool cuttable = true;
    int cuts = 3;
    float length = 1.5f;
    std::string label = "board";
    glm::vec2 anchor{0.25f, 0.0f};
    glm::vec3 offset{1.0f, 2.0f, 3.0f};
    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    // The constructor takes w first, so this is the identity rotation; files give the tilt as
    // three Euler degrees instead.
    glm::quat tilt{1.0f, 0.0f, 0.0f, 0.0f};
    BoardKind kind = BoardKind::Plain;
    std::vector<int> ids{7};
    Spring spring;
    std::vector<Spring> springs;
    Ref<TestHinge> LeftJoint;
    Ref<TestHinge> RightJoint;
    Ref<TestShape> shape;
    Ref<Transform> axis;
    Ref<GameObject> guide;
    std::vector<Ref<TestBoard>> neighbours;
    AssetRef<Template> piece;

    // The strings are the keys used in asset files. A key that matches none of them, such as
    // 'lenght', is reported as no such field, so renaming one here breaks the files and messages
    // that use it.
    void VisitFields(FieldVisitor& v) override {
        v.Field("cuttable", cuttable);
        v.Field("cuts", cuts);
        v.Field("length", length);
        v.Field("label", label);
        v.Field("anchor", anchor);
        v.Field("offset", offset);
        v.Field("color", color);
        v.Field("tilt", tilt);
        v.Field("kind", kind);
        v.Field("ids", ids);
        v.Field("spring", spring);
        v.Field("springs", springs);
        v.Field("LeftJoint", LeftJoint);
        v.Field("RightJoint", RightJoint);
        v.Field("shape", shape);
        v.Field("axis", axis);
        v.Field("guide", guide);
        v.Field("neighbours", neighbours);
        v.Field("piece", piece);
    }
};

class TestPlayer : public Component {
    ENGINE_COMPONENT(TestPlayer)
public:
    float speed = 1.0f;
    Ref<TestHinge> hand;
    void VisitFields(FieldVisitor& v) override {
        v.Field("speed", speed);
        v.Field("hand", hand);
    }
};

class TestSkinSet : public Component {
    ENGINE_COMPONENT(TestSkinSet)
public:
    Ref<TestPlayer> Skin;
    std::vector<Ref<TestPlayer>> skins;
    // Can also point at a whole template with {"template": "path"}, which is how the cycle test
    // closes its loop.
    Ref<GameObject> prefab;
    void VisitFields(FieldVisitor& v) override {
        v.Field("Skin", Skin);
        v.Field("skins", skins);
        v.Field("prefab", prefab);
    }
};

/// Records what it sees at its creation calls.
class TestProbe : public Component {
    ENGINE_COMPONENT(TestProbe)
public:
    std::string lookFor;
    // Shared by all probes and kept from test to test, so a test that reads it has to empty it
    // first.
    static inline std::vector<std::string> seen;
    void VisitFields(FieldVisitor& v) override { v.Field("lookFor", lookFor); }

protected:
    void Awake() override {
        // Looks around during Awake itself, so the record shows whether the other object and the
        // scene settings were already there at that moment. A probe named A that looks for B gives
        // "A misses B" when B is absent and no gravity is set. The object must already be in a
        // scene.
        const bool found = Engine::Current().Find(lookFor) != nullptr;
        const auto* settings = GetGameObject().GetScene()->Extension<SceneSettings>().Find("gravity");
        seen.push_back(GetGameObject().Name() + (found ? " sees " : " misses ") + lookFor +
                       (settings ? " gravity=" + settings->dump() : ""));
    }
};

inline void RegisterAssetTestComponents(ComponentRegistry& registry) {
    registry.Register<TestHinge>();
    registry.Register<TestBox>();
    registry.Register<TestBoard>();
    registry.Register<TestPlayer>();
    registry.Register<TestSkinSet>();
    registry.Register<TestProbe>();
}

/// A fresh asset root per test; files are written with Write.
class AssetFiles : public ::testing::Test {
protected:
    AssetFiles() {
        // Runs for every test on the same global registry, so registering a type again has to be
        // accepted.
        RegisterAssetTestComponents(ComponentRegistry::Global());
        Assets::SetRoot(_dir.Path());
    }
    // Later tests may use the same template paths; without this they would get this test's
    // templates instead of their own files.
    ~AssetFiles() override { Assets::ClearCache(); }

    /// Writes `text` to `relative` under the asset root, creating folders.
    void Write(const std::string& relative, const std::string& text) {
        const std::filesystem::path file = _dir / relative;
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the next load. Binary mode writes the bytes exactly as given.
        std::ofstream(file, std::ios::binary) << text;
    }
    /// Writes templates/<path>.json.
    void WriteTemplate(const std::string& path, const std::string& text) {
        Write("templates/" + path + ".json", text);
    }

    const std::filesystem::path& Root() const { return _dir.Path(); }

    LogCapture log;

private:
    TempDir _dir{"zorvell-assets"};
};

}  // namespace engine::test
