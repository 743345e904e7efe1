#pragma once
// The game's window: an SDL window with an SDL_Renderer (vsync), portrait
// 540×960 by default, resizable, fullscreen on F11 (desktop resolution).
//
//   std::string error;
//   auto window = platform::Window::Create({}, error);   // null + error when no display
//   SDL_Renderer* renderer = window->Renderer();         // draw the frame's DrawList here
//   window->Present();
//
// Sizes: `Size` is in window coordinates (what mouse events use);
// `DrawableSize` in renderer pixels (what DrawLists and pointer samples use).
// They differ only on high-density displays.

#include <glm/glm.hpp>
#include <memory>
#include <string>

struct SDL_Window;
struct SDL_Renderer;

namespace platform {

struct WindowDef {
    std::string Title = "Zorvell";
    /// Window size in window coordinates.
    glm::ivec2 Size{540, 960};
    bool Resizable = true;
    /// Present waits for the display's refresh.
    bool Vsync = true;
};

class Window {
public:
    /// Opens SDL's video subsystem and the window; null (and `error`) on failure.
    static std::unique_ptr<Window> Create(const WindowDef& def, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* Handle() const { return _window; }
    SDL_Renderer* Renderer() const { return _renderer; }
    /// Window coordinates.
    glm::ivec2 Size() const;
    /// Renderer output in pixels.
    glm::ivec2 DrawableSize() const;

    /// Switches between a window and fullscreen at the desktop's resolution.
    void ToggleFullscreen();
    bool IsFullscreen() const;

    /// Shows the frame (waits for vsync when enabled).
    void Present();

private:
    Window(SDL_Window* window, SDL_Renderer* renderer) : _window(window), _renderer(renderer) {}
    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
};

}  // namespace platform
