#pragma once
// What one frame draws, built by the engine (world, particles, UI) and drawn
// by platform/ with SDL_Renderer, in a window or into a surface.
//
// Coordinates are screen pixels with the origin at the BOTTOM LEFT (the
// engine's convention); the platform flips y. Commands are drawn in order:
// the world first (already sorted back to front), then the UI on top.
//
//   DrawList list({540, 960});
//   list.AddTriangle(a, b, c);                         // coloured vertices
//   list.AddTexture("sprites/star.png", rect, uv, tint);
//   list.AddText("Level 3", rect, 48.0f, white, TextAlign::Center);

#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace engine {

/// One vertex: pixels (origin bottom left), RGBA 0–1, texture coordinates 0–1.
struct DrawVertex {
    glm::vec2 position{0.0f};
    glm::vec4 color{1.0f};
    glm::vec2 uv{0.0f};
};

/// Clip: from this command on, drawing is limited to `rect` (zero width or
/// height: the whole target again).
enum class DrawKind { Triangles, Texture, Text, Clip };

enum class TextAlign { Left, Center, Right };

struct DrawCommand {
    DrawKind kind = DrawKind::Triangles;
    /// Range in `DrawList::Vertices()` (Triangles and Texture: 3 per triangle).
    std::size_t firstVertex = 0;
    std::size_t vertexCount = 0;
    /// Texture: the image asset path.
    std::string texture;
    /// Text: the UTF-8 text, its pixel size, colour, box (x, y, w, h from the
    /// bottom left) and horizontal alignment; vertically centred in the box.
    std::string text;
    float fontSize = 0.0f;
    glm::vec4 color{1.0f};
    glm::vec4 rect{0.0f};
    TextAlign align = TextAlign::Center;
    /// Text outline width in pixels (0: none) and colour.
    float outlineWidth = 0.0f;
    glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    /// Text: the bold face.
    bool bold = false;
};

class DrawList {
public:
    DrawList() = default;
    explicit DrawList(glm::ivec2 size) : _size(size) {}

    /// Target size in pixels.
    glm::ivec2 Size() const { return _size; }
    void SetSize(glm::ivec2 size) { _size = size; }
    /// Colour the frame is cleared to.
    glm::vec4 ClearColor() const { return _clearColor; }
    void SetClearColor(const glm::vec4& color) { _clearColor = color; }

    void Clear() {
        _vertices.clear();
        _commands.clear();
    }

    /// Untextured triangle; consecutive triangles share one command.
    void AddTriangle(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c) {
        if (_commands.empty() || _commands.back().kind != DrawKind::Triangles) {
            DrawCommand command;
            command.kind = DrawKind::Triangles;
            command.firstVertex = _vertices.size();
            _commands.push_back(command);
        }
        _vertices.push_back(a);
        _vertices.push_back(b);
        _vertices.push_back(c);
        _commands.back().vertexCount += 3;
    }

    /// Axis-aligned solid rectangle (x, y, w, h from the bottom left).
    void AddRect(const glm::vec4& rect, const glm::vec4& color) {
        const DrawVertex p0{{rect.x, rect.y}, color}, p1{{rect.x + rect.z, rect.y}, color},
            p2{{rect.x + rect.z, rect.y + rect.w}, color}, p3{{rect.x, rect.y + rect.w}, color};
        AddTriangle(p0, p1, p2);
        AddTriangle(p0, p2, p3);
    }

    /// Textured rectangle: `uv` is (u0, v0, u1, v1) with v0 at the rectangle's bottom.
    void AddTexture(const std::string& texture, const glm::vec4& rect, const glm::vec4& uv,
                    const glm::vec4& tint) {
        DrawCommand command;
        command.kind = DrawKind::Texture;
        command.texture = texture;
        command.firstVertex = _vertices.size();
        command.vertexCount = 6;
        command.color = tint;
        const DrawVertex p0{{rect.x, rect.y}, tint, {uv.x, uv.y}};
        const DrawVertex p1{{rect.x + rect.z, rect.y}, tint, {uv.z, uv.y}};
        const DrawVertex p2{{rect.x + rect.z, rect.y + rect.w}, tint, {uv.z, uv.w}};
        const DrawVertex p3{{rect.x, rect.y + rect.w}, tint, {uv.x, uv.w}};
        _vertices.insert(_vertices.end(), {p0, p1, p2, p0, p2, p3});
        _commands.push_back(std::move(command));
    }

    void AddText(const std::string& text, const glm::vec4& rect, float fontSize, const glm::vec4& color,
                 TextAlign align = TextAlign::Center, float outlineWidth = 0.0f,
                 const glm::vec4& outlineColor = {0, 0, 0, 1}, bool bold = false) {
        DrawCommand command;
        command.kind = DrawKind::Text;
        command.text = text;
        command.rect = rect;
        command.fontSize = fontSize;
        command.color = color;
        command.align = align;
        command.outlineWidth = outlineWidth;
        command.outlineColor = outlineColor;
        command.bold = bold;
        _commands.push_back(std::move(command));
    }

    /// Limits what follows to `rect` (x, y, w, h from the bottom left).
    void SetClip(const glm::vec4& rect) {
        DrawCommand command;
        command.kind = DrawKind::Clip;
        command.rect = rect;
        _commands.push_back(std::move(command));
    }
    /// Lifts the limit of SetClip.
    void ResetClip() { SetClip(glm::vec4(0.0f)); }

    const std::vector<DrawVertex>& Vertices() const { return _vertices; }
    const std::vector<DrawCommand>& Commands() const { return _commands; }

private:
    glm::ivec2 _size{540, 960};
    glm::vec4 _clearColor{0.0f, 0.0f, 0.0f, 1.0f};
    std::vector<DrawVertex> _vertices;
    std::vector<DrawCommand> _commands;
};

/// Measures text for layout; platform/ implements it with SDL2_ttf.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    /// Width and height in pixels of `text` at `fontSize` pixels.
    virtual glm::vec2 Measure(const std::string& text, float fontSize) = 0;
};

}  // namespace engine
