#pragma once
// Draws an engine::DrawList with SDL_Renderer: in a window (an accelerated
// renderer owned by the window) or, for screenshots and headless runs, with
// SDL's software renderer into a surface of its own, which needs no display.
//
//   auto drawer = platform::SdlDrawer::CreateSoftware({540, 960});
//   drawer->Draw(render.GetDrawList());
//   drawer->SavePng("/tmp/shot.png");
//
// The draw list's y axis points up (origin bottom left); SDL's points down,
// so every y is flipped here. Texture coordinates likewise: v = 0 is the
// bottom row of the image. Images are read from the asset root
// (engine::Assets::Root()) with SDL2_image, once per path.

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/DrawList.h"
#include "platform/render/FontCache.h"
#include "platform/render/SurfaceTriangles.h"
#include "platform/render/TtfTextMeasurer.h"

namespace platform {

class SdlDrawer {
public:
    /// Draws with `renderer` (not owned, e.g. a window's).
    explicit SdlDrawer(SDL_Renderer* renderer);
    /// Software renderer into its own ARGB surface of `size` pixels; null when SDL cannot make one.
    static std::unique_ptr<SdlDrawer> CreateSoftware(glm::ivec2 size);
    ~SdlDrawer();
    SdlDrawer(const SdlDrawer&) = delete;
    SdlDrawer& operator=(const SdlDrawer&) = delete;

    /// Clears and draws every command of `list`. A software drawer first
    /// resizes its surface to the list's size. The caller presents a window.
    void Draw(const engine::DrawList& list);

    /// Writes what was drawn last to a PNG file; false (and a log line) on failure.
    bool SavePng(const std::filesystem::path& path) const;
    /// RGBA 0–255 of the pixel at (x, y) counted from the bottom left; zero outside.
    glm::u8vec4 ReadPixel(glm::ivec2 position) const;
    /// Size of the drawing target in pixels.
    glm::ivec2 Size() const;

    SDL_Renderer* Renderer() const { return _renderer; }
    /// The surface of a software drawer, else null.
    SDL_Surface* Surface() const { return _surface; }
    /// Measures text exactly as this drawer draws it.
    engine::TextMeasurer& Measurer() { return _measurer; }

private:
    struct TextEntry {
        SDL_Texture* texture = nullptr;
        glm::ivec2 size{0};
        std::uint64_t lastUsed = 0;
    };

    SdlDrawer() = default;
    bool MakeSoftwareTarget(glm::ivec2 size);
    void DropTextures();
    void DrawTriangles(const engine::DrawList& list, const engine::DrawCommand& command,
                       SDL_Texture* texture);
    void DrawText(const engine::DrawCommand& command);
    void SetClip(const glm::vec4& rect);
    SDL_Texture* ImageTexture(const std::string& path);
    TextEntry* TextTexture(const std::string& text, float size, bool bold, int outline);
    /// Whole surface of what was drawn (the software surface, or read back from the renderer).
    SDL_Surface* Capture(bool& owned) const;

    SDL_Renderer* _renderer = nullptr;
    SDL_Surface* _surface = nullptr;
    bool _ownsRenderer = false;
    glm::ivec2 _size{0};
    std::vector<SDL_Vertex> _scratch;
    std::vector<SurfaceVertex> _surfaceScratch;
    /// The clip in force, SDL pixels (the whole target when none).
    SDL_Rect _clip{0, 0, 0, 0};
    std::map<std::string, SDL_Texture*> _images;
    std::map<std::string, TextEntry> _texts;
    std::uint64_t _frame = 0;
    FontCache _fonts;
    TtfTextMeasurer _measurer{_fonts};
};

}  // namespace platform
