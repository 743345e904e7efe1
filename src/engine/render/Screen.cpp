/*
 * Holds one process-wide frame size, raised to at least 1 by 1, so Aspect never divides by zero.
 */
#include "engine/render/Screen.h"

#include <algorithm>

namespace engine {

namespace {
glm::ivec2 g_size{540, 960};
}

glm::ivec2 Screen::Size() {
    return g_size;
}

void Screen::SetSize(glm::ivec2 size) {
    g_size = {std::max(1, size.x), std::max(1, size.y)};
}

float Screen::Aspect() {
    return static_cast<float>(g_size.x) / static_cast<float>(g_size.y);
}

}  // namespace engine
