/*
 * Replays a draw list command by command on an SDL renderer, turning positions from y up to y down
 * as it goes. With a surface of its own, untextured triangles are written straight into the pixels
 * while images and text go through SDL, so queued SDL work has to be flushed before the two mix.
 * Images and rendered text are cached as textures that belong to the current renderer and are
 * dropped whenever that renderer is replaced. The capture methods read back the target that Draw
 * left behind.
 */
#include "platform/render/SdlDrawer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/assets/Assets.h"
#include "engine/log/Log.h"
#include "platform/render/SurfaceTriangles.h"

namespace platform {

namespace {

// Text textures not drawn for this many frames are released.
constexpr std::uint64_t TEXT_KEEP_FRAMES = 120;

Uint8 ToByte(float channel) {
    // Rounded to nearest; NaN counts as 0.
    const float scaled = channel > 0.0f ? std::min(channel, 1.0f) * 255.0f + 0.5f : 0.0f;
    return static_cast<Uint8>(scaled);
}

SDL_Color ToColor(const glm::vec4& color) {
    return SDL_Color{ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
}

}  // namespace

SdlDrawer::SdlDrawer(SDL_Renderer* renderer) : _renderer(renderer) {
    int w = 0, h = 0;
    // If the query fails the size stays 0x0; Draw asks again each frame.
    if (_renderer && SDL_GetRendererOutputSize(_renderer, &w, &h) == 0) _size = {w, h};
}

std::unique_ptr<SdlDrawer> SdlDrawer::CreateSoftware(glm::ivec2 size) {
    // The default constructor is private, so std::make_unique cannot call it.
    std::unique_ptr<SdlDrawer> drawer(new SdlDrawer());
    if (!drawer->MakeSoftwareTarget(size)) return nullptr;
    return drawer;
}

SdlDrawer::~SdlDrawer() {
    // Teardown runs from dependent to dependency: textures belong to the renderer, and the
    // software renderer draws into the surface.
    DropTextures();
    if (_ownsRenderer && _renderer) SDL_DestroyRenderer(_renderer);
    if (_surface) SDL_FreeSurface(_surface);
}

bool SdlDrawer::MakeSoftwareTarget(glm::ivec2 size) {
    size = glm::max(size, glm::ivec2(1));
    // Destroying a renderer also frees its textures, so the caches must be emptied first or they
    // would keep dangling pointers.
    DropTextures();
    if (_ownsRenderer && _renderer) SDL_DestroyRenderer(_renderer);
    if (_surface) SDL_FreeSurface(_surface);
    // Cleared before anything can fail, so that an early return does not leave the destructor a
    // renderer that is already destroyed.
    _renderer = nullptr;
    _surface = SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!_surface) {
        engine::Log::Error(std::string("cannot create a drawing surface: ") + SDL_GetError());
        return false;
    }
    _renderer = SDL_CreateSoftwareRenderer(_surface);
    if (!_renderer) {
        engine::Log::Error(std::string("cannot create the software renderer: ") + SDL_GetError());
        SDL_FreeSurface(_surface);
        _surface = nullptr;
        return false;
    }
    _ownsRenderer = true;
    _size = size;
    return true;
}

void SdlDrawer::DropTextures() {
    for (auto& [path, texture] : _images)
        if (texture) SDL_DestroyTexture(texture);
    _images.clear();
    for (auto& [key, entry] : _texts)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
    _texts.clear();
}

glm::ivec2 SdlDrawer::Size() const {
    return _size;
}

void SdlDrawer::Draw(const engine::DrawList& list) {
    if (_surface && list.Size() != _size) MakeSoftwareTarget(list.Size());
    if (!_renderer) return;
    // A window can be resized between frames, so its size is read again before any y is flipped
    // with it.
    if (!_surface) {
        int w = 0, h = 0;
        if (SDL_GetRendererOutputSize(_renderer, &w, &h) == 0) _size = {w, h};
    }
    // Counted before drawing, so text used in this frame is stamped with the current number and
    // survives the sweep below.
    ++_frame;
    SDL_RenderSetClipRect(_renderer, nullptr);
    // Mirrors SDL's clip for SurfaceTriangles, which writes pixels without going through the
    // renderer and would not see SDL's own.
    _clip = SDL_Rect{0, 0, _size.x, _size.y};
    const SDL_Color clear = ToColor(list.ClearColor());
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(_renderer);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    for (const engine::DrawCommand& command : list.Commands()) {
        switch (command.kind) {
            case engine::DrawKind::Triangles:
                DrawTriangles(list, command, nullptr);
                break;
            case engine::DrawKind::Texture:
                if (SDL_Texture* texture = ImageTexture(command.texture))
                    DrawTriangles(list, command, texture);
                break;
            case engine::DrawKind::Text:
                DrawText(command);
                break;
            case engine::DrawKind::Clip:
                SetClip(command.rect);
                break;
        }
    }
    SDL_RenderSetClipRect(_renderer, nullptr);
    // Release text that is no longer shown.
    for (auto it = _texts.begin(); it != _texts.end();) {
        // Text last used in frame 10 is kept through frame 130 and released in frame 131. lastUsed
        // is never ahead of _frame, so the unsigned difference does not wrap.
        if (_frame - it->second.lastUsed > TEXT_KEEP_FRAMES) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = _texts.erase(it);
        } else {
            ++it;
        }
    }
    // SDL may still hold queued commands; the flush makes the surface complete for Capture and for
    // callers of Surface().
    if (_surface) SDL_RenderFlush(_renderer);
}

void SdlDrawer::DrawTriangles(const engine::DrawList& list, const engine::DrawCommand& command,
                              SDL_Texture* texture) {
    const auto& vertices = list.Vertices();
    // A command whose range runs past the vertex list is skipped whole.
    if (command.firstVertex + command.vertexCount > vertices.size()) return;
    const float height = static_cast<float>(_size.y);
    if (_surface && !texture) {
        // Straight into the surface, once what SDL has queued is drawn.
        SDL_RenderFlush(_renderer);
        _surfaceScratch.resize(command.vertexCount);
        for (std::size_t i = 0; i < command.vertexCount; ++i) {
            const engine::DrawVertex& v = vertices[command.firstVertex + i];
            _surfaceScratch[i] = {v.position.x, height - v.position.y, ToColor(v.color)};
        }
        // Fill returns false when the surface is not in the format it writes; the triangles then
        // take the SDL route below. An empty clip counts as done.
        if (SurfaceTriangles::Fill(_surface, _clip, _surfaceScratch.data(), _surfaceScratch.size())) return;
    }
    _scratch.resize(command.vertexCount);
    for (std::size_t i = 0; i < command.vertexCount; ++i) {
        const engine::DrawVertex& v = vertices[command.firstVertex + i];
        _scratch[i].position = SDL_FPoint{v.position.x, height - v.position.y};
        _scratch[i].color = ToColor(v.color);
        _scratch[i].tex_coord = SDL_FPoint{v.uv.x, 1.0f - v.uv.y};
    }
    if (texture) {
        SDL_RenderGeometry(_renderer, texture, _scratch.data(), static_cast<int>(_scratch.size()), nullptr,
                           0);
        return;
    }
    // Opaque runs of triangles go without blending: the software renderer
    // fills them much faster, and the result is the same.
    const std::size_t usable = _scratch.size() - _scratch.size() % 3;  // whole triangles only
    // Neighbouring triangles of the same kind share one call, which keeps the drawing order. With
    // two opaque triangles and then a translucent one, vertices 0 to 5 go out unblended and 6 to 8
    // blended. A triangle is opaque only if all three corners have alpha 255, since alpha is
    // interpolated between them.
    std::size_t start = 0;
    while (start < usable) {
        const bool opaque = _scratch[start].color.a == 255 && _scratch[start + 1].color.a == 255 &&
                            _scratch[start + 2].color.a == 255;
        std::size_t end = start + 3;
        while (end < usable) {
            const bool next = _scratch[end].color.a == 255 && _scratch[end + 1].color.a == 255 &&
                              _scratch[end + 2].color.a == 255;
            if (next != opaque) break;
            end += 3;
        }
        SDL_SetRenderDrawBlendMode(_renderer, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(_renderer, nullptr, _scratch.data() + start, static_cast<int>(end - start),
                           nullptr, 0);
        start = end;
    }
    // Back to the mode Draw set up for the whole list.
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
}

void SdlDrawer::SetClip(const glm::vec4& rect) {
    // A rectangle without width or height means no clipping, not an empty clip.
    if (rect.z <= 0.0f || rect.w <= 0.0f) {
        SDL_RenderSetClipRect(_renderer, nullptr);
        _clip = SDL_Rect{0, 0, _size.x, _size.y};
        return;
    }
    // Edges round outwards so that partly covered pixels stay visible: x 10.4 with width 20.2
    // spans 10 to 31.
    const int x0 = static_cast<int>(std::floor(rect.x)), x1 = static_cast<int>(std::ceil(rect.x + rect.z));
    // The upper edge in SDL's terms is the far end of the rectangle: on a target 960 high, y 100
    // with height 50 gives top 810 and bottom 860.
    const int top = static_cast<int>(std::floor(static_cast<float>(_size.y) - (rect.y + rect.w)));
    const int bottom = static_cast<int>(std::ceil(static_cast<float>(_size.y) - rect.y));
    const SDL_Rect clip{x0, top, x1 - x0, bottom - top};
    SDL_RenderSetClipRect(_renderer, &clip);
    _clip = clip;
}

SDL_Texture* SdlDrawer::ImageTexture(const std::string& path) {
    // A null hit is a load that failed before. The cache is emptied when the software target is
    // remade, so images are then loaded, and failures logged, again.
    if (auto it = _images.find(path); it != _images.end()) return it->second;
    SDL_Texture* texture = nullptr;
    bool safe = !path.empty() && std::filesystem::path(path).is_relative();
    // Any ".." part is refused, even where the path would resolve to a place inside the folder, as
    // in "a/../b.png".
    for (const auto& part : std::filesystem::path(path))
        if (part == "..") safe = false;
    if (!safe) {
        engine::Log::Error("image '" + path + "': not a path inside the assets folder; not drawn");
    } else {
        const std::filesystem::path file = engine::Assets::Root() / path;
        texture = IMG_LoadTexture(_renderer, file.string().c_str());
        if (!texture)
            engine::Log::Error("image " + file.string() + ": " + IMG_GetError() + "; not drawn");
        else
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    _images[path] = texture;  // a missing image is reported once
    return texture;
}

SdlDrawer::TextEntry* SdlDrawer::TextTexture(const std::string& text, float size, bool bold, int outline) {
    // Holds everything that shapes the glyphs, but not the colour. Bold "Hi" at size 17.6 without
    // outline becomes "18b0:Hi"; the size is rounded as FontCache does, so nearby sizes share a
    // texture. The free text comes last, where it cannot be mistaken for another field.
    const std::string key =
        std::to_string(std::lround(size)) + (bold ? "b" : "r") + std::to_string(outline) + ":" + text;
    if (auto it = _texts.find(key); it != _texts.end()) {
        // Failed entries are stamped too, so text that cannot be rendered is not tried again while
        // it keeps being requested.
        it->second.lastUsed = _frame;
        return it->second.texture ? &it->second : nullptr;
    }
    TextEntry entry;
    entry.lastUsed = _frame;
    if (TTF_Font* font = _fonts.Get(size, bold, outline)) {
        // White glyphs; the colour is applied per draw as a modulation.
        SDL_Surface* glyphs =
            TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255}, 0);
        if (glyphs) {
            entry.texture = SDL_CreateTextureFromSurface(_renderer, glyphs);
            entry.size = {glyphs->w, glyphs->h};
            SDL_FreeSurface(glyphs);
            if (entry.texture) SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
        }
    }
    // std::map does not move its elements, so the returned pointer stays valid while other text is
    // added.
    auto& stored = _texts[key] = entry;
    return stored.texture ? &stored : nullptr;
}

void SdlDrawer::DrawText(const engine::DrawCommand& command) {
    if (command.text.empty() || command.fontSize <= 0.0f) return;
    const int outline = static_cast<int>(std::lround(std::max(0.0f, command.outlineWidth)));
    // The body is laid out first because its size, without the outline, decides the position; text
    // therefore does not shift when an outline is added.
    TextEntry* body = TextTexture(command.text, command.fontSize, command.bold, 0);
    if (!body) return;
    // Placement of the text body inside the box (box y from the bottom).
    const glm::vec4& box = command.rect;
    // For a box at x 100 of width 200 and text 80 wide, centring gives 160 and right alignment
    // 220.
    float x = box.x;
    if (command.align == engine::TextAlign::Center)
        x = box.x + (box.z - static_cast<float>(body->size.x)) * 0.5f;
    else if (command.align == engine::TextAlign::Right)
        x = box.x + box.z - static_cast<float>(body->size.x);
    const float boxTop = static_cast<float>(_size.y) - (box.y + box.w);
    // Text taller than the box sticks out equally above and below.
    const float y = boxTop + (box.w - static_cast<float>(body->size.y)) * 0.5f;
    auto blit = [&](TextEntry& entry, float left, float top, const glm::vec4& color) {
        const SDL_Color c = ToColor(color);
        // Modulation stays on the cached texture, which other commands may share, so it is set
        // before every copy.
        SDL_SetTextureColorMod(entry.texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(entry.texture, c.a);
        // Whole-pixel positions keep the glyphs from being resampled and blurred.
        const SDL_FRect target{std::round(left), std::round(top), static_cast<float>(entry.size.x),
                               static_cast<float>(entry.size.y)};
        SDL_RenderCopyF(_renderer, entry.texture, nullptr, &target);
    };
    // The outlined glyphs extend by the outline on each side, so they start that much further up
    // and left. They are drawn first, leaving the body on top.
    if (outline > 0)
        if (TextEntry* ring = TextTexture(command.text, command.fontSize, command.bold, outline))
            blit(*ring, x - static_cast<float>(outline), y - static_cast<float>(outline),
                 command.outlineColor);
    blit(*body, x, y, command.color);
}

// Tells the caller through owned whether to free the result: the software surface is lent, while a
// copy read back from a window's renderer is handed over.
SDL_Surface* SdlDrawer::Capture(bool& owned) const {
    owned = false;
    if (_surface) return _surface;
    if (!_renderer) return nullptr;
    SDL_Surface* copy = SDL_CreateRGBSurfaceWithFormat(0, _size.x, _size.y, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!copy) return nullptr;
    if (SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, copy->pixels, copy->pitch) != 0) {
        SDL_FreeSurface(copy);
        return nullptr;
    }
    owned = true;
    return copy;
}

bool SdlDrawer::SavePng(const std::filesystem::path& path) const {
    bool owned = false;
    SDL_Surface* surface = Capture(owned);
    if (!surface) {
        engine::Log::Error("screenshot " + path.string() + ": nothing to capture (" + SDL_GetError() + ")");
        return false;
    }
    const bool ok = IMG_SavePNG(surface, path.string().c_str()) == 0;
    if (!ok) engine::Log::Error("screenshot " + path.string() + ": " + IMG_GetError());
    // Freeing a lent surface would destroy the drawer's own target.
    if (owned) SDL_FreeSurface(surface);
    return ok;
}

glm::u8vec4 SdlDrawer::ReadPixel(glm::ivec2 position) const {
    if (position.x < 0 || position.y < 0 || position.x >= _size.x || position.y >= _size.y)
        return glm::u8vec4(0);
    bool owned = false;
    SDL_Surface* surface = Capture(owned);
    if (!surface) return glm::u8vec4(0);
    // Rows are stored from the top: on a target 960 high, position y 0 is row 959.
    const int row = _size.y - 1 - position.y;
    Uint32 raw = 0;
    SDL_LockSurface(surface);
    const auto* pixels = static_cast<const Uint8*>(surface->pixels);
    // Both kinds of captured surface use 4 bytes per pixel. The row offset goes by pitch, since
    // rows may be padded.
    std::memcpy(&raw, pixels + row * surface->pitch + position.x * 4, sizeof raw);
    SDL_UnlockSurface(surface);
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRGBA(raw, surface->format, &r, &g, &b, &a);
    if (owned) SDL_FreeSurface(surface);
    return {r, g, b, a};
}

}  // namespace platform
