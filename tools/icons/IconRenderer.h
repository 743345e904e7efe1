#pragma once
// Renders an object template (a skin's player) headless with the software
// renderer into a square PNG with a transparent background: the collection
// screen's skin icons are drawn by the game itself, from the same templates
// that play the levels.
//
//   tools::IconDef def{"Skins/Skin_03", "assets/icons/Skins/Skin_03.png"};
//   std::string error;
//   if (!tools::RenderIcon(def, error)) std::cerr << error;
//
// The template is placed at the origin, turned by `Yaw` about y, in the pose
// of its first frame (nothing moves: the frame lasts no time), seen by a
// camera at `CameraPosition` looking along +z under one light. The asset root
// must be set (engine::Assets::SetRoot) and the components registered
// (RegisterIconComponents).

#include <filesystem>
#include <glm/glm.hpp>
#include <string>

namespace tools {

struct IconDef {
    /// Template path ("Skins/Skin_03").
    std::string TemplatePath;
    /// The PNG written.
    std::filesystem::path Output;
    /// Side of the square image, pixels.
    int Size = 256;
    /// Turn of the template about y, degrees (180 faces the camera).
    float Yaw = 150.0f;
    /// Camera position, world units; it looks along +z.
    glm::vec3 CameraPosition{0.0f, 0.62f, -3.6f};
    /// Vertical field of view, degrees.
    float FieldOfView = 21.0f;
};

/// Registers every component type a template may hold (engine, game).
void RegisterIconComponents();
/// Renders `def`; false with `error` filled when the template does not load or the PNG cannot be written.
bool RenderIcon(const IconDef& def, std::string& error);

}  // namespace tools
