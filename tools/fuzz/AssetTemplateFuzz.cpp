// Feeds arbitrary bytes to the template reader as a template file. Any input
// must end in a tree or in error lines: never a crash, a hang or a leak.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "engine/assets/Assets.h"
#include "engine/core/ComponentRegistry.h"

using namespace engine;

namespace {

// A plain struct with its own VisitFields, used by the board both as a single field and as a list
// element, so nested objects are read in both places.
struct Part {
    float power = 1.0f;
    Ref<GameObject> target;
    void VisitFields(FieldVisitor& v) {
        v.Field("power", power);
        v.Field("target", target);
    }
};

class FuzzHinge : public Component {
    ENGINE_COMPONENT(FuzzHinge)
public:
    float anchor = 0.5f;
    void VisitFields(FieldVisitor& v) override { v.Field("anchor", anchor); }
};

// Holds a field of each kind the fuzzer aims at: scalars, text, vectors, a quaternion, nested
// structs, lists of lists, and references to objects, components and templates. A reference to its
// own type lets an input form cycles.
class FuzzBoard : public Component {
    ENGINE_COMPONENT(FuzzBoard)
public:
    bool b = false;
    int i = 0;
    std::string s;
    glm::vec3 v3{0.0f};
    glm::vec4 colour{1.0f};
    glm::quat q{1.0f, 0.0f, 0.0f, 0.0f};
    Part part;
    std::vector<Part> parts;
    std::vector<std::vector<int>> grid;
    Ref<FuzzHinge> hinge;
    Ref<Transform> axis;
    std::vector<Ref<FuzzBoard>> boards;
    AssetRef<Template> piece;
    void VisitFields(FieldVisitor& v) override {
        v.Field("b", b);
        v.Field("i", i);
        v.Field("s", s);
        v.Field("v3", v3);
        v.Field("colour", colour);
        v.Field("q", q);
        v.Field("part", part);
        v.Field("parts", parts);
        v.Field("grid", grid);
        v.Field("hinge", hinge);
        v.Field("axis", axis);
        v.Field("boards", boards);
        v.Field("piece", piece);
    }
};

}  // namespace

// libFuzzer calls this once before the first input. The component types and the asset root have to
// be in place by then, as the inputs refer to both.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ComponentRegistry::Global().Register<FuzzHinge>();
    ComponentRegistry::Global().Register<FuzzBoard>();
    // One real template, so {"template": "Parts/Hinge"} can succeed too.
    const auto root = std::filesystem::temp_directory_path() / "zorvell-fuzz-assets";
    // An output stream does not create missing folders, so they are made first.
    std::filesystem::create_directories(root / "templates/Parts");
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before any input can load it.
    std::ofstream(root / "templates/Parts/Hinge.json")
        << R"({ "name": "Hinge", "components": [ { "type": "FuzzHinge" } ], "children": [ { "name": "Pin" } ] })";
    Assets::SetRoot(root);
    return 0;
}

// The bytes are not null-terminated, so the text is passed with its size. A tree that was read is
// also written back to JSON, which walks all that was built.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    LoadErrors errors("fuzz.json");
    auto tree = Assets::ReadTemplateText(std::string_view(reinterpret_cast<const char*>(data), size), errors);
    if (tree)
        (void)Assets::ToJson(*tree).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    else if (errors.Empty())
        std::abort();  // a failure must say why
    return 0;
}
