// Every shipped skin is the base player plus a look: the same body, collider,
// mass, walker and player fields, so a stage's solution holds in any skin.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "SkinFixture.h"

using namespace zorvell;
using nlohmann::json;

namespace {

/// `node` without its MeshRenderers, and without the children that `base`
/// lacks when they hold nothing but MeshRenderers (a hat, a cape).
json WithoutLook(const json& node, const json* base) {
    json out = node;
    json components = json::array();
    for (const json& c : node.value("components", json::array()))
        if (c.value("type", "") != "MeshRenderer") components.push_back(c);
    out["components"] = components;
    json children = json::array();
    for (const json& child : node.value("children", json::array())) {
        const json* baseChild = nullptr;
        if (base && base->contains("children"))
            for (const json& b : base->at("children"))
                if (b.value("name", "") == child.value("name", "")) baseChild = &b;
        json stripped = WithoutLook(child, baseChild);
        const bool lookOnly = stripped["components"].empty() && stripped["children"].empty();
        if (!baseChild && lookOnly) continue;
        children.push_back(stripped);
    }
    out["children"] = children;
    return out;
}

class SkinTemplatesTest : public test::SkinFixture {};

TEST_F(SkinTemplatesTest, EverySkinPlaysLikeTheBasePlayerAndLooksItsOwn) {
    const engine::GameObject* base = engine::Assets::LoadTemplate("Characters/Player");
    ASSERT_NE(base, nullptr);
    const json baseJson = engine::Assets::ToJson(*base);
    const json body = WithoutLook(baseJson, &baseJson);

    // The skins the game scene lists, in award order, each with its icon.
    auto scene = engine::Assets::LoadJson("scenes/GameScene.json");
    ASSERT_NE(scene, nullptr);
    json sets;
    for (const json& object : (*scene)["objects"])
        for (const json& component : object.value("components", json::array()))
            if (component["type"] == "SkinCollection") sets = component["fields"]["_skinSets"];
    ASSERT_GE(sets.size(), 10u);

    std::set<std::string> looks;
    for (std::size_t i = 0; i < sets.size(); ++i) {
        const std::string path = sets[i]["Skin"]["template"];
        SCOPED_TRACE(path);
        EXPECT_EQ(sets[i]["Id"], static_cast<int>(i) + 1);
        EXPECT_TRUE(std::filesystem::is_regular_file(engine::Assets::Root() /
                                                     sets[i]["CollectionIcon"].get<std::string>()));
        const engine::GameObject* skin = engine::Assets::LoadTemplate(path);
        ASSERT_NE(skin, nullptr);
        const json skinJson = engine::Assets::ToJson(*skin);
        EXPECT_EQ(WithoutLook(skinJson, &baseJson), body)
            << "collider, mass, walker and player as the base's";
        EXPECT_TRUE(looks.insert(skinJson.dump()).second) << "a look of its own";
    }
}

}  // namespace
