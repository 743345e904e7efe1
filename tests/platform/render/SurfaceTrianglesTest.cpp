// Span filling of the software drawer: a pixel is filled when its centre is
// inside, triangles sharing an edge fill it once, translucent colours blend
// source over, corners of different colours blend across, and the clip holds.
#include <SDL.h>
#include <gtest/gtest.h>

#include <limits>

#include "platform/render/SurfaceTriangles.h"

namespace platform {
namespace {

class SurfaceTrianglesTest : public ::testing::Test {
protected:
    SurfaceTrianglesTest() {
        _surface = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(_surface, nullptr, 0xff000000u);  // opaque black
    }
    ~SurfaceTrianglesTest() override { SDL_FreeSurface(_surface); }

    Uint32 Pixel(int x, int y) const {
        return static_cast<const Uint32*>(_surface->pixels)[y * _surface->pitch / 4 + x];
    }
    // The square (x0, y0)–(x1, y1) as two triangles sharing its diagonal.
    void Square(float x0, float y0, float x1, float y1, SDL_Color color, SDL_Rect clip = {0, 0, 16, 16}) {
        const SurfaceVertex v[6] = {{x0, y0, color}, {x1, y0, color}, {x1, y1, color},
                                    {x0, y0, color}, {x1, y1, color}, {x0, y1, color}};
        ASSERT_TRUE(SurfaceTriangles::Fill(_surface, clip, v, 6));
    }
    int Count(Uint32 value) const {
        int n = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) n += Pixel(x, y) == value;
        return n;
    }

    SDL_Surface* _surface = nullptr;
};

TEST_F(SurfaceTrianglesTest, ASquareFillsExactlyThePixelsWhoseCentresItCovers) {
    Square(2.0f, 3.0f, 6.0f, 5.0f, {255, 0, 0, 255});
    EXPECT_EQ(Count(0xffff0000u), 8) << "4 × 2 pixels, the shared diagonal filled once";
    EXPECT_EQ(Pixel(2, 3), 0xffff0000u);
    EXPECT_EQ(Pixel(5, 4), 0xffff0000u);
    EXPECT_EQ(Pixel(6, 4), 0xff000000u) << "right edge out";
    EXPECT_EQ(Pixel(3, 5), 0xff000000u) << "bottom edge out";
}

TEST_F(SurfaceTrianglesTest, TranslucentSquaresBlendOnceEvenAlongTheSharedDiagonal) {
    Square(0.0f, 0.0f, 8.0f, 8.0f, {255, 255, 255, 128});
    // 255·128/255 + 0 = 128 on every pixel; a pixel filled twice would read 192.
    EXPECT_EQ(Count(0xff808080u), 64);
    Square(0.0f, 0.0f, 8.0f, 8.0f, {0, 0, 255, 64});
    EXPECT_EQ(Pixel(4, 4), 0xff6060a0u) << "(0·64 + 128·191)/255 = 96; (255·64 + 128·191)/255 = 160";
}

TEST_F(SurfaceTrianglesTest, CornersOfDifferentColoursBlendAcross) {
    const SurfaceVertex v[3] = {
        {0.0f, 0.0f, {255, 0, 0, 255}}, {16.0f, 0.0f, {0, 0, 255, 255}}, {0.0f, 16.0f, {255, 0, 0, 255}}};
    ASSERT_TRUE(SurfaceTriangles::Fill(_surface, {0, 0, 16, 16}, v, 3));
    const Uint32 left = Pixel(0, 0), right = Pixel(14, 0);
    EXPECT_GT((left >> 16) & 0xff, 240u);
    EXPECT_LT(left & 0xff, 16u);
    EXPECT_GT(right & 0xff, 200u) << std::hex << right;
    EXPECT_LT((right >> 16) & 0xff, 56u) << std::hex << right;
}

TEST_F(SurfaceTrianglesTest, TheClipAndTheSurfaceBoundNothingSpillsAndBadCornersDrawNothing) {
    Square(-40.0f, -40.0f, 40.0f, 40.0f, {0, 255, 0, 255}, {4, 4, 3, 2});
    EXPECT_EQ(Count(0xff00ff00u), 6);
    EXPECT_EQ(Pixel(4, 4), 0xff00ff00u);
    EXPECT_EQ(Pixel(7, 4), 0xff000000u);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const SurfaceVertex bad[3] = {{nan, 0.0f, {}}, {8.0f, 0.0f, {}}, {0.0f, 8.0f, {}}};
    ASSERT_TRUE(SurfaceTriangles::Fill(_surface, {0, 0, 16, 16}, bad, 3));
    EXPECT_EQ(Count(0xffffffffu), 0);
}

}  // namespace
}  // namespace platform
