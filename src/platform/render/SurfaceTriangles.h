#pragma once
// Fills untextured triangles straight into a 32-bit ARGB surface, for the
// software drawer. SDL's own software path tests every pixel of each
// triangle's bounding box and gives each blended triangle a temporary
// surface; this one fills spans, row by row, which is what makes a
// software-drawn frame of many thousand triangles cheap.
//
//   SurfaceTriangles::Fill(surface, clip, vertices, count);   // SDL coordinates, y down
//
// A pixel is covered when its centre lies inside the triangle (left and top
// edges in, right and bottom edges out, so triangles sharing an edge never
// both fill it). Colours are interpolated across a triangle when its corners
// differ; opaque ones overwrite, translucent ones blend as
// SDL_BLENDMODE_BLEND does (source over).

#include <SDL.h>

#include <cstddef>

namespace platform {

/// One corner: SDL pixel coordinates (origin top left) and 0–255 colour.
struct SurfaceVertex {
    float x = 0.0f;
    float y = 0.0f;
    SDL_Color color{255, 255, 255, 255};
};

struct SurfaceTriangles {
    /// Fills `count` / 3 triangles of `vertices` into `surface` (SDL_PIXELFORMAT_ARGB8888),
    /// inside `clip` (pixels). Other surface formats are left untouched (false).
    static bool Fill(SDL_Surface* surface, const SDL_Rect& clip, const SurfaceVertex* vertices,
                     std::size_t count);
};

}  // namespace platform
