/*
 * Builds a small scene around one template, runs a single frame of no duration and saves the
 * resulting draw list as a PNG through the software renderer. Each icon gets its own engine, so
 * nothing in a scene carries over to the next icon. The screen size is shared state: it is set to
 * the icon's size for the render and put back afterwards. The component types and the asset root
 * must be set up before a template is loaded.
 */
#include "tools/icons/IconRenderer.h"

#include <memory>

#include "engine/assets/Assets.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "engine/ui/UiComponents.h"
#include "game/GameComponents.h"
#include "platform/render/SdlDrawer.h"

namespace tools {

void RegisterIconComponents() {
    // The initialiser of a static local runs once, so repeated calls do not register the types
    // again.
    static const bool registered = [] {
        engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
        engine::RegisterRenderComponents(registry);
        engine::RegisterUiComponents(registry);
        engine::RegisterPhysicsComponents(registry);
        zorvell::RegisterGameComponents(registry);
        return true;
    }();
    (void)registered;
}

bool RenderIcon(const IconDef& def, std::string& error) {
    const engine::GameObject* original = engine::Assets::LoadTemplate(def.TemplatePath);
    if (!original) {
        error = "template " + def.TemplatePath + " does not load";
        return false;
    }
    const glm::ivec2 size(def.Size, def.Size);
    // There must be no early return between here and the restore below, or the caller would be
    // left with the icon's screen size. Failures inside the block therefore only set the error and
    // fall through.
    const glm::ivec2 screenBefore = engine::Screen::Size();
    engine::Screen::SetSize(size);

    bool written = false;
    {
        // The inner scope destroys the scene and its render system before the old screen size
        // comes back.
        engine::Engine engine;
        engine::RenderSystem render(engine);

        engine::GameObject& cameraObject = engine.CreateGameObject("IconCamera");
        cameraObject.GetTransform().SetPosition(def.CameraPosition);
        auto& camera = cameraObject.AddComponent<engine::Camera>();
        camera.fieldOfView = def.FieldOfView;
        camera.backgroundColor = glm::vec4(0.0f);  // transparent around the figure
        engine::GameObject& sun = engine.CreateGameObject("IconLight");
        sun.GetTransform().SetEulerAngles({40.0f, -30.0f, 0.0f});
        sun.AddComponent<engine::Light>().intensity = 0.85f;

        engine.Instantiate(*original, glm::vec3(0.0f), engine::EulerToQuat({0.0f, def.Yaw, 0.0f}));
        engine.Frame(0.0f);  // first-frame calls and the drawing, with no time passing

        auto drawer = platform::SdlDrawer::CreateSoftware(size);
        if (!drawer) {
            error = "no software renderer";
        } else {
            // The draw list is filled by the frame above, so drawing has to come after it.
            drawer->Draw(render.GetDrawList());
            written = drawer->SavePng(def.Output);
            if (!written) error = "cannot write " + def.Output.string();
        }
    }
    engine::Screen::SetSize(screenBefore);
    return written;
}

}  // namespace tools
