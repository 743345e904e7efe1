/*
 * Owns an SDL window and its renderer, from opening the video subsystem to closing it. Create
 * either returns a complete Window or undoes the steps it had finished and fills in the error. The
 * other methods can therefore use both handles without checking them.
 */
#include "platform/window/Window.h"

#include <SDL.h>

#include "engine/log/Log.h"

namespace platform {

std::unique_ptr<Window> Window::Create(const WindowDef& def, std::string& error) {
    // Touch comes as finger events; SDL's mouse events made from touches are
    // dropped by PointerTranslator, and no touches are made from the mouse.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot open the display: ") + SDL_GetError();
        return nullptr;
    }
    Uint32 flags = SDL_WINDOW_SHOWN;
    if (def.Resizable) flags |= SDL_WINDOW_RESIZABLE;
    SDL_Window* window = SDL_CreateWindow(def.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          def.Size.x, def.Size.y, flags);
    if (!window) {
        error = std::string("cannot create the window: ") + SDL_GetError();
        // SDL counts subsystem starts, so each successful start is matched by one quit, here and
        // in the destructor.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    const Uint32 rendererFlags = def.Vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, rendererFlags);
    if (!renderer) {
        error = std::string("cannot create a renderer for the window: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    // Applies to filled shapes and lines, which SDL draws without blending by default; textures
    // have their own blend mode.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    // Reports vsync from the flags the renderer really has, which may differ from what `def` asked
    // for.
    engine::Log::Info("window: {}x{}, video driver {}, renderer {}{}", def.Size.x, def.Size.y,
                      SDL_GetCurrentVideoDriver(), info.name ? info.name : "?",
                      (info.flags & SDL_RENDERER_PRESENTVSYNC) ? ", vsync" : "");
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<Window>(new Window(window, renderer));
}

Window::~Window() {
    // The reverse of the order in Create: the renderer goes before the window it draws in.
    SDL_DestroyRenderer(_renderer);
    SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

glm::ivec2 Window::Size() const {
    glm::ivec2 size{1, 1};
    SDL_GetWindowSize(_window, &size.x, &size.y);
    // At least 1 by 1, so callers can divide by the size.
    return glm::max(size, glm::ivec2(1));
}

glm::ivec2 Window::DrawableSize() const {
    glm::ivec2 size{1, 1};
    if (SDL_GetRendererOutputSize(_renderer, &size.x, &size.y) != 0) return Size();
    return glm::max(size, glm::ivec2(1));
}

void Window::ToggleFullscreen() {
    SDL_SetWindowFullscreen(_window, IsFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool Window::IsFullscreen() const {
    return (SDL_GetWindowFlags(_window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

void Window::Present() {
    SDL_RenderPresent(_renderer);
}

}  // namespace platform
