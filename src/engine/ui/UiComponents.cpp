/*
 * Hands each UI component type to a ComponentRegistry, one Register call per type; a new UI
 * component needs its own include and its own call here before scenes and templates can author it.
 */
#include "engine/ui/UiComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/PointerPlane.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

void RegisterUiComponents(ComponentRegistry& registry) {
    registry.Register<Canvas>();
    registry.Register<RectTransform>();
    registry.Register<Image>();
    registry.Register<Text>();
    registry.Register<Outline>();
    registry.Register<ProgressBar>();
    registry.Register<Button>();
    registry.Register<PointerPlane>();
}

}  // namespace engine
