#pragma once
// Small builders for the UI that the stand-ins make in code (the ad overlays,
// the rating dialog): objects, their layout, a solid or rounded fill and a
// centred label. Sizes and positions are reference pixels (1080×1920).
//
//   engine::GameObject& card = platform::Child(engine, "Card", shade);
//   platform::Place(card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {860, 760});
//   platform::Fill(card, engine::Sprite::ROUNDED, colour);
//   platform::Label(engine, "Title", card, 80.0f, text, {0.5f, 0.84f}, {780, 130}).SetText("Hi");

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace platform {

/// A new object named `name` under `parent`.
engine::GameObject& Child(engine::Engine& engine, const char* name, engine::GameObject& parent);
/// Gives `object` a RectTransform with these anchors, pivot, anchored position and size.
engine::RectTransform& Place(engine::GameObject& object, glm::vec2 anchorMin, glm::vec2 anchorMax,
                             glm::vec2 pivot, glm::vec2 position, glm::vec2 size);
/// Gives `object` an Image of the built-in sprite `sprite` tinted `color`.
engine::Image& Fill(engine::GameObject& object, const char* sprite, const glm::vec4& color);
/// A child of `parent` of `size`, centred on the point `anchor` of its parent.
engine::GameObject& Box(engine::Engine& engine, const char* name, engine::GameObject& parent,
                        glm::vec2 anchor, glm::vec2 size);
/// A centred, best-fit text label in a Box.
engine::Text& Label(engine::Engine& engine, const char* name, engine::GameObject& parent, float fontSize,
                    const glm::vec4& color, glm::vec2 anchor, glm::vec2 size);

}  // namespace platform
