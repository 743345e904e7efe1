#include "platform/render/SurfaceTriangles.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace platform {

namespace {

std::uint32_t Pack(const SDL_Color& c) {
    return (std::uint32_t{c.a} << 24) | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
}

// Source over: out = s·a + d·(1 − a) per colour channel; alpha a + d·(1 − a)
// (the source's alpha byte taken as 255 gives that). Two channels at a time,
// divided by 255 with rounding.
std::uint32_t Blend(std::uint32_t dst, const SDL_Color& c) {
    const std::uint32_t a = c.a, keep = 255u - a;
    const std::uint32_t srcRb = (std::uint32_t{c.r} << 16) | c.b, srcAg = (255u << 16) | c.g;
    auto divide255 = [](std::uint32_t pair) {
        pair += 0x00800080u;
        return ((pair + ((pair >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
    };
    const std::uint32_t rb = divide255(srcRb * a + (dst & 0x00ff00ffu) * keep);
    const std::uint32_t ag = divide255(srcAg * a + ((dst >> 8) & 0x00ff00ffu) * keep);
    return rb | (ag << 8);
}

// Blend over a run of pixels with one colour: byte by byte in 16-bit
// arithmetic (s·a + d·(255 − a) stays below 2^16), which the compiler turns
// into vector code. Bytes of an ARGB8888 pixel lie B, G, R, A in memory.
void BlendSpan(std::uint32_t* pixels, int count, const SDL_Color& c) {
    static_assert(SDL_BYTEORDER == SDL_LIL_ENDIAN || SDL_BYTEORDER == SDL_BIG_ENDIAN);
    const std::uint16_t a = c.a, keep = static_cast<std::uint16_t>(255 - a);
    std::uint16_t source[4];
    const Uint8 channels[4] = {c.b, c.g, c.r, 255};
    for (int i = 0; i < 4; ++i) {
        const int at = SDL_BYTEORDER == SDL_LIL_ENDIAN ? i : 3 - i;
        source[at] = static_cast<std::uint16_t>(channels[i] * a + 128);
    }
    auto* bytes = reinterpret_cast<std::uint8_t*>(pixels);
    for (int p = 0; p < count; ++p, bytes += 4) {
        for (int i = 0; i < 4; ++i) {
            const std::uint16_t v = static_cast<std::uint16_t>(source[i] + bytes[i] * keep);
            bytes[i] = static_cast<std::uint8_t>((v + (v >> 8)) >> 8);
        }
    }
}

bool SameColor(const SDL_Color& a, const SDL_Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// First pixel index whose centre is at or right of (or below) `edge`:
// ceil(edge − 0.5) without the library call (edges are clamped to the
// surface's range first, so the int conversion is safe).
int FirstCentreAtOrAfter(float edge) {
    const float e = std::clamp(edge - 0.5f, -1.0e6f, 1.0e6f);
    const int truncated = static_cast<int>(e);
    return truncated + (static_cast<float>(truncated) < e ? 1 : 0);
}

void FillOne(SDL_Surface* surface, const SDL_Rect& clip, SurfaceVertex a, SurfaceVertex b, SurfaceVertex c) {
    for (const SurfaceVertex* v : {&a, &b, &c})
        if (!std::isfinite(v->x) || !std::isfinite(v->y)) return;
    const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (area == 0.0f) return;
    const bool uniform = SameColor(a.color, b.color) && SameColor(b.color, c.color);
    // Corners kept unsorted for the colour weights; sorted by y for the spans.
    const SurfaceVertex corner[3] = {a, b, c};
    if (a.y > b.y) std::swap(a, b);
    if (b.y > c.y) std::swap(b, c);
    if (a.y > b.y) std::swap(a, b);

    const int rowFirst = std::max(clip.y, FirstCentreAtOrAfter(a.y));
    const int rowEnd = std::min(clip.y + clip.h, FirstCentreAtOrAfter(c.y));
    const int columnFirst = clip.x, columnEnd = clip.x + clip.w;
    const std::uint32_t packed = Pack(a.color);
    const bool opaque = a.color.a == 255;

    auto* pixels = static_cast<std::uint8_t*>(surface->pixels);
    // x along each edge is x0 + (y − y0)·slope; the long edge a–c spans
    // every row, the short one is a–b above b and b–c below it.
    const float slopeLong = (c.x - a.x) / (c.y - a.y);
    const float slopeTop = b.y > a.y ? (b.x - a.x) / (b.y - a.y) : 0.0f;
    const float slopeBottom = c.y > b.y ? (c.x - b.x) / (c.y - b.y) : 0.0f;
    for (int row = rowFirst; row < rowEnd; ++row) {
        const float y = static_cast<float>(row) + 0.5f;
        const float xLong = a.x + (y - a.y) * slopeLong;
        const float xShort = y < b.y ? a.x + (y - a.y) * slopeTop : b.x + (y - b.y) * slopeBottom;
        const int first = std::max(columnFirst, FirstCentreAtOrAfter(std::min(xLong, xShort)));
        const int end = std::min(columnEnd, FirstCentreAtOrAfter(std::max(xLong, xShort)));
        if (first >= end) continue;
        auto* line =
            reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(row) * surface->pitch);
        if (uniform) {
            if (opaque) {
                std::fill(line + first, line + end, packed);
            } else {
                BlendSpan(line + first, end - first, a.color);
            }
            continue;
        }
        for (int x = first; x < end; ++x) {
            // Barycentric weights of the pixel centre over the original corners.
            const float px = static_cast<float>(x) + 0.5f;
            const auto weight = [&](const SurfaceVertex& p, const SurfaceVertex& q) {
                return std::clamp(((q.x - p.x) * (y - p.y) - (q.y - p.y) * (px - p.x)) / area, 0.0f, 1.0f);
            };
            const float w0 = weight(corner[1], corner[2]), w1 = weight(corner[2], corner[0]);
            const float w2 = std::max(0.0f, 1.0f - w0 - w1);
            auto mix = [&](Uint8 SDL_Color::*channel) {
                const float v = w0 * static_cast<float>(corner[0].color.*channel) +
                                w1 * static_cast<float>(corner[1].color.*channel) +
                                w2 * static_cast<float>(corner[2].color.*channel);
                return static_cast<Uint8>(std::clamp(v + 0.5f, 0.0f, 255.0f));
            };
            const SDL_Color color{mix(&SDL_Color::r), mix(&SDL_Color::g), mix(&SDL_Color::b),
                                  mix(&SDL_Color::a)};
            line[x] = color.a == 255 ? Pack(color) : Blend(line[x], color);
        }
    }
}

}  // namespace

bool SurfaceTriangles::Fill(SDL_Surface* surface, const SDL_Rect& clip, const SurfaceVertex* vertices,
                            std::size_t count) {
    if (!surface || !surface->format || surface->format->format != SDL_PIXELFORMAT_ARGB8888) return false;
    SDL_Rect bounds{0, 0, surface->w, surface->h}, area;
    if (!SDL_IntersectRect(&bounds, &clip, &area)) return true;
    for (std::size_t i = 0; i + 2 < count; i += 3)
        FillOne(surface, area, vertices[i], vertices[i + 1], vertices[i + 2]);
    return true;
}

}  // namespace platform
