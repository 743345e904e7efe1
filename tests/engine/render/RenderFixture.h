#pragma once
// A live engine with the render module, a 540×960 screen and helpers that
// build objects in code.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/AssetRoot.h"
#include "common/EngineStack.h"
#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/render/Render.h"

namespace engine::test {

class RenderFixture : public ::testing::Test {
protected:
    /// A camera at `position` looking along +z (rotated by `euler` degrees), tagged "MainCamera".
    Camera& MakeCamera(const glm::vec3& position = {0, 0, -10}, const glm::vec3& euler = {0, 0, 0}) {
        GameObject& o = engine.CreateGameObject("Main Camera");
        o.SetTag("MainCamera");
        o.GetTransform().SetPosition(position);
        o.GetTransform().SetEulerAngles(euler);
        return o.AddComponent<Camera>();
    }

    /// A box renderer with its own shared material of `color`.
    MeshRenderer& MakeShape(const std::string& name, MeshShape shape, const glm::vec3& position,
                            const glm::vec4& color, const glm::vec3& scale = glm::vec3(1.0f)) {
        GameObject& o = engine.CreateGameObject(name);
        o.GetTransform().SetPosition(position);
        o.GetTransform().SetLocalScale(scale);
        auto& renderer = o.AddComponent<MeshRenderer>();
        renderer.mesh = shape;
        renderer.SetSharedMaterial(std::make_shared<Material>(name, color));
        return renderer;
    }

    /// Frames of `dt` seconds (exact in binary, so times add up exactly).
    void Frames(int count, float dt = 0.125f) {
        for (int i = 0; i < count; ++i) engine.Frame(dt);
    }

    EngineStack stack{{.Assets = AssetsDir(), .ScreenSize = glm::ivec2(540, 960)}};
    Engine& engine = stack.GetEngine();
};

}  // namespace engine::test
