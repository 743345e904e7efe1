/*
 * Builds UI objects in layers: Box creates a child through Child and sizes it through Place, and
 * Label adds text to such a Box. Fill adds an image to an object that already exists. Each call
 * adds a new component or object, so calling one twice doesn't update the first result.
 */
#include "platform/services/OverlayWidgets.h"

#include "engine/ui/Sprite.h"

namespace platform {

engine::GameObject& Child(engine::Engine& engine, const char* name, engine::GameObject& parent) {
    return engine.CreateGameObject(name, &parent.GetTransform());
}

engine::RectTransform& Place(engine::GameObject& object, glm::vec2 anchorMin, glm::vec2 anchorMax,
                             glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
    auto& layout = object.AddComponent<engine::RectTransform>();
    layout.SetAnchors(anchorMin, anchorMax);
    layout.SetPivot(pivot);
    layout.SetAnchoredPosition(position);
    layout.SetSizeDelta(size);
    return layout;
}

engine::Image& Fill(engine::GameObject& object, const char* sprite, const glm::vec4& color) {
    auto& image = object.AddComponent<engine::Image>();
    image.SetSprite(engine::BuiltInSprite(sprite));
    image.SetColor(color);
    return image;
}

engine::GameObject& Box(engine::Engine& engine, const char* name, engine::GameObject& parent,
                        glm::vec2 anchor, glm::vec2 size) {
    engine::GameObject& object = Child(engine, name, parent);
    // With both anchors on one point, the size delta is the whole size, not an offset from the
    // parent's size: {640, 130} gives 640 by 130 whatever the parent measures.
    Place(object, anchor, anchor, {0.5f, 0.5f}, {0.0f, 0.0f}, size);
    return object;
}

engine::Text& Label(engine::Engine& engine, const char* name, engine::GameObject& parent, float fontSize,
                    const glm::vec4& color, glm::vec2 anchor, glm::vec2 size) {
    auto& text = Box(engine, name, parent, anchor, size).AddComponent<engine::Text>();
    text.SetFontSize(fontSize);
    text.SetColor(color);
    text.SetAlignment(engine::TextAnchor::MiddleCenter);
    text.SetBestFit(true);
    return text;
}

}  // namespace platform
