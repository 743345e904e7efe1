#pragma once
// Registers the UI components under their type names so scenes and
// templates can author them: Canvas, RectTransform, Image, Text, Outline,
// ProgressBar, Button and PointerPlane.

namespace engine {

class ComponentRegistry;

/// Registers every UI component with `registry`.
void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace engine
